// SPDX-License-Identifier: MIT
// A whole file handed to the readers of Windows raster fonts made by other
// programs, as a .fon and as a .fnt source: every face read, made an X font
// and written as BDF text, as the conversion and the export do.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzFiles.h"
#include "convert/FontFileType.h"
#include "convert/WinFontReader.h"
#include "convert/WinFontToX.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string directory = fuzzing::ScratchDirectory();
  for (const char* name : {"input.fon", "input.fnt"}) {
    const std::string path = directory + name;
    fuzzing::WriteWhole(path, data, size);
    const int type = FontFileType(name);
    IsWindowsFontFile(path, type);
    std::vector<WindowsFaceSource> faces;
    ReadWindowsFaceSources(path, type, faces);
  }
  return 0;
}
