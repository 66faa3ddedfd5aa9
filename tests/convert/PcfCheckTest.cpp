// SPDX-License-Identifier: MIT
// The check of a PCF font's structure before the font library reads it:
// every real font passes, and each kind of damage the library's reader does
// not survive is refused, on a real font changed in one place.
#include "convert/PcfCheck.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "convert/Decompress.h"
#include "convert/FontFileType.h"
#include "convert/SourceFont.h"
#include "support/TestFiles.h"

namespace {

std::string SystemFont(const std::string& path) {
  std::string bytes;
  int type = 0;
  if (ReadSourceFont(path, FontFileType(path), bytes, type) != SourceOutcome::kDone) return "";
  return bytes;
}

uint32_t Lsb32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
         uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24;
}
void PutLsb32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i));
}
// Numbers inside a table are in its format's byte order; the system fonts
// are most significant byte first.
void PutMsb32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (24 - 8 * i));
}
void PutMsb16(std::string& b, size_t at, uint32_t v) {
  b[at] = char(v >> 8);
  b[at + 1] = char(v);
}

// The offset of the table of kind, 0 when there is none.
size_t TableOffset(const std::string& b, uint32_t kind) {
  for (uint32_t i = 0; i < Lsb32(b, 4); ++i)
    if (Lsb32(b, 8 + 16 * i) == kind) return Lsb32(b, 8 + 16 * i + 12);
  return 0;
}

constexpr uint32_t kProperties = 1, kMetrics = 4, kBitmaps = 8, kEncodings = 32;

TEST(PcfCheck, EverySystemFontIsSound) {
  int checked = 0;
  for (const char* dir : {"misc", "75dpi", "100dpi"}) {
    const std::string root = std::string("/usr/share/fonts/X11/") + dir + "/";
    for (const std::string& name : testing_support::DirectoryNames(root)) {
      if (FontFileType(name) != kTypePcfGz) continue;
      EXPECT_EQ(CheckPcf(SystemFont(root + name)), PcfFault::kSound) << name;
      ++checked;
    }
  }
  if (checked == 0) GTEST_SKIP() << "no system fonts (xfonts-base)";
}

TEST(PcfCheck, RefusesWhatTheLibraryWouldNotSurvive) {
  const std::string font = SystemFont("/usr/share/fonts/X11/misc/9x15-ISO8859-1.pcf.gz");
  if (font.empty()) GTEST_SKIP() << "no 9x15-ISO8859-1 (xfonts-base)";
  ASSERT_EQ(CheckPcf(font), PcfFault::kSound);
  struct Case {
    const char* label;
    std::function<void(std::string&)> damage;
    PcfFault fault;
  };
  const size_t properties = TableOffset(font, kProperties);
  const size_t metrics = TableOffset(font, kMetrics);
  const size_t bitmaps = TableOffset(font, kBitmaps);
  const size_t encodings = TableOffset(font, kEncodings);
  // The font's compressed metrics: the count of its glyphs.
  const uint32_t glyphs = uint32_t(uint8_t(font[metrics + 4])) << 8 | uint8_t(font[metrics + 5]);
  const Case cases[] = {
      {"cut in the header", [](std::string& b) { b.resize(6); }, PcfFault::kNoHeader},
      {"another magic", [](std::string& b) { b[1] = 'g'; }, PcfFault::kNoHeader},
      {"no tables", [](std::string& b) { PutLsb32(b, 4, 0); }, PcfFault::kBadTableCount},
      {"more tables than kinds", [](std::string& b) { PutLsb32(b, 4, 10); },
       PcfFault::kBadTableCount},
      // The font that crashed the library's reader: a table offset made
      // huge by its high byte.
      {"byte 103 set to 0x93", [](std::string& b) { b[103] = char(0x93); },
       PcfFault::kBadTableEntry},
      {"a table past the end", [](std::string& b) { PutLsb32(b, 8 + 12, uint32_t(b.size())); },
       PcfFault::kBadTableEntry},
      {"an unknown kind", [](std::string& b) { PutLsb32(b, 8, 1 << 12); },
       PcfFault::kBadTableEntry},
      {"a kind twice", [](std::string& b) { PutLsb32(b, 8 + 16, Lsb32(b, 8)); },
       PcfFault::kBadTableEntry},
      {"format word unlike the entry's",
       [=](std::string& b) { b[properties] ^= 0x04; }, PcfFault::kBadFormat},
      {"a property name outside the pool",
       [=](std::string& b) { PutMsb32(b, properties + 8, 0x7FFFFF); },
       PcfFault::kBadProperties},
      {"a property of a third kind", [=](std::string& b) { b[properties + 12] = 2; },
       PcfFault::kBadProperties},
      {"more metrics than the file holds",
       [=](std::string& b) { PutMsb16(b, metrics + 4, 0xFFFF); }, PcfFault::kBadMetrics},
      {"a glyph of negative width",  // compressed metrics: right bearing below the left
       [=](std::string& b) { b[metrics + 6 + 5 * 65 + 1] = char(0x00); }, PcfFault::kBadMetrics},
      {"a glyph's bitmap outside the bitmaps",
       [=](std::string& b) { PutMsb32(b, bitmaps + 8 + 4 * 65, 0x7FFFFFF0); },
       PcfFault::kBadBitmaps},
      {"fewer bitmaps than metrics",
       [=](std::string& b) { PutMsb32(b, bitmaps + 4, Lsb32(b, bitmaps + 4) ^ 0x01000000); },
       PcfFault::kBadBitmaps},
      {"a code naming a glyph the font lacks",
       [=](std::string& b) { PutMsb16(b, encodings + 14 + 2 * 65, 0x7000); },
       PcfFault::kBadEncoding},
      {"a code naming the glyph one past the last",
       [=](std::string& b) { PutMsb16(b, encodings + 14 + 2 * 65, glyphs); }, PcfFault::kBadEncoding},
      {"a code range wider than a row",
       [=](std::string& b) { PutMsb16(b, encodings + 6, 0x0200); }, PcfFault::kBadEncoding},
  };
  for (const Case& c : cases) {
    std::string damaged = font;
    c.damage(damaged);
    EXPECT_EQ(CheckPcf(damaged), c.fault) << c.label;
  }
}

}  // namespace
