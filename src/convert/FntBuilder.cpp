// SPDX-License-Identifier: MIT
#include "convert/FntBuilder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace fon_writer {

namespace {

uint32_t Align(uint32_t value, uint32_t unit) { return (value + unit - 1) / unit * unit; }

uint16_t PropertyNumber(const FontInfoRec& fi, int i) {
  if (fi.isStringProp[i]) return uint16_t(atoi(xfont::NameForAtom(fi.props[i].value).c_str()));
  return uint16_t(fi.props[i].value);
}

// Copies a glyph's ink rows into its cell: the cell is cols columns of
// height bytes each, the glyph's top row lands at ascent - glyph ascent.
void CopyInk(const CharInfoRec& glyph, int cellAscent, int cols, int height, uint8_t* cell) {
  const xCharInfo& m = glyph.metrics;
  const int stride = fon::Columns(m.rightSideBearing - m.leftSideBearing);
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

}  // namespace

GlyphTable LookUpAllGlyphs(const FontInfoRec& fi, const GlyphLookup& lookup) {
  GlyphTable table(size_t(fi.lastRow - fi.firstRow + 1) * 256, nullptr);
  for (int row = fi.firstRow; row <= fi.lastRow; ++row)
    lookup.GlyphRow(row, 0, 255, &table[size_t(row - fi.firstRow) * 256]);
  return table;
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
    const int cols = fon::Columns(widths_[i]);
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
  const int blankCols = fon::Columns(largest_);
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
  auto faceAt = [&](const fon::fnt::Form& form) {
    return form.headerSize + form.entrySize * uint32_t(count_ + 1);
  };
  const uint32_t offset3 = Align(faceAt(fon::fnt::kForm3) + faceSize, 4);
  form_ = byteTotal_ + offset3 < 65536 ? &fon::fnt::kForm2 : &fon::fnt::kForm3;
  faceAt_ = faceAt(*form_);
  bitsOffset_ = Align(faceAt_ + faceSize, 4);
}

void FontResourceBuilder::FillHeader(uint8_t* h) const {
  using namespace fon::fnt;
  const FontInfoRec& fi = font_->info;
  fon::Put(h, kVersion, form_->version);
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
  fon::Put(h, kFace, faceAt_);
  fon::Put(h, kBitsOffset, bitsOffset_);
  if (form_ == &kForm3) fon::Put(h, kFlags, kVersion3Flags);
}

Bytes FontResourceBuilder::Assemble() const {
  const FontInfoRec& fi = font_->info;
  Bytes out(bitsOffset_ + byteTotal_, 0);
  FillHeader(out.data());
  uint8_t* entry = out.data() + form_->headerSize;
  for (int i = 0; i <= count_; ++i, entry += form_->entrySize) {
    fon::Put(entry, form_->entryWidth, uint16_t(widths_[i]));
    fon::Put(entry, form_->entryOffset, bitsOffset_ + offsets_[i]);
  }
  memcpy(out.data() + faceAt_, face_.c_str(), face_.size() + 1);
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
  memcpy(out.data() + faceAt_, face.data(), face.size());
  return out;
}

}  // namespace fon_writer
