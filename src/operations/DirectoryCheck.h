// SPDX-License-Identifier: MIT
// Whether the X server can use a font directory, and what it would quietly
// make of the lines it does take.
//
// The X font library reads a directory's fonts.dir and its alias file with
// strict rules of its own, and one line it cannot take makes it refuse the
// whole directory: the server then reports a bad font path element and none
// of the directory's fonts can be used. The readers here follow those rules
// as the server applies them (they were found by setting font paths on a
// real server, and the tests hold them to one), so that a problem is found
// before the server finds it.
//
// Nothing here changes a file or shows a message.
#pragma once

#include <string>
#include <vector>

// What a problem does to the directory.
enum class ProblemSeverity {
  kRejectsDirectory,  // the server refuses the whole directory
  kIgnoredByServer,   // the server takes the directory but ignores or misreads this
};

// One problem of a directory's files.
struct DirectoryProblem {
  // The path of the file the problem is in, as the directory and the name
  // were given or found.
  std::string file;
  // The line the problem starts on, counted from 1 (CR LF, a lone CR and a
  // lone LF each end one line); 0 when it is the file's as a whole (missing,
  // unreadable, not listed).
  int line = 0;
  ProblemSeverity severity = ProblemSeverity::kRejectsDirectory;
  // Plain words for the user, without the file and line.
  std::string explanation;
};

// Checks directory (which may or may not end with '/'): its fonts.dir, the
// files that fonts.dir lists, its .fon files, and each alias file that is
// there: fonts.ali, the program's own (found without regard to letter case,
// as the program finds its files), and fonts.alias, the name under which the
// stock X font library reads one. The problems come file by file (fonts.dir,
// the .fon files, the alias files), each file's in line order. An empty
// result means the server takes the directory as it is.
//
// The server looks for fonts.dir under exactly that name and refuses a
// directory without it, unless a fonts.alias is there, whose aliases are
// then all it takes; a FONTS.DIR in another letter case is reported so, and
// its lines are still checked. Entries count as existing when their
// files exist without regard to case, as the program finds them.
std::vector<DirectoryProblem> CheckFontDirectory(const std::string& directory);

// Whether any of problems makes the server refuse the directory.
bool RejectsDirectory(const std::vector<DirectoryProblem>& problems);

// The first problem of problems that makes the server refuse the directory;
// null when there is none. Points into problems.
const DirectoryProblem* FirstRejection(const std::vector<DirectoryProblem>& problems);

// One alias as the server stores it: quotes and escapes taken out, not yet
// lower-cased.
struct AliasPair {
  std::string name;
  std::string target;
  int line = 0;  // the line the name starts on
};

// What the server makes of an alias file's text.
struct AliasFileReading {
  std::vector<AliasPair> aliases;   // in file order, repeats included
  bool fileNamesAliases = false;    // the keyword line was taken
  // The lines that make the server refuse the directory, and the repeated
  // aliases (the server keeps only the later one). Reading stops at the
  // first refusal, as the server's does.
  std::vector<DirectoryProblem> problems;
};

// Reads text as the server reads an alias file; file names the file in the
// problems. The rules:
// - a name ends at an unquoted space or TAB; a double quote toggles quoting
//   anywhere in a name and is not stored; a backslash stores the next byte
//   as it is; CR and LF end a line, and end a quoted name too;
// - '!' as the first byte of a name starts a comment, which runs to the line
//   end; a backslash there takes the next byte into the comment, so a
//   trailing backslash joins the next line to the comment;
// - two names in a row make a pair, and a line may hold several pairs; a
//   name followed by a line end (a comment's included) is refused unless it
//   is FILE_NAMES_ALIASES, and a name followed by the end of the file is
//   refused always, the keyword included;
// - a name of 1024 bytes or more (up to its first NUL byte, where the
//   server's strings end) is refused, as is a pair whose names are
//   equal after CopyISOLatin1Lowered (compared up to a NUL byte, as the
//   server's strings end there);
// - '#' is no comment character, VT and FF are no separators.
AliasFileReading ReadAliasText(const std::string& text, const std::string& file);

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
