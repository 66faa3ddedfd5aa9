// SPDX-License-Identifier: MIT
#include "convert/FntFont.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "convert/FonLayout.h"
#include "convert/FonReader.h"
#include "support/FakeFont.h"
#include "support/TestFiles.h"

namespace {

using Bytes = std::vector<uint8_t>;
using fon::FntFont;
using fon::FntProblem;

// The FONT resources the writer makes of a one-row font, codes 32 to 126,
// code c a box of (c % 5) + 3 pixels wide and 9 high (2 below the
// baseline) whose top scan line is missing its leftmost pixel.
std::vector<Bytes> WrittenRow(int inkWidthBase = 3) {
  testing_support::FakeFont font(0, 0, 32, 126);
  for (int code = 32; code <= 126; ++code) {
    testing_support::FakeGlyph g;
    const int width = code % 5 + inkWidthBase;
    g.rsb = g.width = width;
    g.ascent = 7;
    g.descent = 2;
    const int stride = fon::Columns(width);
    for (int y = 0; y < 9; ++y)
      for (int b = 0; b < stride; ++b) {
        const int bits = std::min(8, width - 8 * b);
        uint8_t value = uint8_t(0xFF << (8 - bits));
        if (y == 0 && b == 0) value &= 0x7F;
        g.bits.push_back(value);
      }
    font.AddGlyph(code, g);
  }
  font.SetDefault(32);
  font.Finish();
  testing_support::ScratchDir dir;
  EXPECT_EQ(testing_support::WriteFakeFon(font, dir / "row.fon"), Successful);
  std::vector<FonFontResource> fonts;
  EXPECT_EQ(ReadFonFontResources(dir / "row.fon", fonts), Successful);
  std::vector<Bytes> out;
  for (FonFontResource& f : fonts) out.push_back(std::move(f.bytes));
  return out;
}

TEST(FntFont, ReadsWhatTheWriterWrote) {
  // Cells of one column, and cells of eight and nine columns. (Version
  // 0x300 resources are read in the writer's tests.)
  for (int base : {3, 60}) {
    SCOPED_TRACE(base);
    const std::vector<Bytes> fonts = WrittenRow(base);
    ASSERT_EQ(fonts.size(), 1u);
    FntFont font;
    ASSERT_TRUE(font.Parse(fonts[0])) << int(font.problem());
    EXPECT_EQ(font.form().version, fon::Get(fonts[0].data(), fon::fnt::kVersion));
    EXPECT_EQ(font.firstChar(), 32u);
    EXPECT_EQ(font.lastChar(), 126u);
    EXPECT_EQ(font.count(), 95u);
    EXPECT_EQ(font.pixHeight(), 9);
    EXPECT_EQ(font.ascent(), 7);
    EXPECT_EQ(font.maxWidth(), base + 4);
    EXPECT_EQ(font.faceName(), "row_0");
    for (unsigned code = 32; code <= 126; ++code) {
      const int width = int(code % 5) + base;
      ASSERT_EQ(font.Width(code - 32), unsigned(width)) << code;
      EXPECT_EQ(font.CellColumns(code), fon::Columns(width)) << code;
      EXPECT_FALSE(font.Ink(int(code), 0, 0)) << code;
      EXPECT_TRUE(font.Ink(int(code), 1, 0)) << code;
      EXPECT_TRUE(font.Ink(int(code), width - 1, 8)) << code;
      EXPECT_FALSE(font.Ink(int(code), width, 8)) << code << ": past the cell's width";
      EXPECT_FALSE(font.Ink(int(code), 0, 9)) << code << ": below the cell";
    }
    EXPECT_FALSE(font.Ink(31, 1, 1));
    EXPECT_FALSE(font.Ink(127, 1, 1));
  }
}

// Each damage, put into a written version 0x200 resource, and the check
// that must catch it.
TEST(FntFont, DamagedResourcesAreRefusedWithTheirProblem) {
  using namespace fon::fnt;
  const Bytes good = WrittenRow().at(0);
  ASSERT_EQ(fon::Get(good.data(), kVersion), kVersion2);
  const uint32_t end = fon::Get(good.data(), kSize);
  auto put = [](Bytes& b, size_t at, fon::Field f, uint32_t value) { fon::Put(b.data() + at, f, value); };
  const size_t entry65 = kForm2.headerSize + (65 - 32) * kForm2.entrySize;
  const struct {
    const char* what;
    std::function<void(Bytes&)> damage;
    FntProblem problem;
  } cases[] = {
      {"cut inside the header", [](Bytes& b) { b.resize(kSize2 - 1); }, FntProblem::kShortHeader},
      {"version 0x100", [&](Bytes& b) { put(b, 0, kVersion, 0x100); }, FntProblem::kUnknownVersion},
      {"version 0x300 cut after the 0x200 header",
       [&](Bytes& b) {
         put(b, 0, kVersion, kVersion3);
         b.resize(kSize3 - 1);
       },
       FntProblem::kShortForVersion},
      {"dfFirstChar after dfLastChar", [&](Bytes& b) { put(b, 0, kFirstChar, 127); },
       FntProblem::kFirstAfterLast},
      {"dfSize one past the resource", [&](Bytes& b) { put(b, 0, kSize, uint32_t(b.size()) + 1); },
       FntProblem::kSizePastEnd},
      {"the resource cut before dfSize", [&](Bytes& b) { b.resize(end - 1); },
       FntProblem::kSizePastEnd},
      {"dfSize inside the character table", [&](Bytes& b) { put(b, 0, kSize, uint32_t(entry65)); },
       FntProblem::kTablePastEnd},
      {"dfLastChar 255: a table past dfSize",
       [&](Bytes& b) {
         put(b, 0, kLastChar, 255);
         put(b, 0, kSize, kSize2 + 200 * kEntrySize2);
       },
       FntProblem::kTablePastEnd},
      {"a cell offset past dfSize", [&](Bytes& b) { put(b, entry65, kEntryOffset2, end); },
       FntProblem::kCellPastEnd},
      {"a cell of no width at an offset past dfSize",
       [&](Bytes& b) {
         put(b, entry65, kEntryWidth, 0);
         put(b, entry65, kEntryOffset2, end + 1);
       },
       FntProblem::kCellPastEnd},
      {"a cell wider than the bitmaps", [&](Bytes& b) { put(b, entry65, kEntryWidth, 0xFFFF); },
       FntProblem::kCellPastEnd},
      {"the face name at dfSize", [&](Bytes& b) { put(b, 0, kFace, end); }, FntProblem::kFacePastEnd},
      {"a face name without its zero before dfSize",
       [&](Bytes& b) {
         const uint32_t face = fon::Get(b.data(), kFace);
         put(b, 0, kSize, face + 5);  // "row_0" without the zero
         put(b, 0, kLastChar, 32);    // a table and cells that still fit
         put(b, kForm2.headerSize, kEntryWidth, 0);
         put(b, kForm2.headerSize, kEntryOffset2, 0);
       },
       FntProblem::kFacePastEnd},
  };
  for (const auto& c : cases) {
    Bytes bad = good;
    c.damage(bad);
    FntFont font;
    EXPECT_FALSE(font.Parse(bad)) << c.what;
    EXPECT_EQ(font.problem(), c.problem) << c.what;
    if (c.problem == FntProblem::kCellPastEnd) EXPECT_EQ(font.problemCode(), 65u) << c.what;
  }
  FntFont font;
  EXPECT_TRUE(font.Parse(good));
  EXPECT_EQ(font.problem(), FntProblem::kNone);
}

// Random bytes where the counts and offsets are: a resource that parses is
// drawn whole, every pixel of every cell, without reading outside it (the
// sanitizer build checks the reads).
TEST(FntFont, GarbledResourcesAreReadWithinBounds) {
  const Bytes good = WrittenRow().at(0);
  std::mt19937 random(20240612);
  int parsed = 0;
  for (int round = 0; round < 2000; ++round) {
    Bytes bad = good;
    const size_t area = fon::fnt::kSize2 + 96 * fon::fnt::kEntrySize2;
    for (int i = 0, n = 1 + int(random() % 4); i < n; ++i) bad[random() % area] = uint8_t(random());
    FntFont font;
    if (!font.Parse(bad.data(), bad.size())) continue;
    ++parsed;
    for (unsigned code = font.firstChar(); code <= font.lastChar(); ++code)
      for (int y = 0; y < font.pixHeight(); ++y)
        for (int x = 0; x < int(font.Width(code - font.firstChar())); ++x) font.Ink(int(code), x, y);
  }
  EXPECT_GT(parsed, 0);
}

}  // namespace
