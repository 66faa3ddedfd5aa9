// Scanning of FONTS.DIR and alias file texts.
//
// Blanks are space, TAB, LF, VT, FF and CR. Texts are NUL-terminated 8-bit
// strings; offsets count from the start of the text.
#pragma once

#include <string>

// Whether c is one of the six blank characters.
bool IsBlank(char c);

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
