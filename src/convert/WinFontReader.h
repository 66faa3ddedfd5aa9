// SPDX-License-Identifier: MIT
// Windows raster fonts made by other programs, as conversion sources: the
// faces of a .FON file (every FONT resource of its NE resource table) and
// the one face of a bare .FNT file (versions 0x200 and 0x300).
//
// Every face is checked by fon::FntFont before it is handed out, so any
// bytes at all may be read through here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "convert/FntFont.h"
#include "convert/FontStatus.h"

// The faces of one file. Each face reads the bytes of its own resource,
// which this object keeps: it may be moved but not copied.
struct WindowsFonts {
  WindowsFonts() = default;
  WindowsFonts(const WindowsFonts&) = delete;
  WindowsFonts& operator=(const WindowsFonts&) = delete;
  WindowsFonts(WindowsFonts&&) = default;
  WindowsFonts& operator=(WindowsFonts&&) = default;

  std::vector<std::vector<uint8_t>> resources;  // what the faces read
  std::vector<fon::FntFont> faces;              // in the file's order
};

// How a Windows raster font file is laid out.
enum class WindowsFontKind {
  kFon,  // a resource module holding FONT resources
  kFnt,  // one raster font, the whole file
};

// The budget of one file, far above any real font (the faces of
// fonts-wine's files number at most 3, their cells add up to 16 KB; a
// face's own cells are bounded at 16 MiB): the faces it may hold, and the
// bytes their glyph cells may add up to, each code counted with its cell.
constexpr size_t kMaxWindowsFaces = 128;
constexpr unsigned long long kMaxWindowsCellBytes = 16ull << 20;

// Reads every face of the file at path. Returns Successful with fonts
// filled; BadFontName when the file cannot be opened; BadFontFormat when it
// is no module of that kind, holds no face, or any face fails FntFont's
// checks, has no height or its ascent lies below its height;
// WindowsFontTooLarge when the file is past its budget; AllocError. fonts
// is empty on failure.
int ReadWindowsFonts(const std::string& path, WindowsFontKind kind, WindowsFonts& fonts);
// The same from the file's bytes, read already (BadFontName is not returned).
int ReadWindowsFontsOf(const std::string& bytes, WindowsFontKind kind, WindowsFonts& fonts);

// Whether the .FON file at path was written by this program: it holds the
// "SNF2" resource that keeps the X font.
bool IsConvertedFonFile(const std::string& path);
// The same of a file's bytes, read already.
bool IsConvertedFonBytes(const std::string& bytes);

// Whether the file at path, of font file type type, is a Windows raster
// font to convert as such: a .FNT file, or a .FON file that this program
// did not write, whose faces all read. False for every other type.
bool IsWindowsFontFile(const std::string& path, int type);

// The layout a font file type reads with; kFon for types other than the
// .fnt type.
WindowsFontKind WindowsFontKindOf(int type);
