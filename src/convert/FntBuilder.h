// SPDX-License-Identifier: MIT
// The FONT resources of the writer: the X font's glyphs looked up once,
// then one Windows raster font built from them per row of the font.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "convert/FonLayout.h"
#include "convert/FonModule.h"
#include "convert/FonNames.h"

namespace fon_writer {

// Lookups through the font's own get_glyphs and get_metrics, which yield
// the default glyph for a code without one when the font has a default
// glyph, and nothing otherwise.
class GlyphLookup {
 public:
  explicit GlyphLookup(FontRec* font) : font_(font), two_byte_(font->info.lastRow != 0) {}

  CharInfoPtr Glyph(int row, int column) const {
    CharInfoPtr glyph = nullptr;
    Row(font_->get_glyphs, row, column, column, &glyph);
    return glyph;
  }
  CharInfoPtr DefaultGlyph() const {
    return Glyph(font_->info.defaultCh >> 8, font_->info.defaultCh & 0xFF);
  }
  // The glyph a code outside the font's rows and columns yields, which is
  // what a code without a glyph of its own shows: the font's default glyph,
  // or null where such codes show nothing (a BDF font without DEFAULT_CHAR
  // has a default character but shows nothing there). A font of every
  // two-byte code has no code outside it: the default character's glyph.
  CharInfoPtr GlyphOutside() const {
    const FontInfoRec& fi = font_->info;
    unsigned char code[2] = {uint8_t(fi.firstRow), uint8_t(fi.firstCol)};
    if (fi.lastRow < 255)
      code[0] = uint8_t(fi.lastRow + 1);
    else if (fi.firstRow > 0)
      code[0] = uint8_t(fi.firstRow - 1);
    else if (fi.lastCol < 255)
      code[1] = uint8_t(fi.lastCol + 1);
    else if (fi.firstCol > 0)
      code[1] = uint8_t(fi.firstCol - 1);
    else
      return DefaultGlyph();
    // Two bytes name a row also of a one-byte font, whose only row is 0.
    CharInfoPtr glyph = nullptr;
    unsigned long found = 0;
    font_->get_glyphs(font_, 1, code, TwoD16Bit, &found, &glyph);
    return found == 1 ? glyph : nullptr;
  }
  // The glyphs of the codes first..last of a row, in code order, null for a
  // code that yields none.
  void GlyphRow(int row, int first, int last, CharInfoPtr* out) const {
    Row(font_->get_glyphs, row, first, last, out);
  }
  // The same for ink metrics.
  void InkMetricsRow(int row, int first, int last, xCharInfo** out) const {
    Row(font_->get_metrics, row, first, last, out);
  }

 private:
  using Encoding = FontEncoding;
  template <typename Result>
  using Lookup = int (*)(FontPtr, unsigned long, unsigned char*, Encoding, unsigned long*, Result*);

  // One call for the whole row. The library leaves out codes that yield
  // nothing, so only a full answer is in code order; otherwise each code
  // is asked on its own.
  template <typename Result>
  void Row(Lookup<Result> lookup, int row, int first, int last, Result* out) const {
    unsigned char codes[2 * 256];
    const int count = last - first + 1;
    if (two_byte_) {
      for (int i = 0; i < count; ++i) {
        codes[2 * i] = uint8_t(row);
        codes[2 * i + 1] = uint8_t(first + i);
      }
    } else {
      for (int i = 0; i < count; ++i) codes[i] = uint8_t(first + i);
    }
    const Encoding encoding = two_byte_ ? TwoD16Bit : Linear8Bit;
    const int width = two_byte_ ? 2 : 1;
    unsigned long found = 0;
    lookup(font_, unsigned(count), codes, encoding, &found, out);
    if (found == unsigned(count)) return;
    for (int i = 0; i < count; ++i) {
      out[i] = nullptr;
      lookup(font_, 1, codes + width * i, encoding, &found, &out[i]);
      if (found != 1) out[i] = nullptr;
    }
  }

  FontRec* font_;
  bool two_byte_;
};

// Every code of every row looked up once: the FONT resources and the
// metrics of "SNF2" all read this table. Index (row - firstRow) * 256 + col.
using GlyphTable = std::vector<CharInfoPtr>;

GlyphTable LookUpAllGlyphs(const FontInfoRec& fi, const GlyphLookup& lookup);

// Properties the raster font headers take from the X font.
struct HeaderProperties {
  uint16_t points = 0;
  uint16_t vertRes = 75;
  uint16_t horizRes = 75;
  std::string copyright;
};

// The properties of fi that the headers take; copyrights too long for the
// header are cut.
HeaderProperties ReadHeaderProperties(const FontInfoRec& fi);

// One row of the font as a Windows raster font resource. The row is first
// laid out (codes, widths, where each cell goes), then painted into the
// resource in one pass.
class FontResourceBuilder {
 public:
  FontResourceBuilder(FontRec* font, const GlyphTable& glyphs, CharInfoPtr defaultGlyph,
                      const HeaderProperties& props, const std::string& module)
      : font_(font), glyphs_(glyphs), default_(defaultGlyph), props_(props), module_(module) {}

  Bytes Build(int row);
  // Most rows of a large font are alike: no glyph or the default glyph at
  // every code. Such a row repeats the last row built, but for its face
  // name, which is written over the copy when both names are as long.
  bool RepeatsLastRow(int row) const;
  Bytes Renamed(const Bytes& last, int row) const;

 private:
  // A cell that holds a glyph's bitmap.
  struct StoredCell {
    CharInfoPtr glyph;
    uint32_t offset;  // from the start of the bitmaps
    int cols;
  };

  const CharInfoPtr* RowGlyphs(int row) const {
    return &glyphs_[size_t(row - font_->info.firstRow) * 256];
  }
  CharInfoPtr Glyph(int col) const { return RowGlyphs(row_)[col]; }
  bool HoldsDefault(int row) const {
    const FontInfoRec& fi = font_->info;
    return default_ && (!fi.lastRow || (fi.defaultCh >> 8) == row);
  }
  std::string FaceName(int row) const { return fon::FaceName(module_, row); }
  void BeginRow(int row);
  void MeasureWidths(bool inCell);
  void LayOutCells();
  Bytes Assemble() const;
  void FillHeader(uint8_t* h) const;

  FontRec* font_;
  const GlyphTable& glyphs_;
  CharInfoPtr default_;
  const HeaderProperties& props_;
  const std::string& module_;

  // The row being built.
  int row_ = 0;
  bool inCell_ = false;
  std::string face_;
  int first_ = 0, last_ = 0, count_ = 0, height_ = 0, largest_ = 0, smallest_ = 0;
  int defaultIndex_ = 0, columnTotal_ = 0;
  std::vector<int> widths_;
  std::vector<uint32_t> offsets_;  // from the start of the bitmaps
  std::vector<StoredCell> cells_;
  uint32_t byteTotal_ = 0;
  const fon::fnt::Form* form_ = &fon::fnt::kForm2;
  uint32_t faceAt_ = 0, bitsOffset_ = 0;
};

}  // namespace fon_writer
