// SPDX-License-Identifier: MIT
#include "convert/FontFileType.h"

#include <string.h>
#include <strings.h>

namespace {

bool EndsWithNoCase(const std::string& name, const char* ending, size_t length) {
  return name.size() >= length && strcasecmp(name.c_str() + name.size() - length, ending) == 0;
}

struct Ending {
  const char* text;
  int type;
};
// Longest first, so that ".psf.gz" is not taken for another ending.
constexpr Ending kFaceFontEndings[] = {
    {".psfu.gz", kTypePsfGz}, {".psf.gz", kTypePsfGz}, {".psfu", kTypePsf}, {".psf", kTypePsf},
    {".otb", kTypeOtb},       {".ttf", kTypeTtf},      {".otf", kTypeOtf},  {".pfb", kTypePfb},
    {".pfa", kTypePfa},
};

const Ending* FaceFontEnding(const std::string& name) {
  for (const Ending& e : kFaceFontEndings)
    if (EndsWithNoCase(name, e.text, strlen(e.text)) && name.size() > strlen(e.text)) return &e;
  return nullptr;
}

}  // namespace

size_t FaceFontExtensionLength(const std::string& name) {
  const Ending* ending = FaceFontEnding(name);
  return ending ? strlen(ending->text) : 0;
}

int FontFileType(const std::string& name) {
  if (const Ending* ending = FaceFontEnding(name)) return ending->type;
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
