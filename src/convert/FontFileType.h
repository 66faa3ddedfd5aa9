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

// The font file type of a file name: 1 ".pcf", 2 ".bdf", 3 ".pcf.Z",
// 4 ".bdf.Z", 5 ".pcf.gz", 6 ".bdf.gz", 7 ".fon", 8 ".fnt", 0 anything
// else. A ".fon" name is type 7 whatever the file holds: the converted
// files of this program too (IsWindowsFontFile tells them apart).
int FontFileType(const std::string& name);

// Whether a type names a Windows raster font file (7 or 8).
inline bool IsWindowsFontType(int type) { return type == kTypeFon || type == kTypeFnt; }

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
