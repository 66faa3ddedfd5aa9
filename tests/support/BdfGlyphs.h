// SPDX-License-Identifier: MIT
// The glyphs of a BDF text read on their own, as an independent reader of
// what a font's glyphs are and where they go: each ENCODING with its
// DWIDTH, its BBX and its BITMAP rows.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace testing_support {

struct ParsedBdfGlyph {
  int width = 0;                    // DWIDTH x
  int boxWidth = 0, boxHeight = 0;  // BBX
  int offsetX = 0, offsetY = 0;     // BBX: left bearing, baseline to the box's bottom
  std::vector<std::string> rows;    // the BITMAP rows as hex
  // Whether pixel (x, y) of the box (y from the top row) is set.
  bool Ink(int x, int y) const;
  int ascent() const { return boxHeight + offsetY; }
};

struct ParsedBdf {
  int fontAscent = 0, fontDescent = 0;
  int defaultChar = -1;  // DEFAULT_CHAR; -1 without one
  // The glyph code shows: its own, else the default one; null for none.
  const ParsedBdfGlyph* Shown(int code) const;
  std::map<int, ParsedBdfGlyph> glyphs;  // by ENCODING; negative encodings left out
};

// The glyphs of the BDF text; empty when it holds none.
ParsedBdf ReadBdfGlyphs(const std::string& text);

// The BDF text of a PCF font file, through the system's pcf2bdf; empty
// when it cannot be made.
std::string PcfToBdf(const std::string& pcfPath);

}  // namespace testing_support
