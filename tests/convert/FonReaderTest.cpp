#include "convert/FonReader.h"

#include <gtest/gtest.h>

#include "convert/FonLayout.h"
#include "fontdb/ConvertedFontInfo.h"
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
