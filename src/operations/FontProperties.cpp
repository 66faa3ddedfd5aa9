// SPDX-License-Identifier: MIT
#include "operations/FontProperties.h"

#include <cstdarg>
#include <cstdio>

#include "convert/ConvertedFontInfo.h"
#include "convert/FonLayout.h"
#include "convert/FonReader.h"
#include "platform/posix/Files.h"
#include "res/StringTable.h"

namespace {

std::string Printed(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Printed(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  const int length = vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(length > 0 ? size_t(length) : 0, '\0');
  if (length > 0) vsnprintf(&text[0], size_t(length) + 1, format, again);
  va_end(again);
  return text;
}

void AddProperties(const ConvertedFontInfo& info, std::vector<std::string>& lines) {
  lines.push_back(Printed("Properties: %d", info.info.nprops));
  for (int i = 0; i < info.info.nprops; ++i) {
    const std::string name = xfont::NameForAtom(Atom(info.props[i].name));
    if (info.isStringProp[i])
      lines.push_back("  " + name + " \"" + xfont::NameForAtom(Atom(info.props[i].value)) + "\"");
    else
      lines.push_back("  " + name + " " + std::to_string(info.props[i].value));
  }
}

std::string FontHeaderLine(const FonFontResource& font) {
  using namespace fon::fnt;
  const uint8_t* h = font.bytes.data();
  if (font.bytes.size() < kSize2)
    return Printed("  FONT %u: too short for a raster font header", font.ordinal);
  std::string face;
  const uint32_t faceAt = fon::Get(h, kFace);
  for (uint32_t i = faceAt; i < font.bytes.size() && font.bytes[i]; ++i) face += char(font.bytes[i]);
  return Printed("  FONT %u \"", font.ordinal) + face +
         Printed("\": version 0x%X, %u bytes, points %u, %ux%u dpi, ascent %u, "
                 "height %u, widths avg %u max %u, chars %u..%u, default %u, width bytes %u",
                 fon::Get(h, kVersion), fon::Get(h, kSize), fon::Get(h, kPoints),
                 fon::Get(h, kHorizRes), fon::Get(h, kVertRes), fon::Get(h, kAscent),
                 fon::Get(h, kPixHeight), fon::Get(h, kAvgWidth), fon::Get(h, kMaxWidth),
                 fon::Get(h, kFirstChar), fon::Get(h, kLastChar), fon::Get(h, kDefaultChar),
                 fon::Get(h, kWidthBytes));
}

}  // namespace

FontPropertiesReport ReadFontProperties(const std::string& path) {
  FontPropertiesReport report;
  ConvertedFontInfo info;
  report.status = ReadConvertedFontInfo(info, path);
  if (report.status != Successful) return report;
  const std::string name = platform::BaseName(path);
  std::string xlfd;
  std::string directory = path.substr(0, path.size() - name.size());
  ConvertedFontName(directory, name, xlfd);
  const FontInfoRec& fi = info.info;
  std::vector<std::string>& lines = report.lines;
  lines.push_back("XLFD: " + xlfd);
  lines.push_back(Printed("Rows: 0x%02X..0x%02X  Columns: 0x%02X..0x%02X  Default: 0x%04X",
                          fi.firstRow, fi.lastRow, fi.firstCol, fi.lastCol, fi.defaultCh));
  lines.push_back(Printed("Ascent %d, descent %d; ink inside cells: %s", fi.fontAscent,
                          fi.fontDescent, fi.noOverlap ? "yes" : "no"));
  AddProperties(info, lines);
  std::vector<FonFontResource> fonts;
  if (ReadFonFontResources(path, fonts) != Successful) return report;
  report.rasterFontsRead = true;
  lines.push_back(Printed("Raster fonts: %zu", fonts.size()));
  for (const FonFontResource& font : fonts) lines.push_back(FontHeaderLine(font));
  return report;
}

std::string UnreadableConvertedFontText(const std::string& shownPath, int status) {
  if (status == BadFontName) return shownPath + ": cannot be opened";
  if (status == AllocError) return StringText(ids::kOutOfMemory);
  return shownPath + ": not a font converted by this program";
}
