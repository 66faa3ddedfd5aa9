// SPDX-License-Identifier: MIT
// Font name patterns against a real X server: the test display's font path
// is set to the system's misc fonts and a small directory of names in
// other letter cases, each pattern of the table goes to xlsfonts, and the
// names the server lists must be the names our matcher finds in the same
// directories' fonts.dir and alias files, case by case.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fontdb/FontNamePattern.h"
#include "operations/FontNames.h"
#include "support/TestFiles.h"

namespace {

using testing_support::RunProgram;
using testing_support::ScratchDir;
using testing_support::WriteFile;

// The system directory of the test fonts (xfonts-base).
const char kMisc[] = "/usr/share/fonts/X11/misc/";
const char kFixed13[] = "-misc-fixed-medium-r-semicondensed--13-120-75-75-c-60-iso8859-1";

class XServerFontNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "no X display";
    display_ = display;
    std::string output;
    ASSERT_EQ(Xset({"q"}, &output), 0) << "xset (x11-xserver-utils) cannot reach " << display_;
    saved_path_ = FontPathOf(output);
    ASSERT_FALSE(saved_path_.empty()) << output;
    MakeNamesDirectory();
    // Unscaled, or the server's bitmap scaling adds names of its own.
    ASSERT_EQ(Xset({"fp=", std::string(kMisc) + ":unscaled," + names_.path() + ":unscaled"}), 0)
        << "the server does not take the test font path";
  }
  void TearDown() override {
    if (!saved_path_.empty())
      EXPECT_EQ(Xset({"fp=", saved_path_}), 0) << "could not put back the font path " << saved_path_;
  }

  int Xset(std::vector<std::string> args, std::string* output = nullptr) {
    args.insert(args.begin(), {"xset", "-display", display_});
    return RunProgram(args, output, true);
  }

  static std::string FontPathOf(const std::string& query) {
    std::istringstream in(query);
    std::string line;
    while (std::getline(in, line))
      if (line.find("Font Path:") != std::string::npos && std::getline(in, line)) {
        const size_t begin = line.find_first_not_of(' ');
        return begin == std::string::npos ? std::string() : line.substr(begin);
      }
    return std::string();
  }

  // Names in capitals, Latin-1 capitals, a blank, a '?' and a '*', and the
  // file-name aliases of FILE_NAMES_ALIASES, none of which misc has.
  void MakeNamesDirectory() {
    for (const char* file : {"5x7.pcf.gz", "6x13.pcf.gz"})
      WriteFile(names_ / (std::string("Upper") + file), testing_support::ReadFile(std::string(kMisc) + file));
    WriteFile(names_ / "fonts.dir",
              "2\n"
              "Upper5x7.pcf.gz -Test-MIXED-Medium-R-Normal--7-70-75-75-C-50-ISO10646-1\n"
              "Upper6x13.pcf.gz -Test-Mixed-Medium-R-SemiCondensed--13-120-75-75-C-60-ISO10646-1\n");
    WriteFile(names_ / "fonts.alias",
              std::string("FILE_NAMES_ALIASES\n") +
                  "\xC4rger-\xD7-\xDE " + kFixed13 + "\n"
                  "\"Two Words\" " + kFixed13 + "\n"
                  "what? " + kFixed13 + "\n"
                  "star*name " + kFixed13 + "\n"
                  "Dash-Run-Name " + kFixed13 + "\n");
  }

  // What xlsfonts lists for pattern, each name once.
  std::set<std::string> ServerNames(const std::string& pattern) {
    std::string output;
    RunProgram({"xlsfonts", "-display", display_, "-1", "-fn", pattern}, &output);
    std::set<std::string> names;
    std::istringstream in(output);
    std::string line;
    while (std::getline(in, line))
      if (!line.empty()) names.insert(line);
    return names;
  }

  // What our matcher finds in the directories of the font path, less the
  // aliases whose fonts are on no directory of it.
  std::set<std::string> OurNames(const std::string& pattern) {
    std::vector<FontNameEntry> path, matching;
    for (const std::string& dir : {std::string(kMisc), names_.path()}) {
      const DirectoryFontNames names = ReadDirectoryFontNames(dir);
      path.insert(path.end(), names.names.begin(), names.names.end());
      const std::vector<FontNameEntry> found = MatchingFontNames(names, pattern);
      matching.insert(matching.end(), found.begin(), found.end());
    }
    std::set<std::string> names;
    for (const FontNameEntry& entry : NamesTheServerLists(matching, path)) names.insert(entry.name);
    return names;
  }

  static std::string Difference(const std::set<std::string>& a, const std::set<std::string>& b) {
    std::string out;
    for (const std::string& name : a)
      if (!b.count(name)) out += "\n    " + name;
    return out.empty() ? " none" : out;
  }

  std::string display_;
  std::string saved_path_;
  ScratchDir names_;
};

TEST_F(XServerFontNamesTest, EveryPatternListsWhatTheServerLists) {
  struct Case {
    const char* label;
    std::string pattern;
  };
  const std::vector<Case> cases = {
      {"only a run", "*"},
      {"a whole alias name", "fixed"},
      {"an alias name in capitals", "FIXED"},
      {"a whole font name", kFixed13},
      {"a whole font name in mixed case", "-MISC-Fixed-Medium-R-SemiCondensed--13-120-75-75-C-60-ISO8859-1"},
      {"the rest of a name after its pixel size", "-misc-fixed-medium-r-normal--13-*"},
      {"runs across fields", "*-13-*-iso8859-1"},
      {"a run in every field", "-*-*-*-*-*-*-13-*-*-*-*-*-iso8859-1"},
      {"'?' standing for a '-'", "-misc-fixed?medium*"},
      {"'?' as the last character", "6x1?"},
      {"only '?'", "????"},
      {"a run, then one character", "?*"},
      {"a run between characters", "*x*"},
      {"'?' right after a run is itself", "*?"},
      {"'*' right after a run is itself", "**"},
      {"the same, with more after it", "**name"},
      {"an alias whose font is on no directory of the path", "variable"},
      {"'?' after a run and a character", "*t?"},
      {"a '?' later in the name after a run", "*a*?"},
      {"no match", "no-such-font*"},
      {"a name that is nowhere", "nofont"},
      {"fourteen fields", "*-*-*-*-*-*-*-*-*-*-*-*-*-*-*"},
      {"more fields than an XLFD has", "*-*-*-*-*-*-*-*-*-*-*-*-*-*-*-*"},
      {"fields of one character", "*-?-*"},
      {"a font name of fonts.dir written in capitals", "-test-mixed-*"},
      {"the same in capitals", "-TEST-MIXED-*"},
      {"a file-name alias", "upper*"},
      {"a Latin-1 capital found by its small letter", "\xE4rger*"},
      {"the small Latin-1 letter by its capital", "*-\xDE"},
      {"the multiplication sign is no capital", "*\xD7*"},
      {"nor is the division sign its small letter", "*\xF7*"},
      {"a name with a blank", "two w*"},
      {"a dash after a run", "*-run-*"},
      {"character ranges", "-misc-fixed-medium-r-normal--1?-*-*-*-c-*-iso8859-1"},
  };
  for (const Case& c : cases) {
    const std::set<std::string> server = ServerNames(c.pattern);
    const std::set<std::string> ours = OurNames(c.pattern);
    EXPECT_EQ(ours, server) << c.label << " (" << c.pattern << "): " << server.size() << " listed by the server, "
                            << ours.size() << " by the matcher\n  only the server's:"
                            << Difference(server, ours) << "\n  only ours:" << Difference(ours, server);
  }
}

// The table must say something: the cases that should find names do, on
// the server as with us.
TEST_F(XServerFontNamesTest, TheTableFindsNames) {
  EXPECT_GT(ServerNames("*").size(), 400u);
  EXPECT_EQ(ServerNames("*?"), std::set<std::string>{"what?"});
  EXPECT_EQ(ServerNames("**name"), std::set<std::string>{"star*name"});
  // misc's alias of a helvetica pattern finds no font on this path.
  EXPECT_EQ(ServerNames("variable"), std::set<std::string>{});
  EXPECT_EQ(OurNames("variable"), std::set<std::string>{});
  EXPECT_EQ(ServerNames("\xE4rger*"), std::set<std::string>{"\xE4rger-\xD7-\xFE"});
}

}  // namespace
