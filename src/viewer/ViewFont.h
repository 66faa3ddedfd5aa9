// SPDX-License-Identifier: MIT
// A font as the viewer shows it: every code of every row with the glyph it
// draws (its X metrics and its ink), whatever file it came from. A
// converted .FON file gives its "SNF2" metrics and the ink of its FONT
// resources; a BDF or PCF source (also compressed) is loaded by the font
// library as a conversion would load it; a Windows raster font gives each
// code its cell. Nothing is written and nothing converted.
//
// Every number a file gives is bounded before it sizes anything: a glyph
// whose metrics reach further than kMaxGlyphReach pixels from its origin
// refuses the font, so a cell, a page and its text drawing stay within a
// fixed size whatever the file says.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "convert/SourceOutcome.h"

namespace view_font {

// The farthest a glyph's box may reach from its origin, each way. Far
// above any bitmap font's glyphs (the system's largest are below 100).
constexpr int kMaxGlyphReach = 256;

// X metrics of one glyph: bearings and advance from the origin, ascent
// above and descent below the baseline.
struct Metrics {
  int leftBearing = 0, rightBearing = 0, width = 0, ascent = 0, descent = 0;
  int inkWidth() const { return rightBearing - leftBearing; }
  int inkHeight() const { return ascent + descent; }
};

struct Glyph {
  Metrics metrics;
  // inkHeight() rows of (inkWidth() + 7) / 8 bytes, leftmost pixel in the
  // most significant bit; empty for a glyph without ink box.
  std::vector<uint8_t> bits;
  // Whether pixel (x, y) of the ink box is set; false outside it.
  bool Ink(int x, int y) const;
};

// The box every glyph of a font fits in, relative to the origin on the
// baseline: x from left (at most 0) to right, y from ascent above to
// descent below. The font's own ascent and descent are inside it.
struct CellBox {
  int left = 0, right = 0, ascent = 0, descent = 0;
  int width() const { return right - left; }
  int height() const { return ascent + descent; }
};

class ViewFont {
 public:
  std::string xlfd;  // the FONT property as stored; empty without one
  std::string registry;  // CHARSET_REGISTRY, as stored
  int firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
  int fontAscent = 0, fontDescent = 0;
  CellBox cell;

  // The glyph code (row * 256 + column) draws: its own, the default
  // glyph where the font has one, else null. Null outside the font.
  const Glyph* At(int code) const;
  bool InFont(int code) const {
    const int row = code >> 8, column = code & 0xFF;
    return code >= 0 && row >= firstRow && row <= lastRow && column >= firstColumn &&
           column <= lastColumn;
  }
  // Whether code is a code of the font without a glyph of its own: At
  // gives the default glyph the server draws for it, or null when the font
  // has none. A glyph of all-zero metrics is a glyph of its own.
  bool Lacks(int code) const;
  bool twoByte() const { return lastRow != 0; }
  // Whether codes are Unicode code points (an ISO10646 font).
  bool unicode() const;

  // Filled by the loaders: the glyphs, each stored once, and for every
  // code of the rectangle rows x 256 the index of its glyph or -1.
  std::vector<Glyph> glyphs;
  std::vector<int32_t> index;
  // Parallel to index: 1 where the code has a glyph of its own.
  std::vector<uint8_t> own;

  // Checks every glyph against kMaxGlyphReach and computes cell. False
  // for a font with a glyph out of bounds or with no code at all.
  bool Finish();
};

// Why a font could not be shown: kDone when it can be; a read outcome
// (kMissing .. kUnreadable), kFailed (not a font of its type, or damaged),
// kOutOfBounds or kNoMemory otherwise.

// A short English reason for result, for messages that name the file.
std::string LoadResultText(SourceOutcome result);

// The converted .FON file at path.
SourceOutcome LoadConvertedFont(const std::string& path, ViewFont& font);

// The source font at path of font file type type (FontFileType): BDF or
// PCF, also .Z and .gz, read through the font library; a Windows raster
// font (.fon of another program, .fnt) shows its first face; a console,
// OpenType bitmap or outline font (IsFaceFontType) the face a conversion
// makes of it, loaded as the conversion loads it: the strike nearest
// pixelSize pixels (the first for 0), an outline font rendered at
// pixelSize (the first of DefaultOutlineSizes for 0).
SourceOutcome LoadSourceFont(const std::string& path, int type, ViewFont& font, int pixelSize = 0);

// Either of the above by the file's name: a .fon that holds the "SNF2"
// resource is a converted font, any other font type a source.
SourceOutcome LoadAnyFont(const std::string& path, ViewFont& font, int pixelSize = 0);

}  // namespace view_font
