#include <zlib.h>

#include <cstdio>
#include <vector>

#include "convert/Decompress.h"
#include "platform/posix/Files.h"

namespace {

constexpr size_t kChunk = 64 * 1024;

bool HasGzipMagic(const std::string& path) {
  FILE* f = platform::OpenFile(path, "rb");
  if (!f) return false;
  unsigned char magic[2] = {0, 0};
  const bool ok = fread(magic, 1, 2, f) == 2 && magic[0] == 0x1F && magic[1] == 0x8B;
  fclose(f);
  return ok;
}

// Copies the whole decompressed stream; false on any error of either side,
// a damaged stream or one that ends before its trailer.
bool CopyStream(gzFile in, FILE* out) {
  std::vector<char> buffer(kChunk);
  for (;;) {
    const int n = gzread(in, buffer.data(), unsigned(buffer.size()));
    if (n < 0) return false;
    if (n == 0) break;
    if (fwrite(buffer.data(), 1, size_t(n), out) != size_t(n)) return false;
  }
  int error = Z_OK;
  gzerror(in, &error);
  return error == Z_OK;
}

}  // namespace

int GunzipFile(const std::string& source, const std::string& target) {
  // zlib reads a file without gzip header as plain data; that is no .gz.
  if (!HasGzipMagic(source)) return -1;
  gzFile in = gzopen(platform::ResolveCase(source).c_str(), "rb");
  if (!in) return -1;
  FILE* out = fopen(target.c_str(), "wb");
  if (!out) {
    gzclose(in);
    return -1;
  }
  bool ok = CopyStream(in, out);
  ok = gzclose(in) == Z_OK && ok;
  ok = fclose(out) == 0 && ok;
  // A failed target goes, unless it is no plain file (a device stays).
  if (!ok) platform::RemoveIfRegularFile(target);
  return ok ? 0 : -1;
}
