// SPDX-License-Identifier: MIT
#include "viewer/ViewFont.h"

#include <algorithm>
#include <map>
#include <new>

#include "convert/FaceFontFile.h"
#include "convert/FntBuilder.h"
#include "convert/FonExport.h"
#include "convert/FontFileType.h"
#include "convert/LoadedFont.h"
#include "convert/SourceFont.h"
#include "convert/WinFontReader.h"
#include "convert/XFontLib.h"

namespace view_font {

namespace {

constexpr int kCodesPerRow = 256;

int Stride(int inkWidth) { return (inkWidth + 7) / 8; }

bool WithinReach(const Metrics& m) {
  auto near = [](int v) { return v >= -kMaxGlyphReach && v <= kMaxGlyphReach; };
  return near(m.leftBearing) && near(m.rightBearing) && near(m.width) && near(m.ascent) &&
         near(m.descent) && m.rightBearing >= m.leftBearing && m.inkHeight() >= 0;
}

Metrics FromX(const xCharInfo& m) {
  return {m.leftSideBearing, m.rightSideBearing, m.characterWidth, m.ascent, m.descent};
}

// The X protocol's rule: a character whose metrics are all zero does not
// exist.
bool Nonexistent(const Metrics& m) {
  return !m.leftBearing && !m.rightBearing && !m.width && !m.ascent && !m.descent;
}

// In a font whose codes without a glyph show nothing, a glyph of all-zero
// metrics draws just as they do, and the X server reports both alike as
// characters that do not exist: the view shows both as no code. (Where
// such codes show a default glyph, the glyph of all-zero metrics draws
// with advance 0 instead of the default glyph, and stays.)
void ForgetNonexistentGlyphs(ViewFont& font) {
  for (int32_t& slot : font.index)
    if (slot >= 0 && Nonexistent(font.glyphs[size_t(slot)].metrics)) slot = -1;
}

void StartRows(ViewFont& font) {
  font.glyphs.clear();
  font.index.assign(size_t(font.lastRow - font.firstRow + 1) * kCodesPerRow, -1);
  font.own.assign(font.index.size(), 0);
}

size_t Place(const ViewFont& font, int code) {
  return size_t((code >> 8) - font.firstRow) * kCodesPerRow + size_t(code & 0xFF);
}

// The code's slot, marked as holding a glyph of the code's own.
int32_t& OwnSlot(ViewFont& font, int code) {
  font.own[Place(font, code)] = 1;
  return font.index[Place(font, code)];
}

int32_t& Slot(ViewFont& font, int code) {
  return font.index[size_t((code >> 8) - font.firstRow) * kCodesPerRow + size_t(code & 0xFF)];
}

// A property's text, or its number written out.
std::string PropertyText(const FontPropRec* props, const char* isString, int count,
                         const std::string& name) {
  const long atom = long(xfont::MakeAtom(name));
  for (int i = 0; i < count; ++i)
    if (props[i].name == atom)
      return isString[i] ? xfont::NameForAtom(Atom(props[i].value))
                         : std::to_string(props[i].value);
  return std::string();
}

// The glyphs of a font the library loaded, looked up as the writer looks
// them up: a code without a glyph of its own yields the default glyph, or
// nothing in a font without one, where a glyph of all-zero metrics shows
// nothing too.
SourceOutcome FromFontRecord(FontRec* record, ViewFont& font) {
  const FontInfoRec& fi = record->info;
  font.firstColumn = fi.firstCol;
  font.lastColumn = fi.lastCol;
  font.firstRow = fi.firstRow;
  font.lastRow = fi.lastRow;
  font.fontAscent = fi.fontAscent;
  font.fontDescent = fi.fontDescent;
  font.xlfd = PropertyText(fi.props, fi.isStringProp, fi.nprops, "FONT");
  font.registry = PropertyText(fi.props, fi.isStringProp, fi.nprops, "CHARSET_REGISTRY");
  StartRows(font);
  const fon_writer::GlyphLookup lookup(record);
  // The library answers a code without a glyph with the default glyph.
  const CharInfoPtr defaultGlyph = lookup.DefaultGlyph();
  const int defaultCode = int(fi.defaultCh);
  std::map<CharInfoPtr, int32_t> stored;
  CharInfoPtr row[kCodesPerRow];
  for (int r = font.firstRow; r <= font.lastRow; ++r) {
    lookup.GlyphRow(r, font.firstColumn, font.lastColumn, row);
    for (int c = font.firstColumn; c <= font.lastColumn; ++c) {
      CharInfoPtr g = row[c - font.firstColumn];
      if (!g) continue;
      auto found = stored.find(g);
      if (found == stored.end()) {
        Glyph glyph;
        glyph.metrics = FromX(g->metrics);
        if (!WithinReach(glyph.metrics)) return SourceOutcome::kOutOfBounds;
        const size_t size =
            size_t(Stride(glyph.metrics.inkWidth())) * size_t(glyph.metrics.inkHeight());
        if (g->bits && glyph.metrics.inkWidth() > 0)
          glyph.bits.assign(reinterpret_cast<const uint8_t*>(g->bits),
                            reinterpret_cast<const uint8_t*>(g->bits) + size);
        found = stored.emplace(g, int32_t(font.glyphs.size())).first;
        font.glyphs.push_back(std::move(glyph));
      }
      const int code = r * kCodesPerRow + c;
      if (g != defaultGlyph || code == defaultCode)
        OwnSlot(font, code) = found->second;
      else
        Slot(font, code) = found->second;
    }
  }
  const CharInfoPtr shown = lookup.GlyphOutside();
  if (!shown || Nonexistent(FromX(shown->metrics))) ForgetNonexistentGlyphs(font);
  return font.Finish() ? SourceOutcome::kDone : SourceOutcome::kOutOfBounds;
}

SourceOutcome LoadXSource(const std::string& path, int type, ViewFont& font) {
  std::string bytes;
  int readType = type;
  const SourceOutcome read = ReadSourceFont(path, type, bytes, readType);
  if (read != SourceOutcome::kDone) return read;
  LoadedFont loaded;
  const int status = loaded.Load(bytes, readType == kTypeBdfFile);
  if (status == AllocError) return SourceOutcome::kNoMemory;
  if (status != Successful || !loaded.get()) return SourceOutcome::kFailed;
  return FromFontRecord(loaded.get(), font);
}

// The first face of a Windows raster font: every code its whole cell, left
// bearing 0, as a conversion makes it.
SourceOutcome LoadWindowsFace(const std::string& path, int type, ViewFont& font) {
  WindowsFonts faces;
  const int status = ReadWindowsFonts(path, WindowsFontKindOf(type), faces);
  if (status == BadFontName) return SourceOutcome::kMissing;
  if (status == AllocError) return SourceOutcome::kNoMemory;
  if (status != Successful || faces.faces.empty()) return SourceOutcome::kFailed;
  const fon::FntFont& face = faces.faces.front();
  font.xlfd = face.faceName();
  font.registry.clear();
  font.firstColumn = int(face.firstChar());
  font.lastColumn = int(face.lastChar());
  font.firstRow = font.lastRow = 0;
  font.fontAscent = face.ascent();
  font.fontDescent = face.pixHeight() - face.ascent();
  StartRows(font);
  for (unsigned code = face.firstChar(); code <= face.lastChar(); ++code) {
    Glyph glyph;
    const int width = int(face.Width(code - face.firstChar()));
    glyph.metrics = {0, width, width, face.ascent(), font.fontDescent};
    if (!WithinReach(glyph.metrics)) return SourceOutcome::kOutOfBounds;
    const int stride = Stride(width);
    glyph.bits.assign(size_t(stride) * size_t(face.pixHeight()), 0);
    for (int y = 0; y < face.pixHeight(); ++y)
      for (int x = 0; x < width; ++x)
        if (face.Ink(int(code), x, y))
          glyph.bits[size_t(y) * size_t(stride) + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
    OwnSlot(font, int(code)) = int32_t(font.glyphs.size());
    font.glyphs.push_back(std::move(glyph));
  }
  return font.Finish() ? SourceOutcome::kDone : SourceOutcome::kOutOfBounds;
}

// A face of a console, OpenType or outline font, made and loaded from its
// BDF text as the conversion makes and loads it, so that it shows what the
// converted file will.
SourceOutcome LoadFaceFont(const std::string& path, int type, int pixelSize, ViewFont& font) {
  FaceFontOptions options;
  if (pixelSize > 0) options.outlineSizes = {pixelSize};
  options.outlineSizes.resize(1);
  FaceFontFile file;
  int status = ReadFaceFontFile(path, type, options, file);
  if (status == BadFontName) return SourceOutcome::kMissing;
  if (status == AllocError) return SourceOutcome::kNoMemory;
  if (status != Successful || file.count() == 0) return SourceOutcome::kFailed;
  std::string bdf;
  unsigned leftOut = 0;
  status = file.Bdf(file.FaceNear(pixelSize), bdf, leftOut);
  if (status == AllocError) return SourceOutcome::kNoMemory;
  if (status != Successful) return SourceOutcome::kFailed;
  LoadedFont loaded;
  status = loaded.Load(bdf, true);
  if (status == AllocError) return SourceOutcome::kNoMemory;
  if (status != Successful || !loaded.get()) return SourceOutcome::kFailed;
  return FromFontRecord(loaded.get(), font);
}

}  // namespace

bool Glyph::Ink(int x, int y) const {
  if (x < 0 || y < 0 || x >= metrics.inkWidth() || y >= metrics.inkHeight()) return false;
  const size_t at = size_t(y) * size_t(Stride(metrics.inkWidth())) + size_t(x / 8);
  return at < bits.size() && (bits[at] & (0x80 >> (x % 8)));
}

const Glyph* ViewFont::At(int code) const {
  if (!InFont(code)) return nullptr;
  const int32_t i = index[size_t((code >> 8) - firstRow) * kCodesPerRow + size_t(code & 0xFF)];
  return i >= 0 ? &glyphs[size_t(i)] : nullptr;
}

bool ViewFont::Lacks(int code) const {
  if (!InFont(code)) return false;
  const size_t at = Place(*this, code);
  return at < own.size() ? !own[at] : index[at] < 0;
}

bool ViewFont::unicode() const {
  std::string lowered;
  for (char c : registry) lowered += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lowered == "iso10646";
}

bool ViewFont::Finish() {
  if (fontAscent < -kMaxGlyphReach || fontAscent > kMaxGlyphReach ||
      fontDescent < -kMaxGlyphReach || fontDescent > kMaxGlyphReach)
    return false;
  cell = CellBox{0, 0, std::max(0, fontAscent), std::max(0, fontDescent)};
  for (const Glyph& g : glyphs) {
    if (!WithinReach(g.metrics)) return false;
    const Metrics& m = g.metrics;
    cell.left = std::min({cell.left, m.leftBearing, m.width});
    cell.right = std::max({cell.right, m.rightBearing, m.width});
    cell.ascent = std::max({cell.ascent, m.ascent, -m.descent});
    cell.descent = std::max({cell.descent, m.descent, -m.ascent});
  }
  return true;
}

std::string LoadResultText(SourceOutcome result) {
  switch (result) {
    case SourceOutcome::kDone: return "loaded";
    case SourceOutcome::kMissing: return "no such file";
    // What is no regular file, or cannot be read or decoded, is no font
    // it can show either.
    case SourceOutcome::kNotRegular:
    case SourceOutcome::kDamaged:
    case SourceOutcome::kUnreadable:
    case SourceOutcome::kFailed: return "not a font it can read, or damaged";
    case SourceOutcome::kTooLarge: return "larger than a font can be";
    case SourceOutcome::kOutOfBounds:
      return "a glyph reaches further than " + std::to_string(kMaxGlyphReach) +
             " pixels from its origin";
    case SourceOutcome::kNoMemory: return "out of memory";
    case SourceOutcome::kKept: break;
  }
  return std::string();
}

// The exporter gives every code that has a glyph of its own; the others
// show the default glyph where the font declares one, as they did on the
// server. A glyph of all-zero metrics is drawn with advance 0 where they
// show the default glyph, and shows nothing like them where they show
// nothing; a placeholder that only holds the range showed nothing.
SourceOutcome LoadConvertedFont(const std::string& path, ViewFont& font) {
  font = ViewFont();
  try {
    ExportedFont exported;
    const int status = ExportConvertedFont(path, exported);
    if (status == BadFontName) return SourceOutcome::kMissing;
    if (status == AllocError) return SourceOutcome::kNoMemory;
    if (status != Successful) return SourceOutcome::kFailed;
    font.firstColumn = int(exported.firstCol);
    font.lastColumn = int(exported.lastCol);
    font.firstRow = int(exported.firstRow);
    font.lastRow = int(exported.lastRow);
    font.fontAscent = exported.fontAscent;
    font.fontDescent = exported.fontDescent;
    for (const ExportedProperty& p : exported.properties) {
      if (p.name == "FONT" && p.isString && font.xlfd.empty()) font.xlfd = p.text;
      if (p.name == "CHARSET_REGISTRY" && p.isString && font.registry.empty())
        font.registry = p.text;
    }
    StartRows(font);
    int32_t defaultGlyph = -1;
    for (const ExportedGlyph& e : exported.glyphs) {
      if (!font.InFont(int(e.code)) || e.placeholder) continue;
      Glyph glyph;
      glyph.metrics = FromX(e.metrics);
      if (!WithinReach(glyph.metrics)) return SourceOutcome::kOutOfBounds;
      glyph.bits = e.bits;
      OwnSlot(font, int(e.code)) = int32_t(font.glyphs.size());
      if (e.code == exported.defaultCh) defaultGlyph = int32_t(font.glyphs.size());
      font.glyphs.push_back(std::move(glyph));
    }
    const bool defaultShown = exported.declaresDefault && defaultGlyph >= 0;
    if (defaultShown)
      for (int32_t& slot : font.index)
        if (slot < 0) slot = defaultGlyph;
    if (!defaultShown || Nonexistent(font.glyphs[size_t(defaultGlyph)].metrics))
      ForgetNonexistentGlyphs(font);
    // Codes outside a row's columns are no codes of the font.
    for (size_t i = 0; i < font.index.size(); ++i)
      if (int(i % kCodesPerRow) < font.firstColumn || int(i % kCodesPerRow) > font.lastColumn)
        font.index[i] = -1;
    // Codes the exporter kept as placeholders show nothing, default or not.
    for (const ExportedGlyph& e : exported.glyphs)
      if (font.InFont(int(e.code)) && e.placeholder) {
        Slot(font, int(e.code)) = -1;
        font.own[Place(font, int(e.code))] = 0;
      }
    return font.Finish() ? SourceOutcome::kDone : SourceOutcome::kOutOfBounds;
  } catch (const std::bad_alloc&) {
    font = ViewFont();
    return SourceOutcome::kNoMemory;
  }
}

SourceOutcome LoadSourceFont(const std::string& path, int type, ViewFont& font, int pixelSize) {
  font = ViewFont();
  try {
    const SourceOutcome result = IsWindowsFontType(type) ? LoadWindowsFace(path, type, font)
                              : IsFaceFontType(type)  ? LoadFaceFont(path, type, pixelSize, font)
                                                      : LoadXSource(path, type, font);
    if (result != SourceOutcome::kDone) font = ViewFont();
    return result;
  } catch (const std::bad_alloc&) {
    font = ViewFont();
    return SourceOutcome::kNoMemory;
  }
}

SourceOutcome LoadAnyFont(const std::string& path, ViewFont& font, int pixelSize) {
  const int type = FontFileType(path);
  if (type == kTypeFon && IsConvertedFonFile(path)) return LoadConvertedFont(path, font);
  return LoadSourceFont(path, type, font, pixelSize);
}

}  // namespace view_font
