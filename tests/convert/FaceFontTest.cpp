// SPDX-License-Identifier: MIT
// Console fonts, OpenType bitmap strikes and outline fonts as conversion
// sources: the console font reader over fonts built here from a
// description, and the real fonts of console-setup-linux,
// fonts-terminus-otb and fonts-dejavu-core converted and read back from
// the .FON files, every code against its source: the console font's own
// bits, FreeType's strikes and FreeType's hinted monochrome rendering.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <set>
#include <utility>

#include "convert/BitmapFace.h"
#include "convert/Decompress.h"
#include "convert/FaceFontFile.h"
#include "convert/FonExport.h"
#include "convert/FontFileType.h"
#include "convert/FreeTypeFont.h"
#include "convert/PsfFont.h"
#include "fontdb/FontsDir.h"
#include "operations/FontOperations.h"
#include "support/FreeTypeFace.h"
#include "support/TestFiles.h"

namespace {

using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::ScratchDir;

constexpr char kConsoleFonts[] = "/usr/share/consolefonts/";
constexpr char kTerminus[] = "/usr/share/fonts/opentype/terminus/";
constexpr char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/";

// ------------------------------------------------------ fonts described here

void Put16(std::string& out, unsigned v) {
  out += char(v & 0xFF);
  out += char(v >> 8 & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += char(v >> (8 * i) & 0xFF);
}
std::string Utf8(uint32_t c) {
  std::string s;
  if (c < 0x80) {
    s += char(c);
  } else if (c < 0x800) {
    s += char(0xC0 | c >> 6), s += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += char(0xE0 | c >> 12), s += char(0x80 | (c >> 6 & 0x3F)), s += char(0x80 | (c & 0x3F));
  } else {
    s += char(0xF0 | c >> 18), s += char(0x80 | (c >> 12 & 0x3F));
    s += char(0x80 | (c >> 6 & 0x3F)), s += char(0x80 | (c & 0x3F));
  }
  return s;
}

// Glyph g's row y: a pattern unique per glyph and row.
uint8_t PatternRow(unsigned g, int y) { return uint8_t((g * 7 + unsigned(y) * 13 + 1) & 0xFF); }

// A version 1 font of count (256 or 512) 8 x height glyphs; with a table
// when table is given (per glyph, the code points, then the sequences).
struct Psf1Entry {
  std::vector<unsigned> codes;
  std::vector<std::vector<unsigned>> sequences;
};
std::string Psf1(int height, unsigned count, const std::vector<Psf1Entry>* table) {
  std::string out = {0x36, 0x04};
  out += char((count == 512 ? 1 : 0) | (table ? 2 : 0));
  out += char(height);
  for (unsigned g = 0; g < count; ++g)
    for (int y = 0; y < height; ++y) out += char(PatternRow(g, y));
  if (!table) return out;
  for (unsigned g = 0; g < count; ++g) {
    const Psf1Entry* e = g < table->size() ? &(*table)[g] : nullptr;
    if (e) {
      for (unsigned c : e->codes) Put16(out, c);
      for (const auto& seq : e->sequences) {
        Put16(out, 0xFFFE);
        for (unsigned c : seq) Put16(out, c);
      }
    }
    Put16(out, 0xFFFF);
  }
  return out;
}

// A version 2 font of count glyphs of width x height, with a UTF-8 table
// (per glyph, code points) when table is given; bytesPerGlyph overrides
// the header's glyph size.
std::string Psf2(int width, int height, unsigned count,
                 const std::vector<std::vector<uint32_t>>* table, long bytesPerGlyph = -1) {
  const unsigned stride = unsigned(width + 7) / 8;
  std::string out = {char(0x72), char(0xB5), char(0x4A), char(0x86)};
  Put32(out, 0);
  Put32(out, 32);
  Put32(out, table ? 1 : 0);
  Put32(out, count);
  Put32(out, bytesPerGlyph >= 0 ? uint32_t(bytesPerGlyph) : stride * unsigned(height));
  Put32(out, uint32_t(height));
  Put32(out, uint32_t(width));
  for (unsigned g = 0; g < count; ++g)
    for (int y = 0; y < height; ++y)
      for (unsigned b = 0; b < stride; ++b) out += char(PatternRow(g + b, y));
  if (!table) return out;
  for (unsigned g = 0; g < count; ++g) {
    if (g < table->size())
      for (uint32_t c : (*table)[g]) out += Utf8(c);
    out += char(0xFF);
  }
  return out;
}

TEST(PsfFont, ReadsBothVersionsWithAndWithoutTheirTables) {
  const std::vector<Psf1Entry> table1 = {{{0x41, 0x391}, {{0x41, 0x301}}}, {{0x42}, {}}};
  const std::vector<std::vector<uint32_t>> table2 = {{0x41, 0x1F600}, {0x2500, 0x41}};
  struct Case {
    const char* label;
    std::string bytes;
    int version, width, height;
    unsigned glyphs;
    std::map<unsigned, unsigned> codes;  // code -> glyph of the face, a sample
    size_t faceCodes;
    unsigned leftOut;
    const char* registry;
  } cases[] = {
      {"PSF1, 256, no table", Psf1(16, 256, nullptr), 1, 8, 16, 256, {{0, 0}, {0x41, 0x41}, {255, 255}},
       256, 0, "misc"},
      {"PSF1, 512, table with a sequence", Psf1(14, 512, &table1), 1, 8, 14, 512,
       {{0x41, 0}, {0x391, 0}, {0x42, 1}}, 3, 0, "iso10646"},
      {"PSF2, 12x24, UTF-8 table, a code past U+FFFF, a code twice",
       Psf2(12, 24, 4, &table2), 2, 12, 24, 4, {{0x41, 0}, {0x2500, 1}}, 2, 1, "iso10646"},
      {"PSF2, 6 wide, no table", Psf2(6, 12, 3, nullptr), 2, 6, 12, 3, {{2, 2}}, 3, 0, "misc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PsfFont font;
    PsfProblem problem;
    ASSERT_TRUE(ParsePsf(c.bytes, font, problem));
    EXPECT_EQ(font.version, c.version);
    EXPECT_EQ(font.width, c.width);
    EXPECT_EQ(font.height, c.height);
    EXPECT_EQ(font.glyphCount, c.glyphs);
    BitmapFace face;
    unsigned leftOut = 99;
    ASSERT_EQ(PsfToFace(font, "Test-Font16", face, leftOut), Successful);
    EXPECT_EQ(face.glyphs.size(), c.faceCodes);
    EXPECT_EQ(leftOut, c.leftOut);
    EXPECT_EQ(face.names.registry, c.registry);
    EXPECT_EQ(face.pixelSize, c.height);
    EXPECT_EQ(face.ascent + face.descent, c.height);
    std::map<unsigned, const ExportedGlyph*> byCode;
    for (const ExportedGlyph& g : face.glyphs) byCode[g.code] = &g;
    const unsigned stride = unsigned(c.width + 7) / 8;
    for (const auto& [code, glyph] : c.codes) {
      SCOPED_TRACE("code " + std::to_string(code));
      ASSERT_TRUE(byCode.count(code));
      const ExportedGlyph& g = *byCode[code];
      EXPECT_EQ(g.metrics.characterWidth, c.width);
      EXPECT_EQ(g.metrics.leftSideBearing, 0);
      ASSERT_EQ(g.bits.size(), stride * unsigned(c.height));
      const uint8_t lastMask = uint8_t(0xFF << ((8 - c.width % 8) % 8));
      for (int y = 0; y < c.height; ++y)
        for (unsigned b = 0; b < stride; ++b) {
          const uint8_t want = uint8_t(PatternRow(glyph + (c.version == 2 ? b : 0), y) &
                                       (b + 1 == stride ? lastMask : 0xFF));
          EXPECT_EQ(g.bits[y * stride + b], want) << "row " << y;
        }
    }
  }
}

TEST(PsfFont, RefusesWhatDoesNotHold) {
  const std::vector<std::vector<uint32_t>> table = {{0x41}, {0x42}};
  std::string noTableEnd = Psf2(8, 8, 2, &table);
  noTableEnd.pop_back();
  std::string shortGlyphs = Psf1(16, 256, nullptr);
  shortGlyphs.resize(shortGlyphs.size() - 1);
  std::string zeroHeight = Psf1(16, 256, nullptr);
  zeroHeight[3] = 0;
  struct Case {
    const char* label;
    std::string bytes;
    PsfProblem problem;
  } cases[] = {
      {"empty", "", PsfProblem::kNoMagic},
      {"BDF text", "STARTFONT 2.1\n", PsfProblem::kNoMagic},
      {"PSF1 header cut", std::string("\x36\x04\x00", 3), PsfProblem::kShortHeader},
      {"PSF2 header cut", Psf2(8, 8, 1, nullptr).substr(0, 20), PsfProblem::kShortHeader},
      {"PSF1 height 0", zeroHeight, PsfProblem::kBadGeometry},
      {"PSF2 width 0", Psf2(0, 8, 1, nullptr), PsfProblem::kBadGeometry},
      {"PSF2 glyph size not its cell's", Psf2(8, 8, 1, nullptr, 9), PsfProblem::kBadGeometry},
      {"PSF2 cell past the largest", Psf2(300, 8, 1, nullptr), PsfProblem::kBadGeometry},
      {"PSF2 no glyph", Psf2(8, 8, 0, nullptr), PsfProblem::kTooManyGlyphs},
      {"PSF1 glyphs cut", shortGlyphs, PsfProblem::kShortGlyphs},
      {"PSF2 table cut", noTableEnd, PsfProblem::kBadTable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    PsfFont font;
    PsfProblem problem;
    EXPECT_FALSE(ParsePsf(c.bytes, font, problem));
    EXPECT_EQ(problem, c.problem);
    EXPECT_EQ(font.glyphCount, 0u);
  }
}

// A header that claims 65536 glyphs of 255 x 255 is refused before memory
// for them is taken: the glyphs are not there.
TEST(PsfFont, HugeClaimsAreRefusedByTheBytesThereAre) {
  std::string bytes = Psf2(255, 255, 1, nullptr);
  bytes[16] = 0, bytes[17] = 0, bytes[18] = 1, bytes[19] = 0;  // 65536 glyphs
  PsfFont font;
  PsfProblem problem;
  EXPECT_FALSE(ParsePsf(bytes, font, problem));
  EXPECT_EQ(problem, PsfProblem::kShortGlyphs);
}

// Each code carries its own bitmap: a font whose glyphs would take more
// than a face may hold is refused, not made.
TEST(PsfFont, AFaceOverItsGlyphBudgetIsRefused) {
  PsfFont font;
  font.version = 2;
  font.width = font.height = 255;
  font.bytesPerRow = 32;
  font.glyphCount = unsigned(kMaxFaceGlyphBytes / (32 * 255)) + 1;
  font.bitmaps.assign(size_t(font.glyphCount) * 32 * 255, 0);
  BitmapFace face;
  unsigned leftOut = 0;
  EXPECT_EQ(PsfToFace(font, "huge", face, leftOut), FonTooLarge);
  EXPECT_TRUE(face.glyphs.empty());
  font.glyphCount -= 2;
  EXPECT_EQ(PsfToFace(font, "huge", face, leftOut), Successful);
}

// ------------------------------------------------- converted and read back

// The ink of a glyph as points from its origin, y upwards.
using Ink = std::set<std::pair<int, int>>;

Ink InkOf(const ExportedGlyph& g) {
  Ink ink;
  const int width = g.metrics.rightSideBearing - g.metrics.leftSideBearing;
  const int rows = g.metrics.ascent + g.metrics.descent;
  const int stride = (width + 7) / 8;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x)
      if (size_t(y * stride + x / 8) < g.bits.size() && (g.bits[y * stride + x / 8] & (0x80 >> (x % 8))))
        ink.insert({g.metrics.leftSideBearing + x, g.metrics.ascent - 1 - y});
  return ink;
}

Ink InkOf(FT_GlyphSlot slot) {
  Ink ink;
  const FT_Bitmap& b = slot->bitmap;
  for (unsigned y = 0; y < b.rows; ++y)
    for (unsigned x = 0; x < b.width; ++x) {
      const unsigned char* row = b.buffer + y * b.pitch;
      const bool set = b.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x / 8] & (0x80 >> (x % 8))) != 0
                                                          : row[x] >= 128;
      if (set) ink.insert({slot->bitmap_left + int(x), slot->bitmap_top - 1 - int(y)});
    }
  return ink;
}

// Converts source into a fresh directory and returns the glyphs of each
// face made, by file name.
struct Converted {
  ConvertedSource done;
  std::map<std::string, std::map<unsigned, ExportedGlyph>> glyphs;  // file -> code -> glyph
  std::map<std::string, ExportedFont> fonts;
};

Converted ConvertAndExport(const ScratchDir& dir, const std::string& source,
                           const FaceFontOptions& options = FaceFontOptions()) {
  Converted out;
  testing_support::WriteFile(dir / "fonts.dir", "0\n");
  out.done = ConvertSourceFile(dir.path(), source, FontFileType(source),
                               [](const std::string&) { return true; }, nullptr, options);
  for (const std::string& name : out.done.resultNames) {
    ExportedFont font;
    EXPECT_EQ(ExportConvertedFont(dir / name, font), Successful) << name;
    for (const ExportedGlyph& g : font.glyphs) out.glyphs[name][g.code] = g;
    out.fonts[name] = std::move(font);
  }
  return out;
}

std::string Property(const ExportedFont& font, const std::string& name) {
  for (const ExportedProperty& p : font.properties)
    if (p.name == name) return p.isString ? p.text : std::to_string(p.value);
  return std::string();
}

TEST(ConsoleFonts, EveryCodeOfTheTableReadsBackWithItsGlyphsBits) {
  // PSF1 of 256 and 512 glyphs, PSF2 of 16 and 6 pixels' width.
  for (const char* name : {"Lat15-Fixed16.psf.gz", "Uni2-VGA8.psf.gz", "Lat15-TerminusBold32x16.psf.gz",
                           "Uni3-Terminus12x6.psf.gz"}) {
    SCOPED_TRACE(name);
    const std::string path = std::string(kConsoleFonts) + name;
    if (!Exists(path)) GTEST_SKIP() << "console-setup-linux is not installed";
    std::string bytes;
    ASSERT_EQ(GunzipBytes(ReadFile(path), kMaxFontFileBytes, bytes), DecodeResult::kDecoded);
    PsfFont psf;
    PsfProblem problem;
    ASSERT_TRUE(ParsePsf(bytes, psf, problem));
    ASSERT_TRUE(psf.hasUnicodeTable);

    ScratchDir dir;
    const Converted c = ConvertAndExport(dir, path);
    ASSERT_EQ(c.done.result, SourceOutcome::kDone);
    ASSERT_EQ(c.done.resultNames.size(), 1u);
    const std::string file = c.done.resultNames.front();
    EXPECT_EQ(file, IndexFileName(FaceFontStem(name) + ".fon"));
    const ExportedFont& font = c.fonts.at(file);
    EXPECT_GT(font.lastRow, 0u) << "a Unicode console font is a two-byte font";
    EXPECT_EQ(Property(font, "CHARSET_REGISTRY"), "iso10646");
    EXPECT_EQ(Property(font, "SPACING"), "c");
    EXPECT_EQ(font.fontAscent + font.fontDescent, psf.height);

    std::map<uint32_t, unsigned> glyphOf;
    for (unsigned g = 0; g < psf.glyphCount; ++g)
      for (uint32_t code : psf.unicode[g])
        if (code <= 0xFFFF) glyphOf.emplace(code, g);
    const auto& glyphs = c.glyphs.at(file);
    size_t checked = 0;
    for (const auto& [code, glyph] : glyphOf) {
      const auto found = glyphs.find(code);
      ASSERT_NE(found, glyphs.end()) << "U+" << std::hex << code;
      const ExportedGlyph& g = found->second;
      EXPECT_EQ(g.metrics.characterWidth, psf.width);
      Ink want;
      for (int y = 0; y < psf.height; ++y)
        for (int x = 0; x < psf.width; ++x)
          if (psf.Ink(glyph, x, y)) want.insert({x, font.fontAscent - 1 - y});
      ASSERT_EQ(InkOf(g), want) << "U+" << std::hex << code;
      ++checked;
    }
    EXPECT_GT(checked, 250u);
  }
}

// Renders code of face as the conversion asks FreeType to.
bool Render(FT_Face face, unsigned code) {
  const FT_UInt index = FT_Get_Char_Index(face, code);
  return index && !FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO);
}

// Every code of FreeType's Unicode map up to U+FFFF against the glyph of
// that code in the converted file: the same advance and the same ink at
// the same place. Returns the number of codes checked.
size_t ExpectFaceMatches(FT_Face face, const std::map<unsigned, ExportedGlyph>& glyphs,
                         int& negativeLeft, int& pastAdvance) {
  size_t checked = 0;
  FT_UInt index = 0;
  for (FT_ULong code = FT_Get_First_Char(face, &index); index; code = FT_Get_Next_Char(face, code, &index)) {
    if (code > 0xFFFF) continue;
    EXPECT_TRUE(Render(face, unsigned(code)));
    const FT_GlyphSlot slot = face->glyph;
    const Ink want = InkOf(slot);
    const long advance = (slot->advance.x + 32) >> 6;
    const auto found = glyphs.find(unsigned(code));
    if (found == glyphs.end()) {
      // Only a glyph with nothing to show, no ink and no advance, is no
      // glyph to X.
      EXPECT_TRUE(want.empty() && advance == 0) << "U+" << std::hex << code << " missing";
      continue;
    }
    const ExportedGlyph& g = found->second;
    EXPECT_EQ(g.metrics.characterWidth, advance) << "U+" << std::hex << code;
    EXPECT_EQ(InkOf(g), want) << "U+" << std::hex << code;
    if (!want.empty() && want.begin()->first < 0) ++negativeLeft;
    if (!want.empty() && want.rbegin()->first >= advance) ++pastAdvance;
    ++checked;
  }
  return checked;
}

TEST(OpenTypeStrikes, EveryCodeOfEveryStrikeReadsBackAsFreeTypeGivesIt) {
  testing_support::FreeType ft;
  struct Case {
    std::string path;
    size_t codes;  // per strike
  } cases[] = {
      {std::string(kTerminus) + "terminus-normal.otb", 1325},
      {std::string(kTerminus) + "terminus-bold-oblique.otb", 1325},
      // A TrueType file of one strike and no outlines.
      {"/usr/share/wine/fonts/small_fonts.ttf", 513},
  };
  for (const Case& k : cases) {
    const std::string& path = k.path;
    const std::string name = path.substr(path.rfind('/') + 1);
    SCOPED_TRACE(name);
    if (!Exists(path)) GTEST_SKIP() << path << " is not installed";
    ScratchDir dir;
    const Converted c = ConvertAndExport(dir, path);
    ASSERT_EQ(c.done.result, SourceOutcome::kDone);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(ft.library(), path.c_str(), 0, &face), 0);
    ASSERT_EQ(c.done.resultNames.size(), size_t(face->num_fixed_sizes));
    int negativeLeft = 0, pastAdvance = 0;
    for (int s = 0; s < face->num_fixed_sizes; ++s) {
      const int pixels = int(face->available_sizes[s].y_ppem >> 6);
      const std::string file = IndexFileName(FaceFontStem(name) + "-" + std::to_string(pixels) + ".fon");
      SCOPED_TRACE(file);
      ASSERT_TRUE(c.glyphs.count(file));
      ASSERT_EQ(FT_Select_Size(face, s), 0);
      EXPECT_EQ(ExpectFaceMatches(face, c.glyphs.at(file), negativeLeft, pastAdvance), k.codes);
      EXPECT_EQ(Property(c.fonts.at(file), "PIXEL_SIZE"), std::to_string(pixels));
    }
    if (name.find("oblique") != std::string::npos) {
      // The slanted glyphs reach left of their origin and past their
      // advance, and keep doing so.
      EXPECT_GT(negativeLeft, 100);
      EXPECT_GT(pastAdvance, 100);
    }
    FT_Done_Face(face);
  }
}

TEST(OutlineFonts, EveryCodeAtEverySizeReadsBackAsFreeTypeRendersIt) {
  testing_support::FreeType ft;
  struct Case {
    std::string path;
    unsigned codesPastFFFF;
    size_t leastCodes;
  } cases[] = {{std::string(kDejaVu) + "DejaVuSansMono.ttf", 63, 3000},
               {std::string(kDejaVu) + "DejaVuSans.ttf", 548, 5000},
               // Type 1, as text.
               {"/usr/share/groff/1.22.4/font/devps/freeeuro.pfa", 0, 1}};
  FaceFontOptions options;
  options.outlineSizes = {10, 16};
  for (const Case& k : cases) {
    const std::string& path = k.path;
    const std::string name = path.substr(path.rfind('/') + 1);
    SCOPED_TRACE(name);
    if (!Exists(path)) GTEST_SKIP() << path << " is not installed";
    ScratchDir dir;
    const Converted c = ConvertAndExport(dir, path, options);
    ASSERT_EQ(c.done.result, SourceOutcome::kDone);
    ASSERT_EQ(c.done.resultNames.size(), 2u);
    EXPECT_EQ(c.done.codesLeftOut, k.codesPastFFFF);
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(ft.library(), path.c_str(), 0, &face), 0);
    for (int pixels : options.outlineSizes) {
      const std::string file = IndexFileName(FaceFontStem(name) + "-" + std::to_string(pixels) + ".fon");
      SCOPED_TRACE(file);
      ASSERT_TRUE(c.glyphs.count(file));
      ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels)), 0);
      int negativeLeft = 0, pastAdvance = 0;
      EXPECT_GE(ExpectFaceMatches(face, c.glyphs.at(file), negativeLeft, pastAdvance), k.leastCodes);
      // A combining mark keeps its zero advance and its ink left of it.
      const auto& glyphs = c.glyphs.at(file);
      if (name == "DejaVuSans.ttf") {
        EXPECT_GT(c.fonts.at(file).lastRow, 0u);
        ASSERT_TRUE(glyphs.count(0x301));
        EXPECT_EQ(glyphs.at(0x301).metrics.characterWidth, 0);
        EXPECT_FALSE(InkOf(glyphs.at(0x301)).empty());
      }
    }
    FT_Done_Face(face);
  }
}

// A file may make kMaxFacesPerFile faces: more sizes than that refuse the
// file before any face is made.
TEST(OutlineFonts, MoreSizesThanAFileMayMakeAreRefused) {
  const std::string path = std::string(kDejaVu) + "DejaVuSansMono.ttf";
  if (!Exists(path)) GTEST_SKIP() << path << " is not installed";
  FaceFontOptions options;
  options.outlineSizes.clear();
  for (int size = kMinOutlinePixels; options.outlineSizes.size() < kMaxFacesPerFile; ++size)
    options.outlineSizes.push_back(size);
  FaceFontFile file;
  EXPECT_EQ(file.Open(ReadFile(path), kTypeTtf, path, options), Successful);
  EXPECT_EQ(file.count(), kMaxFacesPerFile);
  options.outlineSizes.push_back(options.outlineSizes.back() + 1);
  EXPECT_EQ(file.Open(ReadFile(path), kTypeTtf, path, options), FonTooLarge);
  EXPECT_EQ(file.count(), 0u);
}

// ------------------------------------------------------------------ names

std::string FirstXlfd(const std::string& source, const FaceFontOptions& options) {
  ScratchDir dir;
  const Converted c = ConvertAndExport(dir, source, options);
  if (c.done.resultNames.empty()) return "(not converted)";
  return Property(c.fonts.at(c.done.resultNames.front()), "FONT");
}

TEST(FaceFontNames, XlfdFromTheFontsOwnNames) {
  FaceFontOptions at16;
  at16.outlineSizes = {16};
  FaceFontOptions at16of100 = at16;
  at16of100.resolution = 100;
  struct Case {
    std::string source;
    FaceFontOptions options;
    const char* xlfd;
  } cases[] = {
      {std::string(kTerminus) + "terminus-normal.otb", at16,
       "-misc-Terminus-medium-r-normal--12-116-75-75-c-60-iso10646-1"},
      // Weight from the OS/2 class, slant from the style: FreeType flags
      // neither; the slanted ink leaves its cells.
      {std::string(kTerminus) + "terminus-bold-oblique.otb", at16,
       "-misc-Terminus-bold-o-normal--12-116-75-75-m-60-iso10646-1"},
      {std::string(kDejaVu) + "DejaVuSans.ttf", at16,
       "-misc-DejaVu Sans-medium-r-normal--16-154-75-75-p-106-iso10646-1"},
      {std::string(kDejaVu) + "DejaVuSans.ttf", at16of100,
       "-misc-DejaVu Sans-medium-r-normal--16-116-100-100-p-106-iso10646-1"},
      {std::string(kDejaVu) + "DejaVuSansMono-Oblique.ttf", at16,
       "-misc-DejaVu Sans Mono-medium-o-normal--16-154-75-75-m-100-iso10646-1"},
      {std::string(kDejaVu) + "DejaVuSans-ExtraLight.ttf", at16,
       "-misc-DejaVu Sans Light-extralight-r-normal--16-154-75-75-p-100-iso10646-1"},
      {std::string(kDejaVu) + "DejaVuSansCondensed.ttf", at16,
       "-misc-DejaVu Sans Condensed-medium-r-semicondensed--16-154-75-75-p-97-iso10646-1"},
      {std::string(kConsoleFonts) + "Lat15-TerminusBold32x16.psf.gz", at16,
       "-misc-Lat15 TerminusBold32x16-bold-r-normal--32-308-75-75-c-160-iso10646-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    if (!Exists(c.source)) GTEST_SKIP() << c.source << " is not installed";
    EXPECT_EQ(FirstXlfd(c.source, c.options), c.xlfd);
  }
}

// The fields of an XLFD, lower-cased, the leading '-' dropped.
std::vector<std::string> Fields(const std::string& xlfd) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : xlfd.substr(1)) {
    if (c == '-') {
      fields.push_back(field);
      field.clear();
    } else {
      field += char(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  fields.push_back(field);
  return fields;
}

// The X server's font tools name the same files: mkfontscale -b for the
// strikes, mkfontscale for outline files. Foundry, family, weight, set
// width and character set agree; the slant of the oblique terminus files
// (which flag no slant) is the font's own "o" here where mkfontscale says
// "r"; sizes and spacing are the face's here, not the scalable font's.
TEST(FaceFontNames, AgreeWithTheServersFontToolsFieldByField) {
  enum { kFoundry, kFamily, kWeight, kSlant, kSetwidth };
  struct Case {
    std::string file;
    bool bitmap;
    const char* ourSlant;  // where it differs; null when the same
  } cases[] = {
      {std::string(kTerminus) + "terminus-normal.otb", true, nullptr},
      {std::string(kTerminus) + "terminus-bold.otb", true, nullptr},
      {std::string(kTerminus) + "terminus-oblique.otb", true, "o"},
      {std::string(kDejaVu) + "DejaVuSans.ttf", false, nullptr},
      {std::string(kDejaVu) + "DejaVuSansMono-BoldOblique.ttf", false, nullptr},
      {std::string(kDejaVu) + "DejaVuSans-ExtraLight.ttf", false, nullptr},
      {std::string(kDejaVu) + "DejaVuSansCondensed-Bold.ttf", false, nullptr},
  };
  FaceFontOptions at12;
  at12.outlineSizes = {12};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    if (!Exists(c.file)) GTEST_SKIP() << c.file << " is not installed";
    ScratchDir tools;
    const std::string name = c.file.substr(c.file.rfind('/') + 1);
    testing_support::WriteFile(tools / name, ReadFile(c.file));
    std::vector<std::string> argv = {"mkfontscale"};
    if (c.bitmap) argv.push_back("-b");
    argv.insert(argv.end(), {"-o", tools / "fonts.scale", tools.path()});
    if (testing_support::RunProgram(argv) != 0) GTEST_SKIP() << "mkfontscale does not run";
    std::string theirs;
    const std::string scale = ReadFile(tools / "fonts.scale");
    for (size_t at = 0; at < scale.size();) {
      const size_t end = std::min(scale.find('\n', at), scale.size());
      const std::string line = scale.substr(at, end - at);
      const std::string unicode = "-iso10646-1";
      if (theirs.empty() && line.size() > unicode.size() &&
          line.compare(line.size() - unicode.size(), unicode.size(), unicode) == 0 &&
          line.find(' ') != std::string::npos)
        theirs = line.substr(line.find(' ') + 1);
      at = end + 1;
    }
    ASSERT_FALSE(theirs.empty()) << scale;
    const std::vector<std::string> a = Fields(FirstXlfd(c.file, at12)), b = Fields(theirs);
    ASSERT_EQ(a.size(), 14u);
    ASSERT_EQ(b.size(), 14u);
    for (int f : {int(kFoundry), int(kFamily), int(kWeight), int(kSetwidth), 12, 13})
      EXPECT_EQ(a[size_t(f)], b[size_t(f)]) << "field " << f << " of " << theirs;
    EXPECT_EQ(a[kSlant], c.ourSlant ? std::string(c.ourSlant) : b[kSlant]);
  }
}

TEST(FaceFontNames, PixelSizeLists) {
  struct Case {
    const char* text;
    bool ok;
    std::vector<int> sizes;
  } cases[] = {
      {"10,12,16", true, {10, 12, 16}}, {"16,10,16", true, {10, 16}}, {"4", true, {4}},
      {"128", true, {128}},            {"3", false, {}},             {"129", false, {}},
      {"", false, {}},                 {"10,", false, {}},           {",10", false, {}},
      {"10;12", false, {}},            {"-10", false, {}},           {"1e1", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<int> sizes = {99};
    EXPECT_EQ(ParsePixelSizes(c.text, sizes), c.ok);
    if (c.ok) {
      EXPECT_EQ(sizes, c.sizes);
    }
  }
}

}  // namespace
