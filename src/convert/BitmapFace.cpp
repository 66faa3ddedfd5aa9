// SPDX-License-Identifier: MIT
#include "convert/BitmapFace.h"

#include <algorithm>

#include "convert/BdfWriter.h"

namespace {

constexpr const char* kDefaultFoundry = "misc";

// Text fit for a field of an XLFD: control characters and the characters
// its syntax reserves become spaces, blanks at either end go.
std::string XlfdText(std::string text) {
  for (char& c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F || c == '-' || c == '*' || c == '?' || c == ',' || c == '"')
      c = ' ';
  }
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A property's text: control characters, which BDF cannot carry, become
// spaces.
std::string PropertyText(std::string text) {
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return text;
}

std::string Or(const std::string& text, const char* fallback) {
  return text.empty() ? std::string(fallback) : text;
}

bool HasInk(const ExportedGlyph& g) {
  return g.metrics.rightSideBearing > g.metrics.leftSideBearing &&
         g.metrics.ascent + g.metrics.descent > 0;
}

void Widen(xCharInfo& low, xCharInfo& high, const xCharInfo& m) {
  low.leftSideBearing = std::min(low.leftSideBearing, m.leftSideBearing);
  low.rightSideBearing = std::min(low.rightSideBearing, m.rightSideBearing);
  low.characterWidth = std::min(low.characterWidth, m.characterWidth);
  low.ascent = std::min(low.ascent, m.ascent);
  low.descent = std::min(low.descent, m.descent);
  high.leftSideBearing = std::max(high.leftSideBearing, m.leftSideBearing);
  high.rightSideBearing = std::max(high.rightSideBearing, m.rightSideBearing);
  high.characterWidth = std::max(high.characterWidth, m.characterWidth);
  high.ascent = std::max(high.ascent, m.ascent);
  high.descent = std::max(high.descent, m.descent);
}

}  // namespace

bool IsFaceResolution(int dpi) { return dpi == 75 || dpi == 100; }

std::string FaceSpacing(const BitmapFace& face) {
  if (face.glyphs.empty()) return "p";
  const int advance = face.glyphs.front().metrics.characterWidth;
  bool inCells = true;
  for (const ExportedGlyph& g : face.glyphs) {
    const xCharInfo& m = g.metrics;
    if (m.characterWidth != advance) return "p";
    if (HasInk(g) && (m.leftSideBearing < 0 || m.rightSideBearing > advance ||
                      m.ascent > face.ascent || m.descent > face.descent))
      inCells = false;
  }
  return inCells ? "c" : "m";
}

ExportedFont BitmapFaceToXFont(const BitmapFace& face, int dpi) {
  const FaceNames& n = face.names;
  const std::string foundry = XlfdText(Or(n.foundry, kDefaultFoundry));
  const std::string family = XlfdText(n.family);
  const std::string weight = XlfdText(Or(n.weight, "medium"));
  const std::string slant = XlfdText(Or(n.slant, "r"));
  const std::string setwidth = XlfdText(Or(n.setwidth, "normal"));
  const std::string addStyle = XlfdText(n.addStyle);
  const std::string registry = XlfdText(n.registry), encoding = XlfdText(n.encoding);
  // A point is 1/72.27 inch in X's reckoning; POINT_SIZE is in tenths.
  const long pointSize = (long(face.pixelSize) * 7227 + dpi * 5) / (long(dpi) * 10);
  const std::string spacing = FaceSpacing(face);
  long total = 0;
  for (const ExportedGlyph& g : face.glyphs) total += g.metrics.characterWidth;
  const long count = long(std::max<size_t>(1, face.glyphs.size()));
  const long average10 = total >= 0 ? (total * 10 + count / 2) / count : -((-total * 10 + count / 2) / count);

  ExportedFont font;
  font.fontAscent = face.ascent;
  font.fontDescent = face.descent;
  font.firstCol = font.firstRow = 0xFF;
  for (const ExportedGlyph& g : face.glyphs) {
    font.firstCol = std::min(font.firstCol, g.code & 0xFF);
    font.lastCol = std::max(font.lastCol, g.code & 0xFF);
    font.firstRow = std::min(font.firstRow, g.code >> 8);
    font.lastRow = std::max(font.lastRow, g.code >> 8);
  }
  font.declaresDefault = face.defaultCode >= 0;
  font.defaultCh = font.declaresDefault ? unsigned(face.defaultCode) : 0;
  if (!face.glyphs.empty()) font.minbounds = font.maxbounds = face.glyphs.front().metrics;
  for (const ExportedGlyph& g : face.glyphs) Widen(font.minbounds, font.maxbounds, g.metrics);

  const std::string xlfd = "-" + foundry + "-" + family + "-" + weight + "-" + slant + "-" +
                           setwidth + "-" + addStyle + "-" + std::to_string(face.pixelSize) + "-" +
                           std::to_string(pointSize) + "-" + std::to_string(dpi) + "-" +
                           std::to_string(dpi) + "-" + spacing + "-" + std::to_string(average10) +
                           "-" + registry + "-" + encoding;
  font.properties = {
      TextProperty("FOUNDRY", foundry),
      TextProperty("FAMILY_NAME", family),
      TextProperty("WEIGHT_NAME", weight),
      TextProperty("SLANT", slant),
      TextProperty("SETWIDTH_NAME", setwidth),
      TextProperty("ADD_STYLE_NAME", addStyle),
      NumberProperty("PIXEL_SIZE", face.pixelSize),
      NumberProperty("POINT_SIZE", pointSize),
      NumberProperty("RESOLUTION_X", dpi),
      NumberProperty("RESOLUTION_Y", dpi),
      TextProperty("SPACING", spacing),
      NumberProperty("AVERAGE_WIDTH", average10),
      TextProperty("CHARSET_REGISTRY", registry),
      TextProperty("CHARSET_ENCODING", encoding),
  };
  if (!n.copyright.empty()) font.properties.push_back(TextProperty("COPYRIGHT", PropertyText(n.copyright)));
  font.properties.push_back(TextProperty("FONT", xlfd));
  font.glyphs = face.glyphs;
  return font;
}

int BitmapFaceBdf(const BitmapFace& face, int dpi, std::string& text) {
  return WriteBdfText(BitmapFaceToXFont(face, dpi), text);
}
