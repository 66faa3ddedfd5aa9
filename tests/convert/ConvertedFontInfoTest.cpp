// SPDX-License-Identifier: MIT
#include "convert/ConvertedFontInfo.h"

#include <gtest/gtest.h>

#include "convert/FonLayout.h"
#include "support/FakeFont.h"
#include "support/TestFiles.h"

namespace {

using testing_support::FakeFont;
using testing_support::FakeGlyph;
using testing_support::ScratchDir;

// File offset of the "SNF2" resource of a converted file with one row.
size_t InfoOffset(const std::string& bytes) {
  const uint8_t* table = reinterpret_cast<const uint8_t*>(bytes.data()) + fon::restab::kFileOffset;
  uint32_t shift = fon::Get(table, fon::restab::kShift);
  return size_t(fon::Get(table + fon::restab::InfoEntryAt(1), fon::restab::entry::kOffset)) << shift;
}

std::string PropertyText(const ConvertedFontInfo& info, int i) {
  return info.isStringProp[i] ? xfont::NameForAtom(Atom(info.props[i].value))
                              : std::to_string(info.props[i].value);
}

TEST(ConvertedFontInfo, ReadsPropertiesBehindInkMetrics) {
  FakeFont font(0, 0, 65, 70);
  for (int c = 65; c <= 70; ++c) font.AddGlyph(c, FakeGlyph{});
  font.font()->info.inkMetrics = 1;
  font.AddProperty("FONT", std::string("-Test-Ink-Medium-R-Normal--8-80-75-75-C-80-ISO8859-1"));
  font.AddProperty("PIXEL_SIZE", 8L);
  font.AddProperty("FONT", 7L);
  font.Finish();
  ScratchDir dir;
  ASSERT_EQ(testing_support::WriteFakeFon(font, dir / "ink.fon"), Successful);

  ConvertedFontInfo info;
  ASSERT_EQ(ReadConvertedFontInfo(info, dir / "ink.fon"), Successful);
  ASSERT_EQ(info.info.nprops, 3);
  EXPECT_TRUE(info.info.inkMetrics);
  EXPECT_EQ(xfont::NameForAtom(Atom(info.props[1].name)), "PIXEL_SIZE");
  EXPECT_EQ(PropertyText(info, 1), "8");
  EXPECT_EQ(PropertyText(info, 2), "7");

  // The same texts give the same atoms on every read.
  ConvertedFontInfo again;
  ASSERT_EQ(ReadConvertedFontInfo(again, dir / "ink.fon"), Successful);
  EXPECT_EQ(again.props[0].name, info.props[0].name);
  EXPECT_EQ(again.props[0].value, info.props[0].value);

  std::string directory = dir.path().substr(0, dir.path().size() - 1);
  std::string name;
  ASSERT_EQ(ConvertedFontName(directory, "ink.fon", name), Successful);
  EXPECT_EQ(name, "-Test-Ink-Medium-R-Normal--8-80-75-75-C-80-ISO8859-1");
  EXPECT_EQ(directory, dir.path());
}

TEST(ConvertedFontInfo, NameAndSummary) {
  ScratchDir dir;
  testing_support::WriteSimpleFon(dir / "a.fon", "-Misc-Fixed-Medium-R-Normal--13-120-75-75-C-60-ISO8859-1", 32, 255);
  FakeFont unnamed(0, 0, 65, 65);
  unnamed.AddGlyph(65, FakeGlyph{});
  unnamed.AddProperty("FONT", 42L);
  unnamed.Finish();
  ASSERT_EQ(testing_support::WriteFakeFon(unnamed, dir / "b.fon"), Successful);
  testing_support::WriteFile(dir / "c.fon", "MZ");

  struct Case {
    const char* file;
    int status;
    std::string name;
  } cases[] = {
      {"a.fon", Successful, "-misc-fixed-medium-r-normal--13-120-75-75-c-60-iso8859-1"},
      {"b.fon", Successful, ""},  // an integer FONT property is no name
      {"c.fon", BadFontFormat, ""},
      {"d.fon", BadFontName, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    std::string directory = dir.path(), name = "stale";
    int first = -1, last = -1, firstRow = -1, lastRow = -1;
    EXPECT_EQ(ConvertedFontSummary(directory, c.file, name, first, last, firstRow, lastRow), c.status);
    EXPECT_EQ(name, c.name);
    if (c.status == Successful && !c.name.empty()) {
      EXPECT_EQ(first, 32);
      EXPECT_EQ(last, 255);
      EXPECT_EQ(firstRow, 0);
      EXPECT_EQ(lastRow, 0);
    }
  }
}

// Damaged "SNF2" blocks: counts that do not fit and strings outside the pool.
TEST(ConvertedFontInfo, RefusesInconsistentBlocks) {
  ScratchDir dir;
  testing_support::WriteSimpleFon(dir / "a.fon", "-x-a", 65, 66);
  const std::string good = testing_support::ReadFile(dir / "a.fon");
  const size_t info = InfoOffset(good);
  const size_t records = info + size_t(fon::info::PropertiesAt(2, false));
  const size_t pool = records + size_t(fon::info::PoolAt(2));
  struct Case {
    const char* label;
    size_t at;
    uint32_t value;
    int width;
  } cases[] = {
      {"property count larger than the block", info + fon::info::kNProps.offset, 100000, 4},
      {"negative property count", info + fon::info::kNProps.offset, 0x80000000u, 4},
      {"name offset outside the pool", records + fon::info::property::kName.offset, 0x7FFFFFF0u, 4},
      {"value offset outside the pool", records + fon::info::property::kValue.offset, 4000, 4},
      {"last column before the first", info + fon::info::kLastCol.offset, 10, 2},
      {"metrics reaching past the block", info + fon::info::kLastRow.offset, 0xFFFF, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string bad = good;
    for (int i = 0; i < c.width; ++i) bad[c.at + i] = char(c.value >> (8 * i));
    testing_support::WriteFile(dir / "bad.fon", bad);
    ConvertedFontInfo out;
    EXPECT_EQ(ReadConvertedFontInfo(out, dir / "bad.fon"), BadFontFormat);
    EXPECT_TRUE(out.props.empty());
  }
  // A pool whose last string lost its terminating zero.
  std::string bad = good;
  for (size_t i = pool; i < bad.size(); ++i) bad[i] = 'x';
  testing_support::WriteFile(dir / "bad.fon", bad);
  ConvertedFontInfo out;
  EXPECT_EQ(ReadConvertedFontInfo(out, dir / "bad.fon"), BadFontFormat);
}

}  // namespace
