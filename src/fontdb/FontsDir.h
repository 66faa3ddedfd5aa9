// Entries of a font directory's FONTS.DIR index.
//
// The file starts with an 8-byte header (the entry count left-aligned in six
// positions, CR LF), followed by one line per font: file name, TAB, XLFD,
// CR LF, both lower-cased.
#pragma once

#include <string>

#include "convert/FontStatus.h"

// Whether text may stand as a name in a line of fonts.dir, a file name or
// an XLFD: not empty, not blanks alone, and no control character, which
// would make the line two (CR, LF), split it elsewhere (TAB) or end it
// early (NUL) for the X server.
bool IsIndexName(const std::string& text);

// The name fonts.dir records for the file fileName: lower-cased by the
// font library's Latin-1 rule, or, for a name that is valid UTF-8, only its
// ASCII letters lowered (the Latin-1 rule would change the bytes of its
// other letters into ones that name no file).
std::string IndexFileName(const std::string& fileName);

// Appends the line of fileName (lower-cased) with the XLFD that its converted
// .FON file in directory carries, and counts it in the header, unless a
// non-comment line with exactly that file name and XLFD is already there.
// Returns Successful (also when the entry exists); BadFontName when
// FONTS.DIR cannot be opened for reading and writing (nothing is created);
// AllocError; the status of ConvertedFontName; BadFontFormat when the font
// has no XLFD (a line without one would be useless to the X server);
// FonWriteError when writing failed (the file is then as it was).
//
// The entry is appended in place when the file starts with the 8-byte
// header; a file whose first line has another shape (written by another
// tool) is rewritten whole, atomically, with that header in front.
//
// fontFile is the name the .FON file has in directory, when it is not
// fileName itself (the index records names lower-cased; the file need not
// be); empty means fileName.
int AddFontsDirEntry(const std::string& fileName, const std::string& directory,
                     const std::string& fontFile = std::string());

// Removes the first line after the header whose first field is fileName
// lower-cased, and counts one entry less (never below 0). The file is
// replaced atomically, with its permissions, and starts with the 8-byte
// header afterwards. Returns 1 when done (also when there is no such line;
// the file is then untouched) and 0 when FONTS.DIR cannot be opened for
// reading and writing, read, or replaced (it is then as it was).
int RemoveFontsDirEntry(const std::string& directory, const std::string& fileName);

// The path of directory's index: directory, a '/' when it does not end with
// one, then "fonts.dir", the name string 117 ("%sfonts.dir") gives and the
// X server looks for. An empty directory (the current one) gives the
// relative "fonts.dir". The program's file services find the file under
// that path in another letter case too.
namespace fontdb {
std::string FontsDirPath(const std::string& directory);
}  // namespace fontdb

// Whether directory (the current directory when empty) holds FONTS.DIR.
bool FontsDirExists(const std::string& directory);

// The header line of an index of count entries: the count left-aligned in
// six positions, then CR LF, 8 bytes in all. A count of more than six digits
// keeps all its digits, so the line is then longer.
std::string FontsDirHeader(int count);

// The entry line of a font: fileName, TAB, xlfd, CR LF. Both are written as
// given; the callers lower-case them.
std::string FontsDirEntryLine(const std::string& fileName, const std::string& xlfd);
