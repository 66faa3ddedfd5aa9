// SPDX-License-Identifier: MIT
#include "convert/gui/SourceAliasOffer.h"

#include "alias/FontsDatabase.h"
#include "alias/ServerAliasFile.h"
#include "alias/gui/ReconfigureServer.h"
#include "operations/AliasImport.h"
#include "platform/posix/Files.h"
#include "platform/wx/Framework.h"
#include "res/StringTable.h"

namespace {

std::string Joined(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& name : names) out += (out.empty() ? "" : ", ") + name;
  return out;
}

// The question, then the aliases by name (their targets are long XLFDs),
// then the ones the alias file cannot take.
std::string OfferText(const AliasImportPlan& plan) {
  std::vector<std::string> added, left;
  for (const ImportedAlias& alias : plan.additions) added.push_back(alias.name);
  for (const SkippedAlias& skipped : plan.skipped) left.push_back(skipped.alias.name);
  std::string text = std::to_string(plan.additions.size()) +
                     " aliases of the source directory name fonts converted now. Add them to fonts.ali?\n\n" +
                     Joined(added);
  if (!left.empty()) text += "\n\nLeft out, as fonts.ali cannot take them: " + Joined(left);
  return text;
}

// The directory as the X server's font path names it: without the
// trailing '/', except for the root itself.
std::string WithoutSlash(const std::string& directory) {
  if (directory.size() > 1 && directory.back() == '/') return directory.substr(0, directory.size() - 1);
  return directory;
}

}  // namespace

bool OfferSourceAliases(wxWindow* owner, const std::string& source, const std::string& destination,
                        const std::vector<std::string>& converted) {
  const std::string file = source + kStockAliasFile;
  if (converted.empty() || platform::EntryAt(file) == platform::EntryKind::kNone) return false;
  const std::string title = StringText(ids::kTitle);
  const AliasImportRun run = ImportAliasFile(destination, file, &converted, [&](const AliasImportPlan& plan) {
    return AppMessageBox(owner, OfferText(plan), title, MB_YESNO | MB_ICONQUESTION) == IDYES;
  });
  switch (run.result) {
    case AliasImportResult::kImported:
      ReconfigureXServer(WithoutSlash(destination));
      return true;
    case AliasImportResult::kAliasFileReadOnly:
      AppMessageBox(owner, FormatString(ids::kAliasReadOnly, run.aliasPath.c_str()), title,
                    MB_OK | MB_ICONWARNING);
      return false;
    case AliasImportResult::kAddFailed:
    case AliasImportResult::kSaveFailed:
      AppMessageBox(owner, StringText(ids::kAliasSaveError), title, MB_OK | MB_ICONINFORMATION);
      return false;
    default:
      return false;
  }
}
