// SPDX-License-Identifier: MIT
// OpenType, TrueType and Type 1 files as conversion sources, read by
// FreeType from their bytes in memory: the bitmap strikes of a face that
// has them, each one face as FreeType gives it (FT_Select_Size, monochrome
// glyphs), and an outline face rendered at each pixel size asked for
// (FT_Set_Pixel_Sizes, hinted monochrome rendering).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "convert/BitmapFace.h"

// The pixel sizes an outline font may be rendered at, and those it is
// rendered at when none are chosen.
constexpr int kMinOutlinePixels = 4;
constexpr int kMaxOutlinePixels = 128;
const std::vector<int>& DefaultOutlineSizes();

// Reads a list of pixel sizes such as "10,12,16": true with sizes set
// (ascending, each once, each from kMinOutlinePixels to kMaxOutlinePixels);
// false for any other text.
bool ParsePixelSizes(const std::string& text, std::vector<int>& sizes);

// The sizes as text, "10,12,16".
std::string PixelSizesText(const std::vector<int>& sizes);

// One face of a file: a strike of one of its faces, or one of its outline
// faces at a pixel size.
struct FreeTypeFaceEntry {
  long faceIndex = 0;  // the face in the file (a collection holds several)
  int strike = -1;     // the strike, or -1 for an outline face rendered
  int pixelSize = 0;   // the strike's or the size rendered at
};

class FreeTypeFont {
 public:
  FreeTypeFont();
  ~FreeTypeFont();
  FreeTypeFont(const FreeTypeFont&) = delete;
  FreeTypeFont& operator=(const FreeTypeFont&) = delete;

  // Takes bytes, a whole font file, and lists its faces: every strike of a
  // face that has strikes, else the face at every size of outlineSizes.
  // Returns Successful; BadFontFormat when FreeType reads no face of it,
  // a face neither has strikes nor is scalable, or a strike's pixel size
  // is outside 1 to 255; FonTooLarge when it
  // would make more than kMaxFacesPerFile faces; AllocError.
  int Open(std::string bytes, const std::vector<int>& outlineSizes);

  const std::vector<FreeTypeFaceEntry>& faces() const { return faces_; }

  // Face i of faces() as a bitmap face: every code of the face's Unicode
  // map up to U+FFFF that has a glyph (where it has none, the codes of its
  // Windows symbol map as "microsoft-symbol", else of its first map as
  // "misc-fontspecific"), each with the glyph's bitmap,
  // advance and bearings as FreeType gives them (a zero advance stays 0).
  // Named from the font's own names: family from the name table's family
  // (name 1, as the X server's font tools take it), else FreeType's family
  // name; weight from the OS/2 weight class by hundreds (WindowsWeightName),
  // else "bold" for a face FreeType calls bold, else "medium"; set width
  // from the OS/2 width class; slant "o" for an oblique face (OS/2 says so,
  // or its style name does), "i" for an italic one, else "r"; the
  // copyright notice. codesLeftOut gets the codes past U+FFFF that were
  // left out. Returns
  // Successful; BadFontFormat when FreeType cannot set the size or the face
  // has no code; FonTooLarge when the glyphs would pass
  // kMaxFaceGlyphBytes; AllocError.
  int Face(size_t i, BitmapFace& face, unsigned& codesLeftOut);

 private:
  struct State;
  std::unique_ptr<State> state_;
  std::vector<FreeTypeFaceEntry> faces_;
};
