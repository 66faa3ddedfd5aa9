// SPDX-License-Identifier: MIT
#include "convert/PsfFont.h"

#include <map>

#include "convert/FontStatus.h"

namespace {

// Version 1: two magic bytes, a mode byte, the glyph height.
constexpr uint8_t kPsf1Magic[2] = {0x36, 0x04};
constexpr size_t kPsf1HeaderSize = 4;
constexpr uint8_t kPsf1Mode512 = 0x01;    // 512 glyphs, not 256
constexpr uint8_t kPsf1ModeTable = 0x02;  // a Unicode table follows the glyphs
constexpr uint8_t kPsf1ModeSeq = 0x04;    // the same, with sequences
constexpr uint16_t kPsf1Separator = 0xFFFF;  // ends a glyph's entry
constexpr uint16_t kPsf1StartSeq = 0xFFFE;   // sequences follow, to the entry's end

// Version 2: eight little-endian 32-bit fields.
constexpr uint8_t kPsf2Magic[4] = {0x72, 0xB5, 0x4A, 0x86};
struct Psf2Field {
  size_t offset;
};
constexpr Psf2Field kPsf2HeaderSizeField{8}, kPsf2Flags{12}, kPsf2Length{16}, kPsf2CharSize{20},
    kPsf2Height{24}, kPsf2Width{28};
constexpr size_t kPsf2HeaderSize = 32;
constexpr uint32_t kPsf2HasTable = 0x01;
constexpr uint8_t kPsf2Separator = 0xFF;
constexpr uint8_t kPsf2StartSeq = 0xFE;

uint32_t Get32(const std::string& b, Psf2Field f) {
  const auto at = [&](size_t i) { return uint32_t(static_cast<uint8_t>(b[f.offset + i])); };
  return at(0) | at(1) << 8 | at(2) << 16 | at(3) << 24;
}

bool StartsWith(const std::string& bytes, const uint8_t* magic, size_t size) {
  if (bytes.size() < size) return false;
  for (size_t i = 0; i < size; ++i)
    if (static_cast<uint8_t>(bytes[i]) != magic[i]) return false;
  return true;
}

bool GoodCell(uint64_t width, uint64_t height) {
  return width >= 1 && height >= 1 && width <= kMaxPsfCell && height <= kMaxPsfCell;
}

// Version 1 table: per glyph, 16-bit code points up to the separator; the
// ones after a sequence mark are sequences and left out.
bool ReadPsf1Table(const std::string& b, size_t at, PsfFont& font) {
  for (unsigned glyph = 0; glyph < font.glyphCount; ++glyph) {
    bool inSequences = false;
    for (;;) {
      if (at + 2 > b.size()) return false;
      const uint16_t value =
          uint16_t(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
      at += 2;
      if (value == kPsf1Separator) break;
      if (value == kPsf1StartSeq) inSequences = true;
      else if (!inSequences) font.unicode[glyph].push_back(value);
    }
  }
  return true;
}

// One UTF-8 character at b[at]; false when the bytes there are none.
bool ReadUtf8(const std::string& b, size_t& at, uint32_t& code) {
  const uint8_t lead = static_cast<uint8_t>(b[at]);
  int more = 0;
  if (lead < 0x80) {
    code = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    code = lead & 0x1F, more = 1;
  } else if ((lead & 0xF0) == 0xE0) {
    code = lead & 0x0F, more = 2;
  } else if ((lead & 0xF8) == 0xF0) {
    code = lead & 0x07, more = 3;
  } else {
    return false;
  }
  if (at + 1 + size_t(more) > b.size()) return false;
  for (int i = 1; i <= more; ++i) {
    const uint8_t next = static_cast<uint8_t>(b[at + size_t(i)]);
    if ((next & 0xC0) != 0x80) return false;
    code = code << 6 | (next & 0x3F);
  }
  at += 1 + size_t(more);
  return true;
}

// Version 2 table: per glyph, UTF-8 characters up to the separator byte;
// after a sequence mark, sequences, left out. A character that does not
// decode is skipped a byte at a time, as the console does.
bool ReadPsf2Table(const std::string& b, size_t at, PsfFont& font) {
  for (unsigned glyph = 0; glyph < font.glyphCount; ++glyph) {
    bool inSequences = false;
    for (;;) {
      if (at >= b.size()) return false;
      const uint8_t byte = static_cast<uint8_t>(b[at]);
      if (byte == kPsf2Separator) {
        ++at;
        break;
      }
      if (byte == kPsf2StartSeq) {
        inSequences = true;
        ++at;
        continue;
      }
      uint32_t code = 0;
      if (!ReadUtf8(b, at, code)) {
        ++at;
        continue;
      }
      if (!inSequences) font.unicode[glyph].push_back(code);
    }
  }
  return true;
}

bool Parse(const std::string& b, PsfFont& font, PsfProblem& problem) {
  size_t glyphsAt = 0, tableAt = 0;
  uint64_t charSize = 0;
  if (StartsWith(b, kPsf1Magic, 2)) {
    if (b.size() < kPsf1HeaderSize) return problem = PsfProblem::kShortHeader, false;
    const uint8_t mode = static_cast<uint8_t>(b[2]);
    font.version = 1;
    font.width = 8;
    font.height = static_cast<uint8_t>(b[3]);
    font.glyphCount = (mode & kPsf1Mode512) ? 512 : 256;
    font.hasUnicodeTable = (mode & (kPsf1ModeTable | kPsf1ModeSeq)) != 0;
    charSize = uint64_t(font.height);
    glyphsAt = kPsf1HeaderSize;
  } else if (StartsWith(b, kPsf2Magic, 4)) {
    if (b.size() < kPsf2HeaderSize) return problem = PsfProblem::kShortHeader, false;
    const uint64_t headerSize = Get32(b, kPsf2HeaderSizeField);
    const uint64_t width = Get32(b, kPsf2Width), height = Get32(b, kPsf2Height);
    const uint64_t length = Get32(b, kPsf2Length);
    charSize = Get32(b, kPsf2CharSize);
    if (headerSize < kPsf2HeaderSize || headerSize > b.size())
      return problem = PsfProblem::kShortHeader, false;
    if (!GoodCell(width, height) || charSize != height * ((width + 7) / 8))
      return problem = PsfProblem::kBadGeometry, false;
    if (length == 0 || length > kMaxPsfGlyphs) return problem = PsfProblem::kTooManyGlyphs, false;
    font.version = 2;
    font.width = int(width);
    font.height = int(height);
    font.glyphCount = unsigned(length);
    font.hasUnicodeTable = (Get32(b, kPsf2Flags) & kPsf2HasTable) != 0;
    glyphsAt = size_t(headerSize);
  } else {
    return problem = PsfProblem::kNoMagic, false;
  }
  if (!GoodCell(uint64_t(font.width), uint64_t(font.height)))
    return problem = PsfProblem::kBadGeometry, false;
  font.bytesPerRow = unsigned(font.width + 7) / 8;
  const uint64_t glyphBytes = uint64_t(font.glyphCount) * charSize;
  if (glyphsAt + glyphBytes > b.size()) return problem = PsfProblem::kShortGlyphs, false;
  font.bitmaps.assign(b.begin() + long(glyphsAt), b.begin() + long(glyphsAt + glyphBytes));
  tableAt = glyphsAt + size_t(glyphBytes);
  if (font.hasUnicodeTable) {
    font.unicode.assign(font.glyphCount, {});
    const bool read = font.version == 1 ? ReadPsf1Table(b, tableAt, font) : ReadPsf2Table(b, tableAt, font);
    if (!read) return problem = PsfProblem::kBadTable, false;
  }
  return true;
}

// The row under the ink of glyph, or -1 when it has none.
int InkBottom(const PsfFont& font, unsigned glyph) {
  for (int y = font.height - 1; y >= 0; --y)
    for (unsigned col = 0; col < font.bytesPerRow; ++col)
      if (font.Row(glyph, y)[col]) return y + 1;
  return -1;
}

// The baseline: under the capital H (else X, I), three quarters down the
// cell where the font has none of them.
int Baseline(const PsfFont& font, const std::map<uint32_t, unsigned>& glyphOf) {
  for (uint32_t letter : {uint32_t('H'), uint32_t('X'), uint32_t('I')}) {
    const auto found = glyphOf.find(letter);
    const unsigned glyph = found != glyphOf.end() ? found->second : letter;
    if ((found != glyphOf.end() || !font.hasUnicodeTable) && glyph < font.glyphCount) {
      const int bottom = InkBottom(font, glyph);
      if (bottom > 0) return bottom;
    }
  }
  return (font.height * 3 + 2) / 4;
}

ExportedGlyph CellGlyph(const PsfFont& font, unsigned glyph, unsigned code, int ascent) {
  ExportedGlyph g;
  g.code = code;
  g.metrics.leftSideBearing = 0;
  g.metrics.rightSideBearing = int16_t(font.width);
  g.metrics.characterWidth = int16_t(font.width);
  g.metrics.ascent = int16_t(ascent);
  g.metrics.descent = int16_t(font.height - ascent);
  const uint8_t* cell = font.Row(glyph, 0);
  g.bits.assign(cell, cell + size_t(font.height) * font.bytesPerRow);
  // Bits past the width are no ink.
  if (font.width % 8)
    for (int y = 0; y < font.height; ++y)
      g.bits[size_t(y) * font.bytesPerRow + font.bytesPerRow - 1] &=
          uint8_t(0xFF << (8 - font.width % 8));
  return g;
}

}  // namespace

bool ParsePsf(const std::string& bytes, PsfFont& font, PsfProblem& problem) {
  font = PsfFont();
  problem = PsfProblem::kNone;
  if (Parse(bytes, font, problem)) return true;
  font = PsfFont();
  return false;
}

int PsfToFace(const PsfFont& font, const std::string& stem, BitmapFace& face,
              unsigned& codesLeftOut) {
  face = BitmapFace();
  codesLeftOut = 0;
  // code -> glyph, the first glyph that names a code keeping it.
  std::map<uint32_t, unsigned> glyphOf;
  if (font.hasUnicodeTable) {
    for (unsigned glyph = 0; glyph < font.glyphCount; ++glyph)
      for (uint32_t code : font.unicode[glyph]) {
        if (code > kMaxFaceCode) {
          if (glyphOf.emplace(code, glyph).second) ++codesLeftOut;
          continue;
        }
        glyphOf.emplace(code, glyph);
      }
    for (auto it = glyphOf.begin(); it != glyphOf.end();)
      it = it->first > kMaxFaceCode ? glyphOf.erase(it) : std::next(it);
    face.names.registry = "iso10646";
    face.names.encoding = "1";
  } else {
    for (unsigned glyph = 0; glyph < font.glyphCount && glyph <= kMaxFaceCode; ++glyph)
      glyphOf.emplace(glyph, glyph);
    face.names.registry = "misc";
    face.names.encoding = "fontspecific";
  }
  const uint64_t cellBytes = uint64_t(font.height) * font.bytesPerRow;
  if (glyphOf.size() * cellBytes > kMaxFaceGlyphBytes) return FonTooLarge;
  if (glyphOf.empty()) return BadFontFormat;

  const int ascent = Baseline(font, glyphOf);
  face.pixelSize = font.height;
  face.ascent = ascent;
  face.descent = font.height - ascent;
  face.names.family = stem;
  face.names.weight = stem.find("Bold") != std::string::npos ? "bold" : "medium";
  face.names.slant = "r";
  face.names.setwidth = "normal";
  face.glyphs.reserve(glyphOf.size());
  for (const auto& [code, glyph] : glyphOf) face.glyphs.push_back(CellGlyph(font, glyph, code, ascent));
  if (font.hasUnicodeTable && glyphOf.count(0xFFFD)) face.defaultCode = 0xFFFD;
  return Successful;
}
