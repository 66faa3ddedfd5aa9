// SPDX-License-Identifier: MIT
// The raster fonts of .FON files for drawing on screen: a file is installed
// as a font resource (its bytes read once and handed to FreeType), its faces
// are enumerated by family name, and one face at a time is created to draw
// glyphs. Face i is FONT resource i of the file. Installed resources are
// the process's, as the desktop's font table is; nothing outside the process
// sees them.
#pragma once

#include <memory>
#include <string>
#include <vector>

class wxDC;

namespace platform {

// One face of an installed resource, as the enumeration reports it.
struct FontFaceDescription {
  std::string path;        // the resource it belongs to; empty for none
  int index = -1;          // face (FONT resource) number in the file
  std::string familyName;  // the raster font's face name
};

// Installs the .FON file at path. Returns the number of faces added; 0 when
// the file cannot be read or FreeType finds no raster font in it (nothing
// is installed then). Installing the same path again adds another resource,
// which needs its own removal.
int AddFontResource(const std::string& path);

// Removes the resource that was installed first from path. False when none
// is installed from it. Faces created from it stay usable until destroyed.
bool RemoveFontResource(const std::string& path);

// The paths of the installed resources, in the order installed.
std::vector<std::string> InstalledFontResources();

// The faces of the resource installed from path, in file order; empty when
// none is.
std::vector<FontFaceDescription> EnumFontFaces(const std::string& path);

// A face ready to draw, with the metrics of its raster font header.
class FonFace {
 public:
  // The face that description names, from its installed resource. Null
  // when the resource is not installed or FreeType cannot open the face.
  static std::unique_ptr<FonFace> Create(const FontFaceDescription& description);
  ~FonFace();
  FonFace(const FonFace&) = delete;
  FonFace& operator=(const FonFace&) = delete;

  int MaxWidth() const { return max_width_; }
  int PixelHeight() const { return pixel_height_; }
  const FontFaceDescription& description() const { return description_; }

  // Draws the glyph of code (a column of the row, 0..255) with the top left
  // of its cell at (x, y): its set pixels in dc's text colour, the others
  // left as they are. Nothing is drawn for a code without glyph. False when
  // FreeType cannot render it.
  bool DrawChar(wxDC& dc, unsigned code, int x, int y) const;

  struct Impl;

 private:
  FonFace() = default;
  std::unique_ptr<Impl> impl_;
  FontFaceDescription description_;
  int max_width_ = 0;
  int pixel_height_ = 0;
};

}  // namespace platform
