// SPDX-License-Identifier: MIT
#include "support/FakeFont.h"

#include <algorithm>

namespace testing_support {

FakeFont::FakeFont(int firstRow, int lastRow, int firstCol, int lastCol) {
  font_.refcnt = 1;
  font_.maxPrivate = -1;
  font_.info.firstRow = uint16_t(firstRow);
  font_.info.lastRow = uint16_t(lastRow);
  font_.info.firstCol = uint16_t(firstCol);
  font_.info.lastCol = uint16_t(lastCol);
  font_.info.defaultCh = 0xFFFF;  // no such code
  font_.get_glyphs = GetGlyphs;
  font_.get_metrics = GetMetrics;
  font_.fontPrivate = this;
}

void FakeFont::AddGlyph(int code, const FakeGlyph& glyph) {
  bits_[code] = glyph.bits;
  CharInfoRec& rec = glyphs_[code];
  rec.metrics.leftSideBearing = short(glyph.lsb);
  rec.metrics.rightSideBearing = short(glyph.rsb);
  rec.metrics.characterWidth = short(glyph.width);
  rec.metrics.ascent = short(glyph.ascent);
  rec.metrics.descent = short(glyph.descent);
  rec.metrics.attributes = 0;
  std::vector<uint8_t>& bits = bits_[code];
  size_t needed = size_t(std::max(0, (glyph.rsb - glyph.lsb + 7) / 8)) *
                  size_t(std::max(0, glyph.ascent + glyph.descent));
  bits.resize(std::max(bits.size(), needed), 0);
  rec.bits = reinterpret_cast<char*>(bits.data());
}

void FakeFont::AddProperty(const std::string& name, long value) {
  props_.push_back(FontPropRec{long(xfont::MakeAtom(name)), value});
  isString_.push_back(0);
  font_.info.nprops = int(props_.size());
  font_.info.props = props_.data();
  font_.info.isStringProp = isString_.data();
}

void FakeFont::AddProperty(const std::string& name, const std::string& value) {
  props_.push_back(FontPropRec{long(xfont::MakeAtom(name)), long(xfont::MakeAtom(value))});
  isString_.push_back(1);
  font_.info.nprops = int(props_.size());
  font_.info.props = props_.data();
  font_.info.isStringProp = isString_.data();
}

void FakeFont::Finish() {
  xCharInfo& mx = font_.info.maxbounds;
  xCharInfo& mn = font_.info.minbounds;
  bool first = true;
  for (auto& [code, rec] : glyphs_) {
    const xCharInfo& m = rec.metrics;
    if (first) {
      mx = mn = m;
      first = false;
      continue;
    }
    mx.leftSideBearing = std::max(mx.leftSideBearing, m.leftSideBearing);
    mx.rightSideBearing = std::max(mx.rightSideBearing, m.rightSideBearing);
    mx.characterWidth = std::max(mx.characterWidth, m.characterWidth);
    mx.ascent = std::max(mx.ascent, m.ascent);
    mx.descent = std::max(mx.descent, m.descent);
    mn.leftSideBearing = std::min(mn.leftSideBearing, m.leftSideBearing);
    mn.rightSideBearing = std::min(mn.rightSideBearing, m.rightSideBearing);
    mn.characterWidth = std::min(mn.characterWidth, m.characterWidth);
    mn.ascent = std::min(mn.ascent, m.ascent);
    mn.descent = std::min(mn.descent, m.descent);
  }
  font_.info.fontAscent = mx.ascent;
  font_.info.fontDescent = mx.descent;
}

CharInfoPtr FakeFont::Lookup(int code) {
  auto it = glyphs_.find(code);
  if (it != glyphs_.end()) return &it->second;
  auto def = glyphs_.find(font_.info.defaultCh);
  return def != glyphs_.end() ? &def->second : nullptr;
}

int FakeFont::GetGlyphs(FontPtr font, unsigned long count, unsigned char* chars,
                        FontEncoding encoding, unsigned long* found, CharInfoPtr* glyphs) {
  FakeFont* self = static_cast<FakeFont*>(font->fontPrivate);
  *found = 0;
  for (unsigned long i = 0; i < count; ++i) {
    int code = encoding == TwoD16Bit ? chars[2 * i] * 256 + chars[2 * i + 1] : chars[i];
    if (CharInfoPtr g = self->Lookup(code)) glyphs[(*found)++] = g;
  }
  return Successful;
}

int FakeFont::GetMetrics(FontPtr font, unsigned long count, unsigned char* chars,
                         FontEncoding encoding, unsigned long* found, xCharInfo** metrics) {
  FakeFont* self = static_cast<FakeFont*>(font->fontPrivate);
  *found = 0;
  for (unsigned long i = 0; i < count; ++i) {
    int code = encoding == TwoD16Bit ? chars[2 * i] * 256 + chars[2 * i + 1] : chars[i];
    if (CharInfoPtr g = self->Lookup(code)) metrics[(*found)++] = &g->metrics;
  }
  return Successful;
}

}  // namespace testing_support

#include <stdexcept>

#include "convert/FonWriter.h"

namespace testing_support {

int WriteFakeFon(FakeFont& font, const std::string& path) {
  FILE* stream = fopen(path.c_str(), "wb");
  if (!stream) return BadFontName;
  int status = WriteFonFile(path, font.font(), stream);
  fclose(stream);
  return status;
}

void WriteSimpleFon(const std::string& path, const std::string& xlfd, int first, int last) {
  FakeFont font(0, 0, first, last);
  FakeGlyph glyph;
  glyph.bits.assign(8, 0x3C);
  for (int code = first; code <= last; ++code) font.AddGlyph(code, glyph);
  font.SetDefault(first);
  font.AddProperty("FONT", xlfd);
  font.AddProperty("POINT_SIZE", 120L);
  font.Finish();
  if (WriteFakeFon(font, path) != Successful) throw std::runtime_error("cannot write " + path);
}

}  // namespace testing_support
