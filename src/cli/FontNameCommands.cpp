// SPDX-License-Identifier: MIT
// list, aliases DIR import and convert --aliases: a directory's font names
// as the X server would list them, and aliases carried over from another
// alias file.
#include <cstdio>

#include "alias/FontsDatabase.h"
#include "cli/Commands.h"
#include "fontdb/FontsDirLock.h"
#include "operations/AliasImport.h"
#include "operations/FontNames.h"
#include "platform/posix/Files.h"
#include "res/StringTable.h"

namespace {

void ReportProblems(const std::vector<DirectoryProblem>& problems) {
  for (const DirectoryProblem& problem : problems)
    Complain(PrintableName(ProblemPlace(problem)) + ": " + problem.explanation);
}

void PrintEntry(const FontNameEntry& entry) {
  if (entry.IsAlias())
    printf("%s\talias\t%s\n", PrintableName(entry.name).c_str(), PrintableName(entry.target).c_str());
  else
    printf("%s\t%s\n", PrintableName(entry.name).c_str(), PrintableName(entry.file).c_str());
}

// The import's findings: the aliases left behind, one line each, to the
// error stream, then how many went in.
void ReportImport(const AliasImportPlan& plan, const std::string& file, const std::string& aliasPath) {
  ReportProblems(plan.fileProblems);
  for (const SkippedAlias& skipped : plan.skipped)
    Complain(PrintableName(file) + ":" + std::to_string(skipped.alias.line) + ": the alias " +
             PrintableName(skipped.alias.name) + " " + skipped.reason + "; not added");
  std::string said = std::to_string(plan.additions.size()) +
                     (plan.additions.size() == 1 ? " alias" : " aliases") + " of " + PrintableName(file) +
                     " added to " + PrintableName(aliasPath);
  if (plan.alreadyThere) said += " (" + std::to_string(plan.alreadyThere) + " there already)";
  Say(said);
}

}  // namespace

int RunList(const Arguments& args) {
  if (args.empty() || args.size() > 2) {
    Complain("Usage: glyphdesk-cli list DIR [PATTERN]");
    return kExitUsage;
  }
  if (!platform::IsDirectory(args[0])) {
    Complain("glyphdesk-cli: " + PrintableName(args[0]) + ": no such directory");
    return kExitUsage;
  }
  const DirectoryFontNames names = ReadDirectoryFontNames(args[0]);
  ReportProblems(names.problems);
  if (!names.anyFileRead) {
    Complain("glyphdesk-cli: " + PrintableName(args[0]) + ": no fonts.dir and no alias file");
    return kExitFailed;
  }
  const std::vector<FontNameEntry> matching = MatchingFontNames(names, args.size() == 2 ? args[1] : "*");
  for (const FontNameEntry& entry : matching) PrintEntry(entry);
  return matching.empty() ? kExitFailed : kExitOk;
}

int ImportAliases(const std::string& directory, const std::string& file) {
  const AliasImportRun run = ImportAliasFile(directory, file);
  for (const AliasMessage& message : run.messages) Complain(AliasMessageText(message));
  switch (run.result) {
    case AliasImportResult::kUnreadable:
      Complain("glyphdesk-cli: " + PrintableName(file) + ": cannot be read");
      return kExitFailed;
    case AliasImportResult::kNoFonts:
      Complain(StringText(ids::kNoFonts));
      return kExitFailed;
    case AliasImportResult::kDatabaseUnread:
    case AliasImportResult::kDeclined:
      return kExitFailed;
    case AliasImportResult::kAliasFileReadOnly:
      Complain(FormatString(ids::kAliasReadOnly, PrintableName(run.aliasPath).c_str()));
      return kExitFailed;
    default:
      break;
  }
  // The lock was not to be had: nothing was read.
  if (run.result == AliasImportResult::kSaveFailed && run.plan.additions.empty()) {
    Complain(StringText(ids::kAliasSaveError));
    return kExitFailed;
  }
  ReportImport(run.plan, file, run.aliasPath);
  if (run.result == AliasImportResult::kAddFailed) {
    const int id = AliasMessageId(run.addResult);
    Complain(id ? std::string(StringText(id))
                : "glyphdesk-cli: " + PrintableName(file) + ": " + AliasProblemText(run.addResult));
    return kExitFailed;
  }
  if (run.result == AliasImportResult::kSaveFailed) {
    Complain(StringText(ids::kAliasSaveError));
    return kExitFailed;
  }
  return kExitOk;
}
