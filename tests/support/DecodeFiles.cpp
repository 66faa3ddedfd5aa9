// SPDX-License-Identifier: MIT
#include "support/DecodeFiles.h"

#include <cstdio>

#include "platform/posix/Files.h"

int DecompressFile(const std::string& source, const std::string& target) {
  return DecodeFile(source, target, DecompressBytes);
}

int GunzipFile(const std::string& source, const std::string& target) {
  return DecodeFile(source, target, GunzipBytes);
}

int DecodeFile(const std::string& source, const std::string& target,
               DecodeResult (*decode)(const std::string&, size_t, std::string&)) {
  std::string in, out;
  if (platform::ReadRegularFile(source, kMaxFontFileBytes, in) != platform::ReadResult::kRead ||
      decode(in, kMaxFontFileBytes, out) != DecodeResult::kDecoded)
    return -1;
  FILE* file = fopen(target.c_str(), "wb");
  if (!file) return -1;
  bool ok = fwrite(out.data(), 1, out.size(), file) == out.size();
  ok = fclose(file) == 0 && ok;
  // A failed target goes, unless it is no plain file (a device stays).
  if (!ok) platform::RemoveIfRegularFile(target);
  return ok ? 0 : -1;
}
