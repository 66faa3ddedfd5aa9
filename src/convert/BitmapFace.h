// SPDX-License-Identifier: MIT
// One bitmap face taken from a font of another kind (a console font, an
// OpenType bitmap strike, an outline font rendered at one pixel size): its
// glyphs by code with their X metrics and ink, and the names it gives
// itself. BitmapFaceToXFont makes it the X font a .FON file holds, named
// by its XLFD; the conversion then goes on as for a BDF source.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "convert/FonExport.h"

// A code past this one cannot be held by an X font's two bytes.
constexpr unsigned kMaxFaceCode = 0xFFFF;

// The most glyph bytes one face may hold, and all the faces of one source
// file: every code carries its own bitmap, so a font of large cells mapped
// to thousands of codes, or rendered at many sizes, could otherwise grow
// past any bound.
constexpr size_t kMaxFaceGlyphBytes = size_t(32) << 20;
constexpr size_t kMaxFileGlyphBytes = size_t(256) << 20;
// The most faces one source file may become.
constexpr size_t kMaxFacesPerFile = 64;

// The resolutions a face may be named for; 75 unless the user asks for 100.
constexpr int kDefaultFaceResolution = 75;
bool IsFaceResolution(int dpi);

// The names of a face, as its font gives them; empty fields take the
// defaults BitmapFaceToXFont names.
struct FaceNames {
  std::string foundry;    // "misc" when empty
  std::string family;     // the font's family name
  std::string weight;     // WEIGHT_NAME ("medium", "bold", ...)
  std::string slant;      // "r", "i" or "o"
  std::string setwidth;   // SETWIDTH_NAME ("normal", "semicondensed", ...)
  std::string addStyle;   // ADD_STYLE_NAME, mostly empty
  std::string copyright;  // COPYRIGHT, when the font has one
  std::string registry = "iso10646", encoding = "1";  // the codes' character set
};

struct BitmapFace {
  FaceNames names;
  int pixelSize = 0;  // the face's pixel size (PIXEL_SIZE)
  int ascent = 0, descent = 0;  // the font's ascent and descent, from the baseline
  // In code order, each code at most once and at most kMaxFaceCode; bits
  // as ExportedGlyph keeps them (rows of the ink box, MSB first).
  std::vector<ExportedGlyph> glyphs;
  // Where the font declares one, the code of its default glyph; else -1.
  long defaultCode = -1;
};

// The X font of face at resolution dpi (75 or 100): one glyph per code,
// two-byte rows where a code passes 255; the properties FOUNDRY,
// FAMILY_NAME, WEIGHT_NAME, SLANT, SETWIDTH_NAME, ADD_STYLE_NAME,
// PIXEL_SIZE, POINT_SIZE (in tenths, pixel size * 72.27 / dpi, as X counts
// points), RESOLUTION_X and RESOLUTION_Y (dpi), SPACING ("c" when every
// advance is equal and every glyph's ink stays within its cell from the
// origin to the advance and the font's ascent and descent, "m" when every
// advance is equal, else "p"), AVERAGE_WIDTH (the mean advance in tenths of
// a pixel, rounded), CHARSET_REGISTRY, CHARSET_ENCODING, COPYRIGHT when
// given, and FONT, the XLFD made of them. Text goes into the XLFD with the
// characters its syntax reserves ('-', '*', '?', ',', '"') and control
// characters turned to spaces. face must hold at least one glyph.
ExportedFont BitmapFaceToXFont(const BitmapFace& face, int dpi);

// The BDF text of that X font: Successful, or BadFontFormat (text empty)
// when BDF cannot express it.
int BitmapFaceBdf(const BitmapFace& face, int dpi, std::string& text);

// The SPACING BitmapFaceToXFont gives face: "c", "m" or "p".
std::string FaceSpacing(const BitmapFace& face);
