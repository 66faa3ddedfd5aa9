// SPDX-License-Identifier: MIT
// Arbitrary texts as a directory's fonts.dir and fonts.ali (the input split
// at its first NUL byte), through everything the fonts database dialog
// does: load, the fonts and their aliases, add, rename, delete, save. The
// saved file must hold the edited text, behind the keyword line when the
// text lacked it. The directory check reads both files first, as the
// server would.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzFiles.h"
#include "alias/FontsDatabase.h"
#include "operations/DirectoryCheck.h"

namespace {

// Enough for every line of the seed texts; the operations themselves are
// what is under test, not how many fonts the loop visits.
constexpr size_t kFontsVisited = 16;

void Store(const std::string& path, const std::string& text) {
  fuzzing::WriteWhole(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string directory = fuzzing::ScratchDirectory();
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find('\0');
  Store(directory + "fonts.dir", input.substr(0, split));
  const std::string aliasPath = directory + "fonts.ali";
  if (split == std::string::npos)
    unlink(aliasPath.c_str());
  else
    Store(aliasPath, input.substr(split + 1));

  CheckFontDirectory(directory);

  FontsDatabase db;
  LoadFontsDatabase(db, directory);
  std::vector<std::string> files = FontFileNames(db);
  std::string xlfd, alias;
  for (size_t i = 0; i < files.size() && i < kFontsVisited; ++i) {
    std::string name = LogicalNameOfFile(db, files[i]);
    FileNameAlias(files[i]);
    std::vector<std::string> aliases = AliasesOfFont(db, name);
    if (xlfd.empty()) xlfd = name;
    if (alias.empty() && !aliases.empty()) alias = aliases.front();
  }
  if (!xlfd.empty()) {
    const std::string added = NormalizeAliasName("fuzz added");
    if (CheckAliasName(db, added, files.front(), xlfd) == AliasResult::kDone)
      AddAlias(db, added, xlfd);
  }
  if (!alias.empty()) {
    RenameAlias(db, alias, NormalizeAliasName("renamed"));
    DeleteAlias(db, NormalizeAliasName("renamed"));
  }
  DeleteAlias(db, NormalizeAliasName("fuzz added"));

  if (WriteAliasFile(db, directory) == AliasResult::kDone) {
    const std::string keyword = db.keywordPresent ? "" : "FILE_NAMES_ALIASES\r\n";
    if (fuzzing::ReadWhole(aliasPath) != keyword + db.aliasText) abort();
  }
  return 0;
}
