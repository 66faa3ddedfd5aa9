// SPDX-License-Identifier: MIT
// aliases: the fonts database dialog's listing and edits, without the
// dialog. The edits go through the same model, quoting and name checks,
// and the alias file is written the same way.
#include <cstdio>

#include "alias/FontsDatabase.h"
#include "convert/XFontLib.h"
#include "cli/Commands.h"
#include "fontdb/FontsDir.h"
#include "fontdb/FontsDirLock.h"
#include "operations/AliasImport.h"
#include "operations/DirectoryCheck.h"
#include "platform/posix/Files.h"
#include "res/StringTable.h"

namespace {

const char kUsageText[] =
    "Usage: glyphdesk-cli aliases DIR list\n"
    "       glyphdesk-cli aliases DIR add ALIAS FILE.fon|ALIAS\n"
    "       glyphdesk-cli aliases DIR rename OLD NEW\n"
    "       glyphdesk-cli aliases DIR delete ALIAS\n"
    "       glyphdesk-cli aliases DIR import FILE";

// A label of the names list, without the blank some carry for the dialog.
std::string Label(int id) {
  std::string text = StringText(id);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Says why result refused name: the dialog's message where it has one.
void Refuse(AliasResult result, const std::string& name) {
  if (int id = AliasMessageId(result)) {
    Complain(StringText(id));
  } else if (result == AliasResult::kNotFound) {
    Complain("glyphdesk-cli: " + PrintableName(name) + ": no such alias in the alias file");
  } else {
    Complain("glyphdesk-cli: " + PrintableName(name) + ": " + AliasProblemText(result));
  }
}

void List(FontsDatabase& db) {
  const FontsDatabaseLookup lookup(db);
  for (const std::string& file : FontFileNames(db)) {
    const std::string xlfd = lookup.LogicalNameOfFile(file);
    printf("%s\n", PrintableName(file).c_str());
    printf("  %s: %s\n", Label(ids::kXlfdLabel).c_str(), PrintableName(xlfd).c_str());
    printf("  %s: %s\n", Label(ids::kFileNameAlias).c_str(), PrintableName(FileNameAlias(file)).c_str());
    for (const std::string& alias : lookup.AliasesOfFont(xlfd))
      printf("  %s: %s\n", Label(ids::kUserAlias).c_str(), PrintableName(alias).c_str());
  }
}

// The font file whose aliases include name, as the dialog would have it
// selected when the user edits that alias; empty when no font leads there.
std::string OwnerOf(FontsDatabase& db, const std::string& name) {
  const FontsDatabaseLookup lookup(db);
  for (const std::string& file : FontFileNames(db))
    for (const std::string& alias : lookup.AliasesOfFont(lookup.LogicalNameOfFile(file)))
      if (alias == name) return file;
  return std::string();
}

// The alias of the alias file named name (letter case aside, as the X
// server compares names), in its stored form; empty when there is none.
std::string AliasOfFile(const FontsDatabase& db, const std::string& name) {
  std::string bare = name;
  if (bare.size() >= 2 && bare.front() == '"' && bare.back() == '"') bare = bare.substr(1, bare.size() - 2);
  const std::string key = xfont::Lowered(bare);
  for (const AliasPair& pair : ReadAliasText(db.aliasText, "fonts.ali").aliases)
    if (xfont::Lowered(pair.name) == key)
      return pair.name.find(' ') != std::string::npos ? '"' + pair.name + '"' : pair.name;
  return std::string();
}

// Applies one edit; false after saying why it was not made.
bool Edit(FontsDatabase& db, const std::string& operation, const Arguments& args) {
  AliasResult result;
  std::string subject;
  if (operation == "add") {
    subject = NormalizeAliasName(args[2]);
    // The file as fonts.dir names it, or as it is named on disk: the index
    // holds the name lowered.
    // Else an alias of the alias file: the server opens an alias's target
    // as any name, so an alias may name another.
    std::string file = args[3];
    if (LogicalNameOfFile(db, file).empty()) file = IndexFileName(file);
    std::string target = LogicalNameOfFile(db, file);
    if (target.empty()) {
      file.clear();
      target = AliasOfFile(db, NormalizeAliasName(args[3]));
    }
    if (target.empty()) {
      Complain("glyphdesk-cli: " + PrintableName(args[3]) + ": no such font in " +
               PrintableName(fontdb::FontsDirPath(args[0])) + " and no such alias in " +
               PrintableName(AliasFilePath(args[0])));
      return false;
    }
    result = CheckAliasName(db, subject, file, target);
    if (result == AliasResult::kDone && ServerTakesName(db, subject)) result = AliasResult::kNameTaken;
    if (result == AliasResult::kDone) result = AddAlias(db, subject, target);
  } else if (operation == "rename") {
    const std::string oldName = NormalizeAliasName(args[2]);
    subject = NormalizeAliasName(args[3]);
    const std::string file = OwnerOf(db, oldName);
    result = CheckAliasName(db, subject, file, file.empty() ? std::string() : LogicalNameOfFile(db, file));
    if (result == AliasResult::kDone && ServerTakesName(db, subject, oldName))
      result = AliasResult::kNameTaken;
    if (result == AliasResult::kDone) {
      result = RenameAlias(db, oldName, subject);
      if (result == AliasResult::kNotFound) subject = oldName;
    }
  } else {
    subject = NormalizeAliasName(args[2]);
    result = DeleteAlias(db, subject);
  }
  if (result == AliasResult::kDone) return true;
  Refuse(result, subject);
  return false;
}

// Loads directory's database, saying what could not be read; false when
// the alias file was not read whole or FONTS.DIR lists no font.
bool LoadDatabase(FontsDatabase& db, const std::string& directory) {
  const std::vector<AliasMessage> messages = LoadFontsDatabase(db, directory);
  for (const AliasMessage& message : messages) Complain(AliasMessageText(message));
  if (db.fontCount < 1) {
    Complain(StringText(ids::kNoFonts));
    return false;
  }
  return messages.empty();
}

int ListAliases(const std::string& directory) {
  FontsDatabase db;
  const bool complete = LoadDatabase(db, directory);
  if (db.fontCount < 1) return kExitFailed;
  List(db);
  return complete ? kExitOk : kExitFailed;
}

bool ValidArgumentCount(const std::string& operation, size_t count) {
  if (operation == "list") return count == 2;
  if (operation == "add" || operation == "rename") return count == 4;
  if (operation == "delete" || operation == "import") return count == 3;
  return false;
}

}  // namespace

int RunAliases(const Arguments& args) {
  if (args.size() < 2 || !ValidArgumentCount(args[1], args.size())) {
    Complain(kUsageText);
    return kExitUsage;
  }
  const std::string directory = platform::WithSlash(args[0]);
  const std::string& operation = args[1];
  if (!platform::IsDirectory(directory)) {
    Complain("glyphdesk-cli: " + PrintableName(args[0]) + ": no such directory");
    return kExitUsage;
  }
  if (operation == "import") return ImportAliases(directory, args[2]);
  if (operation == "list") return ListAliases(directory);
  // From the reading to the rename of the new file, as another writer
  // would otherwise start from the same text and one of the two lose its
  // edit.
  const fontdb::FontsDirLock lock(directory);
  if (lock.busy()) {
    Complain(StringText(ids::kAliasSaveError));
    return kExitFailed;
  }
  FontsDatabase db;
  // An alias file that was not read whole is not rewritten from what was.
  if (!LoadDatabase(db, directory)) return kExitFailed;
  const std::string aliasPath = AliasFilePath(directory);
  if (platform::IsReadOnlyFile(aliasPath) == platform::kReadOnly) {
    Complain(FormatString(ids::kAliasReadOnly, PrintableName(aliasPath).c_str()));
    return kExitFailed;
  }
  // As in the alias dialog, the same name again changes nothing.
  if (operation == "rename" && NormalizeAliasName(args[2]) == NormalizeAliasName(args[3]))
    return kExitOk;
  if (!Edit(db, operation, args)) return kExitFailed;
  if (WriteAliasFile(db, directory) != AliasResult::kDone) {
    Complain(StringText(ids::kAliasSaveError));
    return kExitFailed;
  }
  return kExitOk;
}
