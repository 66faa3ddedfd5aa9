#include "convert/FonExport.h"

#include <algorithm>
#include <new>

#include "convert/FonLayout.h"
#include "convert/FonReader.h"
#include "convert/ConvertedFontInfo.h"

namespace {

using Bytes = std::vector<uint8_t>;

int Columns(int width) { return width > 0 ? (width + 7) / 8 : 0; }

// An entry of a raster font's character table: the cell's width in pixels,
// then its offset in the resource, 16 bits wide in version 0x200 and 32 in
// version 0x300.
constexpr fon::Field kEntryWidth{0, 2};
constexpr fon::Field kEntryOffset2{2, fon::fnt::kEntrySize2 - 2};
constexpr fon::Field kEntryOffset3{2, fon::fnt::kEntrySize3 - 2};

xCharInfo GetCharInfo(const uint8_t* at) {
  using namespace fon::charinfo;
  xCharInfo m{};
  m.leftSideBearing = fon::GetSigned16(at, kLeftSideBearing);
  m.rightSideBearing = fon::GetSigned16(at, kRightSideBearing);
  m.characterWidth = fon::GetSigned16(at, kCharacterWidth);
  m.ascent = fon::GetSigned16(at, kAscent);
  m.descent = fon::GetSigned16(at, kDescent);
  m.attributes = uint16_t(fon::Get(at, kAttributes));
  return m;
}

bool SameMetrics(const xCharInfo& a, const xCharInfo& b) {
  return a.leftSideBearing == b.leftSideBearing && a.rightSideBearing == b.rightSideBearing &&
         a.characterWidth == b.characterWidth && a.ascent == b.ascent && a.descent == b.descent &&
         a.attributes == b.attributes;
}

// The X protocol's rule: a character whose metrics are all zero does not
// exist.
bool Nonexistent(const xCharInfo& m) {
  return !m.leftSideBearing && !m.rightSideBearing && !m.characterWidth && !m.ascent && !m.descent;
}

// One FONT resource: the raster font of one row, every field it takes from
// the file checked against the resource's bytes before it is used.
class RowFont {
 public:
  int Parse(const Bytes& bytes) {
    using namespace fon::fnt;
    bytes_ = &bytes;
    if (bytes.size() < kSize2) return BadFontFormat;
    const uint8_t* h = bytes.data();
    const uint32_t version = fon::Get(h, kVersion);
    if (version != kVersion2 && version != kVersion3) return BadFontFormat;
    const bool v3 = version == kVersion3;
    if (v3 && bytes.size() < kSize3) return BadFontFormat;
    headerSize_ = v3 ? kSize3 : kSize2;
    offsetField_ = v3 ? kEntryOffset3 : kEntryOffset2;
    entrySize_ = v3 ? kEntrySize3 : kEntrySize2;
    first_ = fon::Get(h, kFirstChar);
    last_ = fon::Get(h, kLastChar);
    if (last_ < first_) return BadFontFormat;
    ascent_ = int(fon::Get(h, kAscent));
    height_ = int(fon::Get(h, kPixHeight));
    defaultIndex_ = fon::Get(h, kDefaultChar);
    // The bitmaps end at dfSize; the rest of the resource is alignment.
    end_ = fon::Get(h, kSize);
    if (end_ > bytes.size()) return BadFontFormat;
    // Entries 0..C, the last one for the blank cell after the codes.
    const uint64_t entries = uint64_t(last_ - first_ + 2);
    if (headerSize_ + entries * entrySize_ > end_) return BadFontFormat;
    return Successful;
  }

  bool HasColumn(unsigned column) const { return column >= first_ && column <= last_; }
  uint32_t Offset(unsigned column) const { return EntryOffset(column - first_); }
  // The offset of the cell dfDefaultChar names; none when it names no entry.
  bool DefaultOffset(uint32_t& offset) const {
    if (defaultIndex_ > last_ - first_ + 1) return false;
    offset = EntryOffset(defaultIndex_);
    return true;
  }

  // The ink of the glyph with metrics m out of the cell of column. Its rows
  // start at dfAscent - ascent; when shifted the ink begins leftSideBearing
  // pixels into the cell. False when the cell does not lie within the
  // bitmaps, or the ink box does not lie within the cell: the writer keeps
  // every glyph of a consistent font inside its cell, and a box that reaches
  // out of it would make us build far more ink than the file holds.
  bool TakeInk(unsigned column, const xCharInfo& m, bool shifted, Bytes& bits) const {
    const uint8_t* entry = Entry(column - first_);
    const int cols = Columns(int(fon::Get(entry, kEntryWidth)));
    const uint64_t offset = fon::Get(entry, offsetField_);
    if (offset + uint64_t(cols) * uint64_t(height_) > end_) return false;
    const uint8_t* cell = bytes_->data() + offset;

    bits.clear();
    const int width = m.rightSideBearing - m.leftSideBearing;
    const int rows = m.ascent + m.descent;
    if (width <= 0 || rows <= 0) return true;
    const int shift = shifted && m.leftSideBearing > 0 ? m.leftSideBearing : 0;
    const int top = ascent_ - m.ascent;
    if (shift + width > cols * 8 || top < 0 || top + rows > height_) return false;
    const int stride = Columns(width);
    bits.assign(size_t(stride) * size_t(rows), 0);
    // The byte after the cell's last column holds nothing of the glyph.
    auto cellByte = [&](int col, int y) {
      return col < cols ? cell[col * height_ + y] : uint8_t(0);
    };
    const uint8_t lastMask = uint8_t(0xFF << ((8 - width % 8) % 8));
    for (int y = 0; y < rows; ++y) {
      uint8_t* out = bits.data() + size_t(y) * size_t(stride);
      for (int b = 0; b < stride; ++b) {
        const int pixel = b * 8 + shift, col = pixel / 8, bit = pixel % 8;
        unsigned value = cellByte(col, top + y);
        if (bit) value = (value << bit | unsigned(cellByte(col + 1, top + y)) >> (8 - bit)) & 0xFF;
        out[b] = uint8_t(value);
      }
      out[stride - 1] &= lastMask;
    }
    return true;
  }

 private:
  const uint8_t* Entry(uint32_t index) const {
    return bytes_->data() + headerSize_ + uint64_t(index) * entrySize_;
  }
  uint32_t EntryOffset(uint32_t index) const { return fon::Get(Entry(index), offsetField_); }

  const Bytes* bytes_ = nullptr;
  uint32_t headerSize_ = 0, entrySize_ = 0, end_ = 0;
  fon::Field offsetField_ = kEntryOffset2;
  unsigned first_ = 0, last_ = 0, defaultIndex_ = 0;
  int ascent_ = 0, height_ = 0;
};

void TakeProperties(const ConvertedFontInfo& info, std::vector<ExportedProperty>& out) {
  for (int i = 0; i < info.info.nprops; ++i) {
    ExportedProperty p;
    p.name = xfont::NameForAtom(Atom(info.props[i].name));
    p.isString = info.isStringProp[i] != 0;
    if (p.isString)
      p.text = xfont::NameForAtom(Atom(info.props[i].value));
    else
      p.value = int32_t(info.props[i].value);
    out.push_back(std::move(p));
  }
}

// Where no glyph lies on the first or last row or column of the font, a
// glyph with all-zero metrics (which X counts as none) takes that corner,
// so that the range survives in formats that take it from the glyphs they
// hold. Only a corner that showed nothing takes one: a code that showed the
// default glyph must go on showing it.
template <typename MetricsOf>
void HoldCorners(const FontInfoRec& fi, const MetricsOf& metricsOf,
                 std::vector<ExportedGlyph>& glyphs) {
  unsigned minRow = 256, maxRow = 0, minCol = 256, maxCol = 0;
  for (const ExportedGlyph& g : glyphs) {
    minRow = std::min(minRow, g.code >> 8);
    maxRow = std::max(maxRow, g.code >> 8);
    minCol = std::min(minCol, g.code & 0xFF);
    maxCol = std::max(maxCol, g.code & 0xFF);
  }
  const bool firstHeld = minRow == fi.firstRow && minCol == fi.firstCol;
  const bool lastHeld = maxRow == fi.lastRow && maxCol == fi.lastCol;
  if (!firstHeld && Nonexistent(metricsOf(fi.firstRow, fi.firstCol)))
    glyphs.insert(glyphs.begin(), ExportedGlyph{unsigned(fi.firstRow << 8 | fi.firstCol), {}, {}});
  const unsigned last = unsigned(fi.lastRow << 8 | fi.lastCol);
  if (!lastHeld && Nonexistent(metricsOf(fi.lastRow, fi.lastCol)) &&
      (glyphs.empty() || glyphs.back().code != last))
    glyphs.push_back(ExportedGlyph{last, {}, {}});
}

int Export(const std::string& path, ExportedFont& font) {
  ConvertedFontInfo info;
  int status = ReadConvertedFontInfo(info, path);
  if (status != Successful) return status;
  const FontInfoRec& fi = info.info;
  if (fi.lastCol > 255 || fi.lastRow > 255) return BadFontFormat;

  // The metrics come from the block itself; ReadConvertedFontInfo only
  // skips them. The block is read again, so its range is checked once more.
  Bytes block;
  status = ReadFonInfo(path, block);
  if (status != Successful) return status;
  const unsigned columns = fi.lastCol - fi.firstCol + 1;
  const unsigned rows = fi.lastRow - fi.firstRow + 1;
  if (block.size() < fon::info::kSize + uint64_t(rows) * columns * fon::charinfo::kSize ||
      fon::Get(block.data(), fon::info::kFirstCol) != fi.firstCol ||
      fon::Get(block.data(), fon::info::kLastCol) != fi.lastCol ||
      fon::Get(block.data(), fon::info::kFirstRow) != fi.firstRow ||
      fon::Get(block.data(), fon::info::kLastRow) != fi.lastRow)
    return BadFontFormat;
  auto metricsOf = [&](unsigned row, unsigned col) {
    return GetCharInfo(block.data() + fon::info::kSize +
                       (size_t(row - fi.firstRow) * columns + (col - fi.firstCol)) *
                           fon::charinfo::kSize);
  };

  // One FONT resource per row, in row order.
  std::vector<FonFontResource> resources;
  status = ReadFonFontResources(path, resources);
  if (status != Successful) return status;
  if (resources.size() != rows) return BadFontFormat;
  std::vector<RowFont> rowFonts(rows);
  uint64_t bitmapBytes = 0;
  for (unsigned i = 0; i < rows; ++i) {
    bitmapBytes += resources[i].bytes.size();
    if (resources[i].ordinal != i + 1) return BadFontFormat;
    status = rowFonts[i].Parse(resources[i].bytes);
    if (status != Successful) return status;
    if (!rowFonts[i].HasColumn(fi.firstCol) || !rowFonts[i].HasColumn(fi.lastCol))
      return BadFontFormat;
  }

  // The writer moved the ink right by its left bearing exactly when the
  // in-cell bit it stored is set (a font too low for its cells lost the
  // bit before any ink was painted).
  const bool shifted = fi.noOverlap && fi.minbounds.leftSideBearing >= 0;

  // The default glyph, as every code without a glyph of its own showed it:
  // its metrics, its ink, and in each row the cell it was stored in.
  const unsigned defaultRow = fi.defaultCh >> 8, defaultCol = fi.defaultCh & 0xFF;
  bool hasDefault = defaultRow >= fi.firstRow && defaultRow <= fi.lastRow &&
                    defaultCol >= fi.firstCol && defaultCol <= fi.lastCol;
  xCharInfo defaultMetrics{};
  Bytes defaultInk;
  if (hasDefault) {
    defaultMetrics = metricsOf(defaultRow, defaultCol);
    hasDefault = !Nonexistent(defaultMetrics);
  }
  if (hasDefault &&
      !rowFonts[defaultRow - fi.firstRow].TakeInk(defaultCol, defaultMetrics, shifted, defaultInk))
    return BadFontFormat;

  ExportedFont out;
  out.firstCol = fi.firstCol;
  out.lastCol = fi.lastCol;
  out.firstRow = fi.firstRow;
  out.lastRow = fi.lastRow;
  out.defaultCh = fi.defaultCh;
  out.fontAscent = fi.fontAscent;
  out.fontDescent = fi.fontDescent;
  out.maxbounds = fi.maxbounds;
  out.minbounds = fi.minbounds;
  TakeProperties(info, out.properties);

  bool sawEmpty = false, sawDefaultShown = false;
  // Glyphs of their own never share ink, so together they hold no more of
  // it than the FONT resources do; a file that says otherwise is hostile.
  uint64_t inkBytes = 0;
  Bytes ink;
  for (unsigned row = fi.firstRow; row <= fi.lastRow; ++row) {
    const RowFont& rf = rowFonts[row - fi.firstRow];
    uint32_t defaultOffset = 0;
    const bool rowHasDefaultCell = hasDefault && rf.DefaultOffset(defaultOffset);
    for (unsigned col = fi.firstCol; col <= fi.lastCol; ++col) {
      const unsigned code = row << 8 | col;
      const xCharInfo m = metricsOf(row, col);
      if (Nonexistent(m)) {
        sawEmpty = true;
        continue;
      }
      if (!rf.TakeInk(col, m, shifted, ink)) return BadFontFormat;
      if (code != fi.defaultCh && rowHasDefaultCell && rf.Offset(col) == defaultOffset &&
          SameMetrics(m, defaultMetrics) && ink == defaultInk) {
        sawDefaultShown = true;
        continue;
      }
      inkBytes += ink.size();
      if (inkBytes > bitmapBytes) return BadFontFormat;
      out.glyphs.push_back({code, m, ink});
    }
  }
  HoldCorners(fi, metricsOf, out.glyphs);
  // Codes without a glyph that stayed empty beside a glyph at defaultCh:
  // the source never declared that code its default character.
  out.declaresDefault = !(hasDefault && sawEmpty && !sawDefaultShown);
  font = std::move(out);
  return Successful;
}

}  // namespace

int ExportConvertedFont(const std::string& path, ExportedFont& font) {
  font = ExportedFont{};
  try {
    return Export(path, font);
  } catch (const std::bad_alloc&) {
    font = ExportedFont{};
    return AllocError;
  }
}
