#include "convert/FonWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

#include "convert/FonLayout.h"
#include "platform/posix/Files.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Resource offsets and lengths are 16-bit counts of units of at most 2^8
// bytes, so no converted file can be larger than this.
constexpr uint32_t kMaxShift = 8;
constexpr uint64_t kMaxUnits = 0xFFFF;
constexpr uint64_t kMaxFileBytes = kMaxUnits << kMaxShift;

struct TooLarge {};

uint32_t Align(uint32_t value, uint32_t unit) { return (value + unit - 1) / unit * unit; }
int Columns(int width) { return width > 0 ? (width + 7) / 8 : 0; }

void Append(Bytes& out, const void* data, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  out.insert(out.end(), p, p + size);
}
void AppendText(Bytes& out, const std::string& text) {
  Append(out, text.data(), text.size());
  out.push_back(0);
}
void PadTo(Bytes& out, uint32_t unit) { out.resize(Align(uint32_t(out.size()), unit), 0); }

// The module name: the output file's base name without its extension, at
// most 8 characters, lower case.
std::string ModuleName(const std::string& outputPath) {
  std::string base = platform::BaseName(outputPath);
  base = base.size() >= 4 ? base.substr(0, base.size() - 4) : std::string();
  if (base.size() > 8) base.resize(8);
  for (char& c : base)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return base;
}

// Lookups through the font's own get_glyphs and get_metrics, which yield
// the default glyph for a code without one when the font has a default
// glyph, and nothing otherwise.
class GlyphLookup {
 public:
  explicit GlyphLookup(FontRec* font) : font_(font), two_byte_(font->info.lastRow != 0) {}

  CharInfoPtr Glyph(int row, int column) const {
    CharInfoPtr glyph = nullptr;
    Row(font_->get_glyphs, row, column, column, &glyph);
    return glyph;
  }
  CharInfoPtr DefaultGlyph() const {
    return Glyph(font_->info.defaultCh >> 8, font_->info.defaultCh & 0xFF);
  }
  // The glyphs of the codes first..last of a row, in code order, null for a
  // code that yields none.
  void GlyphRow(int row, int first, int last, CharInfoPtr* out) const {
    Row(font_->get_glyphs, row, first, last, out);
  }
  // The same for ink metrics.
  void InkMetricsRow(int row, int first, int last, xCharInfo** out) const {
    Row(font_->get_metrics, row, first, last, out);
  }

 private:
  using Encoding = FontEncoding;
  template <typename Result>
  using Lookup = int (*)(FontPtr, unsigned long, unsigned char*, Encoding, unsigned long*, Result*);

  // One call for the whole row. The library leaves out codes that yield
  // nothing, so only a full answer is in code order; otherwise each code
  // is asked on its own.
  template <typename Result>
  void Row(Lookup<Result> lookup, int row, int first, int last, Result* out) const {
    unsigned char codes[2 * 256];
    const int count = last - first + 1;
    if (two_byte_) {
      for (int i = 0; i < count; ++i) {
        codes[2 * i] = uint8_t(row);
        codes[2 * i + 1] = uint8_t(first + i);
      }
    } else {
      for (int i = 0; i < count; ++i) codes[i] = uint8_t(first + i);
    }
    const Encoding encoding = two_byte_ ? TwoD16Bit : Linear8Bit;
    const int width = two_byte_ ? 2 : 1;
    unsigned long found = 0;
    lookup(font_, unsigned(count), codes, encoding, &found, out);
    if (found == unsigned(count)) return;
    for (int i = 0; i < count; ++i) {
      out[i] = nullptr;
      lookup(font_, 1, codes + width * i, encoding, &found, &out[i]);
      if (found != 1) out[i] = nullptr;
    }
  }

  FontRec* font_;
  bool two_byte_;
};

// Every code of every row looked up once: the FONT resources and the
// metrics of "SNF2" all read this table. Index (row - firstRow) * 256 + col.
using GlyphTable = std::vector<CharInfoPtr>;

GlyphTable LookUpAllGlyphs(const FontInfoRec& fi, const GlyphLookup& lookup) {
  GlyphTable table(size_t(fi.lastRow - fi.firstRow + 1) * 256, nullptr);
  for (int row = fi.firstRow; row <= fi.lastRow; ++row)
    lookup.GlyphRow(row, 0, 255, &table[size_t(row - fi.firstRow) * 256]);
  return table;
}

// Properties the raster font headers take from the X font.
struct HeaderProperties {
  uint16_t points = 0;
  uint16_t vertRes = 75;
  uint16_t horizRes = 75;
  std::string copyright;
};

uint16_t PropertyNumber(const FontInfoRec& fi, int i) {
  if (fi.isStringProp[i]) return uint16_t(atoi(xfont::NameForAtom(fi.props[i].value).c_str()));
  return uint16_t(fi.props[i].value);
}

HeaderProperties ReadHeaderProperties(const FontInfoRec& fi) {
  HeaderProperties hp;
  for (int i = 0; i < fi.nprops; ++i) {
    std::string name = xfont::NameForAtom(fi.props[i].name);
    if (name == "POINT_SIZE")
      hp.points = PropertyNumber(fi, i);
    else if (name == "RESOLUTION_Y")
      hp.vertRes = PropertyNumber(fi, i);
    else if (name == "RESOLUTION_X")
      hp.horizRes = PropertyNumber(fi, i);
    else if (name == "COPYRIGHT" && fi.isStringProp[i])
      hp.copyright = xfont::NameForAtom(fi.props[i].value);
  }
  if (hp.copyright.size() > fon::fnt::kCopyrightMax) hp.copyright.resize(fon::fnt::kCopyrightCut);
  return hp;
}

// The string pool of "SNF2": per property its name and, for a string
// property, its value, each zero-terminated; zero-filled to a multiple of 4.
struct PropertyPool {
  Bytes pool;
  std::vector<uint32_t> nameOffset, valueOffset;
};

PropertyPool CollectProperties(const FontInfoRec& fi) {
  PropertyPool pp;
  for (int i = 0; i < fi.nprops; ++i) {
    pp.nameOffset.push_back(uint32_t(pp.pool.size()));
    AppendText(pp.pool, xfont::NameForAtom(fi.props[i].name));
    if (fi.isStringProp[i]) {
      pp.valueOffset.push_back(uint32_t(pp.pool.size()));
      AppendText(pp.pool, xfont::NameForAtom(fi.props[i].value));
    } else {
      pp.valueOffset.push_back(uint32_t(fi.props[i].value));
    }
  }
  PadTo(pp.pool, 4);
  return pp;
}

// Whether every glyph's ink lies inside its advance cell.
bool InkInsideCells(const FontRec& font, const GlyphTable& glyphs) {
  const FontInfoRec& fi = font.info;
  if (fi.minbounds.leftSideBearing < 0) return false;
  if (fi.maxbounds.rightSideBearing > fi.maxbounds.characterWidth) return false;
  CharInfoPtr checked = nullptr;  // runs of one glyph, the default mostly, are checked once
  for (int row = fi.firstRow; row <= fi.lastRow; ++row)
    for (int col = fi.firstCol; col <= fi.lastCol; ++col) {
      CharInfoPtr g = glyphs[size_t(row - fi.firstRow) * 256 + col];
      if (!g || g == checked) continue;
      if (g->metrics.rightSideBearing > g->metrics.characterWidth) return false;
      checked = g;
    }
  return true;
}

// Alignment shift from the estimated file size, headPosition being where
// the non-resident-name table ends.
uint32_t EstimateShift(const FontRec& font, uint32_t headPosition, size_t poolSize) {
  const FontInfoRec& fi = font.info;
  long n = fi.lastRow - fi.firstRow + 1;
  long k = fi.lastCol - fi.firstCol + 1;
  long hm = fi.maxbounds.ascent + fi.maxbounds.descent;
  long bm = (fi.maxbounds.characterWidth + 7) / 8;
  long x = 88 + 9L * fi.nprops + long(poolSize) + 12 * n * k;
  if (fi.inkMetrics) x += 12 * n * k;
  long e = long(headPosition) + x + n * (hm * bm * k + 6 * (k - 1) + 169);
  e += e / 10;
  static const long kLimits[] = {0x4FFFF, 0x8FFFF, 0x10FFFF, 0x20FFFF, 0x40FFFF, 0x80FFFF};
  uint32_t shift = 2;
  for (long limit : kLimits) {
    if (e <= limit) return shift;
    ++shift;
  }
  return kMaxShift;
}

// Copies a glyph's ink rows into its cell: the cell is cols columns of
// height bytes each, the glyph's top row lands at ascent - glyph ascent.
void CopyInk(const CharInfoRec& glyph, int cellAscent, int cols, int height, uint8_t* cell) {
  const xCharInfo& m = glyph.metrics;
  const int stride = Columns(m.rightSideBearing - m.leftSideBearing);
  const int top = cellAscent - m.ascent;
  const uint8_t* bits = reinterpret_cast<const uint8_t*>(glyph.bits);
  if (!bits) return;
  // Only the ink rows that fall inside the cell are copied.
  const int firstRow = std::max(0, -top);
  const int endRow = std::min(m.ascent + m.descent, height - top);
  const int copied = std::min(stride, cols);
  uint8_t* const at = cell + top;
  if (stride == 1 && copied == 1) {  // most glyphs: one column, stored as it is
    if (endRow > firstRow) memcpy(at + firstRow, bits + firstRow, size_t(endRow - firstRow));
    return;
  }
  for (int c = 0; c < copied; ++c) {
    uint8_t* column = at + c * height;
    const uint8_t* source = bits + c;
    for (int y = firstRow; y < endRow; ++y) column[y] = source[y * stride];
  }
}

// Shifts every scan line of a cell right by shift pixels; pixels pushed
// past the cell are dropped.
void ShiftCellRight(int shift, int cols, int height, uint8_t* cell) {
  if (shift <= 0 || cols == 0) return;
  int byteShift = shift / 8, bitShift = shift % 8;
  for (int y = 0; y < height; ++y)
    for (int c = cols - 1; c >= 0; --c) {
      int from = c - byteShift;
      unsigned value = from >= 0 ? cell[from * height + y] >> bitShift : 0;
      if (bitShift && from >= 1) value |= unsigned(cell[(from - 1) * height + y]) << (8 - bitShift);
      cell[c * height + y] = uint8_t(value);
    }
}

// One row of the font as a Windows raster font resource. The row is first
// laid out (codes, widths, where each cell goes), then painted into the
// resource in one pass.
class FontResourceBuilder {
 public:
  FontResourceBuilder(FontRec* font, const GlyphTable& glyphs, CharInfoPtr defaultGlyph,
                      const HeaderProperties& props, const std::string& module)
      : font_(font), glyphs_(glyphs), default_(defaultGlyph), props_(props), module_(module) {}

  Bytes Build(int row);
  // Most rows of a large font are alike: no glyph or the default glyph at
  // every code. Such a row repeats the last row built, but for its face
  // name, which is written over the copy when both names are as long.
  bool RepeatsLastRow(int row) const;
  Bytes Renamed(const Bytes& last, int row) const;

 private:
  // A cell that holds a glyph's bitmap.
  struct StoredCell {
    CharInfoPtr glyph;
    uint32_t offset;  // from the start of the bitmaps
    int cols;
  };

  const CharInfoPtr* RowGlyphs(int row) const {
    return &glyphs_[size_t(row - font_->info.firstRow) * 256];
  }
  CharInfoPtr Glyph(int col) const { return RowGlyphs(row_)[col]; }
  bool HoldsDefault(int row) const {
    const FontInfoRec& fi = font_->info;
    return default_ && (!fi.lastRow || (fi.defaultCh >> 8) == row);
  }
  std::string FaceName(int row) const { return module_ + "_" + std::to_string(row); }
  void BeginRow(int row);
  void MeasureWidths(bool inCell);
  void LayOutCells();
  Bytes Assemble() const;
  void FillHeader(uint8_t* h) const;

  FontRec* font_;
  const GlyphTable& glyphs_;
  CharInfoPtr default_;
  const HeaderProperties& props_;
  const std::string& module_;

  // The row being built.
  int row_ = 0;
  bool inCell_ = false;
  std::string face_;
  int first_ = 0, last_ = 0, count_ = 0, height_ = 0, largest_ = 0, smallest_ = 0;
  int defaultIndex_ = 0, columnTotal_ = 0;
  std::vector<int> widths_;
  std::vector<uint32_t> offsets_;  // from the start of the bitmaps
  std::vector<StoredCell> cells_;
  uint32_t byteTotal_ = 0;
  bool version2_ = true;
  uint32_t headerSize_ = 0, entrySize_ = 0, bitsOffset_ = 0;
};

void FontResourceBuilder::BeginRow(int row) {
  FontInfoRec& fi = font_->info;
  row_ = row;
  face_ = FaceName(row);
  height_ = fi.maxbounds.ascent + fi.maxbounds.descent;
  if (height_ < 4) {
    height_ = 4;
    fi.noOverlap = 0;
  }
  first_ = fi.firstCol;
  last_ = fi.lastCol;
  defaultIndex_ = uint8_t((fi.defaultCh & 0xFF) - fi.firstCol);
  // A row without the default character gets one extra code, which shows
  // the default glyph or nothing.
  if (!HoldsDefault(row)) {
    if (first_ > 0)
      --first_;
    else if (last_ < 255)
      ++last_;
  }
  count_ = last_ - first_ + 1;
}

void FontResourceBuilder::MeasureWidths(bool inCell) {
  widths_.assign(size_t(count_) + 1, 0);
  largest_ = 0;
  smallest_ = 32767;
  for (int i = 0; i < count_; ++i) {
    CharInfoPtr g = Glyph(first_ + i);
    if (!g) continue;
    const xCharInfo& m = g->metrics;
    widths_[i] = inCell ? m.characterWidth : m.rightSideBearing - m.leftSideBearing;
    largest_ = std::max(largest_, widths_[i]);
    smallest_ = std::min(smallest_, widths_[i]);
  }
  widths_[count_] = largest_;
}

// Cells follow one another in code order; the default glyph is stored once
// and shared by every code that yields it after that; codes without a glyph
// take no room. After the cells come the blank cell and, for an odd column
// total, one zero column.
void FontResourceBuilder::LayOutCells() {
  offsets_.assign(size_t(count_) + 1, 0);
  cells_.clear();
  uint64_t running = 0;
  columnTotal_ = 0;
  int firstMissing = -1;
  long defaultOffset = -1;
  for (int i = 0; i < count_; ++i) {
    CharInfoPtr g = Glyph(first_ + i);
    if (!g) {
      offsets_[i] = uint32_t(running);
      if (firstMissing < 0) firstMissing = i;
      continue;
    }
    if (g == default_ && defaultOffset >= 0) {
      offsets_[i] = uint32_t(defaultOffset);
      continue;
    }
    const int cols = Columns(widths_[i]);
    if (g == default_) {
      defaultOffset = long(running);
      defaultIndex_ = i;
    }
    offsets_[i] = uint32_t(running);
    cells_.push_back({g, uint32_t(running), cols});
    running += uint64_t(cols) * uint64_t(height_);
    columnTotal_ += cols;
    if (running > kMaxFileBytes) throw TooLarge{};
  }
  if (running == 0) columnTotal_ = 2;  // a row without glyphs: two zero columns
  uint64_t total = running == 0 ? 2 * uint64_t(height_) : running;
  offsets_[count_] = uint32_t(running);
  const int blankCols = Columns(largest_);
  columnTotal_ += blankCols;
  total += uint64_t(blankCols) * uint64_t(height_);
  if (!default_ && firstMissing >= 0) defaultIndex_ = firstMissing;
  if (columnTotal_ % 2) {
    columnTotal_ += 1;
    total += uint64_t(height_);
  }
  if (total > kMaxFileBytes) throw TooLarge{};
  byteTotal_ = uint32_t(total);

  // Laid out as version 0x300 unless its offsets fit the smaller 0x200 form.
  const uint32_t faceSize = uint32_t(face_.size() + 1);
  const uint32_t offset3 =
      Align(fon::fnt::kSize3 + fon::fnt::kEntrySize3 * uint32_t(count_ + 1) + faceSize, 4);
  version2_ = byteTotal_ + offset3 < 65536;
  headerSize_ = version2_ ? fon::fnt::kSize2 : fon::fnt::kSize3;
  entrySize_ = version2_ ? fon::fnt::kEntrySize2 : fon::fnt::kEntrySize3;
  bitsOffset_ = Align(headerSize_ + entrySize_ * uint32_t(count_ + 1) + faceSize, 4);
}

void FontResourceBuilder::FillHeader(uint8_t* h) const {
  using namespace fon::fnt;
  const FontInfoRec& fi = font_->info;
  fon::Put(h, kVersion, version2_ ? kVersion2 : kVersion3);
  fon::Put(h, kSize, bitsOffset_ + byteTotal_);
  memcpy(h + kCopyright.offset, props_.copyright.data(), props_.copyright.size());
  fon::Put(h, kPoints, props_.points);
  fon::Put(h, kVertRes, props_.vertRes);
  fon::Put(h, kHorizRes, props_.horizRes);
  fon::Put(h, kAscent, uint16_t(fi.maxbounds.ascent));
  fon::Put(h, kWeight, 400);
  fon::Put(h, kCharSet, 0x2C);
  fon::Put(h, kPixHeight, uint16_t(height_));
  fon::Put(h, kPitchAndFamily, 0x52);
  fon::Put(h, kAvgWidth, uint16_t((largest_ + smallest_) / 2));
  fon::Put(h, kMaxWidth, uint16_t(largest_));
  fon::Put(h, kFirstChar, uint8_t(first_));
  fon::Put(h, kLastChar, uint8_t(last_));
  fon::Put(h, kDefaultChar, uint8_t(defaultIndex_));
  fon::Put(h, kBreakChar, uint8_t(defaultIndex_));
  fon::Put(h, kWidthBytes, uint16_t(columnTotal_));
  fon::Put(h, kFace, headerSize_ + entrySize_ * uint32_t(count_ + 1));
  fon::Put(h, kBitsOffset, bitsOffset_);
  if (!version2_) fon::Put(h, kFlags, 2);
}

Bytes FontResourceBuilder::Assemble() const {
  const FontInfoRec& fi = font_->info;
  Bytes out(bitsOffset_ + byteTotal_, 0);
  FillHeader(out.data());
  uint8_t* entry = out.data() + headerSize_;
  const fon::Field width{0, 2}, offset{2, entrySize_ - 2};
  for (int i = 0; i <= count_; ++i, entry += entrySize_) {
    fon::Put(entry, width, uint16_t(widths_[i]));
    fon::Put(entry, offset, bitsOffset_ + offsets_[i]);
  }
  memcpy(entry, face_.c_str(), face_.size() + 1);
  // The in-cell bit is read now: a font too low for its cells lost it in
  // BeginRow, and its ink then stays where it is.
  const bool shiftInk = fi.minbounds.leftSideBearing >= 0 && fi.noOverlap;
  for (const StoredCell& cell : cells_) {
    uint8_t* at = out.data() + bitsOffset_ + cell.offset;
    CopyInk(*cell.glyph, fi.maxbounds.ascent, cell.cols, height_, at);
    if (shiftInk) ShiftCellRight(cell.glyph->metrics.leftSideBearing, cell.cols, height_, at);
  }
  return out;
}

Bytes FontResourceBuilder::Build(int row) {
  // The width rule follows the in-cell bit as it stands before the row.
  inCell_ = font_->info.noOverlap;
  BeginRow(row);
  MeasureWidths(inCell_);
  LayOutCells();
  return Assemble();
}

bool FontResourceBuilder::RepeatsLastRow(int row) const {
  return bool(font_->info.noOverlap) == inCell_ && HoldsDefault(row) == HoldsDefault(row_) &&
         FaceName(row).size() == face_.size() &&
         memcmp(RowGlyphs(row), RowGlyphs(row_), 256 * sizeof(CharInfoPtr)) == 0;
}

Bytes FontResourceBuilder::Renamed(const Bytes& last, int row) const {
  Bytes out = last;
  const std::string face = FaceName(row);
  memcpy(out.data() + headerSize_ + entrySize_ * uint32_t(count_ + 1), face.data(), face.size());
  return out;
}

// The record is xCharInfo itself in little-endian order, so a host of that
// order copies it whole; the font has up to 2 x 65536 of them.
constexpr bool kCharInfoIsRecord =
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ && sizeof(xCharInfo) == fon::charinfo::kSize &&
    offsetof(xCharInfo, leftSideBearing) == fon::charinfo::kLeftSideBearing.offset &&
    offsetof(xCharInfo, rightSideBearing) == fon::charinfo::kRightSideBearing.offset &&
    offsetof(xCharInfo, characterWidth) == fon::charinfo::kCharacterWidth.offset &&
    offsetof(xCharInfo, ascent) == fon::charinfo::kAscent.offset &&
    offsetof(xCharInfo, descent) == fon::charinfo::kDescent.offset &&
    offsetof(xCharInfo, attributes) == fon::charinfo::kAttributes.offset;

inline void PutCharInfo(uint8_t* at, const xCharInfo& m) {
  using namespace fon::charinfo;
  if constexpr (kCharInfoIsRecord) {
    memcpy(at, &m, kSize);
    return;
  }
  fon::Put(at, kLeftSideBearing, uint16_t(m.leftSideBearing));
  fon::Put(at, kRightSideBearing, uint16_t(m.rightSideBearing));
  fon::Put(at, kCharacterWidth, uint16_t(m.characterWidth));
  fon::Put(at, kAscent, uint16_t(m.ascent));
  fon::Put(at, kDescent, uint16_t(m.descent));
  fon::Put(at, kAttributes, m.attributes);
}

uint32_t InfoFlags(const FontInfoRec& fi) {
  using namespace fon::info;
  return (fi.noOverlap ? kNoOverlap : 0) | (fi.terminalFont ? kTerminalFont : 0) |
         (fi.constantMetrics ? kConstantMetrics : 0) | (fi.constantWidth ? kConstantWidth : 0) |
         (fi.inkInside ? kInkInside : 0) | (fi.inkMetrics ? kInkMetrics : 0) |
         (fi.allExist ? kAllExist : 0) | (uint32_t(fi.drawDirection) << kDrawDirectionShift) |
         (fi.cachable ? kCachable : 0) | (fi.anamorphic ? kAnamorphic : 0);
}

void PutInfoBlock(uint8_t* b, const FontInfoRec& fi) {
  using namespace fon::info;
  fon::Put(b, kFirstCol, fi.firstCol);
  fon::Put(b, kLastCol, fi.lastCol);
  fon::Put(b, kFirstRow, fi.firstRow);
  fon::Put(b, kLastRow, fi.lastRow);
  fon::Put(b, kDefaultCh, fi.defaultCh);
  fon::Put(b, kFlags, InfoFlags(fi));
  fon::Put(b, kMaxOverlap, uint16_t(fi.maxOverlap));
  fon::Put(b, kPad, uint16_t(fi.pad));
  PutCharInfo(b + kMaxBounds.offset, fi.maxbounds);
  PutCharInfo(b + kMinBounds.offset, fi.minbounds);
  PutCharInfo(b + kInkMaxBounds.offset, fi.ink_maxbounds);
  PutCharInfo(b + kInkMinBounds.offset, fi.ink_minbounds);
  fon::Put(b, kFontAscent, uint16_t(fi.fontAscent));
  fon::Put(b, kFontDescent, uint16_t(fi.fontDescent));
  fon::Put(b, kNProps, uint32_t(fi.nprops));
}

// The private resource that keeps the X font whole: information block,
// metrics of every code, ink metrics, properties and their string pool.
Bytes BuildInfoResource(const FontRec& font, const GlyphTable& glyphs, const GlyphLookup& lookup,
                        const PropertyPool& pp) {
  const FontInfoRec& fi = font.info;
  const size_t codes = size_t(fi.lastRow - fi.firstRow + 1) * size_t(fi.lastCol - fi.firstCol + 1);
  const size_t metricsSize = codes * fon::charinfo::kSize * (fi.inkMetrics ? 2 : 1);
  const size_t props = size_t(std::max(fi.nprops, 0));
  Bytes out(fon::info::kSize + metricsSize + props * (fon::info::kPropertySize + 1) +
                fon::info::kPoolLengthSize + pp.pool.size(),
            0);
  PutInfoBlock(out.data(), fi);
  uint8_t* at = out.data() + fon::info::kSize;
  for (int row = fi.firstRow; row <= fi.lastRow; ++row)
    for (int col = fi.firstCol; col <= fi.lastCol; ++col, at += fon::charinfo::kSize) {
      CharInfoPtr g = glyphs[size_t(row - fi.firstRow) * 256 + col];
      if (g) PutCharInfo(at, g->metrics);
    }
  if (fi.inkMetrics) {
    xCharInfo* ink[256];
    const int columns = fi.lastCol - fi.firstCol + 1;
    for (int row = fi.firstRow; row <= fi.lastRow; ++row) {
      lookup.InkMetricsRow(row, fi.firstCol, fi.lastCol, ink);
      for (int i = 0; i < columns; ++i, at += fon::charinfo::kSize)
        if (ink[i]) PutCharInfo(at, *ink[i]);
    }
  }
  for (size_t i = 0; i < props; ++i, at += fon::info::kPropertySize) {
    fon::Put(at, {0, 4}, pp.nameOffset[i]);
    fon::Put(at, {4, 4}, pp.valueOffset[i]);
  }
  for (size_t i = 0; i < props; ++i) *at++ = fi.isStringProp[i] ? 1 : 0;
  fon::Put(at, {0, 4}, uint32_t(pp.pool.size()));
  at += fon::info::kPoolLengthSize;
  if (!pp.pool.empty()) memcpy(at, pp.pool.data(), pp.pool.size());
  return out;
}

// The FONTDIR resource: per FONT resource its ordinal, a copy of its header
// up to the face offset, an empty device name and its face name.
Bytes BuildFontDirectory(const std::vector<Bytes>& fonts, const std::string& module, int firstRow) {
  Bytes out(2, 0);
  fon::Put(out.data(), {0, 2}, uint16_t(fonts.size()));
  for (size_t i = 0; i < fonts.size(); ++i) {
    uint8_t ordinal[2];
    fon::Put(ordinal, {0, 2}, uint16_t(i + 1));
    Append(out, ordinal, 2);
    Append(out, fonts[i].data(), fon::fnt::kDirectoryHeaderPart);
    out.resize(out.size() + (fon::fnt::kDirectoryEntrySize - fon::fnt::kDirectoryHeaderPart) + 1, 0);
    AppendText(out, module + "_" + std::to_string(firstRow + int(i)));
  }
  return out;
}

// The module's fixed head: resident names, entry table and non-resident
// names, which follow the resource table.
struct HeadTables {
  Bytes bytes;               // from the end of the resource table
  uint32_t entryTable = 0;   // file offsets
  uint32_t nonResident = 0;
  uint32_t nonResidentLength = 0;
  uint32_t end = 0;
};

HeadTables BuildHeadTables(const std::string& module, uint32_t tableEnd) {
  HeadTables h;
  h.bytes.push_back(uint8_t(module.size()));
  AppendText(h.bytes, module);
  h.entryTable = tableEnd + uint32_t(h.bytes.size());
  h.bytes.resize(h.bytes.size() + 2, 0);
  h.nonResident = tableEnd + uint32_t(h.bytes.size());
  std::string description = "FONTRES : " + module;
  h.bytes.push_back(uint8_t(description.size()));
  Append(h.bytes, description.data(), description.size());
  h.bytes.resize(h.bytes.size() + 3, 0);  // ordinal 0, end of table
  h.nonResidentLength = uint32_t(description.size() + 4);
  h.end = tableEnd + uint32_t(h.bytes.size());
  return h;
}

// Where each resource lands for one alignment shift.
struct Placement {
  uint32_t shift = 0;
  uint32_t fontDir = 0;
  std::vector<uint32_t> fonts;
  uint32_t info = 0;
  uint32_t fileLength = 0;
};

uint32_t Units(uint64_t bytes, uint32_t shift) { return uint32_t((bytes + (1u << shift) - 1) >> shift); }

bool Place(uint32_t shift, uint32_t headEnd, const Bytes& fontDir, const std::vector<Bytes>& fonts,
           const Bytes& info, Placement& p) {
  const uint32_t unit = 1u << shift;
  uint64_t at = Align(headEnd, unit);
  auto place = [&](size_t size, uint32_t& offset) {
    if ((at >> shift) > kMaxUnits || Units(size, shift) > kMaxUnits) return false;
    offset = uint32_t(at);
    at += uint64_t(Units(size, shift)) << shift;
    return true;
  };
  p.shift = shift;
  p.fonts.assign(fonts.size(), 0);
  if (!place(fontDir.size(), p.fontDir)) return false;
  for (size_t i = 0; i < fonts.size(); ++i)
    if (!place(fonts[i].size(), p.fonts[i])) return false;
  if (!place(info.size(), p.info)) return false;
  if ((at >> shift) > kMaxUnits) return false;
  p.fileLength = uint32_t(at);
  return true;
}

void PutResourceEntry(uint8_t* e, uint32_t offset, size_t size, uint32_t shift, uint16_t flags,
                      uint16_t id) {
  using namespace fon::restab::entry;
  fon::Put(e, kOffset, offset >> shift);
  fon::Put(e, kLength, Units(size, shift));
  fon::Put(e, kFlags, flags);
  fon::Put(e, kId, id);
}

void PutTypeHeader(uint8_t* t, uint16_t type, uint16_t count) {
  fon::Put(t, fon::restab::type::kType, type);
  fon::Put(t, fon::restab::type::kCount, count);
}

void PutResourceTable(uint8_t* t, const Placement& p, const Bytes& fontDir,
                      const std::vector<Bytes>& fonts, const Bytes& info) {
  using namespace fon::restab;
  const uint32_t n = uint32_t(fonts.size());
  fon::Put(t, {0, kShiftSize}, p.shift);
  PutTypeHeader(t + FontDirTypeAt(), kFontDirType, 1);
  PutResourceEntry(t + FontDirEntryAt(), p.fontDir, fontDir.size(), p.shift, kFontDirFlags,
                   uint16_t(FontDirNameAt(n)));
  PutTypeHeader(t + FontTypeAt(), kFontType, uint16_t(n));
  for (uint32_t i = 0; i < n; ++i)
    PutResourceEntry(t + FontEntryAt(i), p.fonts[i], fonts[i].size(), p.shift, kFontFlags,
                     uint16_t(kFirstOrdinal + i));
  PutTypeHeader(t + InfoTypeAt(n), uint16_t(InfoNameAt(n)), 1);
  PutResourceEntry(t + InfoEntryAt(n), p.info, info.size(), p.shift, kInfoFlags, kFirstOrdinal);
  memcpy(t + FontDirNameAt(n), "\7FONTDIR", 8);
  memcpy(t + InfoNameAt(n), "\4SNF2", 5);
}

void PutMzHeader(uint8_t* h, uint32_t fileLength) {
  using namespace fon::mz;
  fon::Put(h, kMagic, 'M' | ('Z' << 8));
  fon::Put(h, kLastPageBytes, fileLength % 512);
  fon::Put(h, kPages, (fileLength + 511) / 512);
  fon::Put(h, kHeaderParagraphs, 4);
  fon::Put(h, kMaxAlloc, 0xFFFF);
  fon::Put(h, kRelocationTable, 0x40);
  fon::Put(h, kNewHeader, fon::ne::kFileOffset);
}

void PutNeHeader(uint8_t* h, const HeadTables& head, uint32_t shift, uint32_t n) {
  using namespace fon::ne;
  const uint32_t entryTable = head.entryTable - kFileOffset;
  fon::Put(h, kMagic, 'N' | ('E' << 8));
  fon::Put(h, kLinkerVersion, 5);
  fon::Put(h, kLinkerRevision, 1);
  fon::Put(h, kEntryTable, entryTable);
  fon::Put(h, kEntryTableLength, 2);
  fon::Put(h, kModuleFlags, kLibraryModule);
  fon::Put(h, kNonResidentNamesLength, head.nonResidentLength);
  fon::Put(h, kSegmentTable, kSize);
  fon::Put(h, kResourceTable, kSize);
  fon::Put(h, kResidentNames, kSize + fon::restab::Size(n));
  fon::Put(h, kModuleReferences, entryTable);
  fon::Put(h, kImportedNames, entryTable);
  fon::Put(h, kNonResidentNames, head.nonResident);
  fon::Put(h, kAlignmentShift, shift);
  fon::Put(h, kResourceSegments, 3);
  fon::Put(h, kTargetOs, kWindows);
  fon::Put(h, kWindowsVersion, 0x0300);
}

// Writes to the stream in file order, remembering the first failure. Small
// pieces (a row's resource, padding) are gathered into large writes.
class StreamSink {
 public:
  explicit StreamSink(FILE* stream) : stream_(stream) {
    ok_ = fseek(stream_, 0, SEEK_SET) == 0;
    pending_.reserve(kGather);
  }
  void Write(const uint8_t* data, size_t size) {
    position_ += size;
    if (pending_.size() + size > kGather) Flush();
    if (size >= kGather)
      Put(data, size);
    else
      pending_.insert(pending_.end(), data, data + size);
  }
  void Write(const Bytes& bytes) { Write(bytes.data(), bytes.size()); }
  void ZerosTo(uint64_t offset) {
    static const uint8_t kZeros[256] = {};
    while (position_ < offset) Write(kZeros, size_t(std::min<uint64_t>(offset - position_, sizeof kZeros)));
  }
  int Finish() {
    Flush();
    if (ok_) ok_ = fflush(stream_) == 0;
    return ok_ ? Successful : FonWriteError;
  }

 private:
  static constexpr size_t kGather = 256 * 1024;

  void Put(const uint8_t* data, size_t size) {
    if (ok_ && size) ok_ = fwrite(data, 1, size, stream_) == size;
  }
  void Flush() {
    Put(pending_.data(), pending_.size());
    pending_.clear();
  }

  FILE* stream_;
  Bytes pending_;
  uint64_t position_ = 0;
  bool ok_ = true;
};

// The part of the file before the first resource: both headers, the
// resource table and the name tables.
Bytes BuildFileHead(const HeadTables& head, const Placement& p, const Bytes& fontDir,
                    const std::vector<Bytes>& fonts, const Bytes& info) {
  const uint32_t n = uint32_t(fonts.size());
  const uint32_t table = fon::ne::kFileOffset + fon::ne::kSize;
  Bytes out(table + fon::restab::Size(n) + head.bytes.size(), 0);
  PutMzHeader(out.data(), p.fileLength);
  PutNeHeader(out.data() + fon::ne::kFileOffset, head, p.shift, n);
  PutResourceTable(out.data() + table, p, fontDir, fonts, info);
  memcpy(out.data() + table + fon::restab::Size(n), head.bytes.data(), head.bytes.size());
  return out;
}

int WriteFile(FILE* stream, const HeadTables& head, const Placement& p, const Bytes& fontDir,
              const std::vector<Bytes>& fonts, const Bytes& info) {
  StreamSink sink(stream);
  sink.Write(BuildFileHead(head, p, fontDir, fonts, info));
  sink.ZerosTo(p.fontDir);
  sink.Write(fontDir);
  for (size_t i = 0; i < fonts.size(); ++i) {
    sink.ZerosTo(p.fonts[i]);
    sink.Write(fonts[i]);
  }
  sink.ZerosTo(p.info);
  sink.Write(info);
  sink.ZerosTo(p.fileLength);
  return sink.Finish();
}

int WriteFon(const std::string& outputPath, FontRec* font, FILE* stream) {
  FontInfoRec& fi = font->info;
  if (fi.lastRow < fi.firstRow || fi.lastCol < fi.firstCol || fi.lastCol > 255 || fi.lastRow > 255)
    return BadFontFormat;
  const std::string module = ModuleName(outputPath);
  const uint32_t n = uint32_t(fi.lastRow - fi.firstRow + 1);
  const HeadTables head = BuildHeadTables(module, fon::ne::kFileOffset + fon::ne::kSize + fon::restab::Size(n));
  const PropertyPool pool = CollectProperties(fi);
  const uint32_t estimated = EstimateShift(*font, head.end, pool.pool.size());

  const GlyphLookup lookup(font);
  const GlyphTable glyphs = LookUpAllGlyphs(fi, lookup);
  fi.noOverlap = InkInsideCells(*font, glyphs);
  const HeaderProperties props = ReadHeaderProperties(fi);
  FontResourceBuilder builder(font, glyphs, lookup.DefaultGlyph(), props, module);
  std::vector<Bytes> fonts;
  uint64_t total = 0;
  for (int row = fi.firstRow; row <= fi.lastRow; ++row) {
    if (row > fi.firstRow && builder.RepeatsLastRow(row))
      fonts.push_back(builder.Renamed(fonts.back(), row));
    else
      fonts.push_back(builder.Build(row));
    total += fonts.back().size();
    if (total > kMaxFileBytes) throw TooLarge{};
  }
  const Bytes fontDir = BuildFontDirectory(fonts, module, fi.firstRow);
  const Bytes info = BuildInfoResource(*font, glyphs, lookup, pool);

  Placement placement;
  uint32_t shift = estimated;
  while (!Place(shift, head.end, fontDir, fonts, info, placement))
    if (++shift > kMaxShift) return FonTooLarge;
  return WriteFile(stream, head, placement, fontDir, fonts, info);
}

}  // namespace

int WriteFonFile(const std::string& outputPath, FontRec* font, FILE* stream) {
  try {
    return WriteFon(outputPath, font, stream);
  } catch (const TooLarge&) {
    return FonTooLarge;
  } catch (const std::bad_alloc&) {
    return AllocError;
  } catch (const std::length_error&) {
    return AllocError;
  }
}
