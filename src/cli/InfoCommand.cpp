// SPDX-License-Identifier: MIT
// info: what a converted .FON file holds.
#include <cstdio>

#include "cli/Commands.h"
#include "convert/FonLayout.h"
#include "convert/FonReader.h"
#include "convert/ConvertedFontInfo.h"
#include "platform/posix/Files.h"

namespace {

void PrintProperties(const ConvertedFontInfo& info) {
  printf("Properties: %d\n", info.info.nprops);
  for (int i = 0; i < info.info.nprops; ++i) {
    std::string name = xfont::NameForAtom(Atom(info.props[i].name));
    if (info.isStringProp[i])
      printf("  %s \"%s\"\n", PrintableName(name).c_str(),
             PrintableName(xfont::NameForAtom(Atom(info.props[i].value))).c_str());
    else
      printf("  %s %ld\n", PrintableName(name).c_str(), info.props[i].value);
  }
}

void PrintFontHeader(const FonFontResource& font) {
  using namespace fon::fnt;
  const uint8_t* h = font.bytes.data();
  if (font.bytes.size() < kSize2) {
    printf("  FONT %u: too short for a raster font header\n", font.ordinal);
    return;
  }
  std::string face;
  uint32_t faceAt = fon::Get(h, kFace);
  for (uint32_t i = faceAt; i < font.bytes.size() && font.bytes[i]; ++i) face += char(font.bytes[i]);
  printf("  FONT %u \"%s\": version 0x%X, %u bytes, points %u, %ux%u dpi, ascent %u, "
         "height %u, widths avg %u max %u, chars %u..%u, default %u, width bytes %u\n",
         font.ordinal, PrintableName(face).c_str(), fon::Get(h, kVersion), fon::Get(h, kSize),
         fon::Get(h, kPoints), fon::Get(h, kHorizRes), fon::Get(h, kVertRes),
         fon::Get(h, kAscent), fon::Get(h, kPixHeight), fon::Get(h, kAvgWidth),
         fon::Get(h, kMaxWidth), fon::Get(h, kFirstChar), fon::Get(h, kLastChar),
         fon::Get(h, kDefaultChar), fon::Get(h, kWidthBytes));
}

}  // namespace

int RunInfo(const Arguments& args) {
  if (args.size() != 1) {
    Complain("Usage: glyphdesk-cli info FILE.fon");
    return kExitUsage;
  }
  const std::string& path = args.front();
  ConvertedFontInfo info;
  int status = ReadConvertedFontInfo(info, path);
  if (!ReadConvertedOrComplain(path, status)) return kExitFailed;
  std::string directory = path.substr(0, path.size() - platform::BaseName(path).size());
  std::string xlfd;
  ConvertedFontName(directory, platform::BaseName(path), xlfd);
  const FontInfoRec& fi = info.info;
  printf("XLFD: %s\n", PrintableName(xlfd).c_str());
  printf("Rows: 0x%02X..0x%02X  Columns: 0x%02X..0x%02X  Default: 0x%04X\n", fi.firstRow,
         fi.lastRow, fi.firstCol, fi.lastCol, fi.defaultCh);
  printf("Ascent %d, descent %d; ink inside cells: %s\n", fi.fontAscent, fi.fontDescent,
         fi.noOverlap ? "yes" : "no");
  PrintProperties(info);
  std::vector<FonFontResource> fonts;
  if (ReadFonFontResources(path, fonts) != Successful) {
    Complain(PrintableName(path) + ": its raster fonts cannot be read");
    return kExitFailed;
  }
  printf("Raster fonts: %zu\n", fonts.size());
  for (const FonFontResource& font : fonts) PrintFontHeader(font);
  return kExitOk;
}
