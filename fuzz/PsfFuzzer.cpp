// SPDX-License-Identifier: MIT
// Bytes handed to the console font reader as a console font's decompressed
// stream: parsed, made a face and written as BDF text, as the conversion
// does.
#include <cstdint>
#include <string>

#include "convert/FaceFontFile.h"
#include "convert/FontFileType.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FaceFontFile file;
  if (file.Open(std::string(reinterpret_cast<const char*>(data), size), kTypePsf, "input.psf",
                FaceFontOptions()) != Successful)
    return 0;
  std::string bdf;
  unsigned leftOut = 0;
  file.Bdf(0, bdf, leftOut);
  return 0;
}
