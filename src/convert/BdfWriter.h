// SPDX-License-Identifier: MIT
// BDF 2.1 text of an X font rebuilt from a converted .FON file.
#pragma once

#include <string>

#include "convert/FonExport.h"

// The scalable width BDF wants for an advance of dwidth pixels, in
// thousandths of the point size: dwidth * 72000 / (pointSize / 10 * resX),
// rounded to the nearest integer, with pointSize in tenths of a point as
// POINT_SIZE keeps it. The font stores no scalable widths (libXfont's BDF
// reader only checks their form), so this is the usual convention's value.
long ScalableWidth(int dwidth, long pointSize, long resX);

// Writes font as BDF 2.1 into text: header, properties (string values
// quoted, an inner quote doubled), then one character per glyph, encoded as
// row * 256 + column. FONT_ASCENT, FONT_DESCENT and DEFAULT_CHAR are written
// from the font's own fields, since the BDF reader takes them from there
// and keeps no property of those names.
//
// Returns Successful with text set; BadFontFormat, with text empty, when
// the font holds what BDF cannot say: a property name that is empty or has
// blanks, a text with a line break or another control character than TAB,
// or a glyph
// whose ink box has a negative size or whose bits do not fill it.
int WriteBdfText(const ExportedFont& font, std::string& text);
