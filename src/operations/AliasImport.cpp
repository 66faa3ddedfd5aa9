// SPDX-License-Identifier: MIT
#include "operations/AliasImport.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "fontdb/ServerReading.h"
#include "fontdb/FontNamePattern.h"
#include "fontdb/FontsDirLock.h"
#include "platform/posix/Files.h"
#include "fontdb/TextScan.h"

namespace {

using server_reading::ServerLowered;

// A field as the alias file stores it: the server takes the quotes off
// again.
std::string StoredField(const std::string& field) {
  return field.find_first_of(" \t\v\f") != std::string::npos ? '"' + field + '"' : field;
}

// Whether a target names one of the fonts or is a pattern one of them
// matches. A name is looked up; only a pattern is matched against the
// fonts, once for each pattern.
class FontTargets {
 public:
  explicit FontTargets(const std::vector<std::string>& fonts) : fonts_(fonts) {
    for (const std::string& font : fonts) keys_.insert(FontNameKey(font));
  }
  bool Leads(const std::string& target) {
    if (!IsFontNamePattern(target)) return keys_.count(FontNameKey(target)) != 0;
    const auto known = patterns_.find(target);
    if (known != patterns_.end()) return known->second;
    bool leads = false;
    for (const std::string& font : fonts_)
      if ((leads = MatchesFontNamePattern(target, font))) break;
    patterns_.emplace(target, leads);
    return leads;
  }

 private:
  const std::vector<std::string>& fonts_;
  std::unordered_set<std::string> keys_;
  std::unordered_map<std::string, bool> patterns_;
};

// Whether text holds a control byte (C0 or DEL): a NUL in the alias file
// ends its text early for the program's editor, which would then add
// names again that the file already holds; a line break makes two lines.
bool HoldsControlByte(const std::string& text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

std::string NameProblem(AliasResult result) {
  switch (result) {
    case AliasResult::kNameTaken:
      return "is taken: the alias file already holds it";
    case AliasResult::kEmptyName: return "is empty";
    case AliasResult::kOutOfMemory: return "could not be added: out of memory";
    default: return AliasProblemText(result);
  }
}

// What keeps one alias out of the trial database; empty when it went in.
// No font file is named to the editor's check: a file-name alias does not
// take the name of an alias carried over. An alias file's definition stands
// over the alias FILE_NAMES_ALIASES makes of the same name (the server
// opens the alias file's font), and where both lead to one font, as
// "8x16" to 8x16.fon does, the line keeps the copy whole.
std::string TryAdd(AliasAdditions& trial, const ImportedAlias& alias, std::set<std::string>& namesTaken) {
  AliasResult result = trial.Check(alias.name, std::string(), alias.target);
  if (result != AliasResult::kDone) return NameProblem(result);
  const std::string key = ServerLowered(Unquoted(alias.name));
  if (namesTaken.count(key))
    return "is taken: the directory has a font or an alias of that name already (the X server "
           "compares names without regard to letter case)";
  result = trial.Add(alias.name, alias.target);
  if (result != AliasResult::kDone) return NameProblem(result);
  namesTaken.insert(key);
  return std::string();
}

}  // namespace

bool ServerTakesName(const FontsDatabase& db, const std::string& name, const std::string& except) {
  const std::string wanted = ServerLowered(Unquoted(name));
  const std::string skipped = ServerLowered(Unquoted(except));
  for (const AliasPair& pair : ReadAliasText(db.aliasText, "fonts.ali").aliases) {
    const std::string taken = ServerLowered(pair.name);
    if (taken == wanted && (except.empty() || taken != skipped)) return true;
  }
  FontsDatabase copy = db;
  for (const std::string& file : FontFileNames(copy))
    if (ServerLowered(FileNameAlias(file)) == wanted) return true;
  return false;
}

std::vector<std::string> FontsOfDatabase(const FontsDatabase& db) {
  FontsDatabase copy = db;
  return FontsOfFiles(copy, FontFileNames(copy));
}

std::vector<std::string> FontsOfFiles(const FontsDatabase& db, const std::vector<std::string>& files) {
  std::vector<std::string> fonts;
  const FontsDatabaseLookup lookup(db);
  for (const std::string& file : files) {
    const std::string xlfd = Unquoted(lookup.LogicalNameOfFile(file));
    if (!xlfd.empty()) fonts.push_back(xlfd);
  }
  return fonts;
}

namespace {

// How an alias of the file leads to a font: directly, or through other
// aliases of the same file, each the latest definition of its name.
struct Resolution {
  int depth = -1;            // aliases between it and a font; -1 when it leads to none
  size_t through = 0;        // with depth > 0: the alias its target names
};

std::vector<Resolution> ResolveAliases(const std::vector<AliasPair>& aliases,
                                       const std::map<std::string, size_t>& latest,
                                       const std::vector<std::string>& fonts) {
  std::vector<Resolution> resolved(aliases.size());
  std::vector<bool> direct(aliases.size());
  FontTargets targets(fonts);
  for (size_t i = 0; i < aliases.size(); ++i) direct[i] = targets.Leads(aliases[i].target);
  for (size_t i = 0; i < aliases.size(); ++i) {
    // Follows the chain; a name met twice is a loop that leads nowhere.
    std::set<size_t> seen;
    size_t at = i;
    int depth = 0;
    while (!direct[at]) {
      const auto next = latest.find(ServerLowered(aliases[at].target));
      if (next == latest.end() || !seen.insert(at).second) {
        depth = -1;
        break;
      }
      if (at == i) resolved[i].through = next->second;
      at = next->second;
      ++depth;
    }
    resolved[i].depth = depth;
  }
  return resolved;
}

}  // namespace

AliasImportPlan PlanAliasImport(const FontsDatabase& db, const std::string& aliasText,
                                const std::string& file, const std::vector<std::string>& fonts) {
  AliasImportPlan plan;
  const AliasFileReading reading = ReadAliasText(aliasText, file);
  if (const DirectoryProblem* refusal = FirstRejection(reading.problems)) plan.fileProblems.push_back(*refusal);

  // Names the directory has already, as the server files them, and the
  // definitions of its alias file.
  std::set<std::string> namesTaken;
  std::set<std::pair<std::string, std::string>> defined;
  for (const std::string& font : FontsOfDatabase(db)) namesTaken.insert(ServerLowered(font));
  for (const AliasPair& pair : ReadAliasText(db.aliasText, "fonts.ali").aliases) {
    namesTaken.insert(ServerLowered(pair.name));
    defined.insert({ServerLowered(pair.name), ServerLowered(pair.target)});
  }
  // The later of two definitions is the one the server keeps.
  std::map<std::string, size_t> latest;
  for (size_t i = 0; i < reading.aliases.size(); ++i) latest[ServerLowered(reading.aliases[i].name)] = i;
  const std::vector<Resolution> resolved = ResolveAliases(reading.aliases, latest, fonts);
  int deepest = -1;
  for (const Resolution& r : resolved) deepest = std::max(deepest, r.depth);

  // An alias goes in after the alias its target names: the fonts' own
  // aliases first, then those that name them, and so on, each round in
  // file order.
  FontsDatabase trialDb = db;
  AliasAdditions trial(trialDb);
  std::vector<bool> carried(reading.aliases.size());
  for (int depth = 0; depth <= deepest; ++depth) {
    for (size_t i = 0; i < reading.aliases.size(); ++i) {
      if (resolved[i].depth != depth) continue;
      const AliasPair& pair = reading.aliases[i];
      const ImportedAlias alias{StoredField(pair.name), StoredField(pair.target), pair.line};
      if (HoldsControlByte(pair.name) || HoldsControlByte(pair.target)) {
        plan.skipped.push_back({alias, "holds a control character (a NUL byte, say), which no alias "
                                       "of fonts.ali may hold"});
        continue;
      }
      const std::string key = ServerLowered(pair.name);
      if (defined.count({key, ServerLowered(pair.target)})) {
        ++plan.alreadyThere;
        carried[i] = true;
        continue;
      }
      if (latest[key] != i) {
        plan.skipped.push_back({alias, "is defined again on line " + std::to_string(reading.aliases[latest[key]].line) +
                                           ", the definition the X server keeps"});
        continue;
      }
      if (depth > 0 && !carried[resolved[i].through]) {
        plan.skipped.push_back({alias, "names the alias " + PrintableName(reading.aliases[resolved[i].through].name) +
                                           " of line " +
                                           std::to_string(reading.aliases[resolved[i].through].line) +
                                           ", which is not added"});
        continue;
      }
      const std::string problem = TryAdd(trial, alias, namesTaken);
      if (problem.empty()) {
        plan.additions.push_back(alias);
        carried[i] = true;
      } else {
        plan.skipped.push_back({alias, problem});
      }
    }
  }
  for (const Resolution& r : resolved)
    if (r.depth < 0) ++plan.forOtherFonts;
  std::stable_sort(plan.skipped.begin(), plan.skipped.end(),
                   [](const SkippedAlias& a, const SkippedAlias& b) { return a.alias.line < b.alias.line; });
  return plan;
}

AliasResult AddImportedAliases(FontsDatabase& db, const std::vector<ImportedAlias>& additions) {
  FontsDatabase trial = db;
  for (const ImportedAlias& alias : additions) {
    const AliasResult result = AddAlias(trial, alias.name, alias.target);
    if (result != AliasResult::kDone) return result;
  }
  db = std::move(trial);
  return AliasResult::kDone;
}

namespace {

// The plan for db: for files when given, else for every font of db.
AliasImportPlan PlanFor(const FontsDatabase& db, const std::string& text, const std::string& file,
                        const std::vector<std::string>* files) {
  return PlanAliasImport(db, text, file, files ? FontsOfFiles(db, *files) : FontsOfDatabase(db));
}

}  // namespace

AliasImportRun ImportAliasFile(const std::string& directory, const std::string& file,
                               const std::vector<std::string>* files,
                               const AliasImportConfirm& confirm) {
  AliasImportRun run;
  run.aliasPath = AliasFilePath(directory);
  std::string text;
  if (platform::IsDirectory(file) || !platform::ReadWholeFile(file, text)) {
    run.result = AliasImportResult::kUnreadable;
    return run;
  }
  std::unique_ptr<fontdb::FontsDirLock> lock;
  if (!confirm) {
    lock = std::make_unique<fontdb::FontsDirLock>(directory);
    if (lock->busy()) {
      run.result = AliasImportResult::kSaveFailed;
      return run;
    }
  }
  FontsDatabase db;
  run.messages = LoadFontsDatabase(db, directory);
  if (db.fontCount < 1) {
    run.result = AliasImportResult::kNoFonts;
    return run;
  }
  // An alias file that was not read whole is not rewritten from what was.
  if (!run.messages.empty()) {
    run.result = AliasImportResult::kDatabaseUnread;
    return run;
  }
  run.plan = PlanFor(db, text, file, files);
  if (run.plan.additions.empty()) return run;
  if (confirm && !confirm(run.plan)) {
    run.result = AliasImportResult::kDeclined;
    return run;
  }
  if (platform::IsReadOnlyFile(run.aliasPath) == 1) {
    run.result = AliasImportResult::kAliasFileReadOnly;
    return run;
  }
  if (confirm) {
    lock = std::make_unique<fontdb::FontsDirLock>(directory);
    db = FontsDatabase();
    if (lock->busy() || !LoadFontsDatabase(db, directory).empty()) {
      run.result = AliasImportResult::kSaveFailed;
      return run;
    }
    run.plan = PlanFor(db, text, file, files);
  }
  run.addResult = AddImportedAliases(db, run.plan.additions);
  if (run.addResult != AliasResult::kDone) {
    run.result = AliasImportResult::kAddFailed;
    return run;
  }
  run.result = WriteAliasFile(db, directory) == AliasResult::kDone ? AliasImportResult::kImported
                                                                    : AliasImportResult::kSaveFailed;
  return run;
}
