// SPDX-License-Identifier: MIT
#include "convert/PcfCheck.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

namespace {

// The file: "\1fcp", the table count, then per table its kind, format,
// size and offset, all least significant byte first. Within a table every
// number after the first word (the format, again least significant byte
// first) is in the byte order its format names.
constexpr uint32_t kMagic = 0x70636601;
constexpr size_t kHeaderSize = 8;
constexpr size_t kEntrySize = 16;

constexpr uint32_t kProperties = 1 << 0;
constexpr uint32_t kAccelerators = 1 << 1;
constexpr uint32_t kMetrics = 1 << 2;
constexpr uint32_t kBitmaps = 1 << 3;
constexpr uint32_t kInkMetrics = 1 << 4;
constexpr uint32_t kEncodings = 1 << 5;
constexpr uint32_t kScalableWidths = 1 << 6;
constexpr uint32_t kGlyphNames = 1 << 7;
constexpr uint32_t kBdfAccelerators = 1 << 8;
constexpr uint32_t kAllKinds = (1 << 9) - 1;
constexpr int kKindCount = 9;

// The format word: a kind of layout in the high bits, the byte order and
// glyph padding of the data in the low ones.
constexpr uint32_t kLayoutMask = 0xFFFFFF00;
constexpr uint32_t kDefaultLayout = 0x000;
constexpr uint32_t kAcceleratorsWithInkBounds = 0x100;
constexpr uint32_t kCompressedMetrics = 0x100;
constexpr uint32_t kInkBounds = 0x200;
constexpr uint32_t kMostSignificantByteFirst = 1 << 2;
constexpr uint32_t kGlyphPadMask = 3;

constexpr uint32_t kNoGlyph = 0xFFFF;
constexpr size_t kMetricsSize = 12;            // six 16-bit numbers
constexpr size_t kCompressedMetricsSize = 5;   // five bytes, 0x80 added
constexpr size_t kPropertySize = 9;            // name, kind byte, value
constexpr size_t kAcceleratorFlagsSize = 8;
constexpr int kPadOptions = 4;
constexpr unsigned kMaxColumns = 256;

struct Table {
  uint32_t format = 0;
  uint64_t offset = 0, size = 0;
};

uint32_t Lsb32(const std::string& bytes, size_t at) {
  return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
         uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

// Reads one table's numbers in its byte order, from its start on, never
// past the end of the file: the library reads as far, whatever the table's
// size says.
class TableReader {
 public:
  TableReader(const std::string& bytes, const Table& table)
      : bytes_(bytes), at_(table.offset + 4), end_(bytes.size()),
        msb_((table.format & kMostSignificantByteFirst) != 0) {}

  bool Skip(uint64_t count) {
    if (count > end_ - at_) return fail();
    at_ += count;
    return true;
  }
  bool Byte(uint32_t& out) { return Number(1, out); }
  bool Short(uint32_t& out) { return Number(2, out); }
  bool Word(uint32_t& out) { return Number(4, out); }
  uint64_t left() const { return end_ - at_; }
  bool ok() const { return ok_; }

 private:
  bool Number(int width, uint32_t& out) {
    out = 0;
    if (uint64_t(width) > end_ - at_) return fail();
    for (int i = 0; i < width; ++i) {
      const uint32_t byte = uint8_t(bytes_[at_ + (msb_ ? i : width - 1 - i)]);
      out = out << 8 | byte;
    }
    at_ += width;
    return true;
  }
  bool fail() {
    ok_ = false;
    return false;
  }

  const std::string& bytes_;
  uint64_t at_, end_;
  bool msb_;
  bool ok_ = true;
};

// The bytes of one row of a glyph width bits wide, padded to pad bytes.
uint64_t RowBytes(int64_t width, uint32_t pad) {
  const uint64_t bits = uint64_t(width);
  return (bits + pad * 8 - 1) / (pad * 8) * pad;
}

struct Metric {
  int64_t width = 0, height = 0;  // of the ink box
};

using Tables = std::map<uint32_t, Table>;

PcfFault ReadTables(const std::string& bytes, Tables& tables) {
  if (bytes.size() < kHeaderSize || Lsb32(bytes, 0) != kMagic) return PcfFault::kNoHeader;
  const uint32_t count = Lsb32(bytes, 4);
  if (count == 0 || count > kKindCount || kHeaderSize + count * kEntrySize > bytes.size())
    return PcfFault::kBadTableCount;
  for (uint32_t i = 0; i < count; ++i) {
    const size_t at = kHeaderSize + i * kEntrySize;
    const uint32_t kind = Lsb32(bytes, at);
    Table table;
    table.format = Lsb32(bytes, at + 4);
    table.size = Lsb32(bytes, at + 8);
    table.offset = Lsb32(bytes, at + 12);
    const bool oneKnownKind = kind != 0 && (kind & (kind - 1)) == 0 && (kind & ~kAllKinds) == 0;
    // A table's size is no bound: real fonts round the last one up past the
    // end of the file, and the library reads each table on to the end of
    // the file regardless. What must hold is that it starts inside.
    if (!oneKnownKind || tables.count(kind) || table.offset + 4 > bytes.size() ||
        table.size > bytes.size())
      return PcfFault::kBadTableEntry;
    // The library takes the format from the table itself.
    const uint32_t layout = table.format & kLayoutMask;
    if (Lsb32(bytes, table.offset) != table.format ||
        (layout != kDefaultLayout && layout != kCompressedMetrics && layout != kInkBounds))
      return PcfFault::kBadFormat;
    tables[kind] = table;
  }
  return PcfFault::kSound;
}

uint32_t LayoutOf(const Table& table) { return table.format & kLayoutMask; }

// Every name and string value inside the string pool: the library's reader
// finds out only after it read the pool, and then loses it.
bool CheckProperties(const std::string& bytes, const Table& table) {
  if (LayoutOf(table) != kDefaultLayout) return false;
  TableReader in(bytes, table);
  uint32_t count = 0, pool = 0;
  if (!in.Word(count) || count == 0 || count > in.left() / kPropertySize) return false;
  struct Property {
    uint32_t name = 0, kind = 0, value = 0;
  };
  std::vector<Property> properties(count);
  for (Property& p : properties) in.Word(p.name), in.Byte(p.kind), in.Word(p.value);
  const uint64_t padding = (count & 3) ? 4 - (count & 3) : 0;
  if (!in.Skip(padding) || !in.Word(pool) || int32_t(pool) < 0 || !in.Skip(pool)) return false;
  for (const Property& p : properties)
    if (p.name >= pool || p.kind > 1 || (p.kind == 1 && p.value >= pool)) return false;
  return true;
}

bool CheckAccelerators(const std::string& bytes, const Table& table) {
  const uint32_t layout = LayoutOf(table);
  if (layout != kDefaultLayout && layout != kAcceleratorsWithInkBounds) return false;
  TableReader in(bytes, table);
  const int bounds = layout == kAcceleratorsWithInkBounds ? 4 : 2;
  return in.Skip(kAcceleratorFlagsSize + 3 * 4 + bounds * kMetricsSize);
}

// Reads the metrics of a metrics or ink metrics table.
bool ReadMetrics(const std::string& bytes, const Table& table, std::vector<Metric>& out) {
  const uint32_t layout = LayoutOf(table);
  if (layout != kDefaultLayout && layout != kCompressedMetrics) return false;
  const bool compressed = layout == kCompressedMetrics;
  TableReader in(bytes, table);
  uint32_t count = 0;
  if (!(compressed ? in.Short(count) : in.Word(count))) return false;
  const size_t size = compressed ? kCompressedMetricsSize : kMetricsSize;
  if (count > in.left() / size) return false;
  out.resize(count);
  for (Metric& m : out) {
    uint32_t v[5];
    for (uint32_t& x : v) compressed ? in.Byte(x) : in.Short(x);
    if (!compressed) in.Skip(2);  // attributes
    auto value = [compressed](uint32_t x) {
      return compressed ? int64_t(x) - 0x80 : int64_t(int16_t(uint16_t(x)));
    };
    m.width = value(v[1]) - value(v[0]);   // right bearing - left bearing
    m.height = value(v[3]) + value(v[4]);  // ascent + descent
    if (m.width < 0 || m.height < 0) return false;
  }
  return in.ok();
}

// Every glyph's bitmap inside the bitmap data, in the file's padding and,
// where the library repads them to one byte, inside the size it reserves
// for that.
bool CheckBitmaps(const std::string& bytes, const Table& table,
                  const std::vector<Metric>& metrics) {
  if (LayoutOf(table) != kDefaultLayout) return false;
  TableReader in(bytes, table);
  uint32_t count = 0;
  if (!in.Word(count) || count != metrics.size() || count > in.left() / 4) return false;
  std::vector<uint32_t> offsets(count);
  for (uint32_t& offset : offsets) in.Word(offset);
  uint32_t sizes[kPadOptions];
  for (uint32_t& size : sizes) in.Word(size);
  const uint32_t padIndex = table.format & kGlyphPadMask;
  const uint32_t pad = 1u << padIndex;
  const uint64_t data = sizes[padIndex];
  if (!in.ok() || !in.Skip(data)) return false;
  uint64_t repadded = 0;
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t glyph = RowBytes(metrics[i].width, pad) * uint64_t(metrics[i].height);
    if (offsets[i] > data || glyph > data - offsets[i]) return false;
    repadded += RowBytes(metrics[i].width, 1) * uint64_t(metrics[i].height);
  }
  return pad == 1 || repadded <= sizes[0];
}

bool CheckEncoding(const std::string& bytes, const Table& table, size_t glyphs) {
  if (LayoutOf(table) != kDefaultLayout) return false;
  TableReader in(bytes, table);
  uint32_t firstCol = 0, lastCol = 0, firstRow = 0, lastRow = 0, defaultCh = 0;
  in.Short(firstCol), in.Short(lastCol), in.Short(firstRow), in.Short(lastRow);
  in.Short(defaultCh);
  if (!in.ok() || firstCol > lastCol || firstRow > lastRow || lastCol - firstCol >= kMaxColumns)
    return false;
  const uint64_t entries = uint64_t(lastCol - firstCol + 1) * (lastRow - firstRow + 1);
  if (entries > in.left() / 2) return false;
  for (uint64_t i = 0; i < entries; ++i) {
    uint32_t glyph = 0;
    in.Short(glyph);
    if (glyph != kNoGlyph && glyph >= glyphs) return false;
  }
  return in.ok();
}

}  // namespace

PcfFault CheckPcf(const std::string& bytes) {
  Tables tables;
  const PcfFault fault = ReadTables(bytes, tables);
  if (fault != PcfFault::kSound) return fault;
  // The tables the library reads; it refuses a font that lacks one of them
  // by itself, without harm.
  auto table = [&](uint32_t kind) { return tables.count(kind) ? &tables[kind] : nullptr; };
  if (const Table* t = table(kProperties); t && !CheckProperties(bytes, *t))
    return PcfFault::kBadProperties;
  for (uint32_t kind : {kAccelerators, kBdfAccelerators})
    if (const Table* t = table(kind); t && !CheckAccelerators(bytes, *t))
      return PcfFault::kBadAccelerators;
  std::vector<Metric> metrics, ink;
  if (const Table* t = table(kMetrics); t && !ReadMetrics(bytes, *t, metrics))
    return PcfFault::kBadMetrics;
  if (const Table* t = table(kInkMetrics); t && !ReadMetrics(bytes, *t, ink))
    return PcfFault::kBadMetrics;
  if (const Table* t = table(kBitmaps); t && !CheckBitmaps(bytes, *t, metrics))
    return PcfFault::kBadBitmaps;
  if (const Table* t = table(kEncodings); t && !CheckEncoding(bytes, *t, metrics.size()))
    return PcfFault::kBadEncoding;
  (void)kScalableWidths, (void)kGlyphNames;  // read by nothing we use
  return PcfFault::kSound;
}

bool XServerRefusesPcf(const std::string& bytes) {
  constexpr uint32_t kServerPadIndex = 2;  // 4 bytes
  Tables tables;
  if (ReadTables(bytes, tables) != PcfFault::kSound || !tables.count(kBitmaps)) return false;
  const Table& table = tables[kBitmaps];
  if ((table.format & kGlyphPadMask) != kServerPadIndex) return false;
  TableReader in(bytes, table);
  uint32_t count = 0;
  if (!in.Word(count) || count > in.left() / 4) return false;
  std::vector<uint32_t> offsets(count);
  for (uint32_t& offset : offsets) in.Word(offset);
  uint32_t sizes[kPadOptions];
  for (uint32_t& size : sizes) in.Word(size);
  if (!in.ok()) return false;
  return std::any_of(offsets.begin(), offsets.end(),
                     [&](uint32_t offset) { return offset >= sizes[kServerPadIndex]; });
}
