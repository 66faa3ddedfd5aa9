// SPDX-License-Identifier: MIT
#include "convert/FonReader.h"

#include <gtest/gtest.h>

#include "convert/FonLayout.h"
#include "convert/ConvertedFontInfo.h"
#include "support/FakeFont.h"
#include "support/TestFiles.h"

namespace {

using testing_support::ScratchDir;

TEST(FonReader, RefusesWhatIsNoConvertedFont) {
  ScratchDir dir;
  std::vector<uint8_t> block;
  EXPECT_EQ(ReadFonInfo(dir / "missing.fon", block), BadFontName);

  testing_support::WriteFile(dir / "text.fon", "this is no executable at all\n");
  EXPECT_EQ(ReadFonInfo(dir / "text.fon", block), BadFontFormat);

  // A resource module whose third type is not named "SNF2", as in fonts of
  // other tools.
  testing_support::WriteSimpleFon(dir / "a.fon", "-x-a");
  std::string bytes = testing_support::ReadFile(dir / "a.fon");
  const size_t name = fon::restab::kFileOffset + fon::restab::InfoNameAt(1);
  ASSERT_EQ(bytes.substr(name, 5), std::string("\4SNF2"));
  bytes[name + 4] = '3';
  testing_support::WriteFile(dir / "other.fon", bytes);
  EXPECT_EQ(ReadFonInfo(dir / "other.fon", block), BadFontFormat);
  EXPECT_TRUE(block.empty());
}

TEST(FonReader, ReturnsTheWholeInfoResource) {
  ScratchDir dir;
  testing_support::WriteSimpleFon(dir / "a.fon", "-x-a", 32, 255);
  std::vector<uint8_t> block;
  ASSERT_EQ(ReadFonInfo(dir / "a.fon", block), Successful);
  EXPECT_EQ(fon::Get(block.data(), fon::info::kFirstCol), 32u);
  EXPECT_EQ(fon::Get(block.data(), fon::info::kLastCol), 255u);
  EXPECT_EQ(fon::Get(block.data(), fon::info::kFirstRow), 0u);
  EXPECT_EQ(fon::Get(block.data(), fon::info::kLastRow), 0u);
  EXPECT_EQ(block.size() % 4, 0u);
}

TEST(FonReader, FindsTheInfoEntryBehindManyRows) {
  testing_support::FakeFont font(0x21, 0x7E, 0x21, 0x7E);
  testing_support::FakeGlyph glyph;
  for (int row = 0x21; row <= 0x7E; ++row) font.AddGlyph(row * 256 + 0x30, glyph);
  font.Finish();
  ScratchDir dir;
  ASSERT_EQ(testing_support::WriteFakeFon(font, dir / "k.fon"), Successful);
  std::vector<uint8_t> block;
  ASSERT_EQ(ReadFonInfo(dir / "k.fon", block), Successful);
  EXPECT_EQ(fon::Get(block.data(), fon::info::kFirstRow), 0x21u);
  EXPECT_EQ(fon::Get(block.data(), fon::info::kLastRow), 0x7Eu);
  std::vector<FonFontResource> fonts;
  ASSERT_EQ(ReadFonFontResources(dir / "k.fon", fonts), Successful);
  EXPECT_EQ(fonts.size(), 94u);
}

// The NE header repeats the alignment shift, but the resource table's own
// shift count is the one its offsets and lengths are in: a file whose two
// fields differ reads as if they agreed.
TEST(FonReader, UnitsAreTheResourceTablesShiftNotTheNeHeaders) {
  ScratchDir dir;
  testing_support::WriteSimpleFon(dir / "a.fon", "-x-a", 32, 126);
  const std::string good = testing_support::ReadFile(dir / "a.fon");
  std::vector<uint8_t> expected;
  ASSERT_EQ(ReadFonInfo(dir / "a.fon", expected), Successful);
  std::vector<FonFontResource> expectedFonts;
  ASSERT_EQ(ReadFonFontResources(dir / "a.fon", expectedFonts), Successful);
  const size_t neShift = fon::ne::kFileOffset + fon::ne::kAlignmentShift.offset;
  const uint8_t tableShift = uint8_t(good[0x80]);
  ASSERT_EQ(uint8_t(good[neShift]), tableShift);

  for (uint8_t other : {uint8_t(0), uint8_t(tableShift + 1), uint8_t(8)}) {
    SCOPED_TRACE("NE header's shift " + std::to_string(other) + ", table's " +
                 std::to_string(tableShift));
    std::string bytes = good;
    bytes[neShift] = char(other);
    testing_support::WriteFile(dir / "b.fon", bytes);
    std::vector<uint8_t> block;
    ASSERT_EQ(ReadFonInfo(dir / "b.fon", block), Successful);
    EXPECT_TRUE(block == expected) << "another block was read";
    ConvertedFontInfo info;
    ASSERT_EQ(ReadConvertedFontInfo(info, dir / "b.fon"), Successful);
    EXPECT_EQ(info.info.firstCol, 32);
    EXPECT_EQ(info.info.lastCol, 126);
    std::vector<FonFontResource> fonts;
    ASSERT_EQ(ReadFonFontResources(dir / "b.fon", fonts), Successful);
    ASSERT_EQ(fonts.size(), expectedFonts.size());
    EXPECT_TRUE(fonts[0].bytes == expectedFonts[0].bytes);
  }
}

// Bytes after the last resource are in the file but not in the resource:
// a part that reaches them is refused.
TEST(FonReader, PartsOfTheInfoResourceEndWhereItEnds) {
  ScratchDir dir;
  testing_support::WriteSimpleFon(dir / "a.fon", "-x-a", 32, 40);
  std::vector<uint8_t> whole;
  ASSERT_EQ(ReadFonInfo(dir / "a.fon", whole), Successful);
  testing_support::WriteFile(dir / "a.fon",
                             testing_support::ReadFile(dir / "a.fon") + std::string(64, '\x5A'));
  FonInfoResource resource;
  ASSERT_EQ(resource.Open(dir / "a.fon"), Successful);
  const uint64_t size = resource.size();
  ASSERT_EQ(size, whole.size());
  struct Case {
    uint64_t offset, length;
    bool inside;
  } cases[] = {
      {0, size, true},        {size - 1, 1, true},  {size, 0, true},
      {0, size + 1, false},   {1, size, false},     {size - 1, 2, false},
      {size, 1, false},       {size + 1, 0, false}, {size + 1, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + " + " + std::to_string(c.length) + " of " +
                 std::to_string(size));
    std::vector<uint8_t> part = {1, 2, 3};
    EXPECT_EQ(resource.Read(c.offset, c.length, part), c.inside);
    if (c.inside)
      EXPECT_TRUE(std::vector<uint8_t>(whole.begin() + long(c.offset),
                                       whole.begin() + long(c.offset + c.length)) == part);
    else
      EXPECT_TRUE(part.empty());
  }
}

// Cut short or damaged anywhere, a file is refused or read within bounds;
// never a crash or a read outside a buffer.
TEST(FonReader, SurvivesTruncatedAndGarbledFiles) {
  ScratchDir dir;
  testing_support::WriteSimpleFon(dir / "a.fon", "-x-a", 32, 40);
  const std::string good = testing_support::ReadFile(dir / "a.fon");
  const std::string path = dir / "bad.fon";
  std::vector<uint8_t> block;
  for (size_t length = 0; length < good.size(); ++length) {
    testing_support::WriteFile(path, good.substr(0, length));
    EXPECT_NE(ReadFonInfo(path, block), Successful) << "cut to " << length;
  }
  for (size_t at = 0; at < good.size(); ++at)
    for (char value : {'\0', '\x7F', '\xFF'}) {
      std::string bad = good;
      bad[at] = value;
      testing_support::WriteFile(path, bad);
      ConvertedFontInfo info;
      ReadConvertedFontInfo(info, path);
      std::vector<FonFontResource> fonts;
      ReadFonFontResources(path, fonts);
    }
}

}  // namespace
