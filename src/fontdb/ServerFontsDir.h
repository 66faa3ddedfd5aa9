// SPDX-License-Identifier: MIT
// fonts.dir as the X server reads it (fontdb/ServerReading.h).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "fontdb/ServerReading.h"

// One entry of fonts.dir as the server reads it.
struct FontsDirEntry {
  std::string fileName;
  std::string fontName;  // as read: blanks and a CR at its end kept
  int line = 0;          // the line its file name is on
};

// What the server makes of a fonts.dir text.
struct FontsDirReading {
  long long count = 0;                 // the first number, as the server takes it
  std::vector<FontsDirEntry> entries;  // in file order
  // Refusals (reading stops at the first) and the lines the server misreads.
  std::vector<DirectoryProblem> problems;
};

// Reads text as the server reads fonts.dir; file names the file in the
// problems. The rules:
// - the text starts with the entry count, a decimal number (blanks, then
//   an optional sign); a text without one is refused, and so is a count
//   that the server holds as negative or too large to make room for;
// - the count does not limit the entries: after it come pairs of a file
//   name (up to the next blank, at most 1023 bytes) and a font name (from
//   the next non-blank byte, which may be on a later line, up to the line
//   end, at most 1023 bytes); what a limit cuts off is read as more
//   entries. A file name followed by nothing but blanks is refused.
// - '!' starts no comment here: such a line is an entry too.
// Blanks are space, TAB, LF, VT, FF and CR.
FontsDirReading ReadFontsDirText(const std::string& text, const std::string& file);

// The alias FILE_NAMES_ALIASES makes of a font file of the directory: the
// file name without the font format's extension, a compression suffix
// counted with it ("6x13.pcf.gz" gives "6x13", "a.fon" gives "a"); as
// written, not lowered.
std::string FileNameAliasOfFontFile(const std::string& fileName);

// The XLFD of each file directory's fonts.dir lists, by the file name as
// the line gives it (the first line of a name wins, as for the server),
// without the blanks and CR at its end, read as the server reads the file.
// An index that is no file of the program's (a FIFO, a link to another
// owner's file), or is larger than any index, is not read: it gives none.
std::unordered_map<std::string, std::string> ReadIndexedFontNames(const std::string& directory);

namespace server_reading {
// Reads in as ReadFontsDirText reads its text.
FontsDirReading ReadFontsDir(ByteSource& in, const std::string& file);
}  // namespace server_reading
