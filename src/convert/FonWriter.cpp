// SPDX-License-Identifier: MIT
#include "convert/FonWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

#include "convert/FntBuilder.h"
#include "convert/FonLayout.h"
#include "convert/FonModule.h"
#include "convert/FonNames.h"
#include "platform/posix/Files.h"

namespace {

using namespace fon_writer;

uint32_t Align(uint32_t value, uint32_t unit) { return (value + unit - 1) / unit * unit; }

void Append(Bytes& out, const void* data, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  out.insert(out.end(), p, p + size);
}
void AppendText(Bytes& out, const std::string& text) {
  Append(out, text.data(), text.size());
  out.push_back(0);
}
void PadTo(Bytes& out, uint32_t unit) { out.resize(Align(uint32_t(out.size()), unit), 0); }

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

// The property records, their kinds, the pool length and the pool, from at.
void PutProperties(uint8_t* at, const FontInfoRec& fi, const PropertyPool& pp, size_t props) {
  using namespace fon::info;
  for (size_t i = 0; i < props; ++i) {
    fon::Put(at + PropertyAt(i), property::kName, pp.nameOffset[i]);
    fon::Put(at + PropertyAt(i), property::kValue, pp.valueOffset[i]);
  }
  for (size_t i = 0; i < props; ++i) at[KindsAt(props) + i * kKindSize] = fi.isStringProp[i] ? 1 : 0;
  fon::Put(at + PoolLengthAt(props), kPoolLength, uint32_t(pp.pool.size()));
  if (!pp.pool.empty()) memcpy(at + PoolAt(props), pp.pool.data(), pp.pool.size());
}

// The private resource that keeps the X font whole: information block,
// metrics of every code, ink metrics, properties and their string pool.
Bytes BuildInfoResource(const FontRec& font, const GlyphTable& glyphs, const GlyphLookup& lookup,
                        const PropertyPool& pp) {
  const FontInfoRec& fi = font.info;
  const size_t codes = size_t(fi.lastRow - fi.firstRow + 1) * size_t(fi.lastCol - fi.firstCol + 1);
  const size_t props = size_t(std::max(fi.nprops, 0));
  const size_t propertiesAt = size_t(fon::info::PropertiesAt(codes, fi.inkMetrics));
  Bytes out(propertiesAt + size_t(fon::info::PoolAt(props)) + pp.pool.size(), 0);
  fon::PutInfoBlock(out.data(), fi);
  uint8_t* at = out.data() + fon::info::kSize;
  for (int row = fi.firstRow; row <= fi.lastRow; ++row)
    for (int col = fi.firstCol; col <= fi.lastCol; ++col, at += fon::charinfo::kSize) {
      CharInfoPtr g = glyphs[size_t(row - fi.firstRow) * 256 + col];
      if (g) fon::PutCharInfo(at, g->metrics);
    }
  if (fi.inkMetrics) {
    xCharInfo* ink[256];
    const int columns = fi.lastCol - fi.firstCol + 1;
    for (int row = fi.firstRow; row <= fi.lastRow; ++row) {
      lookup.InkMetricsRow(row, fi.firstCol, fi.lastCol, ink);
      for (int i = 0; i < columns; ++i, at += fon::charinfo::kSize)
        if (ink[i]) fon::PutCharInfo(at, *ink[i]);
    }
  }
  PutProperties(out.data() + propertiesAt, fi, pp, props);
  return out;
}

// The FONTDIR resource: per FONT resource its ordinal, a copy of its header
// up to the face offset, an empty device name and its face name.
Bytes BuildFontDirectory(const std::vector<Bytes>& fonts, const std::string& module, int firstRow) {
  using namespace fon::fontdir;
  Bytes out(kHeadSize, 0);
  fon::Put(out.data(), kCount, uint16_t(fonts.size()));
  for (size_t i = 0; i < fonts.size(); ++i) {
    uint8_t fixed[entry::kSize] = {};
    fon::Put(fixed, entry::kOrdinal, uint16_t(i + 1));
    memcpy(fixed + entry::kHeader.offset, fonts[i].data(), entry::kHeader.width);
    Append(out, fixed, sizeof fixed);
    AppendText(out, "");  // the device name
    AppendText(out, fon::FaceName(module, firstRow + int(i)));
  }
  return out;
}

// One FONT resource per row.
std::vector<Bytes> BuildFontResources(FontRec* font, const GlyphTable& glyphs,
                                      const GlyphLookup& lookup, const std::string& module) {
  const FontInfoRec& fi = font->info;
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
  return fonts;
}

int BuildImage(const std::string& outputPath, FontRec* font, FonImage& image) {
  FontInfoRec& fi = font->info;
  if (fi.lastRow < fi.firstRow || fi.lastCol < fi.firstCol || fi.lastCol > 255 || fi.lastRow > 255)
    return BadFontFormat;
  image.module = fon::ModuleName(platform::BaseName(outputPath));
  const uint32_t n = uint32_t(fi.lastRow - fi.firstRow + 1);
  const PropertyPool pool = CollectProperties(fi);
  image.shift = EstimateShift(*font, HeadEnd(image.module, n), pool.pool.size());

  const GlyphLookup lookup(font);
  const GlyphTable glyphs = LookUpAllGlyphs(fi, lookup);
  fi.noOverlap = InkInsideCells(*font, glyphs);
  ModuleResources& resources = image.resources;
  resources.fonts = BuildFontResources(font, glyphs, lookup, image.module);
  resources.fontDir = BuildFontDirectory(resources.fonts, image.module, fi.firstRow);
  resources.info = BuildInfoResource(*font, glyphs, lookup, pool);
  return FitModule(image.module, resources, image.shift);
}

// Runs step, turning the exceptions of the builders into statuses.
template <typename Step>
int Guarded(const Step& step) {
  try {
    return step();
  } catch (const TooLarge&) {
    return FonTooLarge;
  } catch (const std::bad_alloc&) {
    return AllocError;
  } catch (const std::length_error&) {
    return AllocError;
  }
}

}  // namespace

size_t FonImage::ResourceBytes() const {
  size_t bytes = resources.fontDir.size() + resources.info.size();
  for (const fon_writer::Bytes& row : resources.fonts) bytes += row.size();
  return bytes;
}

int BuildFonImage(const std::string& outputPath, FontRec* font, FonImage& image) {
  return Guarded([&] { return BuildImage(outputPath, font, image); });
}

int WriteFonImage(const FonImage& image, FILE* stream) {
  return Guarded([&] { return WriteModule(stream, image.module, image.resources, image.shift); });
}

int WriteFonFile(const std::string& outputPath, FontRec* font, FILE* stream) {
  FonImage image;
  const int status = BuildFonImage(outputPath, font, image);
  return status == Successful ? WriteFonImage(image, stream) : status;
}
