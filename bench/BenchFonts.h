// SPDX-License-Identifier: MIT
// The fonts the benchmarks work on: the .pcf.gz files of some directories.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/posix/Files.h"

namespace bench {

// Every .pcf.gz file of the directories, each directory's in name order.
inline std::vector<std::string> FontFiles(const std::vector<std::string>& directories) {
  std::vector<std::string> files;
  for (const std::string& dir : directories) {
    std::vector<std::string> names;
    platform::ListFiles(dir, names);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
      if (name.size() > 7 && name.compare(name.size() - 7, 7, ".pcf.gz") == 0)
        files.push_back(platform::WithSlash(dir) + name);
  }
  return files;
}

// The system's misc, 75dpi and 100dpi font directories.
inline std::vector<std::string> SystemFontDirectories() {
  return {"/usr/share/fonts/X11/misc", "/usr/share/fonts/X11/75dpi", "/usr/share/fonts/X11/100dpi"};
}

// The directories named on a benchmark's command line, else the system's.
inline std::vector<std::string> FontDirectories(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : SystemFontDirectories();
}

}  // namespace bench
