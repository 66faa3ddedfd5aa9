// SPDX-License-Identifier: MIT
// Writes the program's icon (icon 128 of the resources, 32 x 32 pixels) as
// PNG files of the sizes the desktop's icon theme asks for, so that the
// menu entry shows the icon the program's own windows carry.
//
//   make_icons OUTPUT_DIRECTORY SIZE...
//
// writes OUTPUT_DIRECTORY/SIZExSIZE/glyphdesk.png for each size. The icon is
// pixel art: a multiple of its size is scaled by whole pixels. The 16 and
// 24 pixel icons, where scaling down would blur the glyphs into shades, are
// drawn for their size, the same sheet of glyph cells in the same four
// colours, pixel for pixel. Any other size is made from the next larger
// multiple, averaged down.
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "res/Templates.h"

namespace {

// The colours of icon 128: the sheet's outline and the glyphs' ink, the
// paper between the cells, the cells.
struct Colour {
  unsigned char red, green, blue;
};
constexpr Colour kInk{0x1F, 0x3A, 0x68};
constexpr Colour kPaper{0xFF, 0xFF, 0xFF};
constexpr Colour kCell{0xC8, 0xD4, 0xE8};

// Glyphs of 3 x 5 pixels, one row a string, 'X' the ink.
const char* const kGlyphs[][5] = {
    {".X.", "X.X", "XXX", "X.X", "X.X"}, {"XX.", "X.X", "XX.", "X.X", "XX."},
    {".XX", "X..", "X..", "X..", ".XX"}, {"XX.", "X.X", "X.X", "X.X", "XX."},
    {"XXX", "X..", "XX.", "X..", "XXX"}, {"XXX", "X..", "XX.", "X..", "X.."},
    {".XX", "X..", "X.X", "X.X", ".XX"}, {"X.X", "X.X", "XXX", "X.X", "X.X"},
    {"XXX", ".X.", ".X.", ".X.", "XXX"},
};
constexpr int kCellSize = 5;  // a glyph and a column of the cell's colour at each side

void Fill(wxImage& image, int x, int y, int width, int height, const Colour& colour) {
  for (int row = y; row < y + height; ++row)
    for (int column = x; column < x + width; ++column) {
      image.SetRGB(column, row, colour.red, colour.green, colour.blue);
      image.SetAlpha(column, row, wxIMAGE_ALPHA_OPAQUE);
    }
}

// A sheet of columns x columns glyph cells, outlined, in the middle of a
// transparent square of size pixels.
wxImage DrawnIcon(int size, int columns) {
  wxImage image(size, size);
  image.InitAlpha();
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) image.SetAlpha(x, y, wxIMAGE_ALPHA_TRANSPARENT);
  const int sheet = 2 + columns * kCellSize + columns + 1;
  const int origin = (size - sheet) / 2;
  Fill(image, origin, origin, sheet, sheet, kInk);
  Fill(image, origin + 1, origin + 1, sheet - 2, sheet - 2, kPaper);
  for (int row = 0; row < columns; ++row)
    for (int column = 0; column < columns; ++column) {
      const int x = origin + 2 + column * (kCellSize + 1), y = origin + 2 + row * (kCellSize + 1);
      Fill(image, x, y, kCellSize, kCellSize, kCell);
      const char* const* glyph = kGlyphs[(row * columns + column) % 9];
      for (int gy = 0; gy < 5; ++gy)
        for (int gx = 0; gx < 3; ++gx)
          if (glyph[gy][gx] == 'X') Fill(image, x + 1 + gx, y + gy, 1, 1, kInk);
    }
  return image;
}

wxImage Scaled(const wxImage& icon, int size) {
  if (size == 16) return DrawnIcon(size, 2);
  if (size == 24) return DrawnIcon(size, 3);
  const int base = icon.GetWidth();
  if (size % base == 0) return icon.Scale(size, size, wxIMAGE_QUALITY_NEAREST);
  const int multiple = (size + base - 1) / base * base;
  return icon.Scale(multiple, multiple, wxIMAGE_QUALITY_NEAREST)
      .Scale(size, size, wxIMAGE_QUALITY_BOX_AVERAGE);
}

bool WriteIcon(const wxImage& icon, const std::string& directory, int size) {
  const std::string sized = directory + "/" + std::to_string(size) + "x" + std::to_string(size);
  if (!wxFileName::Mkdir(sized, 0755, wxPATH_MKDIR_FULL)) return false;
  return Scaled(icon, size).SaveFile(sized + "/glyphdesk.png", wxBITMAP_TYPE_PNG);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s OUTPUT_DIRECTORY SIZE...\n", argv[0]);
    return 2;
  }
  wxInitializer toolkit;
  if (!toolkit.IsOk()) return 1;
  wxImage::AddHandler(new wxPNGHandler);
  wxImage icon(res::ProgramIconXpm());
  if (!icon.IsOk()) {
    fprintf(stderr, "%s: the program's icon cannot be read\n", argv[0]);
    return 1;
  }
  // The icon's transparent colour becomes an alpha channel, which scaling
  // averages like any other channel.
  icon.InitAlpha();
  for (int i = 2; i < argc; ++i) {
    const int size = atoi(argv[i]);
    if (size <= 0 || !WriteIcon(icon, argv[1], size)) {
      fprintf(stderr, "%s: cannot write the %s pixel icon into %s\n", argv[0], argv[i], argv[1]);
      return 1;
    }
  }
  return 0;
}
