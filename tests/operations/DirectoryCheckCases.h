// SPDX-License-Identifier: MIT
// Small alias files and fonts.dir files, each with what the X server makes
// of it: the directory check is held to these verdicts, and the X server
// test puts each one to a real server.
#pragma once

#include <string>
#include <vector>

namespace directory_cases {

// The font of the test directories: its .FON file and its XLFD.
constexpr char kFontFile[] = "font.fon";
constexpr char kXlfd[] = "-test-check-medium-r-normal--10-100-75-75-c-80-iso8859-1";

// fonts.dir as the program writes it for that font.
inline std::string ProgramFontsDir() {
  return std::string("1     \r\n") + kFontFile + "\t" + kXlfd + "\r\n";
}

struct Case {
  const char* label;
  std::string text;
  bool rejects;
  int line;  // the line of the first refusal; 0 when there is none or it is the whole file's
};

inline std::string Repeat(char c, size_t n) { return std::string(n, c); }

// A text with NUL bytes in it, which a string literal would end at.
template <size_t N>
std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

// Alias files: each rule, and the near miss that the server takes.
inline std::vector<Case> AliasCases() {
  const std::string x = kXlfd;
  return {
      {"an alias of the directory's font", "sans " + x + "\n", false, 0},
      {"a TAB between the names", "sans\t" + x + "\n", false, 0},
      {"CR LF line ends", "FILE_NAMES_ALIASES\r\nsans " + x + "\r\n", false, 0},
      {"an empty file", "", false, 0},
      {"blank lines only", "\n  \n\t\r\n", false, 0},
      {"names padded with blanks", "   foo   bar   \n", false, 0},

      // The keyword.
      {"the keyword line", "FILE_NAMES_ALIASES\n", false, 0},
      {"the keyword before CR only", "FILE_NAMES_ALIASES\r", false, 0},
      {"the keyword quoted", "\"FILE_NAMES_ALIASES\"\n", false, 0},
      {"the keyword quoted in its middle", "FILE_\"NAMES\"_ALIASES\n", false, 0},
      {"the keyword with an escaped byte", "FILE_NAMES\\_ALIASES\n", false, 0},
      {"the keyword with blanks after it", "FILE_NAMES_ALIASES \t\n", false, 0},
      {"the keyword with a comment after it", "FILE_NAMES_ALIASES !note\n", false, 0},
      {"the keyword with an open quote", "\"FILE_NAMES_ALIASES\nfoo bar\n", false, 0},
      {"the keyword after a pair on its line", "foo bar FILE_NAMES_ALIASES\n", false, 0},
      {"the keyword as an alias name", "FILE_NAMES_ALIASES bar\n", false, 0},
      {"the keyword twice", "FILE_NAMES_ALIASES\nFILE_NAMES_ALIASES\n", false, 0},
      {"the keyword as the last line without a line end", "foo bar\nFILE_NAMES_ALIASES", true, 2},
      {"the keyword and a blank without a line end", "FILE_NAMES_ALIASES ", true, 1},
      {"the keyword and a comment without a line end", "FILE_NAMES_ALIASES !note", true, 1},
      {"the keyword in lower case", "file_names_aliases\n", true, 1},
      {"the keyword before a pair on its line", "FILE_NAMES_ALIASES foo bar\n", true, 1},
      {"the keyword with a NUL byte after it", Bytes("FILE_NAMES_ALIASES\0x\n"), false, 0},

      // Pairs and lone names.
      {"a final pair without a line end", "foo bar", false, 0},
      {"two pairs on one line", "foo bar baz qux\n", false, 0},
      {"a lone name", "foo\n", true, 1},
      {"a lone name at the end of the file", "foo bar\nbaz", true, 2},
      {"a name and its target on two lines", "foo\nbar\n", true, 1},
      {"three names on a line", "foo bar baz\n", true, 1},

      // Comments.
      {"a comment line", "! a comment\n", false, 0},
      {"an indented comment line", "   ! a comment\n", false, 0},
      {"a pair followed by a comment on its line", "foo bar !comment\n", false, 0},
      {"a pair whose target holds '!'", "foo bar!comment\n", false, 0},
      {"'!' inside a name", "fo!o bar\n", false, 0},
      {"'!' after a quote", "\"!foo\" bar\n", false, 0},
      {"'!' escaped", "\\!foo bar\n", false, 0},
      {"a name followed by a comment", "foo !bar\n", true, 1},
      {"a comment at the end without a line end", "foo bar\n!note", false, 0},
      {"a comment of 5000 bytes", "!" + Repeat('c', 5000) + "\nfoo bar\n", false, 0},
      {"a comment's trailing backslash takes the next line", "!note\\\nfoo\n", false, 0},
      {"a comment's backslash not at its end", "!note\\ x\nfoo\n", true, 2},
      {"a comment ending in an escaped backslash", "!note\\\\\nfoo\n", true, 2},
      {"a comment's trailing backslash takes only the CR of CR LF", "!note\\\r\nfoo\n", true, 2},
      {"a comment's trailing backslash before a lone CR", "!note\\\rfoo\n", false, 0},
      {"a '#' line", "#comment\n", true, 1},
      {"'#' and a word", "# comment\n", false, 0},

      // Separators, escapes and line ends.
      {"VT is no separator", "foo\vbar\n", true, 1},
      {"FF is no separator", "foo\fbar\n", true, 1},
      {"a backslash-escaped space", "foo\\ bar baz\n", false, 0},
      {"a backslash-escaped space leaving one name", "foo\\ bar\n", true, 1},
      {"an escaped line end inside a target", "foo bar\\\nbaz\n", false, 0},
      {"an escaped line end leaving a lone name", "foo bar\\\nbaz qux\n", true, 2},
      {"a backslash at the end of the file", "foo bar\\", false, 0},
      {"an escaped blank at the end of a target", "foo bar\\ \n", false, 0},
      {"an escaped quote", "foo \\\"bar\n", false, 0},
      {"CR-only line ends", "foo bar\rbaz qux\r", false, 0},
      {"CR-only line ends with a lone name", "foo bar\rbaz\r", true, 2},

      // Quotes.
      {"a quoted name with a blank", "\"foo bar\" baz\n", false, 0},
      {"quotes inside a name", "fo\"o b\"ar baz\n", false, 0},
      {"a quoted name alone", "\"foo bar\"\n", true, 1},
      {"a quote left open in the target", "foo \"bar\n", false, 0},
      {"a quote left open in the target at the end", "foo \"bar", false, 0},
      {"a quote left open in the name", "\"foo bar\n", true, 1},
      {"a quote open across a CR", "foo \"bar\rbaz\" qux\n", true, 2},
      {"an empty quoted name", "\"\" bar\n", false, 0},
      {"an empty quoted target", "foo \"\"\n", false, 0},

      // Lengths: what counts is the bytes the server stores.
      {"a name of 1023 bytes", Repeat('a', 1023) + " b\n", false, 0},
      {"a name of 1024 bytes", Repeat('a', 1024) + " b\n", true, 1},
      {"a target of 1023 bytes", "b " + Repeat('a', 1023) + "\n", false, 0},
      {"a target of 1024 bytes", "b " + Repeat('a', 1024) + "\n", true, 1},
      {"a quoted name of 1023 bytes", "\"" + Repeat('a', 1023) + "\" b\n", false, 0},
      {"a quoted name of 1024 bytes", "\"" + Repeat('a', 1024) + "\" b\n", true, 1},
      {"an escaped name of 1023 bytes", "\\" + Repeat('a', 1023) + " b\n", false, 0},
      {"a name of 1024 bytes alone", Repeat('a', 1024) + "\n", true, 1},
      // The server measures a name up to its first NUL byte.
      {"a long name with a NUL byte early", Bytes("a\0") + Repeat('b', 1100) + " foo\n", false, 0},
      {"a long target with a NUL byte early", "foo " + Bytes("a\0") + Repeat('b', 1100) + "\n",
       false, 0},
      {"a NUL byte after 1024 bytes", Repeat('b', 1100) + Bytes("\0a foo\n"), true, 1},

      // An alias of itself, after Latin-1 lower-casing.
      {"an alias of itself", "FILE_NAMES_ALIASES\nfoo foo\n", true, 2},
      {"an alias of itself in other letter case", "Foo fOO\n", true, 1},
      {"an alias of itself quoted", "foo \"foo\"\n", true, 1},
      {"an alias of itself in Latin-1 capitals", "\xc0z \xe0z\n", true, 1},
      {"0xDE lowered to 0xFE", "\xdez \xfez\n", true, 1},
      {"0xD7 kept", "\xd7z \xf7z\n", false, 0},
      {"0xDF kept", "\xdfz \xffz\n", false, 0},
      {"an alias of the same name up to a NUL byte", Bytes("a\0x a\0y\n"), true, 1},
      {"two empty names", "\"\" \"\"\n", true, 1},
      {"an alias of its own XLFD in capitals", "-TEST-CHECK-MEDIUM-R-NORMAL--10-100-75-75-C-80-ISO8859-1 " + x + "\n", true, 1},

      // Silently ignored, never refused.
      {"an alias defined twice", "foo bar\nfoo baz\n", false, 0},
      {"an alias of no font", "foo nosuchfont\n", false, 0},
  };
}

// fonts.dir files, with kFontFile as the one font file there is.
inline std::vector<Case> FontsDirCases() {
  const std::string entry = std::string(kFontFile) + " " + kXlfd;
  return {
      {"the program's own", ProgramFontsDir(), false, 0},
      {"LF line ends", "1\n" + entry + "\n", false, 0},
      {"no final line end", "1\n" + entry, false, 0},
      {"leading blank lines", "\n\n1\n\n  " + entry + "\n", false, 0},
      {"a VT between the names", "1\n" + std::string(kFontFile) + "\v" + kXlfd + "\n", false, 0},
      {"the count alone", "0\n", false, 0},
      {"the count alone without a line end", "0", false, 0},
      {"an empty file", "", true, 0},
      {"blanks only", "\n \n", true, 0},

      // The count.
      {"no count", entry + "\n", true, 1},
      {"a count that is no number", "x\n" + entry + "\n", true, 1},
      {"a count with letters after it", "1x\n" + entry + "\n", false, 0},
      {"a count with a plus sign", "+1\n" + entry + "\n", false, 0},
      {"a negative count", "-1\n" + entry + "\n", true, 1},
      {"minus zero", "-0\n" + entry + "\n", false, 0},
      {"a count that wraps to negative", "4294967295\n" + entry + "\n", true, 1},
      {"a count that wraps to zero", "4294967296\n" + entry + "\n", false, 0},
      {"a count past 64 bits", "99999999999999999999\n" + entry + "\n", true, 1},
      {"a count too large to make room for", "100000000\n" + entry + "\n", true, 1},
      {"a count above the entries", "1000\n" + entry + "\n", false, 0},
      {"a count below the entries", "0\n" + entry + "\n", false, 0},

      // File names without font names.
      {"a file name without a font name", "1\n" + std::string(kFontFile) + "\n", true, 2},
      {"a file name and a blank without a font name", "1\r\n" + std::string(kFontFile) + " \r\n", true, 2},
      {"a file name without a font name before another line", "2\nother.fon\n" + entry + "\n", false, 0},
      {"a '!' line at the end", "1\n" + entry + "\n!comment\n", true, 3},
      {"a '!' line with words", "2\n" + entry + "\n! a comment\n", false, 0},
      {"a '#' line with words", "2\n" + entry + "\n# a comment\n", false, 0},

      // Lengths.
      {"a font name of 1023 bytes", "1\n" + std::string(kFontFile) + " " + Repeat('x', 1023) + "\n", false, 0},
      {"a font name of 1024 bytes", "1\n" + std::string(kFontFile) + " " + Repeat('x', 1024) + "\n", true, 2},
      {"a font name cut into another entry",
       "1\n" + std::string(kFontFile) + " " + Repeat('x', 1023) + "other.fon name\n", false, 0},
      {"a file name of 1023 bytes alone", "1\n" + Repeat('a', 1023) + "\n", true, 2},
      {"a file name of 1024 bytes, cut into a font name", "1\n" + Repeat('a', 1024) + "\n", false, 0},
  };
}

}  // namespace directory_cases
