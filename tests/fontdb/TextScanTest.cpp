#include "fontdb/TextScan.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(TextScanTest, BlanksAreTheSixWhiteSpaceCharacters) {
  for (char c : std::string(" \t\n\v\f\r")) EXPECT_TRUE(IsBlank(c)) << int(c);
  for (char c : std::string("a!\"\0\x1f\xa0", 6)) EXPECT_FALSE(IsBlank(c)) << int(c);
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
