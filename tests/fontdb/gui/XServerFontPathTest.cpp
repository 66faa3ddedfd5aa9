// SPDX-License-Identifier: MIT
// The directory check against a real X server: every case of the check's
// tables goes into a font directory that is put on the test display's font
// path with xset, and whether the server takes it must be what the check
// says, case by case.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "operations/DirectoryCheck.h"
#include "operations/DirectoryCheckCases.h"
#include "support/TestFiles.h"

namespace {

using namespace directory_cases;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::ScratchDir;
using testing_support::SimpleBdf;
using testing_support::WriteFile;

class XServerFontPathTest : public ::testing::Test {
 protected:
  // One converted font for every directory, made by the program as a user
  // would make it.
  static void SetUpTestSuite() {
    font_ = new std::string;
    ScratchDir source, destination;
    const std::string bdf = source / "font.bdf";
    WriteFile(bdf, SimpleBdf(kXlfd, 32, 126));
    if (RunProgram({GLYPHDESK_CLI_PATH, "convert", destination.path(), bdf}) == 0)
      *font_ = ReadFile(destination / kFontFile);
  }
  static void TearDownTestSuite() {
    delete font_;
    font_ = nullptr;
  }

  void SetUp() override {
    ASSERT_FALSE(font_->empty()) << "the test font could not be converted";
    const char* display = getenv("DISPLAY");
    ASSERT_TRUE(display && *display) << "no X display";
    display_ = display;
    std::string output;
    ASSERT_EQ(Xset({"q"}, &output), 0) << "xset (x11-xserver-utils) cannot reach " << display_ << ": " << output;
  }

  int Xset(std::vector<std::string> args, std::string* output = nullptr) {
    args.insert(args.begin(), {"xset", "-display", display_});
    return RunProgram(args, output, true);
  }

  // Whether the server takes directory on its font path. The path is put
  // back as it was either way: a refused element leaves it unchanged, and a
  // taken one is removed again.
  bool ServerTakes(const std::string& directory) {
    if (Xset({"+fp", directory}) != 0) return false;
    const bool rehashed = Xset({"fp", "rehash"}) == 0;
    EXPECT_EQ(Xset({"-fp", directory}), 0) << "could not take " << directory << " off the font path";
    return rehashed;
  }

  // A new directory with the converted font, for each case, so that the
  // server has seen none of it before.
  std::unique_ptr<ScratchDir> FontDirectory() {
    auto dir = std::make_unique<ScratchDir>();
    WriteFile(*dir / kFontFile, *font_);
    return dir;
  }

  // Puts the directory to the server and to the check; they must agree.
  void ExpectAgreement(const ScratchDir& dir, const std::string& label) {
    const std::vector<DirectoryProblem> problems = CheckFontDirectory(dir.path());
    const bool checkRefuses = RejectsDirectory(problems);
    const bool serverTakes = ServerTakes(dir.path());
    std::string said;
    for (const DirectoryProblem& p : problems) said += "\n  " + std::to_string(p.line) + ": " + p.explanation;
    EXPECT_NE(serverTakes, checkRefuses)
        << label << ": the server " << (serverTakes ? "takes" : "refuses") << " it; the check said:"
        << (said.empty() ? std::string(" nothing") : said);
  }

  static std::string* font_;
  std::string display_;
};

std::string* XServerFontPathTest::font_ = nullptr;

TEST_F(XServerFontPathTest, AliasFiles) {
  // The stock X font library reads the alias file under this name.
  for (const Case& c : AliasCases()) {
    auto dir = FontDirectory();
    WriteFile(*dir / "fonts.dir", ProgramFontsDir());
    WriteFile(*dir / "fonts.alias", c.text);
    ExpectAgreement(*dir, c.label);
  }
}

TEST_F(XServerFontPathTest, FontsDirFiles) {
  for (const Case& c : FontsDirCases()) {
    auto dir = FontDirectory();
    WriteFile(*dir / "fonts.dir", c.text);
    ExpectAgreement(*dir, c.label);
  }
}

TEST_F(XServerFontPathTest, TheFilesThemselves) {
  const std::string good = std::string("FILE_NAMES_ALIASES\nsans ") + kXlfd + "\n";
  struct Layout {
    const char* label;
    std::function<void(const ScratchDir&)> make;
  } layouts[] = {
      {"no fonts.dir", [](const ScratchDir&) {}},
      {"FONTS.DIR in capitals",
       [](const ScratchDir& d) { WriteFile(d / "FONTS.DIR", ProgramFontsDir()); }},
      // Without fonts.dir the server takes the directory for its aliases.
      {"no fonts.dir, an empty fonts.alias",
       [](const ScratchDir& d) { WriteFile(d / "fonts.alias", ""); }},
      {"no fonts.dir, aliases in fonts.alias",
       [&](const ScratchDir& d) { WriteFile(d / "fonts.alias", good); }},
      {"no fonts.dir, a fonts.alias the server refuses",
       [](const ScratchDir& d) { WriteFile(d / "fonts.alias", "lonely\n"); }},
      {"FONTS.DIR in capitals and a fonts.alias",
       [&](const ScratchDir& d) {
         WriteFile(d / "FONTS.DIR", ProgramFontsDir());
         WriteFile(d / "fonts.alias", good);
       }},
      {"fonts.dir a symbolic link",
       [](const ScratchDir& d) {
         WriteFile(d / "index", ProgramFontsDir());
         ASSERT_EQ(symlink("index", (d / "fonts.dir").c_str()), 0);
       }},
      {"fonts.dir a directory",
       [](const ScratchDir& d) { ASSERT_EQ(mkdir((d / "fonts.dir").c_str(), 0755), 0); }},
      {"fonts.alias a symbolic link",
       [&](const ScratchDir& d) {
         WriteFile(d / "fonts.dir", ProgramFontsDir());
         WriteFile(d / "aliases", good);
         ASSERT_EQ(symlink("aliases", (d / "fonts.alias").c_str()), 0);
       }},
      {"fonts.alias a link to nothing",
       [](const ScratchDir& d) {
         WriteFile(d / "fonts.dir", ProgramFontsDir());
         ASSERT_EQ(symlink("nothing", (d / "fonts.alias").c_str()), 0);
       }},
      {"fonts.alias a directory",
       [](const ScratchDir& d) {
         WriteFile(d / "fonts.dir", ProgramFontsDir());
         ASSERT_EQ(mkdir((d / "fonts.alias").c_str(), 0755), 0);
       }},
      {"an entry whose file is missing, a .fon not listed",
       [](const ScratchDir& d) {
         WriteFile(d / "fonts.dir", std::string("2\ngone.fon -test-gone--\n") + kFontFile + " " + kXlfd + "\n");
         WriteFile(d / "extra.fon", "");
       }},
  };
  for (const Layout& layout : layouts) {
    ScratchDir dir;
    layout.make(dir);
    ExpectAgreement(dir, layout.label);
  }
}

}  // namespace
