// SPDX-License-Identifier: MIT
// An X font record built in memory, for tests of the writer that need
// shapes libXfont's readers would not produce on request. Its lookups follow
// the library's rule: a code without a glyph yields the default glyph when
// the font has one, and nothing otherwise.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "convert/XFontLib.h"

namespace testing_support {

struct FakeGlyph {
  int lsb = 0, rsb = 8, width = 8, ascent = 8, descent = 0;
  // Ink rows, top to bottom, ceil((rsb - lsb) / 8) bytes each; empty for
  // all-zero ink.
  std::vector<uint8_t> bits;
};

class FakeFont {
 public:
  FakeFont(int firstRow, int lastRow, int firstCol, int lastCol);
  FakeFont(const FakeFont&) = delete;
  FakeFont& operator=(const FakeFont&) = delete;

  // code is row * 256 + column.
  void AddGlyph(int code, const FakeGlyph& glyph);
  void SetDefault(int code) { font_.info.defaultCh = uint16_t(code); }
  void AddProperty(const std::string& name, long value);
  void AddProperty(const std::string& name, const std::string& value);
  // Computes maxbounds and minbounds from the glyphs; call after adding them.
  void Finish();

  FontRec* font() { return &font_; }

 private:
  static int GetGlyphs(FontPtr, unsigned long, unsigned char*, FontEncoding, unsigned long*,
                       CharInfoPtr*);
  static int GetMetrics(FontPtr, unsigned long, unsigned char*, FontEncoding, unsigned long*,
                        xCharInfo**);
  CharInfoPtr Lookup(int code);

  FontRec font_{};
  std::map<int, CharInfoRec> glyphs_;
  std::map<int, std::vector<uint8_t>> bits_;
  std::vector<FontPropRec> props_;
  std::vector<char> isString_;
};

}  // namespace testing_support

namespace testing_support {
// Writes font as a .FON file at path; returns the writer's status.
int WriteFakeFon(FakeFont& font, const std::string& path);
// A small converted one-byte font: codes first..last, properties FONT (the
// XLFD given) and POINT_SIZE 120.
void WriteSimpleFon(const std::string& path, const std::string& xlfd, int first = 32,
                    int last = 126);
}  // namespace testing_support
