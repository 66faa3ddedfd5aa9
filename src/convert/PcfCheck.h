// SPDX-License-Identifier: MIT
// A check of a PCF font's structure before the font library reads it.
//
// The library's PCF reader trusts the file in several places: a table
// offset past the end moves its read position backwards through memory, a
// glyph's bitmap offset or an encoding entry may point anywhere, and the
// repadding of bitmaps writes as far as the glyphs' metrics say. Every one
// of those numbers is checked here, against the bytes the library is then
// given, so that no input reaches those reads.
#pragma once

#include <string>

// Why a PCF font was refused; kSound when it may be handed to the library.
enum class PcfFault {
  kSound,
  kNoHeader,         // too short, or not the PCF magic
  kBadTableCount,    // no tables, or more than a PCF font has kinds of table
  kBadTableEntry,    // an unknown or repeated kind, or a table starting outside the file
  kBadFormat,        // a table's format word disagrees with its entry or is unknown
  kBadProperties,    // property count or string pool past the end of the file
  kBadAccelerators,  // accelerators cut short by the end of the file
  kBadMetrics,       // metrics cut short, or with negative extents
  kBadBitmaps,       // bitmaps cut short, or a glyph outside them
  kBadEncoding,      // an encoding cut short, or naming no glyph
};

// Checks the whole of bytes, a PCF font as the library will read it.
PcfFault CheckPcf(const std::string& bytes);

// Whether the X server would refuse to open bytes, a PCF font that
// CheckPcf passes: it reads glyphs padded to 4 bytes, and where the file's
// padding is that, it takes a glyph whose bitmap starts at the end of the
// bitmap data as out of bounds, a blank last glyph too. The font library
// this program reads with repads the glyphs and takes such a font.
bool XServerRefusesPcf(const std::string& bytes);

// What to say of such a font, after its name.
constexpr char kXServerRefusesPcfText[] =
    "the X server refuses to open this font (\"pcfReadFont(): bitmap offset/size out of bounds\": "
    "a glyph's bitmap starts at the end of the font's bitmaps)";
