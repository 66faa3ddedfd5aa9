// SPDX-License-Identifier: MIT
// Export of converted .FON files: the X font that comes back out of a file
// against the font that went in, both as libXfont loads them. The system's
// bitmap fonts (misc, 75dpi, 100dpi) go source -> .FON -> BDF -> libXfont;
// their BDF forms (made by pcf2bdf) go round once more and must give the
// very same .FON bytes. Every failure names the font, and the code where it
// has one.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "convert/BdfWriter.h"
#include "convert/FonExport.h"
#include "convert/FonLayout.h"
#include "convert/FonReader.h"
#include "convert/FonWriter.h"
#include "support/FakeFont.h"
#include "support/LoadedXFont.h"
#include "support/TestFiles.h"

namespace {

using testing_support::DescribeMetrics;
using testing_support::SameMetrics;

using testing_support::FakeFont;
using testing_support::FakeGlyph;
using testing_support::LoadedXFont;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::ScratchDir;
using testing_support::WriteFile;

const std::string kFontRoot = "/usr/share/fonts/X11/";

std::string Hex(unsigned value, int digits = 4) {
  char text[16];
  snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// ---------------------------------------------------------------------------
// Failures of one font: the first few in full, the rest counted, since a
// run of them in one font is usually one bug seen many times.

class Failures {
 public:
  explicit Failures(std::string font) : font_(std::move(font)) {}
  ~Failures() {
    if (count_ > kShown) ADD_FAILURE() << font_ << ": " << count_ - kShown << " more differences";
  }
  void Add(const std::string& where, const std::string& what) {
    if (++count_ <= kShown) ADD_FAILURE() << font_ << where << ": " << what;
  }
  int count() const { return count_; }

 private:
  static constexpr int kShown = 5;
  std::string font_;
  int count_ = 0;
};

// ---------------------------------------------------------------------------
// Loaded records compared.



// The X protocol's rule: a glyph whose metrics are all zero does not exist.
// The file cannot tell such a glyph from a code without one, and neither
// can a client of the server.
bool Exists(const CharInfoRec* g) {
  if (!g) return false;
  const xCharInfo& m = g->metrics;
  return m.leftSideBearing || m.rightSideBearing || m.characterWidth || m.ascent || m.descent;
}

size_t BitsSize(const xCharInfo& m) {
  const int width = m.rightSideBearing - m.leftSideBearing, rows = m.ascent + m.descent;
  return width > 0 && rows > 0 ? size_t(width + 7) / 8 * size_t(rows) : 0;
}

std::string Picture(const CharInfoRec& g) {
  const xCharInfo& m = g.metrics;
  const int width = m.rightSideBearing - m.leftSideBearing, stride = (width + 7) / 8;
  std::string out;
  for (int y = 0; y < m.ascent + m.descent; ++y) {
    out += "\n    ";
    for (int x = 0; x < stride * 8; ++x) {
      const bool ink = g.bits[y * stride + x / 8] & (0x80 >> (x % 8));
      out += x == width ? '|' : ink ? '#' : '.';
    }
  }
  return out;
}

// One property as text: name, kind and value.
std::string PropertyText(const FontInfoRec& fi, int i) {
  const std::string name = xfont::NameForAtom(Atom(fi.props[i].name));
  if (fi.isStringProp[i]) return name + " \"" + xfont::NameForAtom(Atom(fi.props[i].value)) + "\"";
  return name + " " + std::to_string(int32_t(fi.props[i].value));
}

// Every code of want's range looked up in both fonts (bitmap and metrics),
// the range itself, the default character and the properties.
void CompareFonts(const LoadedXFont& want, const LoadedXFont& got, Failures& fail) {
  const FontInfoRec& wi = want.info();
  const FontInfoRec& gi = got.info();
  const bool twoByte = wi.lastRow > 0;
  for (unsigned row = wi.firstRow; row <= wi.lastRow; ++row)
    for (unsigned col = wi.firstCol; col <= wi.lastCol; ++col) {
      const CharInfoRec* w = want.Glyph(row, col);
      const CharInfoRec* g = got.Glyph(row, col);
      const std::string at = " code " + Hex(twoByte ? row << 8 | col : col, twoByte ? 4 : 2);
      if (!Exists(w) || !Exists(g)) {
        if (Exists(w) != Exists(g))
          fail.Add(at, Exists(w) ? "no glyph, expected " + DescribeMetrics(w->metrics)
                                 : "a glyph " + DescribeMetrics(g->metrics) + ", expected none");
        continue;
      }
      if (!SameMetrics(w->metrics, g->metrics)) {
        fail.Add(at, "metrics " + DescribeMetrics(g->metrics) + ", expected " + DescribeMetrics(w->metrics));
        continue;
      }
      const size_t size = BitsSize(w->metrics);
      if (size && memcmp(w->bits, g->bits, size) != 0)
        fail.Add(at, "bitmap" + Picture(*g) + "\n  expected" + Picture(*w));
    }
  if (gi.firstRow != wi.firstRow || gi.lastRow != wi.lastRow || gi.firstCol != wi.firstCol ||
      gi.lastCol != wi.lastCol)
    fail.Add("", "rows " + Hex(gi.firstRow, 2) + ".." + Hex(gi.lastRow, 2) + " columns " +
                     Hex(gi.firstCol, 2) + ".." + Hex(gi.lastCol, 2) + ", expected rows " +
                     Hex(wi.firstRow, 2) + ".." + Hex(wi.lastRow, 2) + " columns " +
                     Hex(wi.firstCol, 2) + ".." + Hex(wi.lastCol, 2));
  if (gi.defaultCh != wi.defaultCh)
    fail.Add("", "default character " + Hex(gi.defaultCh) + ", expected " + Hex(wi.defaultCh));
  for (int i = 0; i < std::max(wi.nprops, gi.nprops); ++i) {
    const std::string w = i < wi.nprops ? PropertyText(wi, i) : "(none)";
    const std::string g = i < gi.nprops ? PropertyText(gi, i) : "(none)";
    if (w != g) fail.Add(" property " + std::to_string(i), g + ", expected " + w);
  }
}

// ---------------------------------------------------------------------------
// The steps of a round trip.

// Writes font as a .FON file at path; empty when the writer fails.
std::string WriteFon(FontRec* font, const std::string& path) {
  FILE* stream = fopen(path.c_str(), "wb");
  if (!stream) return std::string();
  const int status = WriteFonFile(path, font, stream);
  if (fclose(stream) != 0 || status != Successful) return std::string();
  return ReadFile(path);
}

// The .FON file at fon exported into the BDF file bdf; the failing step
// otherwise.
std::string ExportToBdf(const std::string& fon, const std::string& bdf) {
  ExportedFont font;
  int status = ExportConvertedFont(fon, font);
  if (status != Successful) return "ExportConvertedFont gives " + std::to_string(status);
  std::string text;
  status = WriteBdfText(font, text);
  if (status != Successful) return "WriteBdfText gives " + std::to_string(status);
  WriteFile(bdf, text);
  return std::string();
}

bool Gunzip(const std::string& from, const std::string& to) {
  gzFile in = gzopen(from.c_str(), "rb");
  if (!in) return false;
  std::string data;
  char buffer[1 << 16];
  int n = 0;
  while ((n = gzread(in, buffer, sizeof buffer)) > 0) data.append(buffer, size_t(n));
  gzclose(in);
  if (n < 0) return false;
  WriteFile(to, data);
  return true;
}

// Where two .FON files first differ, by resource.
std::string WhereFonsDiffer(const std::string& a, const std::string& b) {
  std::vector<FonFontResource> fontsA, fontsB;
  std::vector<uint8_t> infoA, infoB;
  if (ReadFonFontResources(a, fontsA) != Successful ||
      ReadFonFontResources(b, fontsB) != Successful || ReadFonInfo(a, infoA) != Successful ||
      ReadFonInfo(b, infoB) != Successful)
    return "one of them cannot be read";
  if (fontsA.size() != fontsB.size())
    return std::to_string(fontsA.size()) + " and " + std::to_string(fontsB.size()) +
           " FONT resources";
  auto firstDifference = [](const std::vector<uint8_t>& x, const std::vector<uint8_t>& y) {
    size_t i = 0;
    while (i < x.size() && i < y.size() && x[i] == y[i]) ++i;
    return "at byte " + std::to_string(i) + " of " + std::to_string(x.size()) + " and " +
           std::to_string(y.size());
  };
  std::string out;
  for (size_t i = 0; i < fontsA.size(); ++i)
    if (fontsA[i].bytes != fontsB[i].bytes)
      out += " FONT resource " + std::to_string(i + 1) + " " +
             firstDifference(fontsA[i].bytes, fontsB[i].bytes) + ";";
  if (infoA != infoB) out += " SNF2 " + firstDifference(infoA, infoB) + ";";
  return out.empty() ? "elsewhere than in the resources" : out;
}

// ---------------------------------------------------------------------------
// Small BDF fonts, each shaped to one rule of the writer's placement or of
// the default glyph, round trip through libXfont: BDF -> .FON -> BDF.

using testing_support::BdfGlyph;
using testing_support::MakeBdf;

// A glyph with a BBX of w x h at (x, y) and ink unique to its code.
BdfGlyph Glyph(int code, int dwidth, int w, int h, int x, int y) {
  BdfGlyph g{code, dwidth, w, h, x, y, {}};
  const int stride = (w + 7) / 8;
  for (int row = 0; row < h; ++row) {
    std::string hex;
    for (int b = 0; b < stride; ++b) {
      unsigned value =
          (unsigned(code) * 37 + unsigned(code >> 8) * 53 + unsigned(row) * 11 + unsigned(b) * 5) |
          0x81;
      if (b == stride - 1 && w % 8) value &= 0xFFu << (8 - w % 8);
      char text[3];
      snprintf(text, sizeof text, "%02X", value & 0xFF);
      hex += text;
    }
    g.rows.push_back(hex);
  }
  return g;
}
// A glyph that X counts as none: all metrics zero.
BdfGlyph NoGlyph(int code) { return BdfGlyph{code, 0, 0, 0, 0, 0, {}}; }

// The same glyph at another code: pixels and metrics alike.
BdfGlyph LookAlike(BdfGlyph g, int code) {
  g.encoding = code;
  return g;
}

struct RoundTripCase {
  const char* what;
  std::string bdf;
  std::vector<unsigned> exported;  // the codes the record must hold; empty: not checked
  bool declaresDefault;
  // Also compiled to PCF (bdftopcf), whose reader always shows the glyph
  // at the default character, and loaded without ink metrics, as many PCF
  // files are: the export then has only the cells to go by.
  bool inEveryForm = false;
};

enum class SourceForm { kBdf, kPcf, kWithoutInkMetrics };

const char kXlfd[] = "-Test-Round-Medium-R-Normal--8-80-75-75-P-60-ISO8859-1";

std::vector<RoundTripCase> RoundTripCases() {
  std::vector<RoundTripCase> cases;
  {
    // Proportional, so that the reader does not pad the glyphs to cells.
    std::vector<BdfGlyph> g;
    for (int i = 0; i < 10; ++i) g.push_back(Glyph(0x30 + i, 7 + 2 * i, 5 + i, 8, 1 + i, 0));
    cases.push_back(
        {"ink right of the origin in a font whose ink stays in its cells, shifted"
         " across byte boundaries",
         MakeBdf(kXlfd, g, {}, 8, 0),
         {},
         false});
  }
  {
    std::vector<BdfGlyph> g = {Glyph(0x41, 6, 9, 10, -2, -2), Glyph(0x42, 5, 7, 6, 1, 0),
                               Glyph(0x43, 8, 12, 4, -1, 3)};
    cases.push_back({"ink outside the advance cell, not shifted",
                     MakeBdf(kXlfd, g, {}, 8, 2),
                     {0x41, 0x42, 0x43},
                     false});
  }
  {
    std::vector<BdfGlyph> g = {Glyph(0x41, 5, 3, 2, 1, 0), Glyph(0x42, 6, 4, 2, 2, 0),
                               Glyph(0x43, 6, 2, 1, 3, 1)};
    cases.push_back(
        {"a font lower than four pixels, which loses its in-cell bit before its "
         "ink is painted",
         MakeBdf(kXlfd, g, {}, 2, 0),
         {0x41, 0x42, 0x43},
         false});
  }
  {
    std::vector<BdfGlyph> g;
    for (int code : {0x20, 0x21, 0x22, 0x24, 0x25, 0x27}) g.push_back(Glyph(code, 6, 5, 8, 0, 0));
    cases.push_back(
        {"codes without a glyph show the default character; the extra code of "
         "the row is no code",
         MakeBdf(kXlfd, g, {"DEFAULT_CHAR 33"}, 8, 0),
         {0x20, 0x21, 0x22, 0x24, 0x25, 0x27},
         true});
  }
  {
    std::vector<BdfGlyph> g = {Glyph(0x40, 5, 6, 8, -1, 0), BdfGlyph{0x41, 5, 0, 0, 0, 0, {}},
                               Glyph(0x42, 6, 5, 8, 0, 0), Glyph(0x44, 6, 4, 7, 1, 0)};
    cases.push_back({"a blank glyph stored just before the default cell, at its offset",
                     MakeBdf(kXlfd, g, {"DEFAULT_CHAR 66"}, 8, 0),
                     {0x40, 0x41, 0x42, 0x44},
                     true});
  }
  {
    std::vector<BdfGlyph> g = {Glyph(0x40, 5, 6, 8, -1, 0), BdfGlyph{0x41, 4, 0, 0, 0, 0, {}},
                               BdfGlyph{0x42, 6, 0, 0, 0, 0, {}}, Glyph(0x44, 6, 4, 7, 1, 0)};
    cases.push_back({"a blank default glyph, a space, beside another blank glyph at its offset",
                     MakeBdf(kXlfd, g, {"DEFAULT_CHAR 66"}, 8, 0),
                     {0x40, 0x41, 0x42, 0x44},
                     true});
  }
  {
    // Row 2 has every column, so none of its codes shows the default glyph
    // and its dfDefaultChar names the column of the default character: a
    // glyph of its own with the default glyph's metrics but not its ink.
    std::vector<BdfGlyph> g;
    std::vector<unsigned> codes;
    for (int code : {0x0120, 0x0121, 0x0123}) g.push_back(Glyph(code, 8, 8, 8, 0, 0));
    for (int col = 0; col < 256; ++col) g.push_back(Glyph(0x0200 | col, 8, 8, 8, 0, 0));
    for (const BdfGlyph& glyph : g) codes.push_back(unsigned(glyph.encoding));
    cases.push_back({"a two-byte font whose full row holds a look-alike of the default glyph",
                     MakeBdf(kXlfd, g, {"DEFAULT_CHAR 289"}, 8, 0), codes, true});
  }
  {
    std::vector<BdfGlyph> g = {Glyph(0, 6, 5, 8, 0, 0), Glyph(1, 6, 5, 8, 0, 0),
                               Glyph(2, 7, 6, 8, 0, 0), Glyph(5, 6, 4, 8, 1, 0)};
    cases.push_back({"a glyph at code 0 without DEFAULT_CHAR: codes without a glyph stay empty",
                     MakeBdf(kXlfd, g, {}, 8, 0),
                     {0, 1, 2, 5},
                     false});
  }
  {
    std::vector<BdfGlyph> g = {NoGlyph(0x20), Glyph(0x22, 6, 5, 8, 0, 0),
                               Glyph(0x25, 7, 5, 8, 1, 0), NoGlyph(0x2A)};
    cases.push_back({"glyphs with all-zero metrics alone hold the first and last code",
                     MakeBdf(kXlfd, g, {}, 8, 0),
                     {0x20, 0x22, 0x25, 0x2A},
                     false});
  }
  {
    // Row 1 shows nothing at 0x0100, and the writer points that code at
    // the cell after it, which holds a copy of the glyph at 0.
    const BdfGlyph box = Glyph(0, 8, 8, 8, 0, 0);
    std::vector<BdfGlyph> g = {box, LookAlike(box, 0x0101), Glyph(0x0102, 8, 8, 8, 0, 0)};
    cases.push_back({"a two-byte font without DEFAULT_CHAR, a copy of the glyph at 0 in another row",
                     MakeBdf(kXlfd, g, {}, 8, 0), {0, 0x0101, 0x0102}, false, true});
  }
  {
    std::vector<BdfGlyph> g;
    const BdfGlyph box = Glyph(0, 8, 8, 8, 0, 0);
    for (int code = 0; code < 0x0200; ++code) g.push_back(LookAlike(box, code));
    std::vector<unsigned> codes;
    for (const BdfGlyph& glyph : g) codes.push_back(unsigned(glyph.encoding));
    cases.push_back({"two full rows of one glyph without DEFAULT_CHAR", MakeBdf(kXlfd, g, {}, 8, 0),
                     codes, false, true});
  }
  {
    // Row 2 has every column: its dfDefaultChar names the column of the
    // default character, where a copy of the default glyph lies.
    std::vector<BdfGlyph> g;
    const BdfGlyph def = Glyph(0x0121, 8, 8, 8, 0, 0);
    g.push_back(Glyph(0x0120, 8, 8, 8, 0, 0));
    g.push_back(def);
    g.push_back(Glyph(0x0123, 8, 8, 8, 0, 0));
    for (int col = 0; col < 256; ++col) g.push_back(LookAlike(def, 0x0200 | col));
    std::vector<unsigned> codes;
    for (const BdfGlyph& glyph : g) codes.push_back(unsigned(glyph.encoding));
    cases.push_back({"a full row of copies of the default glyph",
                     MakeBdf(kXlfd, g, {"DEFAULT_CHAR 289"}, 8, 0), codes, true, true});
  }
  {
    const BdfGlyph def = Glyph(0x41, 6, 5, 8, 0, 0);
    std::vector<BdfGlyph> g = {Glyph(0x40, 6, 5, 8, 0, 0), def, LookAlike(def, 0x42),
                               LookAlike(def, 0x45), Glyph(0x46, 6, 5, 8, 0, 0)};
    cases.push_back({"copies of the default glyph beside codes that show it",
                     MakeBdf(kXlfd, g, {"DEFAULT_CHAR 65"}, 8, 0), {0x40, 0x41, 0x42, 0x45, 0x46},
                     true, true});
  }
  {
    const BdfGlyph box = Glyph(0, 6, 5, 8, 0, 0);
    std::vector<BdfGlyph> g = {box, LookAlike(box, 1), LookAlike(box, 3), Glyph(5, 6, 4, 8, 1, 0)};
    cases.push_back({"copies of the glyph at 0 in a one-byte font without DEFAULT_CHAR",
                     MakeBdf(kXlfd, g, {}, 8, 0), {0, 1, 3, 5}, false, true});
  }
  {
    std::vector<BdfGlyph> g = {Glyph(0x41, 6, 5, 8, 0, 0)};
    cases.push_back({"properties of every kind",
                     MakeBdf(kXlfd, g,
                             {"COPYRIGHT \"say \"\"hi\"\" twice\"\"\"", "EMPTY \"\"",
                              "PADDED \"  two  blanks  \"", "NEGATIVE -5", "LARGE 2147483647",
                              "QUOTE_ONLY \"\"\"\"", "FONT_ASCENT 9"},
                             8, 0),
                     {0x41},
                     false});
  }
  return cases;
}

// source (BDF, or PCF when bdf is false) -> .FON -> record -> BDF ->
// libXfont -> .FON: the record holds the codes c names, the reloaded font
// is the source, and the second .FON file is the first.
void RoundTrip(const RoundTripCase& c, const ScratchDir& work, const std::string& source,
               SourceForm form) {
  const bool bdf = form != SourceForm::kPcf;
  const std::string label = std::string(c.what) + (form == SourceForm::kPcf ? " (as PCF)"
                                                   : bdf && form != SourceForm::kBdf
                                                       ? " (without ink metrics)"
                                                       : "");
  Failures fail(label);
  const std::string exported = work / "exported.bdf";
  const std::string firstFon = work / "first/font.fon", secondFon = work / "second/font.fon";
  const LoadedXFont first(source, bdf);
  ASSERT_TRUE(first.loaded()) << label << ": libXfont refuses the test's source";
  // The writer stores ink metrics only where the record says it has them.
  const bool withoutInk = form == SourceForm::kWithoutInkMetrics;
  if (withoutInk) first.font()->info.inkMetrics = 0;
  const std::string firstBytes = WriteFon(first.font(), firstFon);
  ASSERT_FALSE(firstBytes.empty()) << label;

  ExportedFont record;
  ASSERT_EQ(ExportConvertedFont(firstFon, record), Successful) << label;
  if (!c.exported.empty()) {
    std::vector<unsigned> codes;
    for (const ExportedGlyph& g : record.glyphs) codes.push_back(g.code);
    EXPECT_EQ(codes, c.exported) << label;
  }
  // The PCF reader shows the glyph at the default character whatever the
  // BDF said, so only the BDF form's declaration is the case's.
  if (form != SourceForm::kPcf) EXPECT_EQ(record.declaresDefault, c.declaresDefault) << label;

  ASSERT_EQ(ExportToBdf(firstFon, exported), "") << label;
  const LoadedXFont second(exported, true);
  ASSERT_TRUE(second.loaded()) << label << ": libXfont refuses the exported BDF:\n"
                               << ReadFile(exported);
  if (withoutInk) second.font()->info.inkMetrics = 0;
  CompareFonts(first, second, fail);
  if (WriteFon(second.font(), secondFon) != firstBytes)
    fail.Add("", "the second .FON file differs from the first:" +
                     WhereFonsDiffer(firstFon, secondFon));
}

TEST(FonExportRoundTripTest, SmallFontsComeBackAsLoaded) {
  ScratchDir work;
  mkdir((work / "first").c_str(), 0700);
  mkdir((work / "second").c_str(), 0700);
  for (const RoundTripCase& c : RoundTripCases()) {
    const std::string source = work / "source.bdf", pcf = work / "source.pcf";
    WriteFile(source, c.bdf);
    RoundTrip(c, work, source, SourceForm::kBdf);
    if (!c.inEveryForm) continue;
    RoundTrip(c, work, source, SourceForm::kWithoutInkMetrics);
    ASSERT_EQ(RunProgram({"bdftopcf", "-o", pcf, source}), 0) << c.what;
    RoundTrip(c, work, pcf, SourceForm::kPcf);
  }
}

TEST(FonExportTest, FilesThatAreNoConvertedFontsAreRefused) {
  ScratchDir work;
  WriteFile(work / "text.fon", "just some text, not an executable at all");
  WriteFile(work / "empty.fon", "");
  const struct {
    std::string path;
    int status;
  } cases[] = {{work / "missing.fon", BadFontName},
               {work / "text.fon", BadFontFormat},
               {work / "empty.fon", BadFontFormat}};
  for (const auto& c : cases) {
    ExportedFont font;
    font.glyphs.push_back({});
    EXPECT_EQ(ExportConvertedFont(c.path, font), c.status) << c.path;
    EXPECT_TRUE(font.glyphs.empty() && font.properties.empty()) << c.path;
  }
}

// ---------------------------------------------------------------------------
// Hostile files: a converted font damaged in the places that the export
// trusts least. None of them may crash or read outside the file.

// Where the resources of a converted file start.
struct FileLayout {
  size_t info = 0;
  std::vector<size_t> fonts;
};

FileLayout Locate(const std::string& file) {
  using namespace fon::restab;
  const uint8_t* b = reinterpret_cast<const uint8_t*>(file.data());
  const size_t table =
      fon::ne::kFileOffset + fon::Get(b + fon::ne::kFileOffset, fon::ne::kResourceTable);
  const uint32_t shift = fon::Get(b + table, kShift);
  const uint32_t n = fon::Get(b + table + FontTypeAt(), type::kCount);
  FileLayout layout;
  for (uint32_t i = 0; i < n; ++i)
    layout.fonts.push_back(size_t(fon::Get(b + table + FontEntryAt(i), entry::kOffset)) << shift);
  layout.info = size_t(fon::Get(b + table + InfoEntryAt(n), entry::kOffset)) << shift;
  return layout;
}

void Put(std::string& file, size_t base, fon::Field field, uint32_t value) {
  fon::Put(reinterpret_cast<uint8_t*>(&file[base]), field, value);
}
uint32_t Get(const std::string& file, size_t base, fon::Field field) {
  return fon::Get(reinterpret_cast<const uint8_t*>(&file[base]), field);
}

// A two-byte font of two rows with a default glyph, written as .FON.
std::string HostileBase(const ScratchDir& work) {
  std::vector<BdfGlyph> g;
  for (int code : {0x0120, 0x0121, 0x0124, 0x0201, 0x0222})
    g.push_back(Glyph(code, 9, 7, 9, 1, -1));
  WriteFile(work / "base.bdf", MakeBdf(kXlfd, g, {"DEFAULT_CHAR 289", "COPYRIGHT \"x\""}, 8, 1));
  const LoadedXFont font(work / "base.bdf", true);
  return font.loaded() ? WriteFon(font.font(), work / "base.fon") : std::string();
}

// The status of exporting file, which must be one a hostile file may give;
// a record that comes out must also go through the BDF writer.
int ExportDamaged(const std::string& path, const std::string& file) {
  WriteFile(path, file);
  ExportedFont font;
  const int status = ExportConvertedFont(path, font);
  if (status == Successful) {
    std::string text;
    const int written = WriteBdfText(font, text);
    EXPECT_TRUE(written == Successful || written == BadFontFormat);
  }
  return status;
}

TEST(FonExportHostileTest, DamagedFieldsGiveBadFontFormat) {
  using namespace fon;
  ScratchDir work;
  const std::string base = HostileBase(work);
  ASSERT_FALSE(base.empty());
  const FileLayout at = Locate(base);
  ASSERT_EQ(at.fonts.size(), 2u);
  const size_t firstMetrics = at.info + info::kSize;
  const size_t row1 = at.fonts[0];
  const size_t firstEntry = row1 + fnt::kForm2.headerSize;  // the first code of row 1
  const Field entryWidth = fnt::kEntryWidth, entryOffset = fnt::kEntryOffset2;
  ASSERT_EQ(Get(base, row1, fnt::kVersion), fnt::kVersion2);
  const struct {
    const char* what;
    std::function<void(std::string&)> damage;
  } cases[] = {
      {"SNF2: last column before the first",
       [&](std::string& f) { Put(f, at.info, info::kLastCol, 0); }},
      {"SNF2: columns past 255", [&](std::string& f) { Put(f, at.info, info::kLastCol, 300); }},
      {"SNF2: a row more than there are FONT resources",
       [&](std::string& f) { Put(f, at.info, info::kLastRow, 3); }},
      {"SNF2: 2^31 - 1 properties",
       [&](std::string& f) { Put(f, at.info, info::kNProps, 0x7FFFFFFF); }},
      {"SNF2: a glyph as large as 16-bit metrics allow",
       [&](std::string& f) {
         Put(f, firstMetrics, charinfo::kRightSideBearing, 0x7FFF);
         Put(f, firstMetrics, charinfo::kAscent, 0x7FFF);
       }},
      {"SNF2: a glyph reaching above its cell",
       [&](std::string& f) {
         Put(f, firstMetrics, charinfo::kAscent, Get(f, firstMetrics, charinfo::kAscent) + 1);
       }},
      {"FONT: an unknown version", [&](std::string& f) { Put(f, row1, fnt::kVersion, 0x100); }},
      {"FONT: dfFirstChar after dfLastChar",
       [&](std::string& f) { Put(f, row1, fnt::kFirstChar, Get(f, row1, fnt::kLastChar) + 1); }},
      {"FONT: dfFirstChar after the font's first column",
       [&](std::string& f) { Put(f, row1, fnt::kFirstChar, Get(f, row1, fnt::kFirstChar) + 1); }},
      {"FONT: a character table running past dfSize",
       [&](std::string& f) { Put(f, row1, fnt::kLastChar, 255); }},
      {"FONT: dfSize past the resource",
       [&](std::string& f) { Put(f, row1, fnt::kSize, 0xFFFFFF); }},
      {"FONT: a cell offset past the bitmaps",
       [&](std::string& f) { Put(f, firstEntry, entryOffset, 0xFFFF); }},
      {"FONT: a cell 65535 pixels wide",
       [&](std::string& f) { Put(f, firstEntry, entryWidth, 0xFFFF); }},
      {"FONT: a cell too narrow for its ink",
       [&](std::string& f) { Put(f, firstEntry, entryWidth, 1); }},
      {"FONT: dfPixHeight 65535", [&](std::string& f) { Put(f, row1, fnt::kPixHeight, 0xFFFF); }},
      {"FONT: dfAscent 65535", [&](std::string& f) { Put(f, row1, fnt::kAscent, 0xFFFF); }},
      {"FONT: the resources' ordinals swapped",
       [&](std::string& f) {
         const size_t table = restab::kFileOffset;
         Put(f, table + restab::FontEntryAt(0), restab::entry::kId, restab::kFirstOrdinal + 1);
         Put(f, table + restab::FontEntryAt(1), restab::entry::kId, restab::kFirstOrdinal);
       }},
  };
  for (const auto& c : cases) {
    std::string file = base;
    c.damage(file);
    EXPECT_EQ(ExportDamaged(work / "damaged.fon", file), BadFontFormat) << c.what;
  }
}

TEST(FonExportHostileTest, TruncatedFilesGiveBadFontFormat) {
  ScratchDir work;
  const std::string base = HostileBase(work);
  ASSERT_FALSE(base.empty());
  for (size_t length = 0; length < base.size(); ++length)
    ASSERT_EQ(ExportDamaged(work / "short.fon", base.substr(0, length)), BadFontFormat)
        << "cut to " << length << " of " << base.size() << " bytes";
}

// Random bytes, most of them put where the counts and offsets are.
TEST(FonExportHostileTest, GarbledFilesNeverCrash) {
  ScratchDir work;
  const std::string base = HostileBase(work);
  ASSERT_FALSE(base.empty());
  const FileLayout at = Locate(base);
  std::vector<std::pair<size_t, size_t>> areas = {
      {0, base.size()}, {0, at.fonts[0]}, {at.info, base.size() - at.info}};
  for (size_t font : at.fonts) areas.push_back({font, fon::fnt::kSize2 + 40});
  std::mt19937 random(20240611);
  int exported = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string file = base;
    const int changes = 1 + int(random() % 6);
    for (int i = 0; i < changes; ++i) {
      const auto& area = areas[random() % areas.size()];
      file[area.first + random() % area.second] = char(random());
    }
    const int status = ExportDamaged(work / "garbled.fon", file);
    ASSERT_TRUE(status == Successful || status == BadFontFormat)
        << "round " << round << ": " << status;
    exported += status == Successful;
  }
  // Bytes in the bitmaps or the padding leave a file that still exports.
  EXPECT_GT(exported, 0);
}

// ---------------------------------------------------------------------------
// The corpus: the system's bitmap fonts, one directory per case. misc
// (xfonts-base) holds the two-byte and many-row fonts and must be there.

struct CorpusDirectory {
  const char* name;
  const char* testName;
  bool required;
};
const CorpusDirectory kCorpus[] = {
    {"misc", "Misc", true}, {"75dpi", "Dpi75", false}, {"100dpi", "Dpi100", false}};
void PrintTo(const CorpusDirectory& d, std::ostream* out) { *out << kFontRoot << d.name; }

std::vector<std::string> CorpusFonts(const std::string& directory) {
  std::vector<std::string> fonts;
  for (const std::string& name : testing_support::DirectoryNames(kFontRoot + directory))
    if (EndsWith(name, ".pcf.gz")) fonts.push_back(name);
  return fonts;
}

class FonExportCorpusTest : public ::testing::TestWithParam<CorpusDirectory> {
 protected:
  void SetUp() override {
    fonts_ = CorpusFonts(GetParam().name);
    if (fonts_.empty()) {
      if (GetParam().required) FAIL() << "no fonts in " << kFontRoot << GetParam().name;
      GTEST_SKIP() << "no fonts in " << kFontRoot << GetParam().name;
    }
  }
  std::string Label(const std::string& name) const {
    return std::string(GetParam().name) + "/" + name;
  }
  std::vector<std::string> fonts_;
  ScratchDir work_;
};

// PCF source -> .FON -> BDF: libXfont loads the BDF as it loads the source.
TEST_P(FonExportCorpusTest, ExportedBdfLoadsAsTheSource) {
  int twoByte = 0;
  for (const std::string& name : fonts_) {
    Failures fail(Label(name));
    const LoadedXFont source(kFontRoot + Label(name), false);
    if (!source.loaded()) {
      fail.Add("", "libXfont cannot read it");
      continue;
    }
    twoByte += source.info().lastRow > 0;
    const std::string fon = work_ / "font.fon", bdf = work_ / "font.bdf";
    if (WriteFon(source.font(), fon).empty()) {
      fail.Add("", "cannot be converted");
      continue;
    }
    if (std::string error = ExportToBdf(fon, bdf); !error.empty()) {
      fail.Add("", error);
      continue;
    }
    const LoadedXFont exported(bdf, true);
    if (!exported.loaded()) {
      fail.Add("", "libXfont cannot read the exported BDF (status " +
                       std::to_string(exported.status()) + ")");
      continue;
    }
    CompareFonts(source, exported, fail);
  }
  if (GetParam().required) {
    EXPECT_GT(twoByte, 0) << "the corpus has no two-byte font";
  }
}

// BDF source (pcf2bdf) -> .FON -> BDF -> .FON: the two .FON files are the
// same bytes, every one of them.
TEST_P(FonExportCorpusTest, BdfSourceConvertsToTheSameBytesTwice) {
  for (const std::string& name : fonts_) {
    Failures fail(Label(name) + " as BDF");
    const std::string pcf = work_ / "source.pcf", bdf = work_ / "source.bdf";
    if (!Gunzip(kFontRoot + Label(name), pcf) || RunProgram({"pcf2bdf", "-o", bdf, pcf}) != 0) {
      fail.Add("", "pcf2bdf cannot make the BDF file");
      continue;
    }
    // The same output name both times, for the same module name.
    const std::string firstFon = work_ / "first/font.fon";
    const std::string secondFon = work_ / "second/font.fon";
    mkdir((work_ / "first").c_str(), 0700);
    mkdir((work_ / "second").c_str(), 0700);
    const LoadedXFont first(bdf, true);
    const std::string firstBytes = first.loaded() ? WriteFon(first.font(), firstFon) : "";
    if (firstBytes.empty()) {
      fail.Add("", "the BDF source does not convert");
      continue;
    }
    const std::string exportedBdf = work_ / "exported.bdf";
    if (std::string error = ExportToBdf(firstFon, exportedBdf); !error.empty()) {
      fail.Add("", error);
      continue;
    }
    const LoadedXFont second(exportedBdf, true);
    const std::string secondBytes = second.loaded() ? WriteFon(second.font(), secondFon) : "";
    if (secondBytes.empty()) {
      fail.Add("", "the exported BDF does not convert");
      continue;
    }
    if (firstBytes != secondBytes)
      fail.Add("", "the second .FON file differs from the first:" +
                       WhereFonsDiffer(firstFon, secondFon));
  }
}

INSTANTIATE_TEST_SUITE_P(SystemFonts, FonExportCorpusTest, ::testing::ValuesIn(kCorpus),
                         [](const ::testing::TestParamInfo<CorpusDirectory>& info) {
                           return std::string(info.param.testName);
                         });

}  // namespace
