// SPDX-License-Identifier: MIT
#include "convert/BdfWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The reader takes these three from the text and keeps them as no property.
bool IsReaderField(const std::string& name) {
  return name == "FONT_ASCENT" || name == "FONT_DESCENT" || name == "DEFAULT_CHAR";
}

// BDF is line based: a control character would end or corrupt a line.
// Inside a quoted value a TAB is read back as it is.
bool IsPlainText(const std::string& text, bool tabAllowed = false) {
  for (unsigned char c : text)
    if ((c < 0x20 && !(tabAllowed && c == '\t')) || c == 0x7F) return false;
  return true;
}

bool IsName(const std::string& name) {
  if (name.empty() || !IsPlainText(name)) return false;
  return name.find(' ') == std::string::npos;
}

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

const ExportedProperty* FindProperty(const ExportedFont& font, const std::string& name) {
  const ExportedProperty* found = nullptr;
  for (const ExportedProperty& p : font.properties)
    if (p.name == name) found = &p;  // a later one wins, as it does for the writer
  return found;
}

// An integer property, also one given as decimal text; fallback when it is
// missing or not positive.
long PositiveNumber(const ExportedFont& font, const std::string& name, long fallback) {
  const ExportedProperty* p = FindProperty(font, name);
  if (!p) return fallback;
  const long value = p->isString ? atol(p->text.c_str()) : p->value;
  return value > 0 ? value : fallback;
}

void Append(std::string& out, const char* format, long a, long b = 0, long c = 0, long d = 0) {
  char line[128];
  snprintf(line, sizeof line, format, a, b, c, d);
  out += line;
}

}  // namespace

long ScalableWidth(int dwidth, long pointSize, long resX) {
  return std::lround(double(dwidth) * 72000.0 / (double(pointSize) / 10.0 * double(resX)));
}

int WriteBdfText(const ExportedFont& font, std::string& text) {
  text.clear();
  for (const ExportedProperty& p : font.properties)
    if (!IsName(p.name) || (p.isString && !IsPlainText(p.text, true))) return BadFontFormat;
  for (const ExportedGlyph& g : font.glyphs) {
    const int width = g.metrics.rightSideBearing - g.metrics.leftSideBearing;
    const int rows = g.metrics.ascent + g.metrics.descent;
    if (width < 0 || rows < 0) return BadFontFormat;
    if (g.bits.size() != (width && rows ? size_t(width + 7) / 8 * size_t(rows) : 0))
      return BadFontFormat;
  }

  // SIZE matters to the reader only for the properties it makes up when
  // they are missing, but it must be positive.
  const long resX = PositiveNumber(font, "RESOLUTION_X", 75);
  const long resY = PositiveNumber(font, "RESOLUTION_Y", 75);
  const long pixels = std::max(1L, long(font.fontAscent) + font.fontDescent);
  const long pointSize = PositiveNumber(font, "POINT_SIZE", std::max(1L, pixels * 720 / resY));
  const ExportedProperty* name = FindProperty(font, "FONT");
  const std::string xlfd = name && name->isString && !name->text.empty() ? name->text : "unnamed";

  std::string out = "STARTFONT 2.1\nFONT " + xlfd + "\n";
  Append(out, "SIZE %ld %ld %ld\n", std::max(1L, (pointSize + 5) / 10), resX, resY);
  Append(out, "FONTBOUNDINGBOX %ld %ld %ld %ld\n",
         font.maxbounds.rightSideBearing - font.minbounds.leftSideBearing,
         font.maxbounds.ascent + font.maxbounds.descent, font.minbounds.leftSideBearing,
         -font.maxbounds.descent);

  std::string properties;
  long count = 0;
  for (const ExportedProperty& p : font.properties) {
    if (IsReaderField(p.name)) continue;
    properties += p.name + " " + (p.isString ? Quoted(p.text) : std::to_string(p.value)) + "\n";
    ++count;
  }
  Append(properties, "FONT_ASCENT %ld\n", font.fontAscent);
  Append(properties, "FONT_DESCENT %ld\n", font.fontDescent);
  count += 2;
  if (font.declaresDefault) {
    Append(properties, "DEFAULT_CHAR %ld\n", long(font.defaultCh));
    ++count;
  }
  Append(out, "STARTPROPERTIES %ld\n", count);
  out += properties + "ENDPROPERTIES\n";

  Append(out, "CHARS %ld\n", long(font.glyphs.size()));
  static const char kHex[] = "0123456789ABCDEF";
  for (const ExportedGlyph& g : font.glyphs) {
    const xCharInfo& m = g.metrics;
    const int width = m.rightSideBearing - m.leftSideBearing;
    const int rows = m.ascent + m.descent;
    Append(out, "STARTCHAR char%ld\nENCODING %ld\n", long(g.code), long(g.code));
    Append(out, "SWIDTH %ld 0\nDWIDTH %ld 0\n", ScalableWidth(m.characterWidth, pointSize, resX),
           m.characterWidth);
    Append(out, "BBX %ld %ld %ld %ld\n", width, rows, m.leftSideBearing, -m.descent);
    if (m.attributes) Append(out, "ATTRIBUTES %04lX\n", m.attributes);
    out += "BITMAP\n";
    if (width > 0 && rows > 0) {
      const size_t stride = size_t(width + 7) / 8;
      for (int y = 0; y < rows; ++y) {
        for (size_t b = 0; b < stride; ++b) {
          const uint8_t byte = g.bits[size_t(y) * stride + b];
          out += kHex[byte >> 4];
          out += kHex[byte & 15];
        }
        out += '\n';
      }
    }
    out += "ENDCHAR\n";
  }
  out += "ENDFONT\n";
  text = std::move(out);
  return Successful;
}
