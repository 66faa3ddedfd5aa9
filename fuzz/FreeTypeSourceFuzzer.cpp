// SPDX-License-Identifier: MIT
// Bytes handed to FreeType as an OpenType or outline source: its faces
// listed, each made a face at one small size and written as BDF text, as
// the conversion does. FreeType is the reader; what is ours is the use of
// what it gives (strikes, bitmaps, bearings, the budgets).
#include <cstdint>
#include <string>

#include "convert/FaceFontFile.h"
#include "convert/FontFileType.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FaceFontOptions options;
  options.outlineSizes = {8};
  FaceFontFile file;
  if (file.Open(std::string(reinterpret_cast<const char*>(data), size), kTypeOtf, "input.otf",
                options) != Successful)
    return 0;
  for (size_t i = 0; i < file.count() && i < 4; ++i) {
    std::string bdf;
    unsigned leftOut = 0;
    file.Bdf(i, bdf, leftOut);
  }
  return 0;
}
