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

}  // namespace bench
