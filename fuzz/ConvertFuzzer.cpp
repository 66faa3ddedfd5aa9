// SPDX-License-Identifier: MIT
// A source font's bytes through the conversion glyphdesk-cli runs: the PCF
// structure check and the font library's PCF reader (or its BDF reader for
// an input that starts as BDF does), the .FON writer and the fonts.dir
// line, into a directory of its own.
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzFiles.h"
#include "convert/FontFileType.h"
#include "operations/ConvertFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& directory = fuzzing::ScratchDirectory();
  // A fresh index each time, so that the lines of earlier inputs do not
  // pile up.
  static const char kEmptyIndex[] = "0     \r\n";
  fuzzing::WriteWhole(directory + "fonts.dir", reinterpret_cast<const uint8_t*>(kEmptyIndex),
                      sizeof kEmptyIndex - 1);
  const bool bdf = size >= 9 && memcmp(data, "STARTFONT", 9) == 0;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string resultName;
  ConvertFontBytes(directory, bdf ? "input.bdf" : "input.pcf", bytes,
                   bdf ? kTypeBdfFile : kTypePcfFile, resultName);
  return 0;
}
