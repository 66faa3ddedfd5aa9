// SPDX-License-Identifier: MIT
// The faces of a console font, an OpenType bitmap font and an outline font,
// converted and exported again, as a real X server lists and opens them:
// each export compiled with bdftopcf into a directory indexed by mkfontdir,
// put on the test display's font path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "support/TestFiles.h"
#include "support/gui/ServerFontDir.h"

namespace {

using server_font_dir::CompileForServer;
using server_font_dir::IndexEntries;
using server_font_dir::LoweredLines;
using testing_support::Contains;
using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::ScratchDir;

TEST(FaceFontXServerTest, EveryExportedFaceIsListedAndOpensUnderItsXlfd) {
  const std::vector<std::string> sources = {"/usr/share/consolefonts/Lat2-Terminus16.psf.gz",
                                            "/usr/share/fonts/opentype/terminus/terminus-bold-oblique.otb",
                                            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
  for (const std::string& source : sources)
    if (!Exists(source)) GTEST_SKIP() << source << " is not installed";
  const char* display = getenv("DISPLAY");
  ASSERT_TRUE(display && *display) << "no X display";

  ScratchDir converted, compiled;
  std::vector<std::string> convert = {GLYPHDESK_CLI_PATH, "convert", "--sizes", "12,20",
                                      converted.path()};
  convert.insert(convert.end(), sources.begin(), sources.end());
  std::string output;
  ASSERT_EQ(RunProgram(convert, &output, true), 0) << output;

  const auto entries = IndexEntries(ReadFile(converted / "fonts.dir"));
  ASSERT_EQ(entries.size(), 1u + 9u + 2u);
  CompileForServer(converted, entries, compiled);
  if (HasFatalFailure()) return;

  const std::string dir = compiled.path().substr(0, compiled.path().size() - 1);
  ASSERT_EQ(RunProgram({"xset", "-display", display, "+fp", dir}, &output, true), 0) << output;
  std::string listed, opened;
  const int listing = RunProgram({"xlsfonts", "-display", display, "-fn", "*-iso10646-1"}, &listed);
  // -l opens the font to print its rows and default character (U+FFFD).
  const int opening = RunProgram(
      {"xlsfonts", "-display", display, "-l", "-fn", entries.back().second}, &opened, true);
  EXPECT_EQ(RunProgram({"xset", "-display", display, "-fp", dir}, &output, true), 0) << output;
  ASSERT_EQ(listing, 0) << listed;
  EXPECT_EQ(opening, 0) << opened;
  EXPECT_TRUE(Contains(opened, " *255 ") && Contains(opened, " 65533 ")) << opened;

  const std::set<std::string> names = LoweredLines(listed);
  for (const auto& entry : entries)
    EXPECT_EQ(names.count(entry.second), 1u) << entry.first << ": the server does not list " << entry.second;
}

}  // namespace
