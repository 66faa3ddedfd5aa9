// SPDX-License-Identifier: MIT
// The .FON writer against the bitmap fonts the system ships (misc, 75dpi,
// 100dpi), read back through readers that share no code with it: FreeType's
// Windows FNT driver reads the FONT resources, libXfont reads the sources,
// mkfontdir names them, and the "SNF2" resource is decoded here byte by
// byte. Every failure names the font, and the row and code where it has one.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "operations/ConvertFont.h"
#include "convert/Decompress.h"
#include "convert/FonReader.h"
#include "convert/XFontLib.h"
#include "convert/ConvertedFontInfo.h"
#include "support/FreeTypeFace.h"
#include "support/LoadedXFont.h"
#include "support/DecodeFiles.h"
#include "support/TestFiles.h"

namespace {

using testing_support::DescribeMetrics;
using testing_support::SameMetrics;

using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::ScratchDir;
using testing_support::WriteFile;

const std::string kFontRoot = "/usr/share/fonts/X11/";
constexpr const char* kGzSuffix = ".pcf.gz";

// A run of failures in one font is one bug seen many times: report the first
// few in full and count the rest.
constexpr int kReportsPerFont = 5;

std::string Hex(unsigned value) {
  char text[16];
  snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string StripSuffix(const std::string& name, const std::string& suffix) {
  return name.substr(0, name.size() - suffix.size());
}

// The .pcf.gz fonts of one corpus directory, sorted.
std::vector<std::string> CorpusFonts(const std::string& directory) {
  std::vector<std::string> fonts;
  for (const std::string& name : testing_support::DirectoryNames(kFontRoot + directory))
    if (EndsWith(name, kGzSuffix)) fonts.push_back(name);
  return fonts;
}

bool Gunzip(const std::string& from, const std::string& to) {
  gzFile in = gzopen(from.c_str(), "rb");
  if (!in) return false;
  FILE* out = fopen(to.c_str(), "wb");
  bool ok = out != nullptr;
  char buffer[1 << 16];
  int n = 0;
  while (ok && (n = gzread(in, buffer, sizeof buffer)) > 0)
    ok = fwrite(buffer, 1, size_t(n), out) == size_t(n);
  ok = ok && n == 0;
  gzclose(in);
  if (out && fclose(out) != 0) ok = false;
  return ok;
}

// The names a source gets, worked out here from the file naming rules: the
// base name without its extension, blanks to '_', every dot to '~'.
std::string StemOf(const std::string& sourceName, const std::string& extension) {
  std::string stem = StripSuffix(sourceName, extension);
  std::replace(stem.begin(), stem.end(), ' ', '_');
  std::replace(stem.begin(), stem.end(), '.', '~');
  return stem;
}
std::string ModuleNameOf(const std::string& stem) {
  std::string module = stem.substr(0, 8);
  for (char& c : module) c = char(tolower(static_cast<unsigned char>(c)));
  return module;
}

// ---------------------------------------------------------------------------
// The source as libXfont reads it.

class SourceFont {
 public:
  // Loads the PCF (or BDF) file at path in the bitmap layout the writer
  // takes: bit and byte order MSB first, glyph padding and scan unit 1.
  SourceFont(const std::string& path, bool bdf) : bdf_(bdf) {
    font_ = static_cast<FontRec*>(calloc(1, sizeof(FontRec)));
    font_->refcnt = 1;
    font_->maxPrivate = -1;
    char resolved[PATH_MAX];
    // The library opens with O_NOFOLLOW.
    FontFilePtr file = FontFileOpen(realpath(path.c_str(), resolved) ? resolved : path.c_str());
    if (!file) return;
    status_ = bdf ? bdfReadFont(font_, file, 1, 1, 1, 1) : pcfReadFont(font_, file, 1, 1, 1, 1);
    FontFileClose(file);
  }
  ~SourceFont() {
    if (status_ != Successful) {
      free(font_);
      return;
    }
    if (bdf_) {
      free(font_->info.isStringProp);
      font_->info.isStringProp = nullptr;
    }
    font_->devPrivates = nullptr;
    font_->unload_font(font_);
  }
  SourceFont(const SourceFont&) = delete;
  SourceFont& operator=(const SourceFont&) = delete;

  bool loaded() const { return status_ == Successful; }
  const FontInfoRec& info() const { return font_->info; }
  bool twoByte() const { return font_->info.lastRow > 0; }

  // What the library gives for a code: its own glyph, else the default
  // glyph, else null.
  const CharInfoRec* Glyph(int row, int column) const {
    unsigned char code[2] = {uint8_t(row), uint8_t(column)};
    unsigned long count = 0;
    CharInfoPtr glyph = nullptr;
    font_->get_glyphs(font_, 1, code, TwoD16Bit, &count, &glyph);
    return count == 1 ? glyph : nullptr;
  }
  const xCharInfo* InkMetrics(int row, int column) const {
    unsigned char code[2] = {uint8_t(row), uint8_t(column)};
    unsigned long count = 0;
    xCharInfo* metrics = nullptr;
    font_->get_metrics(font_, 1, code, TwoD16Bit, &count, &metrics);
    return count == 1 ? metrics : nullptr;
  }
  const CharInfoRec* DefaultGlyph() const {
    return Glyph(font_->info.defaultCh >> 8, font_->info.defaultCh & 0xFF);
  }

  // Whether every glyph's ink lies inside its advance cell.
  bool InkInsideCells() const {
    const FontInfoRec& fi = info();
    if (fi.minbounds.leftSideBearing < 0) return false;
    if (fi.maxbounds.rightSideBearing > fi.maxbounds.characterWidth) return false;
    for (int row = fi.firstRow; row <= fi.lastRow; ++row)
      for (int col = fi.firstCol; col <= fi.lastCol; ++col) {
        const CharInfoRec* g = Glyph(row, col);
        if (g && g->metrics.rightSideBearing > g->metrics.characterWidth) return false;
      }
    return true;
  }

  // The property of that name, the last one when there are several.
  const FontPropRec* Property(const std::string& name, bool* isString) const {
    const FontPropRec* found = nullptr;
    for (int i = 0; i < info().nprops; ++i)
      if (xfont::NameForAtom(info().props[i].name) == name) {
        found = &info().props[i];
        *isString = info().isStringProp[i];
      }
    return found;
  }

 private:
  FontRec* font_;
  bool bdf_;
  int status_ = BadFontFormat;
};

// The facts the writer's glyph placement follows, from the source alone.
struct Placement {
  bool inkInCells = false;  // decided once, before the first row
  int height = 0;           // dfPixHeight: maxbounds ascent + descent, at least 4
  int ascent = 0;           // dfAscent
  // A font shorter than 4 pixels loses its in-cell flag while its first row
  // is written: that row keeps advance-wide cells but no longer shifts ink.
  bool tiny = false;

  explicit Placement(const SourceFont& font) {
    const FontInfoRec& fi = font.info();
    inkInCells = font.InkInsideCells();
    const int inkHeight = fi.maxbounds.ascent + fi.maxbounds.descent;
    tiny = inkHeight < 4;
    height = tiny ? 4 : inkHeight;
    ascent = fi.maxbounds.ascent;
  }
  bool AdvanceCells(int row, int firstRow) const {
    return inkInCells && (!tiny || row == firstRow);
  }
  bool ShiftInk() const { return inkInCells && !tiny; }
  bool NoOverlapAfterWriting() const { return inkInCells && !tiny; }
};

// ---------------------------------------------------------------------------
// Monochrome bitmaps, rows of pitch bytes, leftmost pixel in the high bit.

struct Bitmap {
  int width = 0, rows = 0, pitch = 0;
  std::vector<uint8_t> bytes;

  bool Pixel(int x, int y) const { return bytes[size_t(y * pitch + x / 8)] & (0x80 >> (x % 8)); }
  std::string Picture() const {
    std::string out;
    for (int y = 0; y < rows; ++y) {
      out += "    ";
      for (int x = 0; x < pitch * 8; ++x) out += x == width ? '|' : Pixel(x, y) ? '#' : '.';
      out += '\n';
    }
    return out;
  }
};

// The cell the writer makes of a glyph: its ink rows start at dfAscent minus
// the glyph's ascent; in advance-wide cells the ink moves right by its left
// bearing; pixels past the cell's last byte are lost.
Bitmap ExpectedCell(const CharInfoRec* glyph, const Placement& p, bool advanceCells) {
  Bitmap cell;
  cell.rows = p.height;
  if (!glyph) return cell;
  const xCharInfo& m = glyph->metrics;
  const int inkWidth = m.rightSideBearing - m.leftSideBearing;
  cell.width = std::max(0, advanceCells ? int(m.characterWidth) : inkWidth);
  cell.pitch = (cell.width + 7) / 8;
  cell.bytes.assign(size_t(cell.pitch * cell.rows), 0);
  const uint8_t* bits = reinterpret_cast<const uint8_t*>(glyph->bits);
  if (!bits || inkWidth <= 0) return cell;
  const int stride = (inkWidth + 7) / 8;
  const int top = p.ascent - m.ascent;
  const int right = advanceCells && p.ShiftInk() ? m.leftSideBearing : 0;
  for (int y = 0; y < m.ascent + m.descent; ++y)
    for (int x = 0; x < inkWidth; ++x) {
      if (!(bits[y * stride + x / 8] & (0x80 >> (x % 8)))) continue;
      const int cx = x + right, cy = top + y;
      if (cx < 0 || cx >= cell.pitch * 8 || cy < 0 || cy >= cell.rows) continue;
      cell.bytes[size_t(cy * cell.pitch + cx / 8)] |= uint8_t(0x80 >> (cx % 8));
    }
  return cell;
}

// Empty when got equals want, else how they differ. The whole bytes are
// compared: the bits past the width must be blank too.
std::string Difference(const Bitmap& want, const Bitmap& got) {
  std::ostringstream out;
  if (got.width != want.width || got.rows != want.rows) {
    out << "cell " << got.width << "x" << got.rows << ", expected " << want.width << "x"
        << want.rows;
    return out.str();
  }
  for (int y = 0; y < want.rows; ++y)
    for (int x = 0; x < want.pitch * 8; ++x)
      if (got.Pixel(x, y) != want.Pixel(x, y)) {
        out << "pixel (" << x << "," << y << ") is " << got.Pixel(x, y) << "; FreeType shows\n"
            << got.Picture() << "  expected\n"
            << want.Picture();
        return out.str();
      }
  return std::string();
}

// ---------------------------------------------------------------------------
// FreeType's view of a .FON file.

using testing_support::FreeType;
using Face = testing_support::FntFace;

// The bitmap FreeType loaded into the face's glyph slot; false when it
// loaded nothing (a cell of width 0).
bool Take(const Face& face, FT_Error error, Bitmap& out) {
  if (error) return false;
  const FT_Bitmap& b = face.get()->glyph->bitmap;
  out.width = int(b.width);
  out.rows = int(b.rows);
  out.pitch = std::abs(b.pitch);
  out.bytes.assign(size_t(out.pitch * out.rows), 0);
  for (int y = 0; y < out.rows; ++y)
    memcpy(&out.bytes[size_t(y * out.pitch)], b.buffer + y * b.pitch, size_t(out.pitch));
  return b.pixel_mode == FT_PIXEL_MODE_MONO;
}

// The bitmap of a char code, or with glyph index 0 the font's default cell.
bool RenderChar(const Face& face, unsigned code, Bitmap& out) {
  return Take(face, FT_Load_Char(face.get(), code, FT_LOAD_RENDER), out);
}
bool RenderDefault(const Face& face, Bitmap& out) {
  return Take(face, FT_Load_Glyph(face.get(), 0, FT_LOAD_RENDER), out);
}

// Counts the failures of one font and reports the first few.
class FontFailures {
 public:
  explicit FontFailures(std::string label) : label_(std::move(label)) {}
  ~FontFailures() {
    if (count_ > kReportsPerFont)
      ADD_FAILURE() << label_ << ": " << count_ - kReportsPerFont << " more failures";
  }
  void Add(const std::string& where, const std::string& what) {
    if (++count_ <= kReportsPerFont) ADD_FAILURE() << label_ << where << ": " << what;
  }
  template <typename T>
  void ExpectEqual(const std::string& where, const char* field, const T& got, const T& want) {
    if (got == want) return;
    std::ostringstream text;
    text << field << " is " << got << ", expected " << want;
    Add(where, text.str());
  }
  int count() const { return count_; }

 private:
  std::string label_;
  int count_ = 0;
};

// Every FONT resource of the file against the source: one face per row, its
// face name, header, and every code's bitmap as the writer places it.
void CheckFontResources(const FreeType& ft, const SourceFont& src, const std::string& fonPath,
                        const std::string& module, FontFailures& fail) {
  const FontInfoRec& fi = src.info();
  const Placement place(src);
  const CharInfoRec* defaultGlyph = src.DefaultGlyph();

  const Face count(ft, fonPath, -1);
  if (count.error())
    return fail.Add("", "FreeType cannot open the file, error " + std::to_string(count.error()));
  fail.ExpectEqual("", "face count", long(count.get()->num_faces),
                   long(fi.lastRow - fi.firstRow + 1));

  bool pointString = false, yString = false, xString = false, copyrightString = false;
  const FontPropRec* points = src.Property("POINT_SIZE", &pointString);
  const FontPropRec* resY = src.Property("RESOLUTION_Y", &yString);
  const FontPropRec* resX = src.Property("RESOLUTION_X", &xString);
  const FontPropRec* copyright = src.Property("COPYRIGHT", &copyrightString);
  auto number = [](const FontPropRec* p, bool isString, int absent) {
    if (!p) return absent;
    return int(uint16_t(isString ? atoi(xfont::NameForAtom(p->value).c_str()) : p->value));
  };
  std::string copyrightText =
      copyright && copyrightString ? xfont::NameForAtom(copyright->value) : "";
  if (copyrightText.size() > 59) copyrightText.resize(58);

  for (int row = fi.firstRow; row <= fi.lastRow; ++row) {
    const std::string at = " row " + Hex(unsigned(row));
    const Face face(ft, fonPath, row - fi.firstRow);
    if (face.error()) {
      fail.Add(at, "FreeType cannot open the face, error " + std::to_string(face.error()));
      continue;
    }
    const FT_WinFNT_HeaderRec& h = face.header();
    fail.ExpectEqual(at, "face name",
                     std::string(face.get()->family_name ? face.get()->family_name : ""),
                     module + "_" + std::to_string(row));

    // A row that lacks the default character gains one code, below the
    // columns when it can, which shows the default glyph or nothing.
    int first = fi.firstCol, last = fi.lastCol;
    const bool holdsDefault = defaultGlyph && (!src.twoByte() || (fi.defaultCh >> 8) == row);
    if (!holdsDefault) {
      if (first > 0)
        --first;
      else if (last < 255)
        ++last;
    }
    fail.ExpectEqual(at, "dfFirstChar", int(h.first_char), first);
    fail.ExpectEqual(at, "dfLastChar", int(h.last_char), last);
    fail.ExpectEqual(at, "dfPixHeight", int(h.pixel_height), place.height);
    fail.ExpectEqual(at, "dfAscent", int(h.ascent), int(fi.maxbounds.ascent));
    fail.ExpectEqual(at, "dfPoints", int(h.nominal_point_size), number(points, pointString, 0));
    fail.ExpectEqual(at, "dfVertRes", int(h.vertical_resolution), number(resY, yString, 75));
    fail.ExpectEqual(at, "dfHorizRes", int(h.horizontal_resolution), number(resX, xString, 75));
    fail.ExpectEqual(at, "dfCopyright",
                     std::string(reinterpret_cast<const char*>(h.copyright),
                                 strnlen(reinterpret_cast<const char*>(h.copyright), 60)),
                     copyrightText);
    if (h.first_char != first || h.last_char != last) continue;

    // Every code's cell; the default glyph is stored once per row, so the
    // stored columns count it once.
    const bool advanceCells = place.AdvanceCells(row, fi.firstRow);
    int largest = 0, smallest = 32767, columns = 0, defaultAt = -1, firstMissing = -1;
    for (int code = first; code <= last; ++code) {
      const CharInfoRec* g = src.Glyph(row, code);
      const Bitmap want = ExpectedCell(g, place, advanceCells);
      if (g) {
        largest = std::max(largest, want.width);
        smallest = std::min(smallest, want.width);
        if (g != defaultGlyph || defaultAt < 0) columns += want.pitch;
        if (g == defaultGlyph && defaultAt < 0) defaultAt = code - first;
      } else if (firstMissing < 0) {
        firstMissing = code - first;
      }
      Bitmap got;
      const bool rendered = RenderChar(face, unsigned(code), got);
      const std::string where =
          at + " code " + Hex(unsigned(src.twoByte() ? row << 8 | code : code));
      if (want.width == 0) {
        if (rendered && got.width != 0)
          fail.Add(where, "a cell of width " + std::to_string(got.width) + ", expected none");
      } else if (!rendered) {
        fail.Add(where, "FreeType renders nothing; expected a cell of width " +
                            std::to_string(want.width));
      } else if (std::string diff = Difference(want, got); !diff.empty()) {
        fail.Add(where, diff);
      }
    }
    fail.ExpectEqual(at, "dfMaxWidth", int(h.max_width), largest);
    fail.ExpectEqual(at, "dfAvgWidth", int(h.avg_width), (largest + smallest) / 2);

    // Stored columns: the cells, then a blank one of the largest width; two
    // blank columns stand in for a row without a glyph; the total is even.
    if (columns == 0) columns = 2;
    columns += (largest + 7) / 8;
    columns += columns % 2;
    fail.ExpectEqual(at, "dfWidthBytes", int(h.bytes_per_row), columns);
    fail.ExpectEqual(at, "dfSize", unsigned(h.file_size),
                     unsigned(h.bits_offset + columns * place.height));

    // The default cell (FreeType's glyph 0) is the row's cell of the default
    // glyph; without a default glyph, the first code without a glyph. A row
    // whose every code has a glyph of its own (a full row of a two-byte font)
    // shows none of the default glyph and keeps the X default's column.
    int defaultIndex = uint8_t((fi.defaultCh & 0xFF) - fi.firstCol);
    if (defaultAt >= 0)
      defaultIndex = defaultAt;
    else if (!defaultGlyph && firstMissing >= 0)
      defaultIndex = firstMissing;
    fail.ExpectEqual(at, "dfDefaultChar", int(h.default_char), defaultIndex);
    if (defaultIndex == int(h.default_char) && defaultIndex <= last - first) {
      const Bitmap want = ExpectedCell(src.Glyph(row, first + defaultIndex), place, advanceCells);
      Bitmap got;
      const bool rendered = RenderDefault(face, got);
      if (want.width == 0) {
        if (rendered && got.width != 0)
          fail.Add(at + " default cell", "shows a glyph, expected none");
      } else if (!rendered) {
        fail.Add(at + " default cell", "FreeType renders nothing");
      } else if (std::string diff = Difference(want, got); !diff.empty()) {
        fail.Add(at + " default cell", diff);
      }
    }
    fail.ExpectEqual(at, "dfBreakChar", int(h.break_char), int(h.default_char));
  }
}

// ---------------------------------------------------------------------------
// The "SNF2" resource, decoded here from its documented layout.

uint32_t Le(const std::vector<uint8_t>& b, size_t at, int width) {
  uint32_t value = 0;
  for (int i = 0; i < width; ++i) value |= uint32_t(b[at + size_t(i)]) << (8 * i);
  return value;
}
int16_t Le16s(const std::vector<uint8_t>& b, size_t at) { return int16_t(Le(b, at, 2)); }

constexpr size_t kInfoBlockSize = 84;
constexpr size_t kMetricsSize = 12;

xCharInfo MetricsAt(const std::vector<uint8_t>& b, size_t at) {
  xCharInfo m{};
  m.leftSideBearing = Le16s(b, at);
  m.rightSideBearing = Le16s(b, at + 2);
  m.characterWidth = Le16s(b, at + 4);
  m.ascent = Le16s(b, at + 6);
  m.descent = Le16s(b, at + 8);
  m.attributes = uint16_t(Le(b, at + 10, 2));
  return m;
}

// The flag word of the information block: bit 0 noOverlap, then
// terminalFont, constantMetrics, constantWidth, inkInside, inkMetrics,
// allExist, two bits of drawDirection, cachable, anamorphic.
uint32_t FlagWord(const FontInfoRec& fi, bool noOverlap) {
  return uint32_t(noOverlap) | fi.terminalFont << 1 | fi.constantMetrics << 2 |
         fi.constantWidth << 3 | fi.inkInside << 4 | fi.inkMetrics << 5 | fi.allExist << 6 |
         fi.drawDirection << 7 | fi.cachable << 9 | fi.anamorphic << 10;
}

// One property as text: name, kind and value.
struct PropertyText {
  std::string name;
  bool isString = false;
  std::string value;  // the text, or the integer in decimal
  bool operator==(const PropertyText& o) const {
    return name == o.name && isString == o.isString && value == o.value;
  }
};
std::ostream& operator<<(std::ostream& out, const PropertyText& p) {
  return out << p.name << (p.isString ? " \"" : " ") << p.value << (p.isString ? "\"" : "");
}
std::vector<PropertyText> PropertiesOf(const FontInfoRec& fi) {
  std::vector<PropertyText> out;
  for (int i = 0; i < fi.nprops; ++i) {
    PropertyText p{xfont::NameForAtom(fi.props[i].name), fi.isStringProp[i] != 0, ""};
    // The file keeps 32 bits of an integer value.
    p.value = p.isString ? xfont::NameForAtom(fi.props[i].value)
                         : std::to_string(int32_t(fi.props[i].value));
    out.push_back(p);
  }
  return out;
}

// The information fields both readers give, against the source.
void CheckInfoRecord(const FontInfoRec& got, uint32_t gotFlags, const FontInfoRec& src,
                     bool noOverlap, const std::string& where, FontFailures& fail) {
  fail.ExpectEqual(where, "firstCol", got.firstCol, src.firstCol);
  fail.ExpectEqual(where, "lastCol", got.lastCol, src.lastCol);
  fail.ExpectEqual(where, "firstRow", got.firstRow, src.firstRow);
  fail.ExpectEqual(where, "lastRow", got.lastRow, src.lastRow);
  fail.ExpectEqual(where, "defaultCh", got.defaultCh, src.defaultCh);
  fail.ExpectEqual(where, "flags", Hex(gotFlags), Hex(FlagWord(src, noOverlap)));
  fail.ExpectEqual(where, "maxOverlap", got.maxOverlap, src.maxOverlap);
  const std::pair<const char*, std::pair<const xCharInfo*, const xCharInfo*>> bounds[] = {
      {"maxbounds", {&got.maxbounds, &src.maxbounds}},
      {"minbounds", {&got.minbounds, &src.minbounds}},
      {"ink_maxbounds", {&got.ink_maxbounds, &src.ink_maxbounds}},
      {"ink_minbounds", {&got.ink_minbounds, &src.ink_minbounds}}};
  for (const auto& b : bounds)
    if (!SameMetrics(*b.second.first, *b.second.second))
      fail.Add(where, std::string(b.first) + " is " + DescribeMetrics(*b.second.first) + ", expected " +
                          DescribeMetrics(*b.second.second));
  fail.ExpectEqual(where, "fontAscent", got.fontAscent, src.fontAscent);
  fail.ExpectEqual(where, "fontDescent", got.fontDescent, src.fontDescent);
  fail.ExpectEqual(where, "nprops", got.nprops, src.nprops);
}

// The "SNF2" resource keeps the source's information block, every code's
// metrics and ink metrics, and its properties.
void CheckInfoResource(const SourceFont& src, const std::string& fonPath, FontFailures& fail) {
  const FontInfoRec& fi = src.info();
  const bool noOverlap = Placement(src).NoOverlapAfterWriting();
  std::vector<uint8_t> b;
  const int status = ReadFonInfo(fonPath, b);
  if (status != Successful) return fail.Add("", "ReadFonInfo gives " + std::to_string(status));
  if (b.size() < kInfoBlockSize)
    return fail.Add("", "the SNF2 block is " + std::to_string(b.size()) + " bytes");

  FontInfoRec block{};
  block.firstCol = uint16_t(Le(b, 0x00, 2));
  block.lastCol = uint16_t(Le(b, 0x02, 2));
  block.firstRow = uint16_t(Le(b, 0x04, 2));
  block.lastRow = uint16_t(Le(b, 0x06, 2));
  block.defaultCh = uint16_t(Le(b, 0x08, 2));
  const uint32_t flags = Le(b, 0x0C, 4);
  block.maxOverlap = Le16s(b, 0x10);
  block.maxbounds = MetricsAt(b, 0x14);
  block.minbounds = MetricsAt(b, 0x20);
  block.ink_maxbounds = MetricsAt(b, 0x2C);
  block.ink_minbounds = MetricsAt(b, 0x38);
  block.fontAscent = Le16s(b, 0x44);
  block.fontDescent = Le16s(b, 0x46);
  block.nprops = int(Le(b, 0x48, 4));
  CheckInfoRecord(block, flags, fi, noOverlap, " SNF2 block", fail);
  fail.ExpectEqual(" SNF2 block", "pad", Le16s(b, 0x12), fi.pad);
  if (fail.count()) return;

  // Metrics of every code, rows outermost; then ink metrics when kept.
  const size_t codes = size_t(fi.lastRow - fi.firstRow + 1) * size_t(fi.lastCol - fi.firstCol + 1);
  const size_t propsAt = kInfoBlockSize + codes * kMetricsSize * (fi.inkMetrics ? 2 : 1);
  if (b.size() < propsAt + size_t(fi.nprops) * 9 + 4)
    return fail.Add(" SNF2 block",
                    std::to_string(b.size()) + " bytes, too short for its metrics and properties");
  size_t at = kInfoBlockSize;
  for (int pass = 0; pass < (fi.inkMetrics ? 2 : 1); ++pass)
    for (int row = fi.firstRow; row <= fi.lastRow; ++row)
      for (int col = fi.firstCol; col <= fi.lastCol; ++col, at += kMetricsSize) {
        const xCharInfo* want = nullptr;
        if (pass == 0) {
          const CharInfoRec* g = src.Glyph(row, col);
          want = g ? &g->metrics : nullptr;
        } else {
          want = src.InkMetrics(row, col);
        }
        const xCharInfo zero{};
        const xCharInfo got = MetricsAt(b, at);
        if (!SameMetrics(got, want ? *want : zero))
          fail.Add(std::string(pass ? " ink metrics" : " metrics") + " of code " +
                       Hex(unsigned(src.twoByte() ? row << 8 | col : col)),
                   DescribeMetrics(got) + ", expected " + DescribeMetrics(want ? *want : zero));
      }

  // Property records (name offset, value), kinds, pool length, pool.
  const size_t n = size_t(fi.nprops);
  const size_t kindsAt = propsAt + 8 * n;
  const size_t poolAt = kindsAt + n + 4;
  const size_t poolSize = Le(b, kindsAt + n, 4);
  if (poolSize % 4 || poolAt + poolSize > b.size())
    return fail.Add(" SNF2 block", "string pool of " + std::to_string(poolSize) + " bytes at " +
                                       std::to_string(poolAt) + " in a block of " +
                                       std::to_string(b.size()));
  auto poolText = [&](uint32_t offset, std::string& text) {
    if (offset >= poolSize) return false;
    const char* begin = reinterpret_cast<const char*>(&b[poolAt + offset]);
    const size_t length = strnlen(begin, poolSize - offset);
    if (length == poolSize - offset) return false;
    text.assign(begin, length);
    return true;
  };
  std::vector<PropertyText> stored;
  for (size_t i = 0; i < n; ++i) {
    PropertyText p;
    p.isString = b[kindsAt + i] != 0;
    const uint32_t value = Le(b, propsAt + 8 * i + 4, 4);
    if (!poolText(Le(b, propsAt + 8 * i, 4), p.name) || (p.isString && !poolText(value, p.value)))
      return fail.Add(" property " + std::to_string(i), "offset outside the string pool");
    if (!p.isString) p.value = std::to_string(int32_t(value));
    stored.push_back(p);
  }
  const std::vector<PropertyText> want = PropertiesOf(fi);
  for (size_t i = 0; i < n; ++i)
    fail.ExpectEqual(" property " + std::to_string(i), "SNF2 record", stored[i], want[i]);
  for (size_t i = poolAt + poolSize; i < b.size(); ++i)
    if (b[i])
      return fail.Add(" SNF2 block",
                      "non-zero byte " + std::to_string(i) + " after the string pool");

  // The same through ReadConvertedFontInfo, properties as atoms.
  ConvertedFontInfo read;
  const int readStatus = ReadConvertedFontInfo(read, fonPath);
  if (readStatus != Successful)
    return fail.Add("", "ReadConvertedFontInfo gives " + std::to_string(readStatus));
  CheckInfoRecord(read.info, FlagWord(read.info, read.info.noOverlap), fi, noOverlap,
                  " ReadConvertedFontInfo", fail);
  const std::vector<PropertyText> read_props = PropertiesOf(read.info);
  for (size_t i = 0; i < std::min(read_props.size(), want.size()); ++i)
    fail.ExpectEqual(" ReadConvertedFontInfo property " + std::to_string(i), "property",
                     read_props[i], want[i]);
}

// ---------------------------------------------------------------------------
// Converting sources.

// A destination directory that ConvertFont can record fonts in.
struct Destination {
  ScratchDir dir;
  Destination() { WriteFile(dir / "fonts.dir", "0     \r\n"); }
};

// One converted source, with what the checks need to know about it.
struct Converted {
  std::string label;   // "misc/6x13.pcf.gz"
  std::string source;  // the file that was converted
  std::string fon;     // the .FON file made of it
  std::string module;  // its module name
};

// Converts source (a PCF or BDF file of that extension) into destination.
bool Convert(const std::string& source, const std::string& extension, Destination& destination,
             Converted& out, FontFailures& fail) {
  const std::string name = source.substr(source.rfind('/') + 1);
  const std::string stem = StemOf(name, extension);
  std::string fontsDirName;
  const int status = ConvertFont(destination.dir.path(), source, fontsDirName,
                                 extension == ".bdf" ? kTypeBdf : kTypePcf);
  if (status != Successful) {
    fail.Add("", "ConvertFont gives " + std::to_string(status));
    return false;
  }
  fail.ExpectEqual("", "FONTS.DIR name", fontsDirName, xfont::Lowered(stem) + ".fon");
  out.source = source;
  out.fon = destination.dir / (stem + ".fon");
  out.module = ModuleNameOf(stem);
  return true;
}

// Decompresses and converts every font of a corpus directory into
// destination, calling check with the source as libXfont reads it.
void ForEachCorpusFont(
    const std::string& directory, Destination& destination,
    const std::function<void(const SourceFont&, const Converted&, FontFailures&)>& check) {
  ScratchDir sources;
  for (const std::string& name : CorpusFonts(directory)) {
    Converted c;
    c.label = directory + "/" + name;
    FontFailures fail(c.label);
    const std::string pcf = sources / StripSuffix(name, ".gz");
    if (!Gunzip(kFontRoot + c.label, pcf)) {
      fail.Add("", "cannot be decompressed");
      continue;
    }
    // The expectations come from libXfont's own reading of the .gz file.
    const SourceFont src(kFontRoot + c.label, false);
    if (!src.loaded()) {
      fail.Add("", "libXfont cannot read it");
      continue;
    }
    if (Convert(pcf, ".pcf", destination, c, fail)) check(src, c, fail);
    remove(pcf.c_str());
  }
}

// ---------------------------------------------------------------------------
// The whole corpus, one directory per case. misc (xfonts-base) holds the
// two-byte and many-row fonts and must be there; 75dpi and 100dpi come from
// packages of their own.

struct CorpusDirectory {
  const char* name;
  const char* testName;
  bool required;
};
const CorpusDirectory kCorpus[] = {
    {"misc", "Misc", true}, {"75dpi", "Dpi75", false}, {"100dpi", "Dpi100", false}};
void PrintTo(const CorpusDirectory& d, std::ostream* out) { *out << kFontRoot << d.name; }

class FonCorpusTest : public ::testing::TestWithParam<CorpusDirectory> {
 protected:
  void SetUp() override {
    if (CorpusFonts(GetParam().name).empty()) {
      if (GetParam().required) FAIL() << "no fonts in " << kFontRoot << GetParam().name;
      GTEST_SKIP() << "no fonts in " << kFontRoot << GetParam().name;
    }
  }
};

TEST_P(FonCorpusTest, EveryRowReadsBackThroughFreeType) {
  FreeType ft;
  Destination destination;
  int fonts = 0, twoByte = 0;
  ForEachCorpusFont(GetParam().name, destination,
                    [&](const SourceFont& src, const Converted& c, FontFailures& fail) {
                      CheckFontResources(ft, src, c.fon, c.module, fail);
                      ++fonts;
                      twoByte += src.twoByte();
                      remove(c.fon.c_str());
                    });
  EXPECT_EQ(fonts, int(CorpusFonts(GetParam().name).size()));
  if (GetParam().required) {
    EXPECT_GT(twoByte, 0) << "the corpus has no two-byte font";
  }
}

TEST_P(FonCorpusTest, InfoResourceKeepsTheXFont) {
  Destination destination;
  ForEachCorpusFont(GetParam().name, destination,
                    [&](const SourceFont& src, const Converted& c, FontFailures& fail) {
                      CheckInfoResource(src, c.fon, fail);
                      remove(c.fon.c_str());
                    });
}

// mkfontdir names a copy of the sources; FONTS.DIR must give every converted
// file the same XLFD, lower-cased.
TEST_P(FonCorpusTest, FontsDirRecordsTheXlfdMkfontdirReports) {
  const std::string directory = GetParam().name;
  const std::vector<std::string> fonts = CorpusFonts(directory);
  ScratchDir copy;
  for (const std::string& name : fonts)
    WriteFile(copy / name, ReadFile(kFontRoot + directory + "/" + name));
  ASSERT_EQ(RunProgram({"mkfontdir", copy.path()}), 0);
  std::map<std::string, std::string> reported;
  std::istringstream mkfontdir(ReadFile(copy / "fonts.dir"));
  std::string line;
  std::getline(mkfontdir, line);
  while (std::getline(mkfontdir, line)) {
    const size_t blank = line.find(' ');
    if (blank != std::string::npos) reported[line.substr(0, blank)] = line.substr(blank + 1);
  }

  Destination destination;
  ForEachCorpusFont(directory, destination,
                    [](const SourceFont&, const Converted&, FontFailures&) {});
  std::map<std::string, std::string> recorded;
  const std::string fontsDir = ReadFile(destination.dir / "fonts.dir");
  ASSERT_GE(fontsDir.size(), 8u);
  EXPECT_EQ(atoi(fontsDir.substr(0, 6).c_str()), int(fonts.size())) << "the FONTS.DIR count";
  std::istringstream ours(fontsDir.substr(8));
  while (std::getline(ours, line)) {
    ASSERT_TRUE(EndsWith(line, "\r")) << "FONTS.DIR line without CR LF: " << line;
    line.pop_back();
    const size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << "FONTS.DIR line without TAB: " << line;
    EXPECT_TRUE(recorded.emplace(line.substr(0, tab), line.substr(tab + 1)).second)
        << "second line for " << line;
  }

  for (const std::string& name : fonts) {
    const std::string fon = xfont::Lowered(StemOf(name, kGzSuffix)) + ".fon";
    ASSERT_EQ(reported.count(name), 1u)
        << directory << "/" << name << ": mkfontdir does not list it";
    EXPECT_EQ(recorded[fon], xfont::Lowered(reported[name]))
        << directory << "/" << name << " as " << fon;
  }
}

INSTANTIATE_TEST_SUITE_P(SystemFonts, FonCorpusTest, ::testing::ValuesIn(kCorpus),
                         [](const ::testing::TestParamInfo<CorpusDirectory>& info) {
                           return std::string(info.param.testName);
                         });

// ---------------------------------------------------------------------------
// Other routes to the same fonts: BDF made by pcf2bdf, and compress files.

// Every 40th font of the corpus, and the two-byte ones by name.
std::vector<std::string> SampleFonts() {
  std::vector<std::string> sample = {"misc/18x18ja.pcf.gz", "misc/k14.pcf.gz", "misc/6x13.pcf.gz",
                                     "misc/18x18ko.pcf.gz", "misc/12x13ja.pcf.gz"};
  int index = 0;
  for (const CorpusDirectory& d : kCorpus)
    for (const std::string& name : CorpusFonts(d.name))
      if (index++ % 40 == 0) sample.push_back(std::string(d.name) + "/" + name);
  sample.erase(std::remove_if(sample.begin(), sample.end(),
                              [](const std::string& label) {
                                return !testing_support::Exists(kFontRoot + label);
                              }),
               sample.end());
  return sample;
}

TEST(FonCorpusRoutesTest, BdfMadeByPcf2bdfConvertsAlike) {
  const std::vector<std::string> sample = SampleFonts();
  ASSERT_GE(sample.size(), 20u);
  FreeType ft;
  ScratchDir work;
  Destination destination;
  for (const std::string& label : sample) {
    FontFailures fail(label + " as BDF");
    const std::string name = label.substr(label.find('/') + 1);
    const std::string pcf = work / StripSuffix(name, ".gz");
    const std::string bdf = work / (StripSuffix(name, kGzSuffix) + ".bdf");
    if (!Gunzip(kFontRoot + label, pcf) || RunProgram({"pcf2bdf", "-o", bdf, pcf}) != 0) {
      fail.Add("", "pcf2bdf cannot make the BDF file");
      continue;
    }
    const SourceFont src(bdf, true);
    if (!src.loaded()) {
      fail.Add("", "libXfont cannot read the BDF file");
      continue;
    }
    Converted c;
    if (!Convert(bdf, ".bdf", destination, c, fail)) continue;
    CheckFontResources(ft, src, c.fon, c.module, fail);
    CheckInfoResource(src, c.fon, fail);
  }
}

// A compressed source, decompressed by DecompressFile, converts to the very
// bytes its plain copy converts to. The sample goes through the code widths
// 10 to 16: what ncompress 4.2.4 writes with -b 9 its own decompressor and
// gzip reject as corrupt.
TEST(FonCorpusRoutesTest, CompressedSourcesConvertToTheSameBytes) {
  std::vector<std::string> sample = SampleFonts();
  sample.resize(std::min<size_t>(sample.size(), 12));
  ScratchDir plain, unpacked;
  Destination fromPlain, fromUnpacked;
  int bits = 10;
  for (const std::string& label : sample) {
    for (const std::string extension : {".pcf", ".bdf"}) {
      FontFailures fail(label + " as " + extension + ".Z, compress -b " + std::to_string(bits));
      const std::string name = label.substr(label.find('/') + 1);
      const std::string source = plain / (StripSuffix(name, kGzSuffix) + extension);
      const std::string pcf = plain / StripSuffix(name, ".gz");
      if (!testing_support::Exists(pcf) && !Gunzip(kFontRoot + label, pcf)) {
        fail.Add("", "cannot be decompressed");
        continue;
      }
      if (extension == ".bdf" && RunProgram({"pcf2bdf", "-o", source, pcf}) != 0) {
        fail.Add("", "pcf2bdf cannot make the BDF file");
        continue;
      }
      std::string compressed;
      const int rc =
          RunProgram({"compress", "-f", "-c", "-b", std::to_string(bits), source}, &compressed);
      if ((rc != 0 && rc != 2) || compressed.size() < 3) {
        fail.Add("", "compress fails with " + std::to_string(rc));
        continue;
      }
      bits = bits == 16 ? 10 : bits + 1;
      const std::string z = unpacked / (StripSuffix(name, kGzSuffix) + extension + ".Z");
      const std::string copy = unpacked / (StripSuffix(name, kGzSuffix) + extension);
      WriteFile(z, compressed);
      if (DecompressFile(z, copy) != 0) {
        fail.Add("", "DecompressFile fails");
        continue;
      }
      const std::string original = ReadFile(source);
      if (ReadFile(copy) != original)
        fail.Add("", "DecompressFile gives other bytes than the source");

      Converted a, b;
      if (!Convert(source, extension, fromPlain, a, fail) ||
          !Convert(copy, extension, fromUnpacked, b, fail))
        continue;
      const std::string fonA = ReadFile(a.fon), fonB = ReadFile(b.fon);
      if (fonA.empty() || fonA != fonB)
        fail.Add("", "the .FON files differ (" + std::to_string(fonA.size()) + " and " +
                         std::to_string(fonB.size()) + " bytes)");
    }
  }
}

}  // namespace
