// SPDX-License-Identifier: MIT
// The fonts the benchmarks work on: the .pcf.gz files of some directories.
#pragma once

#include <algorithm>
#include <cstdio>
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

// files, with each one whose base name an earlier one has copied into
// directory under the name of its own directory and its name
// ("100dpi-courB12.pcf.gz"): every font converts to a file of its own.
inline std::vector<std::string> DistinctFontFiles(const std::vector<std::string>& files,
                                                  const std::string& directory) {
  std::vector<std::string> out, seen;
  for (const std::string& path : files) {
    const std::string name = platform::BaseName(path);
    if (std::find(seen.begin(), seen.end(), name) == seen.end()) {
      seen.push_back(name);
      out.push_back(path);
      continue;
    }
    const std::string parent = path.substr(0, path.size() - name.size() - 1);
    const std::string copy = platform::WithSlash(directory) + platform::BaseName(parent) + "-" + name;
    std::string bytes;
    if (FILE* in = fopen(path.c_str(), "rb")) {
      char buffer[65536];
      size_t got;
      while ((got = fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, got);
      fclose(in);
    }
    if (FILE* to = fopen(copy.c_str(), "wb")) {
      fwrite(bytes.data(), 1, bytes.size(), to);
      fclose(to);
      out.push_back(copy);
    }
  }
  return out;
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
