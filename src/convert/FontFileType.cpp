// SPDX-License-Identifier: MIT
#include "convert/FontFileType.h"

#include <strings.h>

namespace {

bool EndsWithNoCase(const std::string& name, const char* ending, size_t length) {
  return name.size() >= length && strcasecmp(name.c_str() + name.size() - length, ending) == 0;
}

}  // namespace

int FontFileType(const std::string& name) {
  if (name.size() < 4) return kTypeOther;
  if (EndsWithNoCase(name, ".pcf", 4)) return kTypePcfFile;
  if (EndsWithNoCase(name, ".bdf", 4)) return kTypeBdfFile;
  if (EndsWithNoCase(name, ".fon", 4)) return kTypeFon;
  if (EndsWithNoCase(name, ".fnt", 4)) return kTypeFnt;
  if (name.size() < 6) return kTypeOther;
  if (EndsWithNoCase(name, ".pcf.Z", 6)) return kTypePcfZ;
  if (EndsWithNoCase(name, ".bdf.Z", 6)) return kTypeBdfZ;
  if (name.size() < 7) return kTypeOther;
  if (EndsWithNoCase(name, ".pcf.gz", 7)) return kTypePcfGz;
  if (EndsWithNoCase(name, ".bdf.gz", 7)) return kTypeBdfGz;
  return kTypeOther;
}
