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
  EXPECT_TRUE(Contains(r.output, out / "no/such/dir/glyph.bdf" + " could not be written: ")) << r.output;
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

namespace {

// Fonts of other Debian packages (scripts/packages.sh installs them) whose
// glyphs a .FON file must keep apart from codes without a glyph: mplus's
// glyphs of advance 0 at 0x7F and 0xA0 beside a default glyph of width 5,
// and baekmuk's blank default glyph of no ink, which codes without a glyph
// show. Each exports the glyphs its source has, show prints each code as
// the source's show does, and the export converts to the same file.
TEST(ExportPackageFontsTest, GlyphsOfAdvanceZeroAndCodesWithoutAGlyphStayApart) {
  const struct {
    const char* package;
    std::string path;
    const char* chars;  // the source's glyph count
    std::vector<const char*> codes;
  } cases[] = {
      {"xfonts-mplus", "/usr/share/fonts/X11/misc/mplus_h10r.pcf.gz", "CHARS 192",
       {"0x7f", "0xa0", "0x80", "0x41", "0x20"}},
      // Without a default glyph a glyph of all-zero metrics shows nothing,
      // as a code without a glyph does: both are no code of the font, as
      // the X server reports them (the file keeps only that a row held
      // such a glyph, for the export, which gives it the first such code).
      {"xfonts-mplus", "/usr/share/fonts/X11/misc/mplus_s10b.pcf.gz", nullptr,
       {"0x7f", "0xa0", "0x80", "0x41"}},
      {"xfonts-baekmuk", "/usr/share/fonts/X11/75dpi/batang14.pcf.gz", "CHARS 8226",
       {"0x2268", "0x2121", "0x2228", "0x7e7e"}},
      {"xfonts-kaname", "/usr/share/fonts/X11/misc/knm12pi.pcf.gz", nullptr, {"0x2121", "0x2228"}},
      // Blank glyphs of the default's metrics up to the last row: the last
      // code keeps the range.
      {"xfonts-baekmuk", "/usr/share/fonts/X11/75dpi/hline10.pcf.gz", nullptr, {"0x7d7e", "0x4a21"}},
  };
  for (const auto& c : cases) {
    if (!Exists(c.path)) {
      printf("%s is not installed (scripts/packages.sh installs it): %s skipped\n", c.package, c.path.c_str());
      continue;
    }
    ScratchDir dest, out, again;
    ASSERT_EQ(Cli({"convert", dest.path(), c.path}).status, 0) << c.path;
    const std::string base = c.path.substr(c.path.rfind('/') + 1, c.path.size() - c.path.rfind('/') - 8);
    const std::string fon = dest / (base + ".fon");
    // The page or the message, without the file's own name.
    auto shown = [](const std::string& file, const char* code) {
      std::string text = Cli({"show", file, "--code", code}).output;
      return text.compare(0, file.size(), file) == 0 ? text.substr(file.size()) : text;
    };
    for (const char* code : c.codes) EXPECT_EQ(shown(fon, code), shown(c.path, code)) << c.path << " " << code;
    ASSERT_EQ(Cli({"export", fon, out / (base + ".bdf")}).status, 0) << c.path;
    const std::string bdf = ReadFile(out / (base + ".bdf"));
    if (c.chars) EXPECT_TRUE(Contains(bdf, std::string("\n") + c.chars + "\n")) << c.path;
    ASSERT_EQ(Cli({"convert", again.path(), out / (base + ".bdf")}).status, 0) << c.path;
    EXPECT_TRUE(ReadFile(again / (base + ".fon")) == ReadFile(fon)) << c.path << ": the export converts to other bytes";
  }
}

}  // namespace

namespace {

// Fonts whose blank last glyph starts at the end of their bitmaps: the font
// library converts them whole, but the X server refuses to open them
// ("pcfReadFont(): bitmap offset/size out of bounds", seen with Xvfb and
// xlsfonts -lll). convert says so and converts them; check of their source
// directory warns of each.
TEST(ExportPackageFontsTest, SourcesTheXServerRefusesConvertAndSaySo) {
  const struct {
    const char* package;
    std::string path;
    bool refused;
  } cases[] = {
      {"xfonts-baekmuk", "/usr/share/fonts/X11/75dpi/hline10.pcf.gz", true},
      {"xfonts-kaname", "/usr/share/fonts/X11/misc/knm12p.pcf.gz", true},
      {"xfonts-thai-poonlap", "/usr/share/fonts/X11/misc/pvfixed_20r.pcf.gz", true},
      {"xfonts-baekmuk", "/usr/share/fonts/X11/75dpi/batang14.pcf.gz", false},
      {"xfonts-base", "/usr/share/fonts/X11/misc/6x13-ISO8859-1.pcf.gz", false},
  };
  const std::string says = "the X server refuses to open this font";
  ScratchDir source, dest;
  std::string index;
  int listed = 0;
  for (const auto& c : cases) {
    if (!Exists(c.path)) {
      printf("%s is not installed (scripts/packages.sh installs it): %s skipped\n", c.package, c.path.c_str());
      continue;
    }
    const std::string name = c.path.substr(c.path.rfind('/') + 1);
    WriteFile(source / name, ReadFile(c.path));
    const Result r = Cli({"convert", dest.path(), source / name});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Contains(r.output, source / name + ": " + says), c.refused) << r.output;
    EXPECT_TRUE(Contains(r.output, "Converted : 1")) << r.output;
    index += name + " -test-" + std::to_string(listed++) + "-medium-r-normal--10-100-75-75-c-80-iso8859-1\n";
  }
  WriteFile(source / "fonts.dir", std::to_string(listed) + "\n" + index);
  const Result check = Cli({"check", source.path()});
  EXPECT_EQ(check.status, 0) << check.output;
  for (const auto& c : cases)
    if (Exists(c.path))
      EXPECT_EQ(Contains(check.output, source / c.path.substr(c.path.rfind('/') + 1) + ": warning: " + says),
                c.refused)
          << check.output;
}

}  // namespace
