// SPDX-License-Identifier: MIT
#include "operations/SourceFontName.h"

#include <strings.h>

#include <cctype>
#include <vector>

#include "convert/ConvertedFontInfo.h"
#include "convert/FontFileType.h"
#include "convert/LoadedFont.h"
#include "convert/SourceFont.h"
#include "fontdb/FontsDir.h"
#include "fontdb/ServerFontsDir.h"
#include "platform/posix/Files.h"

namespace {

// The XLFD fields are the texts between '-'s: field 9 and 10 (counted from
// 1 after the leading '-') are the resolutions.
constexpr size_t kResolutionX = 9;
constexpr size_t kResolutionY = 10;

std::vector<std::string> XlfdFields(const std::string& xlfd) {
  std::vector<std::string> fields;
  if (xlfd.empty() || xlfd[0] != '-') return fields;
  size_t start = 1;
  for (size_t dash; (dash = xlfd.find('-', start)) != std::string::npos; start = dash + 1)
    fields.push_back(xlfd.substr(start, dash - start));
  fields.push_back(xlfd.substr(start));
  return fields;
}

bool IsNumber(const std::string& text) {
  if (text.empty() || text.size() > 6) return false;
  for (char c : text)
    if (!isdigit(static_cast<unsigned char>(c))) return false;
  return text.find_first_not_of('0') != std::string::npos;
}

std::string IndexedName(const std::string& path) {
  const std::string name = platform::BaseName(path);
  const std::string directory = path.substr(0, path.size() - name.size());
  std::string text;
  if (!platform::ReadWholeFile(fontdb::FontsDirPath(directory), text)) return std::string();
  for (const FontsDirEntry& entry : ReadFontsDirText(text, "fonts.dir").entries)
    if (strcasecmp(entry.fileName.c_str(), name.c_str()) == 0) {
      std::string font = entry.fontName;
      while (!font.empty() && isspace(static_cast<unsigned char>(font.back()))) font.pop_back();
      return font;
    }
  return std::string();
}

std::string PropertyName(const std::string& path) {
  const int type = FontFileType(platform::BaseName(path));
  std::string bytes;
  int readType = type;
  if (type == kTypeOther || ReadSourceFont(path, type, bytes, readType) != SourceOutcome::kDone)
    return std::string();
  if (readType != kTypeBdfFile && readType != kTypePcfFile) return std::string();
  LoadedFont font;
  if (font.Load(bytes, readType == kTypeBdfFile) != Successful || !font.get()) return std::string();
  return FontNameProperty(font.get()->info);
}

}  // namespace

std::string SourceFontName(const std::string& path) {
  const std::string indexed = IndexedName(path);
  return indexed.empty() ? PropertyName(path) : indexed;
}

std::string XlfdResolution(const std::string& xlfd) {
  const std::vector<std::string> fields = XlfdFields(xlfd);
  if (fields.size() <= kResolutionY) return std::string();
  const std::string& x = fields[kResolutionX - 1];
  const std::string& y = fields[kResolutionY - 1];
  if (!IsNumber(x) || !IsNumber(y)) return std::string();
  return (x == y ? x : x + "x" + y) + " dpi";
}
