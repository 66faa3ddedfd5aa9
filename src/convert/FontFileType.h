// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// Font file types, by the ending of a file name without regard to case.
constexpr int kTypeOther = 0;   // read as PCF
constexpr int kTypePcfFile = 1;   // ".pcf"
constexpr int kTypeBdfFile = 2;   // ".bdf"
constexpr int kTypePcfZ = 3;      // ".pcf.Z"
constexpr int kTypeBdfZ = 4;      // ".bdf.Z"
constexpr int kTypePcfGz = 5;     // ".pcf.gz", as Linux systems install their fonts
constexpr int kTypeBdfGz = 6;     // ".bdf.gz"
constexpr int kTypeFon = 7;       // ".fon": a Windows raster font module from another program
constexpr int kTypeFnt = 8;       // ".fnt": a bare Windows raster font
constexpr int kTypePsf = 9;       // ".psf", ".psfu": a Linux console font
constexpr int kTypePsfGz = 10;    // ".psf.gz", ".psfu.gz", as the console's fonts are installed
constexpr int kTypeOtb = 11;      // ".otb": OpenType bitmap strikes
constexpr int kTypeTtf = 12;      // ".ttf": TrueType (outlines, or bitmap strikes)
constexpr int kTypeOtf = 13;      // ".otf": OpenType (outlines, or bitmap strikes)
constexpr int kTypePfb = 14;      // ".pfb": Type 1 outlines, binary
constexpr int kTypePfa = 15;      // ".pfa": Type 1 outlines, text

// The font file type of a file name: 1 ".pcf", 2 ".bdf", 3 ".pcf.Z",
// 4 ".bdf.Z", 5 ".pcf.gz", 6 ".bdf.gz", 7 ".fon", 8 ".fnt", 9 ".psf" or
// ".psfu", 10 ".psf.gz" or ".psfu.gz", 11 ".otb", 12 ".ttf", 13 ".otf",
// 14 ".pfb", 15 ".pfa", 0 anything else. A ".fon" name is type 7 whatever the file holds: the converted
// files of this program too (IsWindowsFontFile tells them apart).
int FontFileType(const std::string& name);

// Whether a type names a Windows raster font file (7 or 8).
inline bool IsWindowsFontType(int type) { return type == kTypeFon || type == kTypeFnt; }

// Whether a type names a console font (9 or 10).
inline bool IsConsoleFontType(int type) { return type == kTypePsf || type == kTypePsfGz; }

// Whether a type names a file FreeType reads: OpenType bitmap strikes,
// TrueType, OpenType or Type 1 (11 to 15).
inline bool IsFreeTypeFontType(int type) { return type >= kTypeOtb && type <= kTypePfa; }

// Whether a type names a source that becomes one .FON file per face
// (a strike, a pixel size, the console font's one face) rather than one
// for the whole file: console and FreeType fonts.
inline bool IsFaceFontType(int type) { return IsConsoleFontType(type) || IsFreeTypeFontType(type); }

// The length of the ending that names a type 9 to 15 in name (".psf.gz"
// gives 7), 0 for a name of any other type.
size_t FaceFontExtensionLength(const std::string& name);

// Whether a type is one of the compressed ones (3 to 6).
inline bool IsCompressedType(int type) { return type >= kTypePcfZ && type <= kTypeBdfGz; }

// The type a compressed type's file is read as once decompressed (1 or 2);
// other types unchanged.
inline int UncompressedType(int type) {
  return IsCompressedType(type) ? (type % 2 == 1 ? kTypePcfFile : kTypeBdfFile) : type;
}

// name without the ".Z" or ".gz" of a compressed type; name itself otherwise.
inline std::string UncompressedName(const std::string& name) {
  const int type = FontFileType(name);
  if (!IsCompressedType(type)) return name;
  return name.substr(0, name.size() - (type >= kTypePcfGz ? 3 : 2));
}
