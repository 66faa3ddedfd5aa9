// SPDX-License-Identifier: MIT
#include "convert/FonExport.h"

#include <algorithm>
#include <new>

#include "convert/FntFont.h"
#include "convert/FonLayout.h"
#include "convert/FonReader.h"
#include "convert/ConvertedFontInfo.h"

namespace {

using Bytes = std::vector<uint8_t>;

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

// The ink of the glyph with metrics m out of the cell of column in font.
// Its rows start at dfAscent - ascent; when shifted the ink begins
// leftSideBearing pixels into the cell. False when the ink box does not lie
// within the cell: the writer keeps every glyph of a consistent font inside
// its cell, and a box that reaches out of it would make us build far more
// ink than the file holds.
bool TakeInk(const fon::FntFont& font, unsigned column, const xCharInfo& m, bool shifted,
             Bytes& bits) {
  const int cols = font.CellColumns(column);
  const int height = font.pixHeight();
  const uint8_t* cell = font.Cell(column);
  bits.clear();
  const int width = m.rightSideBearing - m.leftSideBearing;
  const int rows = m.ascent + m.descent;
  if (width <= 0 || rows <= 0) return true;
  const int shift = shifted && m.leftSideBearing > 0 ? m.leftSideBearing : 0;
  const int top = font.ascent() - m.ascent;
  if (shift + width > cols * 8 || top < 0 || top + rows > height) return false;
  const int stride = fon::Columns(width);
  bits.assign(size_t(stride) * size_t(rows), 0);
  // The byte after the cell's last column holds nothing of the glyph.
  auto cellByte = [&](int col, int y) { return col < cols ? cell[col * height + y] : uint8_t(0); };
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

// Where no glyph lies on the first or last row or column of the font, the
// first or last code takes a glyph that changes nothing of the font, so
// that the range survives in formats that take it from the glyphs they
// hold: cornerGlyph gives it, or false for a corner that cannot take one.
template <typename CornerGlyph>
void HoldCorners(const FontInfoRec& fi, const CornerGlyph& cornerGlyph,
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
  ExportedGlyph glyph;
  if (!firstHeld && cornerGlyph(fi.firstRow, fi.firstCol, glyph))
    glyphs.insert(glyphs.begin(), glyph);
  const unsigned last = unsigned(fi.lastRow << 8 | fi.lastCol);
  if (!lastHeld && (glyphs.empty() || glyphs.back().code != last) &&
      cornerGlyph(fi.lastRow, fi.lastCol, glyph))
    glyphs.push_back(glyph);
}

// What "SNF2" keeps: the information record with its properties, and the
// block itself for the metrics of every code, which ReadConvertedFontInfo
// only skips.
struct StoredInfo {
  ConvertedFontInfo info;
  Bytes block;
  unsigned columns = 0, rows = 0;

  xCharInfo Metrics(unsigned row, unsigned col) const { return Record(0, row, col); }
  // Whether the block holds ink metrics, which answer for each code
  // whether it has a glyph of its own: the font library's ink lookup gives
  // a code without one no metrics at all, where the glyph lookup gives it
  // the default glyph.
  bool HasInkMetrics() const { return info.info.inkMetrics; }
  xCharInfo InkMetrics(unsigned row, unsigned col) const {
    return Record(size_t(rows) * columns, row, col);
  }

 private:
  xCharInfo Record(size_t first, unsigned row, unsigned col) const {
    const FontInfoRec& fi = info.info;
    const size_t index = first + size_t(row - fi.firstRow) * columns + (col - fi.firstCol);
    return fon::GetCharInfo(block.data() + fon::info::kSize + index * fon::charinfo::kSize);
  }
};

int ReadStoredInfo(const std::string& path, StoredInfo& stored) {
  int status = ReadConvertedFontInfo(stored.info, path);
  if (status != Successful) return status;
  const FontInfoRec& fi = stored.info.info;
  if (fi.lastCol > 255 || fi.lastRow > 255) return BadFontFormat;
  // The block is read again, so its range is checked once more.
  status = ReadFonInfo(path, stored.block);
  if (status != Successful) return status;
  stored.columns = fi.lastCol - fi.firstCol + 1;
  stored.rows = fi.lastRow - fi.firstRow + 1;
  const uint8_t* b = stored.block.data();
  if (stored.block.size() <
          fon::info::PropertiesAt(uint64_t(stored.rows) * stored.columns, fi.inkMetrics) ||
      fon::Get(b, fon::info::kFirstCol) != fi.firstCol ||
      fon::Get(b, fon::info::kLastCol) != fi.lastCol ||
      fon::Get(b, fon::info::kFirstRow) != fi.firstRow ||
      fon::Get(b, fon::info::kLastRow) != fi.lastRow)
    return BadFontFormat;
  return Successful;
}

// The FONT resources, one per row in row order, each parsed and holding
// the font's first and last column.
struct RowFonts {
  std::vector<FonFontResource> resources;  // what fonts read from
  std::vector<fon::FntFont> fonts;
  uint64_t bitmapBytes = 0;  // of all resources together
};

int ReadRowFonts(const std::string& path, const FontInfoRec& fi, unsigned rows, RowFonts& out) {
  const int status = ReadFonFontResources(path, out.resources);
  if (status != Successful) return status;
  if (out.resources.size() != rows) return BadFontFormat;
  out.fonts.assign(rows, fon::FntFont());
  for (unsigned i = 0; i < rows; ++i) {
    out.bitmapBytes += out.resources[i].bytes.size();
    if (out.resources[i].ordinal != i + 1) return BadFontFormat;
    if (!out.fonts[i].Parse(out.resources[i].bytes)) return BadFontFormat;
    if (!out.fonts[i].HasCode(fi.firstCol) || !out.fonts[i].HasCode(fi.lastCol))
      return BadFontFormat;
  }
  return Successful;
}

// The glyph at defaultCh: its metrics and its cell's entry in its row.
// Whether codes without a glyph of their own show it is a question of each
// row (RowDefaultCell).
struct DefaultGlyph {
  bool present = false;
  xCharInfo metrics{};
  // Whether codes without a glyph of their own show it: the font library
  // gives a BDF font without DEFAULT_CHAR the default character 0 and lets
  // no code show its glyph (they show nothing), while a font that names its
  // default character has every code without a glyph show it.
  bool shown = false;
};

int FindDefaultGlyph(const StoredInfo& stored, const RowFonts& rows, bool shifted,
                     DefaultGlyph& out) {
  const FontInfoRec& fi = stored.info.info;
  const unsigned row = fi.defaultCh >> 8, col = fi.defaultCh & 0xFF;
  out.present = row >= fi.firstRow && row <= fi.lastRow && col >= fi.firstCol && col <= fi.lastCol;
  if (out.present) {
    out.metrics = stored.Metrics(row, col);
    out.present = !Nonexistent(out.metrics);
  }
  // The default glyph's ink must lie in its cell like any other glyph's.
  Bytes ink;
  if (out.present && !TakeInk(rows.fonts[row - fi.firstRow], col, out.metrics, shifted, ink))
    return BadFontFormat;
  return Successful;
}

// Where a row keeps the default glyph for the codes that show it. The
// writer stores the default glyph once per row, in the cell of the first
// code that shows it, and points every later such code at that cell;
// dfDefaultChar then names that first code. A glyph of its own always gets
// a cell of its own, however alike its pixels are, so a code shows the
// default glyph exactly when it points at that cell.
struct RowDefaultCell {
  bool known = false;
  uint32_t offset = 0;
  unsigned width = 0;
};

// The row's default cell, when the file shows one. In the row of defaultCh
// it is the cell of defaultCh itself. In another row dfDefaultChar names it
// only when a code of that row showed the default glyph: otherwise the
// writer left dfDefaultChar at the column of defaultCh, where a glyph of
// the row's own may lie (in a font whose codes without a glyph show
// nothing, a BDF font without DEFAULT_CHAR, no code of another row ever
// shows it). At that column the cell counts only when a second code points
// at it too, which only the default glyph's cell has.
RowDefaultCell FindRowDefaultCell(const StoredInfo& stored, const fon::FntFont& font, unsigned row,
                                  const DefaultGlyph& def) {
  const FontInfoRec& fi = stored.info.info;
  RowDefaultCell cell;
  if (!def.present) return cell;
  const unsigned defaultCol = fi.defaultCh & 0xFF;
  unsigned index = font.defaultIndex();
  if (row == fi.defaultCh >> 8) {
    index = defaultCol - font.firstChar();
  } else if (fi.defaultCh != 0 &&
             (font.firstChar() < fi.firstCol || font.lastChar() > fi.lastCol)) {
    // In a font that names its default character, the row's extra code,
    // outside the font's columns, showed the default glyph: its entry is
    // the default cell, even one of width 0 that no second code can be
    // told to share.
    index = font.firstChar() < fi.firstCol ? 0 : font.count() - 1;
  } else {
    if (index >= font.count()) return cell;
    // Shows the default glyph, or lies outside the font's columns: the
    // extra code of the row, which shows the default glyph or nothing.
    auto showsDefault = [&](unsigned i) {
      const unsigned col = font.firstChar() + i;
      return col < fi.firstCol || col > fi.lastCol ||
             SameMetrics(stored.Metrics(row, col), def.metrics);
    };
    if (!showsDefault(index)) return cell;
    const unsigned untouched = uint8_t(defaultCol - fi.firstCol);
    if (index == untouched) {
      bool shared = false;
      for (unsigned i = 0; i < font.count() && !shared; ++i)
        shared = i != index && font.Width(index) > 0 && font.Width(i) == font.Width(index) &&
                 font.Offset(i) == font.Offset(index) && showsDefault(i);
      if (!shared) return cell;
    }
  }
  cell.known = true;
  cell.offset = font.Offset(index);
  cell.width = font.Width(index);
  return cell;
}

// Whether the code at row, col, which has the default glyph's metrics,
// showed the default glyph rather than a glyph of its own. The ink metrics
// say so where the file has them; otherwise the cell it points at does.
bool ShowsDefault(const StoredInfo& stored, const fon::FntFont& font, const RowDefaultCell& cell,
                  unsigned row, unsigned col) {
  if (stored.HasInkMetrics()) return Nonexistent(stored.InkMetrics(row, col));
  const unsigned index = col - font.firstChar();
  return cell.known && font.Offset(index) == cell.offset && font.Width(index) == cell.width;
}

// Whether a row of a font without a default glyph held a glyph of all-zero
// metrics. Such a glyph and a code without a glyph are stored alike, width
// 0 and all-zero metrics, but the writer counts the glyph among the widths
// it averages: dfAvgWidth is then half the largest width where the codes of
// other metrics alone would give more.
bool RowHeldZeroGlyph(const StoredInfo& stored, const fon::FntFont& font, unsigned row) {
  const FontInfoRec& fi = stored.info.info;
  unsigned smallest = 32767, largest = 0;
  bool any = false;
  for (unsigned col = fi.firstCol; col <= fi.lastCol; ++col) {
    if (Nonexistent(stored.Metrics(row, col))) continue;
    const unsigned width = font.Width(col - font.firstChar());
    smallest = std::min(smallest, width);
    largest = std::max(largest, width);
    any = true;
  }
  if (!any) return font.avgWidth() == 0;
  return int((largest + smallest) / 2) != font.avgWidth() && int(largest / 2) == font.avgWidth();
}

// Whether any code without a glyph of its own showed the default glyph:
// the extra code of a row outside the default's, or a code with the
// default glyph's metrics in its cell.
bool AnyCodeShowsDefault(const StoredInfo& stored, const RowFonts& rows, const DefaultGlyph& def) {
  const FontInfoRec& fi = stored.info.info;
  if (!def.present) return false;
  for (unsigned row = fi.firstRow; row <= fi.lastRow; ++row) {
    const fon::FntFont& font = rows.fonts[row - fi.firstRow];
    const RowDefaultCell cell = FindRowDefaultCell(stored, font, row, def);
    if (cell.known && row != fi.defaultCh >> 8) return true;
    for (unsigned col = fi.firstCol; col <= fi.lastCol; ++col)
      if ((row << 8 | col) != fi.defaultCh && SameMetrics(stored.Metrics(row, col), def.metrics) &&
          ShowsDefault(stored, font, cell, row, col))
        return true;
  }
  return false;
}

// Every code with a glyph of its own into out.glyphs, in code order, and
// whether the font declares its default character. A code has no glyph of
// its own when it has the default glyph's metrics and ShowsDefault; pixels
// never decide. A code of all-zero metrics is a glyph of advance 0 in a
// font whose codes without a glyph show the default glyph (they have its
// metrics there). In any other font, nothing says which such
// code was a glyph: the first one of a row that held one (RowHeldZeroGlyph)
// is taken for it, which gives the row back its widths.
int TakeGlyphs(const StoredInfo& stored, const RowFonts& rows, bool shifted,
               const DefaultGlyph& def, ExportedFont& out) {
  const FontInfoRec& fi = stored.info.info;
  bool showsDefault = false;
  // Glyphs of their own never share ink, so together they hold no more of
  // it than the FONT resources do; a file that says otherwise is hostile.
  uint64_t inkBytes = 0;
  Bytes ink;
  for (unsigned row = fi.firstRow; row <= fi.lastRow; ++row) {
    const fon::FntFont& font = rows.fonts[row - fi.firstRow];
    const RowDefaultCell cell = FindRowDefaultCell(stored, font, row, def);
    if (cell.known && row != fi.defaultCh >> 8) showsDefault = true;
    bool zeroGlyphWanted = !def.shown && RowHeldZeroGlyph(stored, font, row);
    for (unsigned col = fi.firstCol; col <= fi.lastCol; ++col) {
      const unsigned code = row << 8 | col;
      const xCharInfo m = stored.Metrics(row, col);
      if (Nonexistent(m)) {
        if (def.shown || zeroGlyphWanted) out.glyphs.push_back({code, m, {}});
        zeroGlyphWanted = false;
        continue;
      }
      // Every cell a code points at must hold the ink its metrics give,
      // the default glyph's cell too.
      if (!TakeInk(font, col, m, shifted, ink)) return BadFontFormat;
      if (code != fi.defaultCh && def.present && SameMetrics(m, def.metrics) &&
          ShowsDefault(stored, font, cell, row, col)) {
        showsDefault = true;
        continue;
      }
      inkBytes += ink.size();
      if (inkBytes > rows.bitmapBytes) return BadFontFormat;
      out.glyphs.push_back({code, m, ink});
    }
  }
  // The font library gives a font without DEFAULT_CHAR the default
  // character 0, whose glyph, if any, no code without a glyph then shows.
  // Any other value came from the font itself.
  out.declaresDefault = fi.defaultCh != 0 || showsDefault;
  return Successful;
}

// The glyph that holds a corner of the range. A corner that showed nothing
// takes a placeholder of all-zero metrics (one X counts as none). A corner
// that showed a default glyph without ink, stored in a cell of no bytes,
// takes a copy of it: a glyph of its own with those metrics is stored the
// same way. A corner that showed any other default glyph takes nothing, as
// a copy would get a cell of its own.
bool CornerGlyph(const StoredInfo& stored, const fon::FntFont& font, const DefaultGlyph& def,
                 unsigned row, unsigned col, ExportedGlyph& glyph) {
  const xCharInfo m = stored.Metrics(row, col);
  glyph = ExportedGlyph{row << 8 | col, {}, {}, true};
  if (Nonexistent(m)) return true;
  const bool noInk = m.leftSideBearing == m.rightSideBearing || m.ascent + m.descent == 0;
  if (!def.shown || !SameMetrics(m, def.metrics) || !noInk ||
      font.Width(col - font.firstChar()) != 0)
    return false;
  glyph.metrics = m;
  glyph.placeholder = false;
  return true;
}

int Export(const std::string& path, ExportedFont& font) {
  StoredInfo stored;
  int status = ReadStoredInfo(path, stored);
  if (status != Successful) return status;
  const FontInfoRec& fi = stored.info.info;
  RowFonts rows;
  status = ReadRowFonts(path, fi, stored.rows, rows);
  if (status != Successful) return status;

  // The writer moved the ink right by its left bearing exactly when the
  // in-cell bit it stored is set (a font too low for its cells lost the
  // bit before any ink was painted).
  const bool shifted = fi.noOverlap && fi.minbounds.leftSideBearing >= 0;
  DefaultGlyph def;
  status = FindDefaultGlyph(stored, rows, shifted, def);
  if (status != Successful) return status;
  def.shown = def.present && (fi.defaultCh != 0 || AnyCodeShowsDefault(stored, rows, def));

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
  TakeProperties(stored.info, out.properties);
  status = TakeGlyphs(stored, rows, shifted, def, out);
  if (status != Successful) return status;
  HoldCorners(
      fi,
      [&](unsigned row, unsigned col, ExportedGlyph& glyph) {
        return CornerGlyph(stored, rows.fonts[row - fi.firstRow], def, row, col, glyph);
      },
      out.glyphs);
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
