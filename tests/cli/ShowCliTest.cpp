// SPDX-License-Identifier: MIT
// glyphdesk-cli show, run as a user runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "convert/FonLayout.h"
#include "convert/FonReader.h"
#include "platform/posix/Files.h"
#include "support/BdfGlyphs.h"
#include "support/FakeFont.h"
#include "support/TestFiles.h"

namespace {

using Result = testing_support::CliResult;
using testing_support::Cli;

using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::WriteFile;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The text pixels of the cell at grid row r, column c of a page whose cells
// are width x height: the border lines and the row label are skipped.
std::vector<std::string> Cell(const std::vector<std::string>& page, int r, int c, int width,
                              int height) {
  std::vector<std::string> cell;
  const size_t label = 7;
  for (int y = 0; y < height; ++y) {
    const std::string& line = page.at(size_t(3 + r * (height + 1) + y));
    cell.push_back(line.substr(label + 1 + size_t(c) * size_t(width + 1), size_t(width)));
  }
  return cell;
}

// The glyph SimpleBdf gives a code, as text pixels.
std::vector<std::string> SimpleGlyph(int code) {
  std::vector<std::string> rows;
  for (int y = 0; y < 10; ++y) {
    const int bits = (y == 0 || y == 9) ? 0xFF : (0x81 | ((code >> (y % 8)) & 1 ? 0x18 : 0));
    std::string row;
    for (int x = 0; x < 8; ++x) row += (bits & (0x80 >> x)) ? '#' : ' ';
    rows.push_back(row);
  }
  return rows;
}

const char kXlfd[] = "-Test-Glyph-Medium-R-Normal--10-100-75-75-C-80-ISO8859-1";

class ShowCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(source / "glyph.bdf", testing_support::SimpleBdf(kXlfd, 32, 126));
    ASSERT_EQ(Cli({"convert", dest.path(), source / "glyph.bdf"}).status, 0);
    fon = dest / "glyph.fon";
  }
  ScratchDir source, dest;
  std::string fon;
};

TEST_F(ShowCliTest, DrawsThePageAsTheDialogDoes) {
  const Result r = Cli({"show", fon}, false);
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<std::string> page = Lines(r.output);
  ASSERT_GE(page.size(), 3u);
  EXPECT_EQ(page[0], "-test-glyph-medium-r-normal--10-100-75-75-c-80-iso8859-1");
  EXPECT_EQ(page[1], "Page : Row 0x00 (1 of 1)");
  // 126 div 16 + 1 grid rows of 10 pixel lines and a border each.
  EXPECT_EQ(page.size(), 2u + 1u + 8u * 11u);
  EXPECT_EQ(page[2].substr(0, 12), "       +0---");
  EXPECT_EQ(page[3].substr(0, 7), "0x0000 ");
  EXPECT_EQ(page[3 + 4 * 11].substr(0, 7), "0x0040 ");
  for (int code : {32, 65, 97, 126})
    EXPECT_EQ(Cell(page, code / 16, code % 16, 8, 10), SimpleGlyph(code)) << "code " << code;
  const std::vector<std::string> empty(10, std::string(8, ' '));
  for (int code : {0, 31, 127})
    EXPECT_EQ(Cell(page, code / 16, code % 16, 8, 10), empty) << "code " << code;
}

TEST_F(ShowCliTest, PicksTheRowOfATwoByteFont) {
  testing_support::FakeFont font(1, 3, 0x41, 0x42);
  for (int row = 1; row <= 3; ++row) {
    testing_support::FakeGlyph glyph;
    glyph.bits.assign(8, uint8_t(0x80 >> row));  // a vertical line in column row
    font.AddGlyph(row * 256 + 0x41, glyph);
  }
  font.AddProperty("FONT", "-x-rows");
  font.Finish();
  ASSERT_EQ(testing_support::WriteFakeFon(font, dest / "rows.fon"), Successful);
  for (const char* row : {"2", "0x02"}) {
    const Result r = Cli({"show", dest / "rows.fon", row}, false);
    ASSERT_EQ(r.status, 0) << r.output;
    const std::vector<std::string> page = Lines(r.output);
    EXPECT_EQ(page.at(1), "Page : Row 0x02 (2 of 3)");
    EXPECT_EQ(page.size(), 2u + 1u + 16u * 9u) << "16 grid rows of 8 pixel lines";
    EXPECT_EQ(Cell(page, 4, 1, 8, 8), std::vector<std::string>(8, "  #     ")) << row;
    EXPECT_EQ(page.at(3 + 4 * 9).substr(0, 7), "0x0240 ");
  }
  const Result first = Cli({"show", dest / "rows.fon"}, false);
  EXPECT_EQ(Lines(first.output).at(1), "Page : Row 0x01 (1 of 3)");
}

TEST_F(ShowCliTest, RefusesWhatItCannotShow) {
  WriteFile(dest / "text.fon", "no font");
  // The character table entry of code 65 sends its bitmap past the end of
  // its resource.
  std::vector<FonFontResource> fonts;
  ASSERT_EQ(ReadFonFontResources(fon, fonts), Successful);
  ASSERT_EQ(fonts.size(), 1u);
  const std::vector<uint8_t>& font = fonts[0].bytes;
  ASSERT_EQ(fon::Get(font.data(), fon::fnt::kVersion), fon::fnt::kVersion2);
  std::string bytes = ReadFile(fon);
  const size_t at = bytes.find(std::string(font.begin(), font.begin() + fon::fnt::kSize2));
  ASSERT_NE(at, std::string::npos);
  using namespace fon::fnt;
  const size_t entry = at + kForm2.headerSize + (65 - fon::Get(font.data(), kFirstChar)) * kForm2.entrySize;
  fon::Put(reinterpret_cast<uint8_t*>(&bytes[entry]), kForm2.entryOffset, 0xFFFF);
  WriteFile(dest / "damaged.fon", bytes);
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{"show"}, 2, "Usage"},
      {{"show", fon, "1", "2"}, 2, "Usage"},
      {{"show", fon, "row"}, 2, "ROW"},
      {{"show", fon, "300"}, 2, "ROW"},
      {{"show", fon, "1"}, 1, "row 1 is not in the font"},
      {{"show", fon, "010"}, 1, "row 10 is not in the font"},  // decimal, never octal
      {{"show", fon, "0x"}, 2, "ROW"},
      {{"show", dest / "missing.fon"}, 1, "cannot be opened"},
      {{"show", dest / "text.fon"}, 1, "not a font converted"},
      {{"show", dest / "damaged.fon"}, 1, "damaged.fon cannot be shown"},
      {{"show", fon, "--code"}, 2, "--code needs a value"},
      {{"show", fon, "--code", "x41"}, 2, "CODE"},
      {{"show", fon, "--code", "0x7F"}, 1, "0x7F is no code of this font"},
  };
  for (const Case& c : cases) {
    const Result r = Cli(c.args);
    EXPECT_EQ(r.status, c.status) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
}

// System fonts as sources, with the row of each to compare: one-byte
// proportional and fixed fonts, a two-byte font, an ISO10646 font.
struct SystemFont {
  const char* path;
  const char* row;
};
const SystemFont kSystemFonts[] = {
    {"/usr/share/fonts/X11/75dpi/helvB14-ISO8859-1.pcf.gz", "0"},
    {"/usr/share/fonts/X11/75dpi/timI24-ISO8859-1.pcf.gz", "0"},
    {"/usr/share/fonts/X11/misc/6x13-ISO8859-1.pcf.gz", "0"},
    {"/usr/share/fonts/X11/misc/jiskan24.pcf.gz", "0x30"},
    {"/usr/share/fonts/X11/misc/6x13.pcf.gz", "0x04"},
};

// A source and the .FON converted from it print the same page; the BDF
// text of the same font too.
TEST_F(ShowCliTest, SourceAndConvertedFilePrintTheSamePage) {
  for (const SystemFont& f : kSystemFonts) {
    const std::string name = platform::BaseName(f.path);
    const std::string bdf = source / (name.substr(0, name.find('.')) + ".bdf");
    WriteFile(bdf, testing_support::PcfToBdf(f.path));
    ASSERT_EQ(Cli({"convert", dest.path(), f.path}).status, 0) << f.path;
    const std::string fonPath = dest / (name.substr(0, name.find('.')) + ".fon");
    const Result fromSource = Cli({"show", f.path, f.row}, false);
    const Result fromBdf = Cli({"show", bdf, f.row}, false);
    const Result fromFon = Cli({"show", fonPath, f.row}, false);
    ASSERT_EQ(fromSource.status, 0) << f.path << fromSource.output;
    ASSERT_EQ(fromFon.status, 0) << fonPath << fromFon.output;
    EXPECT_EQ(Lines(fromFon.output), Lines(fromSource.output)) << f.path;
    EXPECT_EQ(Lines(fromBdf.output), Lines(fromSource.output)) << bdf;
  }
}

// Each glyph sits in its cell where its BDF offsets put it: the cell's
// box starts at the font's leftmost bearing and its highest ascent.
TEST_F(ShowCliTest, GlyphsArePlacedByTheirMetrics) {
  const char* path = "/usr/share/fonts/X11/75dpi/helvB14-ISO8859-1.pcf.gz";
  const testing_support::ParsedBdf bdf = testing_support::ReadBdfGlyphs(testing_support::PcfToBdf(path));
  ASSERT_FALSE(bdf.glyphs.empty());
  int left = 0, right = 0, ascent = bdf.fontAscent, descent = bdf.fontDescent;
  for (const auto& [code, g] : bdf.glyphs) {
    left = std::min({left, g.offsetX, g.width});
    right = std::max({right, g.offsetX + g.boxWidth, g.width});
    ascent = std::max(ascent, g.ascent());
    descent = std::max(descent, -g.offsetY);
  }
  const Result r = Cli({"show", path}, false);
  ASSERT_EQ(r.status, 0) << r.output;
  const std::vector<std::string> page = Lines(r.output);
  const int width = right - left, height = ascent + descent;
  int compared = 0;
  for (int code = 0; code < 256; ++code) {
    const std::vector<std::string> cell = Cell(page, code / 16, code % 16, width, height);
    std::vector<std::string> want(size_t(height), std::string(size_t(width), ' '));
    if (const testing_support::ParsedBdfGlyph* shown = bdf.Shown(code)) {
      const testing_support::ParsedBdfGlyph& g = *shown;
      for (int y = 0; y < g.boxHeight; ++y)
        for (int x = 0; x < g.boxWidth; ++x)
          if (g.Ink(x, y)) want[size_t(ascent - g.ascent() + y)][size_t(g.offsetX - left + x)] = '#';
      ++compared;
    }
    EXPECT_EQ(cell, want) << "code " << code;
  }
  EXPECT_GT(compared, 150);

  const Result b = Cli({"show", path, "--code", "U+0042"}, false);
  ASSERT_EQ(b.status, 0) << b.output;
  const std::vector<std::string> glyph = Lines(b.output);
  ASSERT_GE(glyph.size(), 4u);
  EXPECT_EQ(glyph[1], "0x0042 (66)");
  const testing_support::ParsedBdfGlyph& B = bdf.glyphs.at(66);
  EXPECT_EQ(glyph[2], "width " + std::to_string(B.width) + ", left bearing " +
                          std::to_string(B.offsetX) + ", right bearing " +
                          std::to_string(B.offsetX + B.boxWidth) + ", ascent " +
                          std::to_string(B.ascent()) + ", descent " + std::to_string(-B.offsetY));
}

// The raster font header's sizes are no longer what a page is drawn by:
// a file whose header claims 4095-pixel-wide glyphs prints the page the
// glyphs give, and metrics that reach far out are refused, with output
// of no size.
TEST_F(ShowCliTest, OutputIsSizedByTheGlyphsTheFileHolds) {
  const char* path = "/usr/share/fonts/X11/75dpi/helvB14-ISO8859-1.pcf.gz";
  ASSERT_EQ(Cli({"convert", dest.path(), path}).status, 0);
  const std::string fonPath = dest / "helvB14-ISO8859-1.fon";
  const Result plain = Cli({"show", fonPath}, false);
  ASSERT_EQ(plain.status, 0);
  std::vector<FonFontResource> fonts;
  ASSERT_EQ(ReadFonFontResources(fonPath, fonts), Successful);
  const std::string original = ReadFile(fonPath);
  const size_t at = original.find(
      std::string(fonts[0].bytes.begin(), fonts[0].bytes.begin() + fon::fnt::kSize2));
  ASSERT_NE(at, std::string::npos);

  std::string wide = original;
  fon::Put(reinterpret_cast<uint8_t*>(&wide[at]), fon::fnt::kMaxWidth, 0x0FFF);
  // The same name elsewhere: the row's raster font is named after the file.
  ScratchDir mutated;
  WriteFile(mutated / "helvB14-ISO8859-1.fon", wide);
  const Result w = Cli({"show", mutated / "helvB14-ISO8859-1.fon"}, false);
  EXPECT_EQ(w.status, 0);
  EXPECT_EQ(w.output, plain.output) << "output of " << w.output.size() << " bytes";

  // The metrics of 'B' (left bearing 1, right bearing 9, width 10, ascent
  // 11, descent 0), moved 30000 pixels to the left.
  const std::string b("\x01\x00\x09\x00\x0A\x00\x0B\x00\x00\x00", 10);
  std::string far = original;
  int moved = 0;
  for (size_t i = far.find(b); i != std::string::npos; i = far.find(b, i + 1), ++moved) {
    fon::Put(reinterpret_cast<uint8_t*>(&far[i]), fon::charinfo::kLeftSideBearing, uint16_t(-30000 + 1));
    fon::Put(reinterpret_cast<uint8_t*>(&far[i]), fon::charinfo::kRightSideBearing, uint16_t(-30000 + 9));
  }
  ASSERT_GT(moved, 0);
  WriteFile(mutated / "helvB14-ISO8859-1.fon", far);
  const Result f = Cli({"show", mutated / "helvB14-ISO8859-1.fon"});
  EXPECT_EQ(f.status, 1);
  EXPECT_NE(f.output.find("reaches further than 256 pixels"), std::string::npos) << f.output.substr(0, 300);
  EXPECT_LT(f.output.size(), 1000u);
}

}  // namespace
