// SPDX-License-Identifier: MIT
// Rebuilding a font directory's FONTS.DIR from a list of .FON files.
#pragma once

#include <string>
#include <vector>

// How a rebuild ended.
enum class BuildResult {
  kBuilt,        // FONTS.DIR was written
  kNoPermission  // FONTS.DIR is read-only or cannot be written; it is as it was
};

// Writes directory's fonts.dir anew with one line per usable name, in the
// order given: the lower-cased name, TAB, the lower-cased XLFD, CR LF, after
// the 8-byte header that counts them. Names whose files yield no XLFD go to
// unusable (lower-cased, in the order given) and get no line. A .FON file
// of the directory that names lacks but the old index lists (a concurrent
// conversion added it after the caller listed the directory) keeps a line,
// after the others. The whole rebuild holds the directory's FontsDirLock.
// The old file
// is replaced atomically and keeps its name when it differs from
// "fonts.dir" only in case; a new one is named "fonts.dir". kNoPermission
// when the existing file is read-only (it is not touched) or the new one
// cannot be written (the old one is then as it was).
BuildResult BuildFontsDirFile(const std::string& directory, const std::vector<std::string>& names,
                              std::vector<std::string>& unusable);

// Whether name ends in ".fon" without regard to case: the names the FON
// Files list shows.
bool HasFonExtension(const std::string& name);

// The .FON files of directory (names ending in ".fon" without regard to
// case), in the order the FON Files list shows them.
std::vector<std::string> ListFonFiles(const std::string& directory);

// The order of the sorted file lists: without regard to case first, then
// by bytes, so that the order is total.
bool FileListLess(const std::string& a, const std::string& b);
