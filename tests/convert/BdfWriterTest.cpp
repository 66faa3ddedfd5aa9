// SPDX-License-Identifier: MIT
// The BDF text of a rebuilt X font: what libXfont's BDF reader makes of it,
// and what BDF cannot say.

#include <gtest/gtest.h>

#include <cstring>

#include "convert/BdfWriter.h"
#include "support/LoadedXFont.h"
#include "support/TestFiles.h"

namespace {

using testing_support::LoadedXFont;
using testing_support::ScratchDir;
using testing_support::WriteFile;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

ExportedProperty Text(const std::string& name, const std::string& text) {
  ExportedProperty p;
  p.name = name;
  p.isString = true;
  p.text = text;
  return p;
}
ExportedProperty Number(const std::string& name, int32_t value) {
  ExportedProperty p;
  p.name = name;
  p.value = value;
  return p;
}

ExportedGlyph Glyph(unsigned code, int lsb, int rsb, int width, int ascent, int descent) {
  ExportedGlyph g;
  g.code = code;
  g.metrics.leftSideBearing = short(lsb);
  g.metrics.rightSideBearing = short(rsb);
  g.metrics.characterWidth = short(width);
  g.metrics.ascent = short(ascent);
  g.metrics.descent = short(descent);
  const int stride = (rsb - lsb + 7) / 8, rows = ascent + descent;
  for (int i = 0; i < stride * rows; ++i) g.bits.push_back(uint8_t(code * 7 + unsigned(i) * 13));
  // The bits past the ink width stay clear, as the record promises.
  if (stride > 0 && (rsb - lsb) % 8)
    for (int y = 0; y < rows; ++y)
      g.bits[size_t(y * stride + stride - 1)] &= uint8_t(0xFF << (8 - (rsb - lsb) % 8));
  return g;
}

// A two-byte font of three glyphs, with the properties the reader would
// otherwise make up.
ExportedFont SmallFont() {
  ExportedFont font;
  font.firstRow = 1;
  font.lastRow = 2;
  font.firstCol = 0x20;
  font.lastCol = 0x22;
  font.defaultCh = 0x0121;
  font.fontAscent = 9;
  font.fontDescent = 3;
  font.glyphs = {Glyph(0x0120, 0, 6, 7, 9, 2), Glyph(0x0121, -1, 9, 8, 8, 3),
                 Glyph(0x0222, 2, 13, 12, 5, 0)};
  font.maxbounds = {9, 13, 12, 9, 3, 0};
  font.minbounds = {-1, 6, 7, 5, 0, 0};
  font.properties = {Text("FONT", "-Test-Small-Medium-R-Normal--12-120-75-75-P-80-ISO10646-1"),
                     Number("POINT_SIZE", 120),
                     Number("RESOLUTION_X", 75),
                     Number("RESOLUTION_Y", 75),
                     Number("RESOLUTION", 103),
                     Number("WEIGHT", 10),
                     Number("X_HEIGHT", 5),
                     Number("QUAD_WIDTH", 8),
                     Text("COPYRIGHT", "say \"hi\", \"\" twice"),
                     Text("EMPTY", ""),
                     Text("NOTE", "a\ttab inside"),
                     Number("NEGATIVE", -40000),
                     Number("FONT_ASCENT", 99)};
  return font;
}

TEST(BdfWriterTest, ScalableWidthFollowsTheUsualConvention) {
  const struct {
    int dwidth;
    long pointSize, resX, swidth;
  } cases[] = {
      {6, 120, 75, 480},    // 6 * 72000 / 900
      {10, 120, 75, 800},   // exact
      {5, 130, 75, 369},    // 369.2 rounds down
      {7, 130, 75, 517},    // 516.9 rounds up
      {9, 100, 100, 648},   // other resolution
      {-4, 120, 75, -320},  // advance to the left
      {0, 120, 75, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ScalableWidth(c.dwidth, c.pointSize, c.resX), c.swidth)
        << c.dwidth << " pixels at " << c.pointSize << " decipoints, " << c.resX << " dpi";
}

TEST(BdfWriterTest, TextLoadsAsTheRecord) {
  const ExportedFont font = SmallFont();
  std::string text;
  ASSERT_EQ(WriteBdfText(font, text), Successful);
  ScratchDir dir;
  WriteFile(dir / "small.bdf", text);
  const LoadedXFont loaded(dir / "small.bdf", true);
  ASSERT_TRUE(loaded.loaded()) << text;

  const FontInfoRec& fi = loaded.info();
  EXPECT_EQ(fi.firstRow, 1);
  EXPECT_EQ(fi.lastRow, 2);
  EXPECT_EQ(fi.firstCol, 0x20);
  EXPECT_EQ(fi.lastCol, 0x22);
  EXPECT_EQ(fi.defaultCh, 0x0121);
  EXPECT_EQ(fi.fontAscent, 9);
  EXPECT_EQ(fi.fontDescent, 3);
  for (const ExportedGlyph& want : font.glyphs) {
    SCOPED_TRACE("code " + std::to_string(want.code));
    const CharInfoRec* got = loaded.Glyph(want.code >> 8, want.code & 0xFF);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->metrics.leftSideBearing, want.metrics.leftSideBearing);
    EXPECT_EQ(got->metrics.rightSideBearing, want.metrics.rightSideBearing);
    EXPECT_EQ(got->metrics.characterWidth, want.metrics.characterWidth);
    EXPECT_EQ(got->metrics.ascent, want.metrics.ascent);
    EXPECT_EQ(got->metrics.descent, want.metrics.descent);
    EXPECT_EQ(memcmp(got->bits, want.bits.data(), want.bits.size()), 0);
  }
  // The record's properties in order; the reader keeps FONT_ASCENT as a
  // field only, from the font's own ascent.
  ASSERT_EQ(fi.nprops, int(font.properties.size()) - 1);
  for (int i = 0; i < fi.nprops; ++i) {
    const ExportedProperty& want = font.properties[size_t(i)];
    SCOPED_TRACE(want.name);
    EXPECT_EQ(xfont::NameForAtom(Atom(fi.props[i].name)), want.name);
    ASSERT_EQ(bool(fi.isStringProp[i]), want.isString);
    if (want.isString)
      EXPECT_EQ(xfont::NameForAtom(Atom(fi.props[i].value)), want.text);
    else
      EXPECT_EQ(fi.props[i].value, want.value);
  }

  EXPECT_TRUE(Contains(text, "\nCOPYRIGHT \"say \"\"hi\"\", \"\"\"\" twice\"\n")) << text;
  EXPECT_TRUE(Contains(text,
                       "\nSTARTCHAR char546\nENCODING 546\nSWIDTH 960 0\nDWIDTH 12 0\n"
                       "BBX 11 5 2 0\n"))
      << text;
}

TEST(BdfWriterTest, DefaultCharOnlyWhenDeclared) {
  ExportedFont font = SmallFont();
  font.declaresDefault = false;
  std::string text;
  ASSERT_EQ(WriteBdfText(font, text), Successful);
  EXPECT_FALSE(Contains(text, "DEFAULT_CHAR")) << text;
  ScratchDir dir;
  WriteFile(dir / "small.bdf", text);
  const LoadedXFont loaded(dir / "small.bdf", true);
  ASSERT_TRUE(loaded.loaded()) << text;
  EXPECT_EQ(loaded.Glyph(1, 0x22), nullptr) << "a code without a glyph shows the default glyph";
}

TEST(BdfWriterTest, WhatBdfCannotSayIsRefused) {
  const struct {
    const char* what;
    void (*change)(ExportedFont&);
  } cases[] = {
      {"a property name with a blank",
       [](ExportedFont& f) { f.properties.push_back(Number("TWO WORDS", 1)); }},
      {"an empty property name", [](ExportedFont& f) { f.properties.push_back(Number("", 1)); }},
      {"a text with a line break",
       [](ExportedFont& f) { f.properties.push_back(Text("NOTE", "one\ntwo")); }},
      {"a text with a carriage return",
       [](ExportedFont& f) { f.properties.push_back(Text("NOTE", "one\rtwo")); }},
      {"an ink box of negative width",
       [](ExportedFont& f) { f.glyphs.push_back(Glyph(0x0221, 3, 2, 4, 1, 0)); }},
      {"an ink box of negative height",
       [](ExportedFont& f) { f.glyphs.push_back(Glyph(0x0221, 0, 2, 4, -3, 1)); }},
      {"bits that do not fill the ink box", [](ExportedFont& f) { f.glyphs[0].bits.pop_back(); }},
  };
  for (const auto& c : cases) {
    ExportedFont font = SmallFont();
    c.change(font);
    std::string text = "left over";
    EXPECT_EQ(WriteBdfText(font, text), BadFontFormat) << c.what;
    EXPECT_TRUE(text.empty()) << c.what;
  }
}

}  // namespace
