// SPDX-License-Identifier: MIT
// The faces of fonts-wine, converted and exported again, as a real X server
// lists them: each export compiled with bdftopcf into a directory indexed
// by mkfontdir, put on the test display's font path.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "convert/FontFileType.h"
#include "support/TestFiles.h"

namespace {

using testing_support::DirectoryNames;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::ScratchDir;

constexpr char kWineFonts[] = "/usr/share/wine/fonts/";

std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(tolower(c)); });
  return text;
}

// The XLFDs of an index, lower-cased, by file name.
std::vector<std::pair<std::string, std::string>> IndexEntries(const std::string& index) {
  std::vector<std::pair<std::string, std::string>> out;
  std::istringstream lines(index);
  std::string line;
  std::getline(lines, line);  // the count
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t tab = line.find_first_of("\t ");
    if (tab != std::string::npos) out.emplace_back(line.substr(0, tab), Lowered(line.substr(tab + 1)));
  }
  return out;
}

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
  for (const auto& entry : entries) {
    const std::string stem = entry.first.substr(0, entry.first.size() - 4);
    const std::string bdf = compiled / (stem + ".bdf");
    ASSERT_EQ(RunProgram({GLYPHDESK_CLI_PATH, "export", converted / entry.first, bdf}, &output, true), 0)
        << entry.first << ": " << output;
    ASSERT_EQ(RunProgram({"bdftopcf", "-o", compiled / (stem + ".pcf"), bdf}, &output, true), 0)
        << entry.first << ": " << output;
    ASSERT_EQ(unlink(bdf.c_str()), 0);
  }
  ASSERT_EQ(RunProgram({"mkfontdir", compiled.path()}, &output, true), 0) << output;

  const std::string dir = compiled.path().substr(0, compiled.path().size() - 1);
  ASSERT_EQ(RunProgram({"xset", "-display", display, "+fp", dir}, &output, true), 0) << output;
  std::string listed;
  const int listing = RunProgram({"xlsfonts", "-display", display, "-fn", "-windows-*"}, &listed);
  EXPECT_EQ(RunProgram({"xset", "-display", display, "-fp", dir}, &output, true), 0) << output;
  ASSERT_EQ(listing, 0) << listed;

  std::set<std::string> names;
  std::istringstream lines(listed);
  for (std::string line; std::getline(lines, line);) names.insert(Lowered(line));
  for (const auto& entry : entries)
    EXPECT_EQ(names.count(entry.second), 1u) << entry.first << ": the server does not list " << entry.second;
}

}  // namespace
