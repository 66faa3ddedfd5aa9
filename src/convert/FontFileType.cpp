#include "convert/FontFileType.h"

#include <strings.h>

namespace {

bool EndsWithNoCase(const std::string& name, const char* ending, size_t length) {
  return name.size() >= length && strcasecmp(name.c_str() + name.size() - length, ending) == 0;
}

}  // namespace

int FontFileType(const std::string& name) {
  if (name.size() < 4) return 0;
  if (EndsWithNoCase(name, ".pcf", 4)) return 1;
  if (EndsWithNoCase(name, ".bdf", 4)) return 2;
  if (name.size() < 6) return 0;
  if (EndsWithNoCase(name, ".pcf.Z", 6)) return 3;
  if (EndsWithNoCase(name, ".bdf.Z", 6)) return 4;
  return 0;
}
