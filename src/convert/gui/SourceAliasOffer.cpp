// SPDX-License-Identifier: MIT
#include "convert/gui/SourceAliasOffer.h"

#include "alias/FontsDatabase.h"
#include "alias/ServerAliasFile.h"
#include "alias/gui/ReconfigureServer.h"
#include "fontdb/FontsDirLock.h"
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

// The import planned again on the alias file as it is, under the
// directory lock, and written: another writer may have changed the file
// while the user was asked. False when it cannot be read whole, the
// aliases added or the file written.
bool AddUnderTheLock(const std::string& destination, const std::string& text,
                     const std::string& file, const std::vector<std::string>& converted) {
  const fontdb::FontsDirLock lock(destination);
  if (lock.busy()) return false;
  FontsDatabase db;
  if (!LoadFontsDatabase(db, destination).empty()) return false;
  const AliasImportPlan plan = PlanAliasImport(db, text, file, FontsOfFiles(db, converted));
  return AddImportedAliases(db, plan.additions) == AliasResult::kDone &&
         WriteAliasFile(db, destination) == AliasResult::kDone;
}

}  // namespace

bool OfferSourceAliases(wxWindow* owner, const std::string& source, const std::string& destination,
                        const std::vector<std::string>& converted) {
  const std::string file = source + kStockAliasFile;
  std::string text;
  if (converted.empty() || platform::EntryAt(file) == platform::EntryKind::kNone ||
      platform::IsDirectory(file) || !platform::ReadWholeFile(file, text))
    return false;
  FontsDatabase db;
  if (!LoadFontsDatabase(db, destination).empty()) return false;
  const AliasImportPlan plan = PlanAliasImport(db, text, file, FontsOfFiles(db, converted));
  if (plan.additions.empty()) return false;

  const std::string title = StringText(ids::kTitle);
  if (AppMessageBox(owner, OfferText(plan), title, MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
  const std::string aliasPath = AliasFilePath(destination);
  if (platform::IsReadOnlyFile(aliasPath) == 1) {
    AppMessageBox(owner, FormatString(ids::kAliasReadOnly, aliasPath.c_str()), title, MB_OK | MB_ICONWARNING);
    return false;
  }
  if (!AddUnderTheLock(destination, text, file, converted)) {
    AppMessageBox(owner, StringText(ids::kAliasSaveError), title, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  ReconfigureXServer(WithoutSlash(destination));
  return true;
}
