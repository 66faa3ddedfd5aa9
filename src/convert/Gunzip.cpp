// SPDX-License-Identifier: MIT
#include <zlib.h>


#include "convert/Decompress.h"

namespace {

constexpr size_t kChunk = 64 * 1024;
constexpr int kGzipWindow = 15 + 16;  // zlib's window bits, gzip wrapper only

bool HasGzipMagic(const std::string& bytes, size_t at) {
  return bytes.size() - at >= 2 && uint8_t(bytes[at]) == 0x1F && uint8_t(bytes[at + 1]) == 0x8B;
}

// Inflates the member at in[at...] onto out; at moves past it.
DecodeResult InflateMember(z_stream& z, const std::string& in, size_t& at, size_t limit,
                           std::string& out) {
  if (inflateReset(&z) != Z_OK) return DecodeResult::kDamaged;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data() + at));
  z.avail_in = uInt(in.size() - at);
  char chunk[kChunk];
  for (;;) {
    z.next_out = reinterpret_cast<Bytef*>(chunk);
    z.avail_out = sizeof chunk;
    const int status = inflate(&z, Z_NO_FLUSH);
    const size_t produced = sizeof chunk - z.avail_out;
    if (produced > limit - out.size()) return DecodeResult::kTooLarge;
    out.append(chunk, produced);
    if (status == Z_STREAM_END) break;
    // Z_BUF_ERROR with nothing left to read: the stream stops short.
    if (status != Z_OK) return DecodeResult::kDamaged;
  }
  at = in.size() - z.avail_in;
  return DecodeResult::kDecoded;
}

}  // namespace

DecodeResult GunzipBytes(const std::string& in, size_t limit, std::string& out) {
  out.clear();
  if (!HasGzipMagic(in, 0)) return DecodeResult::kDamaged;
  z_stream z{};
  if (inflateInit2(&z, kGzipWindow) != Z_OK) return DecodeResult::kDamaged;
  size_t at = 0;
  DecodeResult result = DecodeResult::kDecoded;
  while (result == DecodeResult::kDecoded && HasGzipMagic(in, at))
    result = InflateMember(z, in, at, limit, out);
  inflateEnd(&z);
  if (result != DecodeResult::kDecoded) out.clear();
  return result;
}
