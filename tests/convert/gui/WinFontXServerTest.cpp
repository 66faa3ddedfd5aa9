// SPDX-License-Identifier: MIT
// The faces of fonts-wine, converted and exported again, as a real X server
// lists them: each export compiled with bdftopcf into a directory indexed
// by mkfontdir, put on the test display's font path.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "convert/FontFileType.h"
#include "support/TestFiles.h"
#include "support/gui/ServerFontDir.h"

namespace {

using server_font_dir::CompileForServer;
using server_font_dir::IndexEntries;
using server_font_dir::LoweredLines;
using testing_support::DirectoryNames;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::ScratchDir;

constexpr char kWineFonts[] = "/usr/share/wine/fonts/";

TEST(WinFontXServerTest, EveryExportedFaceIsListedUnderItsXlfd) {
  std::vector<std::string> sources;
  for (const std::string& name : DirectoryNames(kWineFonts))
    if (FontFileType(name) == kTypeFon) sources.push_back(kWineFonts + name);
  if (sources.empty())
    GTEST_SKIP() << "no .fon files in " << kWineFonts
                 << ": install fonts-wine (apt-get install fonts-wine) to run this test";
  const char* display = getenv("DISPLAY");
  ASSERT_TRUE(display && *display) << "no X display";

  ScratchDir converted, compiled;
  std::vector<std::string> convert = {GLYPHDESK_CLI_PATH, "convert", converted.path()};
  convert.insert(convert.end(), sources.begin(), sources.end());
  std::string output;
  ASSERT_EQ(RunProgram(convert, &output, true), 0) << output;

  const auto entries = IndexEntries(ReadFile(converted / "fonts.dir"));
  ASSERT_EQ(entries.size(), 77u);
  CompileForServer(converted, entries, compiled);
  if (HasFatalFailure()) return;

  const std::string dir = compiled.path().substr(0, compiled.path().size() - 1);
  ASSERT_EQ(RunProgram({"xset", "-display", display, "+fp", dir}, &output, true), 0) << output;
  std::string listed;
  const int listing = RunProgram({"xlsfonts", "-display", display, "-fn", "-windows-*"}, &listed);
  EXPECT_EQ(RunProgram({"xset", "-display", display, "-fp", dir}, &output, true), 0) << output;
  ASSERT_EQ(listing, 0) << listed;

  const std::set<std::string> names = LoweredLines(listed);
  for (const auto& entry : entries)
    EXPECT_EQ(names.count(entry.second), 1u) << entry.first << ": the server does not list " << entry.second;
}

}  // namespace
