// SPDX-License-Identifier: MIT
// Entries of a font directory's FONTS.DIR index.
//
// The file starts with an 8-byte header (the entry count left-aligned in six
// positions, CR LF), followed by one line per font: file name, TAB, XLFD,
// CR LF, both lower-cased.
#pragma once

#include <string>
#include <vector>

#include "convert/FontStatus.h"
#include "platform/posix/Directory.h"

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

// Records fileName (lower-cased) with the XLFD that its converted .FON
// file in directory carries. A file name keeps a single line: without a
// non-comment line of that file name the entry is appended and counted in
// the header; a single such line that already holds the XLFD as a word is
// left as it is; otherwise the first such line is replaced by the entry and
// any later ones are dropped (the count less by as many), the file being
// rewritten whole, atomically. Returns Successful (also when the entry
// exists); BadFontName when FONTS.DIR cannot be opened for reading and
// writing (nothing is created); AllocError; the status of ConvertedFontName;
// BadFontFormat when the font has no XLFD (a line without one would be
// useless to the X server); FonWriteError when writing failed (the file is
// then as it was) or another process held the directory's lock for the
// whole wait (platform::DirectoryLock; nothing is written). Success means
// the file's new bytes are on the disk.
//
// The entry is appended in place when the file starts with the 8-byte
// header and has no other name; a file whose first line has another shape
// (written by another tool), or that is a hard link, is rewritten whole,
// atomically, with that header in front.
//
// fontFile is the name the .FON file has in directory, when it is not
// fileName itself (the index records names lower-cased; the file need not
// be); empty means fileName.
int AddFontsDirEntry(const std::string& fileName, const std::string& directory,
                     const std::string& fontFile = std::string());
// The same in the directory held open as directory, whatever has become of
// its path.
int AddFontsDirEntry(const std::string& fileName, const platform::Directory& directory,
                     const std::string& fontFile = std::string());

// The same with the font's XLFD given (the one the .FON file written for it
// carries), so that the file is not read again: BadFontFormat when xlfd is
// empty, otherwise as AddFontsDirEntry.
int AddFontsDirLine(const std::string& fileName, const std::string& directory,
                    const std::string& xlfd);
int AddFontsDirLine(const std::string& fileName, const platform::Directory& directory,
                    const std::string& xlfd);

// A font's line for AddFontsDirLines: its file name and the XLFD its .FON
// file carries.
struct FontsDirLine {
  std::string fileName;
  std::string xlfd;
};

// The lines of several fonts in one update of the file, each added as
// AddFontsDirLine adds one (a later line of one file name takes the place of
// an earlier one). Nothing is written when a line holds no usable XLFD or
// file name (BadFontFormat); otherwise as AddFontsDirLine.
int AddFontsDirLines(const std::string& directory, const std::vector<FontsDirLine>& lines);
// The same in the directory held open as directory.
int AddFontsDirLines(const platform::Directory& directory, const std::vector<FontsDirLine>& lines);

// Removes the first line after the header whose first field is fileName
// lower-cased, and counts one entry less (never below 0). The file is
// replaced atomically, with its permissions, and starts with the 8-byte
// header afterwards. Returns 1 when done (also when there is no such line;
// the file is then untouched) and 0 when FONTS.DIR cannot be opened for
// reading and writing, read, or replaced (it is then as it was).
int RemoveFontsDirEntry(const std::string& directory, const std::string& fileName);

// The same for every name of fileNames at once, in one rewrite of the file:
// of each name the first line is removed, and the count is less by the
// lines removed.
int RemoveFontsDirEntries(const std::string& directory, const std::vector<std::string>& fileNames);
// The same in the directory held open as directory.
int RemoveFontsDirEntries(const platform::Directory& directory,
                          const std::vector<std::string>& fileNames);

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
