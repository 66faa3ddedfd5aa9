// SPDX-License-Identifier: MIT
#include "convert/FonNames.h"

#include <gtest/gtest.h>

#include "convert/FntFont.h"
#include "convert/FonReader.h"
#include "support/FakeFont.h"
#include "support/TestFiles.h"

namespace {

struct NameCase {
  const char* file;
  int row;
  const char* face;
};

const NameCase kNameCases[] = {
    {"cour.fon", 0, "cour_0"},
    {"COUR.FON", 0, "cour_0"},
    {"6x13-ISO8859-1.fon", 0, "6x13-iso_0"},  // more than 8 characters
    {"k14.fon", 116, "k14_116"},
    // Letters beyond A to Z stay as they are.
    {"\xC3\x89t\xC3\xA9.fon", 1, "\xC3\x89t\xC3\xA9_1"},
    {"ab", 0, "_0"},
};

TEST(FonNames, FaceNameOfAFileAndRow) {
  for (const NameCase& c : kNameCases)
    EXPECT_EQ(fon::FaceName(fon::ModuleName(c.file), c.row), c.face) << c.file;
}

// The viewer finds a row's raster font by the name the writer gave it.
TEST(FonNames, TheWriterNamesEveryRowSo) {
  testing_support::ScratchDir dir;
  for (const NameCase& c : kNameCases) {
    if (std::string(c.file).size() < 4) continue;  // no file of that name is written
    testing_support::FakeFont font(c.row, c.row + 1, 0x41, 0x42);
    font.AddGlyph(c.row * 256 + 0x41, testing_support::FakeGlyph{});
    font.Finish();
    ASSERT_EQ(testing_support::WriteFakeFon(font, dir / c.file), Successful) << c.file;
    std::vector<FonFontResource> fonts;
    ASSERT_EQ(ReadFonFontResources(dir / c.file, fonts), Successful) << c.file;
    ASSERT_EQ(fonts.size(), 2u) << c.file;
    for (int i = 0; i < 2; ++i) {
      fon::FntFont parsed;
      ASSERT_TRUE(parsed.Parse(fonts[size_t(i)].bytes)) << c.file;
      EXPECT_EQ(parsed.faceName(), fon::FaceName(fon::ModuleName(c.file), c.row + i)) << c.file;
    }
  }
}

}  // namespace
