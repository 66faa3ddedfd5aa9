// SPDX-License-Identifier: MIT
// Build FONTS.DIR in the main window, on real directories and fonts.
#include <sys/stat.h>

#include "operations/ConvertFont.h"
#include "support/gui/CommandWindow.h"

namespace {

using namespace main_ids;
using namespace testing_support;

class BuildTest : public CommandWindowTest {
 protected:
  // A converted font name.fon in the destination.
  void AddConverted(const std::string& name) {
    const std::string bdf = source / (name + ".bdf");
    WriteFile(bdf, SimpleBdf(Xlfd(name), 32, 126));
    WriteFile(destination / "fonts.dir", "0     \r\n");
    std::string resultName;
    ASSERT_EQ(ConvertFont(destination.path(), bdf, resultName, kTypeBdf), Successful) << name;
  }
};

TEST_F(BuildTest, AnEmptyListGivesTheHeaderAlone) {
  CMainDlg& dialog = Open();
  // Success is said too, with what the index now holds.
  STRICT_TEST_DIALOG(Command(res::kCmdBuildFontsDir),
                     ExpectMessage("FONTS.DIR of " + destination.path() + " now lists 0 font(s).",
                                   wxICON_INFORMATION));
  EXPECT_EQ(ReadFile(destination / "fonts.dir"), "0     \r\n");
  EXPECT_EQ(dialog.context().workingPath, destination.path());
}

TEST_F(BuildTest, FilesTheServerCannotUseAreNamedAndLeftOut) {
  AddConverted("b");
  AddConverted("a");
  // A .FON file that is no converted font, listed after the two.
  WriteFile(destination / "System.FON", "MZ this is no converted font");
  unlink((destination / "fonts.dir").c_str());
  Open();
  EXPECT_EQ(Names(kFonList), (std::vector<std::string>{"a.fon", "b.fon", "System.FON"}));
  STRICT_TEST_DIALOG(
      Command(res::kCmdBuildFontsDir),
      ExpectMessage("The following font files were not added in the database because the "
                    "XServer cannot use them: system.fon \n\nFONTS.DIR of " +
                        destination.path() + " now lists 2 font(s).",
                    wxICON_INFORMATION));
  const std::string built = ReadFile(destination / "fonts.dir");
  EXPECT_EQ(built, "2     \r\na.fon\t" + Xlfd("a") + "\r\nb.fon\t" + Xlfd("b") + "\r\n");

  // The command-line tool writes the same bytes for the same directory.
  unlink((destination / "fonts.dir").c_str());
  ASSERT_EQ(RunProgram({GLYPHDESK_CLI_PATH, "build", destination.path()}), 0);
  EXPECT_EQ(ReadFile(destination / "fonts.dir"), built);
}

TEST_F(BuildTest, AReadOnlyIndexIsLeftAlone) {
  AddConverted("a");
  WriteFile(destination / "fonts.dir", "stale");
  chmod((destination / "fonts.dir").c_str(), 0444);
  Open();
  STRICT_TEST_DIALOG(Command(res::kCmdBuildFontsDir),
                     ExpectMessage("Tarnwick Font Manager cannot build '" + destination.path() +
                                       "fonts.dir' file because it does not have write permission.",
                                   wxICON_EXCLAMATION));
  EXPECT_EQ(ReadFile(destination / "fonts.dir"), "stale");
}

}  // namespace
