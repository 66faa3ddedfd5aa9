// SPDX-License-Identifier: MIT
// glyphdesk-cli export, run as a user runs it.
#include <gtest/gtest.h>

#include "support/LoadedXFont.h"
#include "support/TestFiles.h"

namespace {

using Result = testing_support::CliResult;
using testing_support::Cli;
using testing_support::Contains;

using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::WriteFile;

const char kXlfd[] = "-Test-Glyph-Medium-R-Normal--10-100-75-75-C-80-ISO8859-1";

class ExportCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(source / "glyph.bdf",
              testing_support::SimpleBdf(kXlfd, 32, 126, {"DEFAULT_CHAR 32"}));
    ASSERT_EQ(Cli({"convert", dest.path(), source / "glyph.bdf"}).status, 0);
    fon = dest / "glyph.fon";
  }
  ScratchDir source, dest, out;
  std::string fon;
};

// The BDF goes to the standard output or to the file named, the same text
// both ways; converted again it gives the very same .FON file.
TEST_F(ExportCliTest, WritesBdfThatConvertsBackToTheSameFile) {
  const Result printed = Cli({"export", fon}, false);
  ASSERT_EQ(printed.status, 0) << printed.output;
  EXPECT_EQ(printed.output.substr(0, 14), "STARTFONT 2.1\n");
  EXPECT_TRUE(Contains(printed.output, std::string("\nFONT ") + kXlfd + "\n")) << printed.output;

  const Result written = Cli({"export", fon, out / "glyph.bdf"});
  ASSERT_EQ(written.status, 0) << written.output;
  EXPECT_EQ(written.output, "");
  EXPECT_EQ(ReadFile(out / "glyph.bdf"), printed.output);
  EXPECT_EQ(testing_support::DirectoryNames(out.path()), std::vector<std::string>{"glyph.bdf"})
      << "the temporary file of the atomic write is left behind";

  ScratchDir again;
  ASSERT_EQ(Cli({"convert", again.path(), out / "glyph.bdf"}).status, 0);
  EXPECT_EQ(ReadFile(again / "glyph.fon"), ReadFile(fon));
}

TEST_F(ExportCliTest, ReplacesAnExistingOutput) {
  WriteFile(out / "glyph.bdf", "an older export");
  ASSERT_EQ(Cli({"export", fon, out / "glyph.bdf"}).status, 0);
  const testing_support::LoadedXFont loaded(out / "glyph.bdf", true);
  EXPECT_TRUE(loaded.loaded());
}

TEST_F(ExportCliTest, FilesThatAreNoConvertedFontsFail) {
  WriteFile(dest / "other.fon", "MZ not ours");
  WriteFile(out / "kept.bdf", "kept");
  const struct {
    std::string file;
    std::string message;
  } cases[] = {
      {dest / "other.fon", "not a font converted by this program"},
      {dest / "missing.fon", "cannot be opened"},
  };
  for (const auto& c : cases) {
    const Result r = Cli({"export", c.file, out / "kept.bdf"});
    EXPECT_EQ(r.status, 1) << c.file;
    EXPECT_TRUE(Contains(r.output, c.file + ": " + c.message)) << r.output;
    EXPECT_EQ(ReadFile(out / "kept.bdf"), "kept") << c.file;
  }
  EXPECT_EQ(testing_support::DirectoryNames(out.path()), std::vector<std::string>{"kept.bdf"});
}

TEST_F(ExportCliTest, AnOutputThatCannotBeWrittenFails) {
  const Result r = Cli({"export", fon, out / "no/such/dir/glyph.bdf"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.output, "cannot be written")) << r.output;
}

// A two-byte font without DEFAULT_CHAR whose glyph at 0 has a copy in the
// next row, after a code without a glyph: every glyph comes back, and no
// default character is made up.
TEST(ExportCliGlyphsTest, CopiesOfTheGlyphAtZeroAreGlyphsOfTheirOwn) {
  ScratchDir source, dest, out, again;
  testing_support::BdfGlyph box{0, 8, 8, 8, 0, 0, {"FF", "81", "81", "99", "99", "81", "81", "FF"}};
  testing_support::BdfGlyph copy = box, other = box;
  copy.encoding = 0x0101;
  other.encoding = 0x0102;
  other.rows[3] = "81";
  WriteFile(source / "rows.bdf",
            testing_support::MakeBdf("-Test-Rows-Medium-R-Normal--8-80-75-75-C-80-ISO10646-1",
                                     {box, copy, other}, {}, 8, 0));
  ASSERT_EQ(Cli({"convert", dest.path(), source / "rows.bdf"}).status, 0);
  ASSERT_EQ(Cli({"export", dest / "rows.fon", out / "rows.bdf"}).status, 0);
  const std::string text = ReadFile(out / "rows.bdf");
  EXPECT_TRUE(Contains(text, "\nCHARS 3\n")) << text;
  EXPECT_TRUE(Contains(text, "\nENCODING 257\n")) << text;
  EXPECT_FALSE(Contains(text, "DEFAULT_CHAR")) << text;
  ASSERT_EQ(Cli({"convert", again.path(), out / "rows.bdf"}).status, 0);
  EXPECT_EQ(ReadFile(again / "rows.fon"), ReadFile(dest / "rows.fon"));
}

TEST(ExportCliUsageTest, WrongArgumentsAreUsageErrors) {
  const std::vector<std::string> cases[] = {{"export"}, {"export", "a.fon", "b.bdf", "c"}};
  for (const auto& args : cases) {
    const Result r = Cli(args);
    EXPECT_EQ(r.status, 2) << args.size() << " arguments";
    EXPECT_TRUE(Contains(r.output, "glyphdesk-cli export FILE.fon [OUT.bdf]")) << r.output;
  }
  EXPECT_TRUE(Contains(Cli({"--help"}).output, "export FILE.fon [OUT.bdf]"));
}

}  // namespace

namespace {

// A Windows raster font of several faces: one BDF per face, into the
// directory given, each the text its conversion reads; bdftopcf, the X
// tools' compiler, takes each.
TEST(ExportCliWindowsTest, OneBdfPerFaceIntoTheDirectory) {
  const std::string wine = "/usr/share/wine/fonts/sserife.fon";
  if (!Exists(wine)) GTEST_SKIP() << wine << " missing: install fonts-wine to run this test";
  ScratchDir out, pcf;
  const Result r = Cli({"export", wine, out.path()});
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<std::string> names = {"sserife-13.bdf", "sserife-16.bdf", "sserife-20.bdf"};
  EXPECT_EQ(testing_support::DirectoryNames(out.path()), names);
  for (const std::string& name : names) {
    EXPECT_TRUE(Contains(r.output, out / name)) << r.output;
    const std::string text = ReadFile(out / name);
    EXPECT_TRUE(Contains(text, "\nFONT -windows-MS Sans Serif-medium-r-normal--" +
                                   name.substr(8, 2) + "-"))
        << name;
    EXPECT_EQ(testing_support::RunProgram({"bdftopcf", "-o", pcf / "x.pcf", out / name}), 0) << name;
  }
  // A directory that is not there is refused, as wrong usage (status 2) as
  // in every command.
  const Result missing = Cli({"export", wine, out / "no/such"});
  EXPECT_EQ(missing.status, 2);
  EXPECT_TRUE(Contains(missing.output, "no such directory")) << missing.output;
}

}  // namespace
