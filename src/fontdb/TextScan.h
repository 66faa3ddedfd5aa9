// SPDX-License-Identifier: MIT
// Scanning of FONTS.DIR and alias file texts.
//
// Blanks are space, TAB, LF, VT, FF and CR. Texts are NUL-terminated 8-bit
// strings; offsets count from the start of the text. A line ends at CR, at
// LF, or at the pair CR LF, which counts as one line end.
#pragma once

#include <cstddef>
#include <string>

// The keyword of an alias file's first line, as string 142 has it: it makes
// the file name of every font of the directory an alias of that font. The
// core library does not link the string table, so the text is repeated
// here; a test keeps the two in step.
constexpr char kFileNamesAliases[] = "FILE_NAMES_ALIASES";

// Whether c is one of the six blank characters.
bool IsBlank(char c);

// Whether c is CR or LF, the bytes that end a line.
bool IsLineEnd(char c);

// Whether text ends with CR or LF.
bool EndsWithLineEnd(const std::string& text);

// The offset where the line that holds offset position begins: just after
// the nearest CR or LF before position, or 0. A position past the end of
// text is taken as its end.
size_t FindLineStart(const std::string& text, size_t position);

// The offset of the first CR or LF at or after begin; text.size() when there
// is none.
size_t FindLineEnd(const std::string& text, size_t begin);

// The length of the line end at offset at: 2 for CR LF, 1 for a lone CR or
// LF; 0 at the end of text or at any other byte.
size_t LineEndLength(const std::string& text, size_t at);

// The length of the line end just before offset end: 2 for CR LF, 1 for a
// lone CR or LF; 0 when the byte before end ends no line.
size_t LineEndLengthBefore(const std::string& text, size_t end);

// The line that begins at position, without its line end; position moves
// past that line end. At the end of text: empty, position unchanged.
std::string NextLine(const std::string& text, size_t& position);

// s without the blanks at either end.
std::string TrimBlanks(const std::string& s);

// Whether field is enclosed in double quotes: two bytes at least, the first
// and the last a double quote. Fields that hold a blank are stored so.
bool IsQuotedField(const std::string& field);

// field without its enclosing double quotes, as the X server stores it;
// field itself when it is not quoted.
std::string Unquoted(const std::string& field);

// Whether LeadingCount takes a sign in front of the digits.
enum class CountSign {
  kDigitsOnly,  // a sign is no number: "+3" gives 0
  kAllowed,     // one '+' or '-', as atoi takes it: "+3" gives 3
};

// The entry count at the start of a FONTS.DIR text as the program's own
// editors read it: blanks skipped, then the sign as sign says, then decimal
// digits up to the first other byte. 0 when there are no digits or the
// number is negative, so that a damaged header never gives a negative
// count; INT_MAX for a larger number. The caller chooses how much of the
// text the count may come from.
//
// The X server reads the count otherwise (it refuses a missing or negative
// one and keeps 32 bits of a large one); the directory check has its own
// reader for that.
int LeadingCount(const std::string& text, CountSign sign);

// The offset of the next occurrence of word at or after start that has a
// blank (or the start of text) before it and a blank (or the end of text)
// after it; -1 when there is none, when text is empty or word is empty.
int FindWholeWord(const char* text, const std::string& word, int start);

// Whether the first non-blank character of line is '!'.
bool IsCommentLine(const std::string& line);

// Splits line into its first field and the rest. A field that begins with a
// double quote runs to the next double quote and keeps both quotes (a
// missing closing quote is supplied); otherwise it runs to the next blank.
// rest starts after the blanks that follow and keeps trailing blanks.
void SplitFirstField(const std::string& line, std::string& first, std::string& rest);

// Splits the line that begins at text (up to CR, LF or NUL) with
// SplitFirstField and returns the offset, from text, of the first non-blank
// character after that line.
int SplitLineAt(const char* text, std::string& first, std::string& rest);

// Copies the line that holds offset position of text into line (without its
// line end) and moves position past the line end and the blanks after it.
void ExtractLineAt(const char* text, std::string& line, int& position);

// Whether text is valid UTF-8 (no overlong forms, no surrogates, nothing
// above U+10FFFF). Plain ASCII is.
bool IsValidUtf8(const std::string& text);

// name as a message shows it: every control character (the C0 ones, CR, LF
// and TAB among them, DEL, and the C1 ones, as bytes of a name that is no
// UTF-8 or as UTF-8 characters) written as \xHH. A file name, an argument,
// a font or alias name taken from a file may hold any byte: put into a
// message, it can then neither send a terminal escape sequences nor break
// the message into lines of its own choosing. Every front end puts names
// into its messages through this.
std::string PrintableName(const std::string& name);
