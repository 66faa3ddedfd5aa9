// SPDX-License-Identifier: MIT
// Font name patterns: the X server's rules on names built for each rule.
// The same rules against a real server: fontdb/gui/XServerFontNamesTest.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fontdb/FontNamePattern.h"

namespace {

const char kName[] = "-misc-fixed-medium-r-semicondensed--13-120-75-75-c-60-iso8859-1";

TEST(FontNamePatternTest, MatchesAsTheServerDoes) {
  struct Case {
    const char* label;
    std::string pattern, name;
    bool matches;
  };
  const std::vector<Case> cases = {
      {"the name itself", kName, kName, true},
      {"a name differing in one byte", kName, "-misc-fixed-medium-r-semicondensed--13-120-75-75-c-60-iso8859-2", false},
      {"a prefix of the name", "-misc-fixed", kName, false},
      {"only a run", "*", kName, true},
      {"only a run, the empty name", "*", "", true},
      {"the empty pattern, the empty name", "", "", true},
      {"the empty pattern", "", "fixed", false},
      {"a run across fields", "-misc-*-iso8859-1", kName, true},
      {"a run in every field", "-*-*-*-*-*-*-13-*-*-*-*-*-*-*", kName, true},
      {"more fields than the name", "-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*", kName, false},
      {"a run of nothing", "-misc-*fixed-*", kName, true},
      {"a run with the last field", "*-1", kName, true},
      {"the run must reach the end", "*-iso8859", kName, false},
      {"'?' for one byte", "6x1?", "6x13", true},
      {"'?' for a dash", "-misc-fixed?medium*", kName, true},
      {"'?' for no byte", "6x13?", "6x13", false},
      {"'?' twice for one byte", "6x??", "6x1", false},
      {"'?' after a run is itself", "*?", "6x13", false},
      {"... and matches a '?'", "*?", "what?", true},
      {"'*' after a run is itself", "**", "6x13", false},
      {"... at the end of the name", "**", "star*", true},
      {"... not before more of the name", "**", "star*name", false},
      {"... with more of the pattern", "**name", "star*name", true},
      {"a run, a byte, then '?'", "*t?", "what?", true},
      {"a later run backtracks", "*a*b", "aaab", true},
      {"a later run backtracks, no match", "*a*b", "aaac", false},
      {"capitals in the pattern", "-MISC-FIXED-*", kName, true},
      {"capitals in the name", "fixed", "FiXeD", true},
      {"Latin-1 capital and small letter", "\xE4rger", "\xC4RGER", true},
      {"thorn", "\xFE", "\xDE", true},
      {"the multiplication sign is no capital", "\xF7", "\xD7", false},
      {"nor is sharp s", "\xDF", "\xFF", false},
      {"a blank is a byte", "two w*", "Two Words", true},
      {"the name ends at a NUL", "abc", std::string("abc\0def", 7), true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MatchesFontNamePattern(c.pattern, c.name), c.matches) << c.label << ": " << c.pattern << " / " << c.name;
}

TEST(FontNamePatternTest, TellsPatternsFromNames) {
  EXPECT_TRUE(IsFontNamePattern("-*-helvetica-bold-r-normal-*-*-120-*-*-*-*-iso8859-1"));
  EXPECT_TRUE(IsFontNamePattern("6x1?"));
  EXPECT_FALSE(IsFontNamePattern(kName));
  EXPECT_FALSE(IsFontNamePattern(std::string("fixed\0*", 7)));
}

}  // namespace
