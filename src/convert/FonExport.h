// SPDX-License-Identifier: MIT
// The X font that a converted .FON file carries, taken back out of it.
//
// The "SNF2" resource keeps the font information block, every code's
// metrics and the properties; the FONT resources keep every glyph's ink,
// painted into its cell. Together they give the font back whole, glyph
// names and scalable widths excepted, which were never stored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "convert/FontStatus.h"

// One property, its texts out of the atom table so that the record stands
// on its own.
struct ExportedProperty {
  std::string name;
  bool isString = false;
  std::string text;   // the value of a string property
  int32_t value = 0;  // the value of an integer property
};

// A string property name with text, and an integer property name with
// value: the records a font made from another kind of file is given.
inline ExportedProperty TextProperty(const char* name, const std::string& text) {
  ExportedProperty p;
  p.name = name;
  p.isString = true;
  p.text = text;
  return p;
}

inline ExportedProperty NumberProperty(const char* name, int32_t value) {
  ExportedProperty p;
  p.name = name;
  p.value = value;
  return p;
}

// One code that has a glyph of its own.
struct ExportedGlyph {
  unsigned code = 0;  // row * 256 + column
  xCharInfo metrics{};
  // The ink rows, top to bottom, ceil((rightSideBearing - leftSideBearing)
  // / 8) bytes each, leftmost pixel in the most significant bit, the bits
  // past the ink width zero; empty when the glyph has no ink box.
  std::vector<uint8_t> bits;
  // Set for a glyph of all-zero metrics that only holds a corner of the
  // font's range (ExportedFont::glyphs) where the font showed nothing.
  bool placeholder = false;
};

struct ExportedFont {
  unsigned firstCol = 0, lastCol = 0, firstRow = 0, lastRow = 0;
  unsigned defaultCh = 0;  // row in the high byte, column in the low byte
  // Whether the font declares defaultCh as its default character, so that
  // BDF gets a DEFAULT_CHAR. The font library gives a BDF font without
  // DEFAULT_CHAR the default character 0 and lets no code without a glyph
  // show the glyph there; so defaultCh 0 is declared only when some code
  // without a glyph of its own shows that glyph. Every other value is.
  bool declaresDefault = true;
  int fontAscent = 0, fontDescent = 0;
  xCharInfo maxbounds{}, minbounds{};
  std::vector<ExportedProperty> properties;  // in stored order
  // In code order. A glyph of all-zero metrics is one of advance 0 without
  // ink, which the X server draws as such where a code without a glyph
  // shows the default glyph. Where no glyph lies on the first or last row
  // or column, the first or last code of the range holds it: a placeholder
  // of all-zero metrics where that code showed nothing, a copy of the
  // default glyph where it showed one without ink in a cell of no bytes
  // (stored as a glyph of its own would be): BDF and the library's reader
  // take the range from the glyphs there are.
  std::vector<ExportedGlyph> glyphs;
};

// Rebuilds the X font of the converted .FON file at path. A code is left
// out when it had no glyph of its own: it showed the default glyph (it has
// the default glyph's metrics and points at the one cell of its row that
// the writer shares among the codes showing the default glyph), or, in a
// font without a default glyph, its metrics are all zero (what the writer
// stores for a code without a glyph there) and its row's widths hold no
// glyph of advance 0 beside the rows' other glyphs. With a default glyph,
// all-zero metrics are a glyph of their own. A glyph of its own
// keeps its own cell, however alike its pixels are. The extra code a row
// may carry for the default glyph lies outside the font's columns and is
// no code of the font.
//
// Returns Successful with font filled; BadFontName when the file cannot be
// opened; BadFontFormat when it is no converted font, or when any count,
// offset or length in it does not fit the data it points into; AllocError.
// font is left empty (default values) on failure.
int ExportConvertedFont(const std::string& path, ExportedFont& font);
