// SPDX-License-Identifier: MIT
// The same bytes given to both decoders of compressed sources, as a .Z
// stream and as a .gz stream, with the limit a conversion reads under.
#include <cstdint>
#include <string>

#include "convert/Decompress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string in(reinterpret_cast<const char*>(data), size);
  std::string out;
  DecompressBytes(in, kMaxFontFileBytes, out);
  GunzipBytes(in, kMaxFontFileBytes, out);
  return 0;
}
