// SPDX-License-Identifier: MIT
#include "convert/FonNames.h"

namespace fon {

namespace {
constexpr size_t kExtensionLength = 4;  // ".fon"
constexpr size_t kMaxModuleName = 8;
}  // namespace

std::string ModuleName(const std::string& fileName) {
  std::string name = fileName.size() >= kExtensionLength
                         ? fileName.substr(0, fileName.size() - kExtensionLength)
                         : std::string();
  if (name.size() > kMaxModuleName) name.resize(kMaxModuleName);
  for (char& c : name)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return name;
}

std::string FaceName(const std::string& moduleName, int row) {
  return moduleName + "_" + std::to_string(row);
}

}  // namespace fon
