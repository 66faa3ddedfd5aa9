// SPDX-License-Identifier: MIT
// A whole file handed to the .FON readers as if it were a converted font in
// a font directory: the FONTINFO block, the FONT resources and the summary
// that fonts.dir and the dialogs take from it.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzFiles.h"
#include "convert/FonReader.h"
#include "convert/ConvertedFontInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string directory = fuzzing::ScratchDirectory();
  const std::string path = directory + "input.fon";
  fuzzing::WriteWhole(path, data, size);

  std::vector<uint8_t> block;
  ReadFonInfo(path, block);
  std::vector<FonFontResource> fonts;
  ReadFonFontResources(path, fonts);
  ConvertedFontInfo info;
  ReadConvertedFontInfo(info, path);
  std::string fontDirectory = directory;
  std::string name;
  ConvertedFontName(fontDirectory, "input.fon", name);
  return 0;
}
