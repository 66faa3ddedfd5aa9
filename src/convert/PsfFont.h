// SPDX-License-Identifier: MIT
// Linux console fonts (PC Screen Font, versions 1 and 2) as conversion
// sources: the glyphs as stored, the codes from the font's Unicode table,
// else the positions the console loads them at.
//
// Every count and size in the header is checked against the bytes before
// it is used, so that any bytes at all may be handed to ParsePsf.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "convert/BitmapFace.h"

// A console font read from its bytes.
struct PsfFont {
  int version = 0;  // 1 or 2
  int width = 0, height = 0;  // every glyph's cell, in pixels
  unsigned glyphCount = 0;
  unsigned bytesPerRow = 0;   // (width + 7) / 8
  std::vector<uint8_t> bitmaps;  // glyphCount cells of height rows, top first
  bool hasUnicodeTable = false;
  // Per glyph, the code points the table gives it (sequences of several
  // code points, which a font cannot map to one code, left out).
  std::vector<std::vector<uint32_t>> unicode;

  // The bits of glyph's row y.
  const uint8_t* Row(unsigned glyph, int y) const {
    return bitmaps.data() + (size_t(glyph) * size_t(height) + size_t(y)) * bytesPerRow;
  }
  bool Ink(unsigned glyph, int x, int y) const {
    return (Row(glyph, y)[x / 8] & (0x80 >> (x % 8))) != 0;
  }
};

// What ParsePsf found wrong.
enum class PsfProblem {
  kNone,
  kNoMagic,        // neither version's magic number
  kShortHeader,    // shorter than its header
  kBadGeometry,    // a width or height of 0 or above kMaxPsfCell, or a glyph size that disagrees
  kTooManyGlyphs,  // more than kMaxPsfGlyphs
  kShortGlyphs,    // the bitmaps reach past the end
  kBadTable,       // the Unicode table ends before its last glyph's entry
};

// The largest cell and number of glyphs a console font may have here: the
// console itself takes 64 x 128 and 512 glyphs; version 2 allows more.
constexpr int kMaxPsfCell = 255;
constexpr unsigned kMaxPsfGlyphs = 65536;

// Reads bytes, a whole console font already decompressed. True with font
// filled; false with problem set (font then empty).
bool ParsePsf(const std::string& bytes, PsfFont& font, PsfProblem& problem);

// The face font converts to: every glyph its whole cell, advance the
// width, left bearing 0; the ascent the baseline of the capital letters
// (the row under the ink of 'H', where the font has one), else three
// quarters of the height. Codes: every code point up to U+FFFF the
// Unicode table gives a glyph (the first glyph named wins; character set
// iso10646-1; U+FFFD, where mapped, the default glyph), else the glyph
// positions 0 to glyphCount - 1 (character set misc-fontspecific). Named:
// family stem (the file's base name without its extension), weight "bold"
// when the stem has "Bold" in it, else "medium", slant "r". codesLeftOut
// gets the number of code points past U+FFFF left out.
//
// FonTooLarge when the face's glyphs would take more than
// kMaxFaceGlyphBytes; else Successful.
int PsfToFace(const PsfFont& font, const std::string& stem, BitmapFace& face,
              unsigned& codesLeftOut);
