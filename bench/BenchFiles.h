// SPDX-License-Identifier: MIT
// A benchmark's scratch directory, and paths with their links resolved.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/posix/Files.h"

namespace bench {

// A directory made with mkdtemp in the temporary directory ($TMPDIR, else
// /tmp), removed with everything in it by the destructor.
class TempDir {
 public:
  TempDir() {
    const char* base = getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/glyphdesk-XXXXXX";
    if (mkdtemp(&pattern[0])) path_ = pattern + "/";
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The directory, ending in '/'; empty when it could not be made.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// path with its symbolic links resolved (after its letter case,
// platform::ResolveCase); path itself when that fails.
inline std::string ResolveLinks(const std::string& path) {
  char* real = realpath(platform::ResolveCase(path).c_str(), nullptr);
  if (!real) return path;
  std::string out(real);
  free(real);
  return out;
}

}  // namespace bench
