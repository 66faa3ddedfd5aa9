// SPDX-License-Identifier: MIT
// An alias file as the X server reads it (fontdb/ServerReading.h).
#pragma once

#include <string>
#include <vector>

#include "fontdb/ServerReading.h"

// The alias file the stock X font library reads, as source directories of
// X fonts have it beside their fonts.dir.
constexpr char kStockAliasFile[] = "fonts.alias";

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

namespace server_reading {
// Reads in as ReadAliasText reads its text.
AliasFileReading ReadAliases(ByteSource& in, const std::string& file);
}  // namespace server_reading
