// glyphdesk-cli show, run as a user runs it.
#include <gtest/gtest.h>

#include <sstream>

#include "convert/FonLayout.h"
#include "convert/FonReader.h"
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
  EXPECT_EQ(page[1], "Page : 0 of 0");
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
    EXPECT_EQ(page.at(1), "Page : 2 of 3");
    EXPECT_EQ(page.size(), 2u + 1u + 16u * 9u) << "16 grid rows of 8 pixel lines";
    EXPECT_EQ(Cell(page, 4, 1, 8, 8), std::vector<std::string>(8, "  #     ")) << row;
    EXPECT_EQ(page.at(3 + 4 * 9).substr(0, 7), "0x0240 ");
  }
  const Result first = Cli({"show", dest / "rows.fon"}, false);
  EXPECT_EQ(Lines(first.output).at(1), "Page : 1 of 3");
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
      {{"show", dest / "missing.fon"}, 1, "cannot be opened"},
      {{"show", dest / "text.fon"}, 1, "not a font converted"},
      {{"show", dest / "damaged.fon"}, 1, "the bitmap of code 65 lies outside it"},
  };
  for (const Case& c : cases) {
    const Result r = Cli(c.args);
    EXPECT_EQ(r.status, c.status) << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
}

}  // namespace
