// SPDX-License-Identifier: MIT
// The same bytes given to both decoders of compressed sources, as a .Z file
// and as a .gz file.
#include <unistd.h>

#include <cstdint>
#include <string>

#include "FuzzFiles.h"
#include "convert/Decompress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string directory = fuzzing::ScratchDirectory();
  const std::string source = directory + "input";
  const std::string target = directory + "output";
  fuzzing::WriteWhole(source, data, size);
  // The decoders make the target new; a leftover from the last input would
  // turn every run into a refusal.
  unlink(target.c_str());
  DecompressFile(source, target);
  unlink(target.c_str());
  GunzipFile(source, target);
  unlink(target.c_str());
  return 0;
}
