// SPDX-License-Identifier: MIT
// What the fuzz targets share: the library hands the readers paths, not
// buffers, so each input is written to a file in a private directory made
// once per process.
#pragma once

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace fuzzing {

const std::string& ScratchDirectory();

// Removes the scratch directory with the files the targets put in it.
inline void RemoveScratchDirectory() {
  const std::string& path = ScratchDirectory();
  if (DIR* dir = opendir(path.c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") unlink((path + name).c_str());
    }
    closedir(dir);
  }
  rmdir(path.c_str());
}

// The process's scratch directory, ending in '/'; made on first use in the
// temporary directory and removed when the process exits normally.
inline const std::string& ScratchDirectory() {
  static const std::string path = [] {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/glyphdesk-fuzz-XXXXXX";
    if (!mkdtemp(&pattern[0])) abort();
    return pattern + "/";
  }();
  static const bool removedAtExit = atexit(RemoveScratchDirectory) == 0;
  (void)removedAtExit;
  return path;
}

inline void WriteWhole(const std::string& path, const uint8_t* data, size_t size) {
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) abort();
  if (size > 0 && fwrite(data, 1, size, file) != size) abort();
  if (fclose(file) != 0) abort();
}

inline std::string ReadWhole(const std::string& path) {
  std::string data;
  FILE* file = fopen(path.c_str(), "rb");
  if (!file) return data;
  char chunk[16384];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, file)) > 0) data.append(chunk, n);
  fclose(file);
  return data;
}

}  // namespace fuzzing
