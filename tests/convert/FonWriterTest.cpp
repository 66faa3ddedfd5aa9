// SPDX-License-Identifier: MIT
#include "convert/FonWriter.h"

#include <gtest/gtest.h>

#include <cstring>

#include "convert/FntFont.h"
#include "convert/FonLayout.h"
#include "convert/FonReader.h"
#include "support/FakeFont.h"
#include "support/TestFiles.h"

namespace {

using testing_support::FakeFont;
using testing_support::FakeGlyph;
using testing_support::ScratchDir;

// A written file and the pieces the tests look at, found through the
// resource table rather than assumed positions.
struct WrittenFon {
  int status = 0;
  std::vector<uint8_t> bytes;
  uint32_t shift = 0;
  std::vector<std::vector<uint8_t>> fonts;  // FONT resources in table order

  uint32_t Get(uint32_t at, fon::Field f) const { return fon::Get(bytes.data() + at, f); }
  const uint8_t* Font(size_t i) const { return fonts.at(i).data(); }
  uint32_t FontField(size_t i, fon::Field f) const { return fon::Get(Font(i), f); }
  fon::FntFont Parsed(size_t font) const {
    fon::FntFont parsed;
    EXPECT_TRUE(parsed.Parse(fonts.at(font))) << "FONT resource " << font;
    return parsed;
  }
  // Character table entry: width and bitmap offset.
  std::pair<uint32_t, uint32_t> Entry(size_t font, uint32_t index) const {
    const fon::FntFont parsed = Parsed(font);
    return {parsed.Width(index), parsed.Offset(index)};
  }
  std::string FaceName(size_t font) const { return Parsed(font).faceName(); }
};

WrittenFon Write(FakeFont& font, const std::string& name = "COUR.fon") {
  ScratchDir dir;
  WrittenFon out;
  std::string path = dir / name;
  FILE* stream = fopen(path.c_str(), "w+b");
  out.status = WriteFonFile(path, font.font(), stream);
  fclose(stream);
  std::string data = testing_support::ReadFile(path);
  out.bytes.assign(data.begin(), data.end());
  if (out.status == Successful) {
    out.shift = out.Get(fon::restab::kFileOffset, fon::restab::kShift);
    std::vector<FonFontResource> fonts;
    EXPECT_EQ(ReadFonFontResources(path, fonts), Successful);
    for (auto& f : fonts) out.fonts.push_back(f.bytes);
  }
  return out;
}

// A glyph whose ink is one solid box of the given size.
FakeGlyph Box(int inkWidth, int ascent, int descent, int lsb = 0, int advance = -1) {
  FakeGlyph g;
  g.lsb = lsb;
  g.rsb = lsb + inkWidth;
  g.width = advance < 0 ? lsb + inkWidth : advance;
  g.ascent = ascent;
  g.descent = descent;
  int stride = (inkWidth + 7) / 8;
  for (int y = 0; y < ascent + descent; ++y)
    for (int c = 0; c < stride; ++c) {
      int bits = std::min(8, inkWidth - 8 * c);
      g.bits.push_back(uint8_t(0xFF << (8 - bits)));
    }
  return g;
}

void FillRow(FakeFont& font, int row, int first, int last, const FakeGlyph& glyph) {
  for (int c = first; c <= last; ++c) font.AddGlyph(row * 256 + c, glyph);
}

TEST(FonWriter, OneByteFontHasTheFixedModuleShape) {
  FakeFont font(0, 0, 32, 126);
  FillRow(font, 0, 32, 126, Box(6, 8, 2));
  font.SetDefault(32);
  font.Finish();
  WrittenFon fon = Write(font);
  ASSERT_EQ(fon.status, Successful);
  const uint32_t length = uint32_t(fon.bytes.size());

  EXPECT_EQ(fon.Get(0, fon::mz::kMagic), 0x5A4Du);
  EXPECT_EQ(fon.Get(0, fon::mz::kLastPageBytes), length % 512);
  EXPECT_EQ(fon.Get(0, fon::mz::kPages), (length + 511) / 512);
  EXPECT_EQ(fon.Get(0, fon::mz::kHeaderParagraphs), 4u);
  EXPECT_EQ(fon.Get(0, fon::mz::kMaxAlloc), 0xFFFFu);
  EXPECT_EQ(fon.Get(0, fon::mz::kRelocationTable), 0x40u);
  EXPECT_EQ(fon.Get(0, fon::mz::kNewHeader), 0x40u);
  EXPECT_EQ(fon.shift, 2u);
  EXPECT_EQ(length % 4, 0u);

  const uint32_t ne = fon::ne::kFileOffset;
  EXPECT_EQ(fon.Get(ne, fon::ne::kMagic), 0x454Eu);
  EXPECT_EQ(fon.Get(ne, fon::ne::kResidentNames), 0x40u + 72 + 12);
  const uint32_t resident = ne + fon.Get(ne, fon::ne::kResidentNames);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&fon.bytes[resident]), 6),
            std::string("\4cour\0", 6));
  EXPECT_EQ(fon.Get(ne, fon::ne::kEntryTable), resident + 6 - ne);
  const uint32_t nonResident = fon.Get(ne, fon::ne::kNonResidentNames);
  EXPECT_EQ(nonResident, resident + 6 + 2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&fon.bytes[nonResident]), 18),
            std::string("\16FONTRES : cour\0\0\0", 18));
  EXPECT_EQ(fon.Get(ne, fon::ne::kNonResidentNamesLength), 14u + 4);
  EXPECT_EQ(fon.Get(ne, fon::ne::kWindowsVersion), 0x300u);

  // Resource table: FONTDIR, one FONT, "SNF2", end of types, the names.
  const uint32_t table = fon::restab::kFileOffset;
  EXPECT_EQ(fon.Get(table + fon::restab::FontDirTypeAt(), fon::restab::type::kType), 0x8007u);
  EXPECT_EQ(fon.Get(table + fon::restab::FontDirEntryAt(), fon::restab::entry::kFlags), 0x0C50u);
  EXPECT_EQ(fon.Get(table + fon::restab::FontDirEntryAt(), fon::restab::entry::kId), 70u);
  EXPECT_EQ(fon.Get(table + fon::restab::FontTypeAt(), fon::restab::type::kCount), 1u);
  EXPECT_EQ(fon.Get(table + fon::restab::FontEntryAt(0), fon::restab::entry::kFlags), 0x1C30u);
  EXPECT_EQ(fon.Get(table + fon::restab::FontEntryAt(0), fon::restab::entry::kId), 0x8001u);
  EXPECT_EQ(fon.Get(table + fon::restab::InfoTypeAt(1), fon::restab::type::kType), 78u);
  EXPECT_EQ(fon.Get(table + fon::restab::InfoEntryAt(1), fon::restab::entry::kFlags), 0x0C20u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&fon.bytes[table + fon::restab::EndOfTypesAt(1)]), 14),
            std::string(8, '\0') + "\7FONTD");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&fon.bytes[table + fon::restab::InfoNameAt(1)]), 6),
            std::string("\4SNF2\0", 6));

  ASSERT_EQ(fon.fonts.size(), 1u);
  EXPECT_EQ(fon.FaceName(0), "cour_0");
  EXPECT_EQ(fon.FontField(0, fon::fnt::kFirstChar), 32u);
  EXPECT_EQ(fon.FontField(0, fon::fnt::kLastChar), 126u);
  EXPECT_EQ(fon.FontField(0, fon::fnt::kFace), fon::fnt::kSize2 + 4u * 96);
  EXPECT_EQ(fon.FontField(0, fon::fnt::kDefaultChar), 0u);
  EXPECT_EQ(fon.FontField(0, fon::fnt::kBreakChar), 0u);
  EXPECT_EQ(fon.FontField(0, fon::fnt::kPixHeight), 10u);
  EXPECT_EQ(fon.FontField(0, fon::fnt::kAscent), 8u);
  EXPECT_EQ(fon.FontField(0, fon::fnt::kWeight), 400u);
  EXPECT_EQ(fon.FontField(0, fon::fnt::kCharSet), 0x2Cu);
  EXPECT_EQ(fon.FontField(0, fon::fnt::kPitchAndFamily), 0x52u);
  // 95 cells of one column, the blank cell, and the odd total padded.
  EXPECT_EQ(fon.FontField(0, fon::fnt::kWidthBytes), 96u);
  EXPECT_EQ(fon.FontField(0, fon::fnt::kSize),
            fon.FontField(0, fon::fnt::kBitsOffset) + 96u * 10);

  // The FONTDIR entry repeats the header up to the face offset.
  const uint32_t fontDir = fon.Get(table + fon::restab::FontDirEntryAt(), fon::restab::entry::kOffset)
                           << fon.shift;
  using namespace fon::fontdir;
  const uint32_t dirEntry = fontDir + kHeadSize;
  EXPECT_EQ(fon.Get(fontDir, kCount), 1u);
  EXPECT_EQ(fon.Get(dirEntry, entry::kOrdinal), 1u);
  EXPECT_EQ(entry::kHeader.width, 0x6Du);
  EXPECT_EQ(memcmp(&fon.bytes[dirEntry + entry::kHeader.offset], fon.Font(0), entry::kHeader.width), 0);
  EXPECT_EQ(fon.Get(dirEntry, entry::kReserved), 0u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&fon.bytes[dirEntry + entry::kSize])), "");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&fon.bytes[dirEntry + entry::kSize + 1])), "cour_0");
}

// Where the extra code of a row without the default character goes.
TEST(FonWriter, DefaultSlot) {
  struct Case {
    const char* label;
    int first, last;
    int defaultCode;  // -1: none
    uint32_t dfFirst, dfLast, dfDefault;
  } cases[] = {
      {"no default, first > 0: code below", 32, 126, -1, 31, 126, 0},
      {"no default, first 0: code above", 0, 126, -1, 0, 127, 127},
      {"no default, all 256 codes: none", 0, 255, -1, 0, 255, 255},
      {"default in the row: none", 32, 126, 65, 32, 126, 33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FakeFont font(0, 0, c.first, c.last);
    FillRow(font, 0, c.first, c.last, Box(5, 7, 1));
    if (c.defaultCode >= 0) font.SetDefault(c.defaultCode);
    font.Finish();
    WrittenFon fon = Write(font);
    ASSERT_EQ(fon.status, Successful);
    EXPECT_EQ(fon.FontField(0, fon::fnt::kFirstChar), c.dfFirst);
    EXPECT_EQ(fon.FontField(0, fon::fnt::kLastChar), c.dfLast);
    EXPECT_EQ(fon.FontField(0, fon::fnt::kDefaultChar), c.dfDefault);
    EXPECT_EQ(fon.FontField(0, fon::fnt::kBreakChar), c.dfDefault);
    if (c.defaultCode < 0 && c.dfFirst < uint32_t(c.first)) {
      EXPECT_EQ(fon.Entry(0, 0).first, 0u);
    }
  }
}

TEST(FonWriter, RowsWithoutTheDefaultShowItOnceInTheirExtraCell) {
  FakeFont font(0x21, 0x23, 0x21, 0x7E);
  FakeGlyph def = Box(8, 8, 0);
  for (int row = 0x21; row <= 0x23; ++row) FillRow(font, row, 0x21, 0x30, Box(4, 6, 0));
  font.AddGlyph(0x2121, def);
  font.SetDefault(0x2121);
  font.Finish();
  WrittenFon fon = Write(font, "k14.fon");
  ASSERT_EQ(fon.status, Successful);
  ASSERT_EQ(fon.fonts.size(), 3u);
  EXPECT_EQ(fon.FaceName(0), "k14_33");
  EXPECT_EQ(fon.FaceName(2), "k14_35");
  EXPECT_EQ(fon.FontField(0, fon::fnt::kFirstChar), 0x21u);
  for (size_t row = 1; row < 3; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(fon.FontField(row, fon::fnt::kFirstChar), 0x20u);
    EXPECT_EQ(fon.FontField(row, fon::fnt::kDefaultChar), 0u);
    // The extra code and every code without a glyph share one cell that
    // holds the default glyph.
    auto extra = fon.Entry(row, 0);
    EXPECT_EQ(extra.first, 8u);
    for (uint32_t i = 0x31 - 0x20; i <= 0x7E - 0x20; ++i) EXPECT_EQ(fon.Entry(row, i), extra);
    const uint8_t* cell = fon.Font(row) + extra.second;
    for (int y = 0; y < 8; ++y) EXPECT_EQ(cell[y], 0xFF) << "scan line " << y;
  }
}

// Rows 8 to 11 all show the default glyph at every code, so their glyphs
// are alike; each still gets its own face name, whose length can move its
// bitmaps, and row 8, which holds the default character, no extra code.
TEST(FonWriter, AlikeRowsKeepTheirOwnFaceAndDefaultSlot) {
  FakeFont font(8, 11, 0x40, 0x42);
  font.AddGlyph(0x0841, Box(6, 7, 1));
  font.SetDefault(0x0841);
  font.Finish();
  WrittenFon fon = Write(font, "abc.fon");
  ASSERT_EQ(fon.status, Successful);
  ASSERT_EQ(fon.fonts.size(), 4u);
  const char* faces[] = {"abc_8", "abc_9", "abc_10", "abc_11"};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(faces[i]);
    EXPECT_EQ(fon.FaceName(i), faces[i]);
    EXPECT_EQ(fon.FontField(i, fon::fnt::kFirstChar), i == 0 ? 0x40u : 0x3Fu);
  }
  EXPECT_EQ(fon.FontField(2, fon::fnt::kBitsOffset), fon.FontField(1, fon::fnt::kBitsOffset) + 4);
  std::vector<uint8_t> row11 = fon.fonts[3];
  memcpy(row11.data() + fon.FontField(3, fon::fnt::kFace), "abc_10", 6);
  EXPECT_EQ(row11, fon.fonts[2]);
}

TEST(FonWriter, OnlyRowsTooLargeForSixteenBitOffsetsUseVersion3) {
  FakeFont font(0, 1, 0, 255);
  FillRow(font, 0, 0, 255, Box(64, 40, 24));  // 256 cells of 8 x 64 bytes
  FillRow(font, 1, 0, 255, Box(8, 10, 0));
  font.Finish();
  WrittenFon fon = Write(font);
  ASSERT_EQ(fon.status, Successful);
  EXPECT_EQ(fon.FontField(0, fon::fnt::kVersion), 0x300u);
  EXPECT_EQ(fon.FontField(0, fon::fnt::kFlags), 2u);
  EXPECT_EQ(fon.FontField(0, fon::fnt::kFace), fon::fnt::kSize3 + 6u * 257);
  EXPECT_EQ(fon.Entry(0, 255).second, fon.FontField(0, fon::fnt::kBitsOffset) + 255u * 8 * 64);
  EXPECT_EQ(fon.FontField(1, fon::fnt::kVersion), 0x200u);
}

TEST(FonWriter, LowFontsGetFourScanLines) {
  // Rows 0 and 1 show the default glyph of row 2 at every code.
  FakeFont font(0, 2, 65, 66);
  font.AddGlyph(0x0241, Box(3, 2, 0, 1, 5));
  font.SetDefault(0x0241);
  font.Finish();
  WrittenFon fon = Write(font);
  ASSERT_EQ(fon.status, Successful);
  EXPECT_EQ(fon.FontField(0, fon::fnt::kPixHeight), 4u);
  // The first row's widths still follow the in-cell decision taken before
  // it, but the ink is no longer shifted into place, and the stored flag is
  // cleared; the next row, alike in its glyphs, takes its widths from the
  // cleared flag.
  EXPECT_EQ(fon.Entry(0, 0).first, 5u);
  const uint8_t* cell = fon.Font(0) + fon.Entry(0, 0).second;
  EXPECT_EQ(cell[0], 0xE0);
  EXPECT_EQ(fon.Entry(1, 0).first, 3u);
  std::vector<uint8_t> info;
  ScratchDir dir;
  testing_support::WriteFile(dir / "x.fon", std::string(fon.bytes.begin(), fon.bytes.end()));
  ASSERT_EQ(ReadFonInfo(dir / "x.fon", info), Successful);
  EXPECT_EQ(fon::Get(info.data(), fon::info::kFlags) & fon::info::kNoOverlap, 0u);
}

TEST(FonWriter, RowWithoutAnyGlyph) {
  FakeFont font(0x21, 0x23, 0x21, 0x22);
  FillRow(font, 0x21, 0x21, 0x22, Box(8, 8, 0));
  FillRow(font, 0x23, 0x21, 0x22, Box(8, 8, 0));
  font.Finish();
  WrittenFon fon = Write(font);
  ASSERT_EQ(fon.status, Successful);
  EXPECT_EQ(fon.FontField(1, fon::fnt::kMaxWidth), 0u);
  EXPECT_EQ(fon.FontField(1, fon::fnt::kAvgWidth), 16383u);
  EXPECT_EQ(fon.FontField(1, fon::fnt::kWidthBytes), 2u);
  EXPECT_EQ(fon.FontField(1, fon::fnt::kSize), fon.FontField(1, fon::fnt::kBitsOffset) + 2u * 8);
}

TEST(FonWriter, HeaderProperties) {
  struct Case {
    const char* label;
    void (*add)(FakeFont&);
    std::string copyright;
    uint32_t points, horiz, vert;
  } cases[] = {
      {"none", [](FakeFont&) {}, "", 0, 75, 75},
      {"copyright of 59 characters stays whole",
       [](FakeFont& f) { f.AddProperty("COPYRIGHT", std::string(59, 'c')); }, std::string(59, 'c'),
       0, 75, 75},
      {"copyright of 60 characters is cut to 58",
       [](FakeFont& f) { f.AddProperty("COPYRIGHT", std::string(60, 'c')); }, std::string(58, 'c'),
       0, 75, 75},
      {"integer and string numbers, the later one wins",
       [](FakeFont& f) {
         f.AddProperty("POINT_SIZE", 100L);
         f.AddProperty("POINT_SIZE", std::string("120"));
         f.AddProperty("RESOLUTION_X", 100L);
         f.AddProperty("RESOLUTION_Y", 0x10064L);
         f.AddProperty("resolution_x", 12L);
       },
       "", 120, 100, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FakeFont font(0, 0, 48, 57);
    FillRow(font, 0, 48, 57, Box(6, 9, 2));
    c.add(font);
    font.Finish();
    WrittenFon fon = Write(font);
    ASSERT_EQ(fon.status, Successful);
    const uint8_t* copyright = fon.Font(0) + fon::fnt::kCopyright.offset;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copyright)), c.copyright);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copyright) + c.copyright.size(),
                          60 - c.copyright.size()),
              std::string(60 - c.copyright.size(), '\0'));
    EXPECT_EQ(fon.FontField(0, fon::fnt::kPoints), c.points);
    EXPECT_EQ(fon.FontField(0, fon::fnt::kHorizRes), c.horiz);
    EXPECT_EQ(fon.FontField(0, fon::fnt::kVertRes), c.vert);
  }
}

// The in-cell decision, the cell widths and where the ink lands.
TEST(FonWriter, InkPlacement) {
  struct Case {
    const char* label;
    FakeGlyph glyph;
    uint32_t width;
    uint8_t firstScanLine;  // first cell byte of the top scan line
  } cases[] = {
      {"ink inside the cell: advance width, ink shifted by the bearing", Box(3, 8, 0, 2, 7), 7,
       0x38},
      {"negative bearing: ink width, not shifted", Box(3, 8, 0, -1, 4), 3, 0xE0},
      {"ink past the advance: ink width, not shifted", Box(6, 8, 0, 1, 5), 6, 0xFC},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FakeFont font(0, 0, 65, 65);
    font.AddGlyph(65, c.glyph);
    font.SetDefault(65);
    font.Finish();
    WrittenFon fon = Write(font);
    ASSERT_EQ(fon.status, Successful);
    EXPECT_EQ(fon.Entry(0, 0).first, c.width);
    EXPECT_EQ(fon.Font(0)[fon.Entry(0, 0).second], c.firstScanLine);
  }
}

TEST(FonWriter, GrowsTheShiftWhenTheEstimateCannotHoldTheFile) {
  // Ink far wider than the advance makes the cells much larger than the
  // size estimate expects.
  FakeFont font(0, 0, 0, 255);
  FillRow(font, 0, 0, 255, Box(256, 150, 50, 0, 1));
  font.Finish();
  WrittenFon fon = Write(font);
  ASSERT_EQ(fon.status, Successful);
  // 256 cells of 32 columns of 200 bytes: 1.6 MB needs units of 32 bytes.
  EXPECT_EQ(fon.shift, 5u);
  EXPECT_EQ(fon.bytes.size() % 32, 0u);
  EXPECT_EQ(fon.Get(fon::ne::kFileOffset, fon::ne::kAlignmentShift), 5u);
}

TEST(FonWriter, RefusesAFontNoUnitCanHold) {
  FakeFont font(0, 0, 0, 255);
  FillRow(font, 0, 0, 255, Box(2048, 200, 100, 0, 1));
  font.Finish();
  WrittenFon fon = Write(font);
  EXPECT_EQ(fon.status, FonTooLarge);
  EXPECT_TRUE(fon.bytes.empty());
}

TEST(FonWriter, FailedWriteIsReported) {
  FakeFont font(0, 0, 32, 126);
  FillRow(font, 0, 32, 126, Box(6, 8, 2));
  font.Finish();
  FILE* full = fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(WriteFonFile("/dev/full.fon", font.font(), full), FonWriteError);
  fclose(full);
}

}  // namespace
