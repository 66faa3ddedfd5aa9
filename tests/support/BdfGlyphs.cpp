// SPDX-License-Identifier: MIT
#include "support/BdfGlyphs.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace testing_support {

bool ParsedBdfGlyph::Ink(int x, int y) const {
  if (x < 0 || y < 0 || x >= boxWidth || y >= int(rows.size())) return false;
  const std::string& row = rows[size_t(y)];
  const size_t digit = size_t(x / 4);
  if (digit >= row.size()) return false;
  const int value = int(strtol(row.substr(digit, 1).c_str(), nullptr, 16));
  return value & (8 >> (x % 4));
}

const ParsedBdfGlyph* ParsedBdf::Shown(int code) const {
  auto found = glyphs.find(code);
  if (found == glyphs.end()) found = glyphs.find(defaultChar);
  return found == glyphs.end() ? nullptr : &found->second;
}

ParsedBdf ReadBdfGlyphs(const std::string& text) {
  ParsedBdf font;
  std::istringstream in(text);
  std::string line;
  ParsedBdfGlyph glyph;
  int encoding = -1;
  bool inBitmap = false;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (inBitmap) {
      if (key == "ENDCHAR") {
        inBitmap = false;
        if (encoding >= 0) font.glyphs[encoding] = glyph;
      } else {
        glyph.rows.push_back(key);
      }
    } else if (key == "FONT_ASCENT") {
      words >> font.fontAscent;
    } else if (key == "DEFAULT_CHAR") {
      words >> font.defaultChar;
    } else if (key == "FONT_DESCENT") {
      words >> font.fontDescent;
    } else if (key == "STARTCHAR") {
      glyph = ParsedBdfGlyph();
      encoding = -1;
    } else if (key == "ENCODING") {
      words >> encoding;
    } else if (key == "DWIDTH") {
      words >> glyph.width;
    } else if (key == "BBX") {
      words >> glyph.boxWidth >> glyph.boxHeight >> glyph.offsetX >> glyph.offsetY;
    } else if (key == "BITMAP") {
      inBitmap = true;
    }
  }
  return font;
}

std::string PcfToBdf(const std::string& pcfPath) {
  const std::string command = "pcf2bdf '" + pcfPath + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::string();
  std::string text;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
  return pclose(pipe) == 0 ? text : std::string();
}

}  // namespace testing_support
