// SPDX-License-Identifier: MIT
// Writes the program's icon (icon 128 of the resources, 32 x 32 pixels) as
// PNG files of the sizes the desktop's icon theme asks for, so that the
// menu entry shows the icon the program's own windows carry.
//
//   make_icons OUTPUT_DIRECTORY SIZE...
//
// writes OUTPUT_DIRECTORY/SIZExSIZE/glyphdesk.png for each size. The icon is
// pixel art: a multiple of its size is scaled by whole pixels; any other
// size is made from the next larger multiple, averaged down, which keeps
// its lines sharper than a direct resampling would.
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "res/Templates.h"

namespace {

wxImage Scaled(const wxImage& icon, int size) {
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
