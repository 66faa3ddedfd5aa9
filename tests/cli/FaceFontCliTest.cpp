// SPDX-License-Identifier: MIT
// glyphdesk-cli over console, OpenType bitmap and outline fonts: convert
// with --sizes and --resolution, show of a source against show of the file
// it becomes, the destination's check and list, and damaged files refused
// by name.
#include <gtest/gtest.h>

#include "support/TestFiles.h"

namespace {

using testing_support::Cli;
using testing_support::Contains;
using testing_support::DirectoryNames;
using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::WriteFile;

constexpr char kConsoleFont[] = "/usr/share/consolefonts/Lat2-Terminus16.psf.gz";
constexpr char kStrikes[] = "/usr/share/fonts/opentype/terminus/terminus-oblique.otb";
constexpr char kOutline[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

std::vector<std::string> Names(const ScratchDir& dir) {
  std::vector<std::string> names;
  for (const std::string& name : DirectoryNames(dir.path()))
    if (name != "fonts.dir") names.push_back(name);
  return names;
}

TEST(FaceFontCli, ShowOfASourcePrintsThePageOfTheFileItBecomes) {
  struct Case {
    const char* source;
    std::vector<std::string> convertOptions;
    std::vector<std::string> showOptions;
    const char* output;
    const char* row;
  } cases[] = {
      {kConsoleFont, {}, {}, "Lat2-Terminus16.fon", "0x04"},
      {kStrikes, {}, {"--size", "20"}, "terminus-oblique-20.fon", "0x00"},
      {kOutline, {"--sizes", "14"}, {"--size", "14"}, "DejaVuSansMono-14.fon", "0x03"},
      {kOutline, {"--sizes", "14"}, {"--size", "14"}, "DejaVuSansMono-14.fon", "0x25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.source) + " row " + c.row);
    if (!Exists(c.source)) GTEST_SKIP() << c.source << " is not installed";
    ScratchDir dest;
    std::vector<std::string> convert = {"convert"};
    convert.insert(convert.end(), c.convertOptions.begin(), c.convertOptions.end());
    convert.insert(convert.end(), {dest.path(), c.source});
    ASSERT_EQ(Cli(convert).status, 0);
    ASSERT_TRUE(Exists(dest / c.output));
    std::vector<std::string> showSource = {"show", c.source, c.row};
    showSource.insert(showSource.end(), c.showOptions.begin(), c.showOptions.end());
    const auto fromSource = Cli(showSource, false);
    const auto fromFile = Cli({"show", dest / c.output, c.row}, false);
    ASSERT_EQ(fromSource.status, 0) << fromSource.output;
    ASSERT_EQ(fromFile.status, 0) << fromFile.output;
    EXPECT_GT(fromFile.output.size(), 1000u);
    EXPECT_EQ(fromSource.output, fromFile.output);
  }
}

TEST(FaceFontCli, SizesMakeOneFilePerSizeThatTheDirectoryLists) {
  if (!Exists(kOutline) || !Exists(kStrikes) || !Exists(kConsoleFont)) GTEST_SKIP() << "the fonts are not installed";
  ScratchDir dest;
  const auto done = Cli({"convert", "--sizes", "16,10", "--resolution", "100", dest.path(), kOutline});
  ASSERT_EQ(done.status, 0) << done.output;
  EXPECT_TRUE(Contains(done.output, "Converted : 2")) << done.output;
  // The font maps 63 codes past U+FFFF.
  EXPECT_TRUE(Contains(done.output, "63 codes past U+FFFF")) << done.output;
  EXPECT_EQ(Names(dest), (std::vector<std::string>{"DejaVuSansMono-10.fon", "DejaVuSansMono-16.fon"}));
  ASSERT_EQ(Cli({"convert", dest.path(), kStrikes, kConsoleFont}).status, 0);
  EXPECT_EQ(Names(dest).size(), 12u);

  const auto check = Cli({"check", dest.path()});
  EXPECT_EQ(check.status, 0) << check.output;
  const auto listed = Cli({"list", dest.path(), "-misc-dejavu sans mono-medium-r-normal--16-*-100-100-*"});
  EXPECT_EQ(listed.status, 0) << listed.output;
  EXPECT_TRUE(Contains(listed.output, "dejavusansmono-16.fon")) << listed.output;
  const auto oblique = Cli({"list", dest.path(), "-misc-terminus-medium-o-normal--32-*-iso10646-1"});
  EXPECT_TRUE(Contains(oblique.output, "terminus-oblique-32.fon")) << oblique.output;
  const auto console = Cli({"list", dest.path(), "-misc-lat2 terminus16-medium-r-normal--16-*-c-80-iso10646-1"});
  EXPECT_TRUE(Contains(console.output, "lat2-terminus16.fon")) << console.output;
}

// A run stopped between a face and its index line leaves the face
// unlisted: a rerun, keeping the file, lists it, for every kind of source.
TEST(FaceFontCli, ARerunListsAFaceInPlaceWithoutItsLine) {
  if (!Exists(kOutline) || !Exists(kStrikes) || !Exists(kConsoleFont)) GTEST_SKIP() << "the fonts are not installed";
  for (const char* source : {kConsoleFont, kStrikes, kOutline}) {
    ScratchDir dest;
    ASSERT_EQ(Cli({"convert", "--sizes", "12", dest.path(), source}).status, 0) << source;
    const std::string listed = ReadFile(dest / "fonts.dir");
    WriteFile(dest / "fonts.dir", "0     \r\n");
    const auto rerun = Cli({"convert", "--sizes", "12", dest.path(), source});
    EXPECT_EQ(ReadFile(dest / "fonts.dir"), listed) << source << ": " << rerun.output;
  }
}

TEST(FaceFontCli, WrongSizesAreUsageErrors) {
  ScratchDir dest;
  for (std::vector<std::string> args :
       {std::vector<std::string>{"--sizes", "0"}, {"--sizes", "10,,12"}, {"--sizes"},
        {"--resolution", "96"}, {"--size", "12"}}) {
    std::vector<std::string> convert = {"convert"};
    convert.insert(convert.end(), args.begin(), args.end());
    convert.insert(convert.end(), {dest.path(), kOutline});
    const auto done = Cli(convert);
    EXPECT_EQ(done.status, 2) << args.front() << ": " << done.output;
  }
  EXPECT_TRUE(Names(dest).empty());
}

TEST(FaceFontCli, MoreSizesThanASourceMayMakeAreRefusedByName) {
  if (!Exists(kOutline)) GTEST_SKIP() << kOutline << " is not installed";
  std::string sizes;
  for (int size = 4; size <= 68; ++size) sizes += (sizes.empty() ? "" : ",") + std::to_string(size);
  ScratchDir dest;
  const auto done = Cli({"convert", "--sizes", sizes, dest.path(), kOutline});
  EXPECT_EQ(done.status, 1) << done.output;
  EXPECT_TRUE(Contains(done.output, std::string(kOutline) + ": would make more faces")) << done.output;
  EXPECT_TRUE(Names(dest).empty());
}

TEST(FaceFontCli, DamagedFilesAreRefusedByName) {
  ScratchDir src, dest;
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"cut.psf", std::string("\x36\x04\x02\x10", 4) + std::string(100, 'x')},
      {"noise.ttf", std::string(5000, '\x5A')},
      {"empty.otb", ""},
      {"text.pfb", "%!PS-AdobeFont-1.0: nothing\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(src / c.name, c.bytes);
    const auto done = Cli({"convert", dest.path(), src / c.name});
    EXPECT_EQ(done.status, 1) << done.output;
    EXPECT_TRUE(Contains(done.output, src / c.name)) << done.output;
    EXPECT_TRUE(Names(dest).empty());
    const auto shown = Cli({"show", src / c.name});
    EXPECT_EQ(shown.status, 1) << shown.output;
    EXPECT_TRUE(Contains(shown.output, src / c.name)) << shown.output;
  }
  // A gzipped console font whose stream is damaged.
  std::string gz = ReadFile(kConsoleFont);
  if (gz.size() > 100) {
    gz.resize(gz.size() / 2);
    WriteFile(src / "half.psf.gz", gz);
    const auto done = Cli({"convert", dest.path(), src / "half.psf.gz"});
    EXPECT_EQ(done.status, 1) << done.output;
    EXPECT_TRUE(Contains(done.output, "half.psf.gz")) << done.output;
  }
}

}  // namespace
