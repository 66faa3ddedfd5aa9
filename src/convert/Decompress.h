// SPDX-License-Identifier: MIT
// The decoders of compressed font files: compress (".Z", our own) and gzip
// (".gz", through zlib). Both decode into memory and stop at a limit, so
// that a small file cannot fill the disk or the memory with its output.
#pragma once

#include <cstddef>
#include <string>

enum class DecodeResult {
  kDecoded,
  kDamaged,   // no stream of that kind, or a damaged or incomplete one
  kTooLarge,  // it decodes to more than the limit
};

// Decodes the compress stream in into out, at most limit bytes; out is
// empty unless kDecoded.
DecodeResult DecompressBytes(const std::string& in, size_t limit, std::string& out);

// Decodes the gzip file in (one member or several, as gzip writes them;
// bytes after the last member are ignored, as gzip does) into out, at most
// limit bytes; out is empty unless kDecoded. Data without the gzip magic is
// kDamaged: zlib would take it for plain data.
DecodeResult GunzipBytes(const std::string& in, size_t limit, std::string& out);

// The largest font file, compressed or decompressed, that is read: far
// above the largest real X bitmap font (a few megabytes), far below what
// would hurt a machine.
constexpr size_t kMaxFontFileBytes = size_t(64) << 20;
