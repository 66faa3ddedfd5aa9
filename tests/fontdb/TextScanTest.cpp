// SPDX-License-Identifier: MIT
#include "fontdb/TextScan.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

TEST(TextScanTest, BlanksAreTheSixWhiteSpaceCharacters) {
  for (char c : std::string(" \t\n\v\f\r")) EXPECT_TRUE(IsBlank(c)) << int(c);
  for (char c : std::string("a!\"\0\x1f\xa0", 6)) EXPECT_FALSE(IsBlank(c)) << int(c);
}

TEST(TextScanTest, EachKindOfLineEndEndsOneLine) {
  const std::string text = "a\r\nb\rc\nd\r\r\n\n";
  std::vector<std::string> lines;
  for (size_t position = 0; position < text.size();) lines.push_back(NextLine(text, position));
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d", "", ""}));
  size_t end = text.size();
  EXPECT_EQ(NextLine(text, end), "");
  EXPECT_EQ(end, text.size());

  // Offsets: 1 is the CR of "a\r\n", 8 the CR before "\r\n", 10 the last LF.
  EXPECT_EQ(LineEndLength(text, 1), 2u);
  EXPECT_EQ(LineEndLength(text, 2), 1u);
  EXPECT_EQ(LineEndLength(text, 4), 1u);
  EXPECT_EQ(LineEndLength(text, 0), 0u);
  EXPECT_EQ(LineEndLength(text, text.size()), 0u);
  EXPECT_EQ(LineEndLengthBefore(text, 3), 2u);
  EXPECT_EQ(LineEndLengthBefore(text, 5), 1u);
  EXPECT_EQ(LineEndLengthBefore(text, 1), 0u);
  EXPECT_EQ(LineEndLengthBefore(text, 0), 0u);
  EXPECT_EQ(FindLineStart(text, 4), 3u);
  EXPECT_EQ(FindLineStart(text, 3), 3u);
  EXPECT_EQ(FindLineStart(text, 1), 0u);
  EXPECT_EQ(FindLineStart(text, text.size() + 5), text.size());
  EXPECT_EQ(FindLineEnd(text, 3), 4u);
  EXPECT_EQ(FindLineEnd("abc", 1), 3u);
}

TEST(TextScanTest, QuotedFieldsAreEnclosedInDoubleQuotes) {
  const struct {
    const char* field;
    bool quoted;
    const char* unquoted;
  } cases[] = {
      {"\"my font\"", true, "my font"}, {"\"\"", true, ""},        {"\"", false, "\""},
      {"\"open", false, "\"open"},     {"a\"b\"", false, "a\"b\""}, {"plain", false, "plain"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsQuotedField(c.field), c.quoted) << c.field;
    EXPECT_EQ(Unquoted(c.field), c.unquoted) << c.field;
  }
}

TEST(TextScanTest, LeadingCountTakesASignOnlyWhenAsked) {
  const struct {
    const char* text;
    int digitsOnly;
    int signAllowed;
  } cases[] = {
      {"3     \r\n", 3, 3},  {" \t12x", 12, 12}, {"\r\n5", 5, 5},
      {"+3", 0, 3},           {"-3", 0, 0},       {"- 3", 0, 0},
      {"", 0, 0},             {"x3", 0, 0},       {"99999999999", INT_MAX, INT_MAX},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LeadingCount(c.text, CountSign::kDigitsOnly), c.digitsOnly) << c.text;
    EXPECT_EQ(LeadingCount(c.text, CountSign::kAllowed), c.signAllowed) << c.text;
  }
}

struct FindCase {
  const char* label;
  const char* text;
  const char* word;
  int start;
  int expected;
};

TEST(TextScanTest, FindWholeWord) {
  const FindCase cases[] = {
      {"at the start", "def x", "def", 0, 0},
      {"at the very end", "abc def", "def", 0, 4},
      {"whole text", "def", "def", 0, 0},
      {"inside a longer word is skipped", "abcdef def", "def", 0, 7},
      {"prefix of a longer word is skipped", "defx def", "def", 0, 5},
      {"only inside words", "xdefx", "def", 0, -1},
      {"every blank separates", "a\vdef\f", "def", 0, 2},
      {"line ends separate", "x\r\ndef\r\n", "def", 0, 3},
      {"start skips earlier occurrences", "def def", "def", 1, 4},
      {"start at an occurrence finds it", "a def", "def", 2, 2},
      {"character before start still counts", "adef def", "def", 1, 5},
      {"start past the end", "def", "def", 10, -1},
      {"negative start searches all", "def", "def", -3, 0},
      {"empty text", "", "def", 0, -1},
      {"empty word never loops", "a b", "", 0, -1},
      {"absent", "abc", "xyz", 0, -1},
  };
  for (const FindCase& c : cases)
    EXPECT_EQ(FindWholeWord(c.text, c.word, c.start), c.expected) << c.label;
}

TEST(TextScanTest, IsCommentLine) {
  EXPECT_TRUE(IsCommentLine("!x"));
  EXPECT_TRUE(IsCommentLine(" \t!"));
  EXPECT_FALSE(IsCommentLine("x !"));
  EXPECT_FALSE(IsCommentLine("\"!\""));
  EXPECT_FALSE(IsCommentLine(""));
  EXPECT_FALSE(IsCommentLine("  \t "));
}

struct SplitCase {
  const char* label;
  const char* line;
  const char* first;
  const char* rest;
};

TEST(TextScanTest, SplitFirstField) {
  const SplitCase cases[] = {
      {"entry line", "a.fon\t-misc-fixed-medium", "a.fon", "-misc-fixed-medium"},
      {"blanks around", "  a \t b c  ", "a", "b c  "},
      {"single field", "one", "one", ""},
      {"quoted field keeps its quotes", "\"my font\"  rest", "\"my font\"", "rest"},
      {"missing closing quote supplied", "\"open field", "\"open field\"", ""},
      {"empty quotes", "\"\" x", "\"\"", "x"},
      {"text glued to the closing quote", "\"q\"tail x", "\"q\"", "tail x"},
      {"quote inside a field is plain", "ab\"c d\" e", "ab\"c", "d\" e"},
      {"empty line", "", "", ""},
      {"blank line", " \t ", "", ""},
  };
  for (const SplitCase& c : cases) {
    std::string first = "stale", rest = "stale";
    SplitFirstField(c.line, first, rest);
    EXPECT_EQ(first, c.first) << c.label;
    EXPECT_EQ(rest, c.rest) << c.label;
  }
}

struct LineCase {
  const char* label;
  const char* text;
  const char* first;
  const char* rest;
  const char* next;  // the text that the returned offset points at
};

TEST(TextScanTest, SplitLineAtSkipsLineEndAndBlankLines) {
  const LineCase cases[] = {
      {"CR LF", "a.fon\tx y\r\nb.fon", "a.fon", "x y", "b.fon"},
      {"LF", "a.fon\tx\nb", "a.fon", "x", "b"},
      {"CR", "a.fon\tx\rb", "a.fon", "x", "b"},
      {"blank lines and indent", "a\r\n\r\n \t\nb", "a", "", "b"},
      {"last line", "a.fon\tx ", "a.fon", "x ", ""},
      {"empty line", "\r\nb", "", "", "b"},
  };
  for (const LineCase& c : cases) {
    std::string first, rest;
    int next = SplitLineAt(c.text, first, rest);
    EXPECT_EQ(first, c.first) << c.label;
    EXPECT_EQ(rest, c.rest) << c.label;
    ASSERT_GE(next, 0) << c.label;
    ASSERT_LE(static_cast<size_t>(next), strlen(c.text)) << c.label;
    EXPECT_STREQ(c.text + next, c.next) << c.label;
  }
}

struct ExtractCase {
  const char* label;
  int position;
  const char* line;
  const char* next;
};

TEST(TextScanTest, ExtractLineAtTakesTheLineHoldingThePosition) {
  const char* text = "0     \r\na.fon\tx\r\n\r\nb.fon\ty";
  const int a = 8, x = 14, b = 19;
  const int end = static_cast<int>(strlen(text));
  const ExtractCase cases[] = {
      {"first line", 0, "0     ", "a.fon\tx\r\n\r\nb.fon\ty"},
      {"start of a line", a, "a.fon\tx", "b.fon\ty"},
      {"middle of a line", x, "a.fon\tx", "b.fon\ty"},
      {"last line without line end", b + 2, "b.fon\ty", ""},
      {"at the end", end, "b.fon\ty", ""},
      {"past the end", end + 50, "b.fon\ty", ""},
  };
  for (const ExtractCase& c : cases) {
    std::string line;
    int position = c.position;
    ExtractLineAt(text, line, position);
    EXPECT_EQ(line, c.line) << c.label;
    ASSERT_GE(position, 0) << c.label;
    ASSERT_LE(position, end) << c.label;
    EXPECT_STREQ(text + position, c.next) << c.label;
  }
}

}  // namespace
