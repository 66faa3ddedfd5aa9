// SPDX-License-Identifier: MIT
// The binary records of a converted .FON file, declared once as data.
//
// Every record is a list of fields (offset, width) that must tile the record
// exactly; the static_asserts below check that at compile time, so a typo in
// an offset cannot go unnoticed. The writer and the readers go through
// Put/Get with these fields; no offset appears as a loose number elsewhere.
// All integers are little-endian and records are packed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string_view>

#include "convert/XFontLib.h"

namespace fon {

struct Field {
  uint32_t offset;
  uint32_t width;  // 1, 2 or 4 bytes; wider fields are byte areas
};

// Whether fields, in order, cover [start, size) with neither gap nor overlap.
constexpr bool Tiles(std::initializer_list<Field> fields, uint32_t size, uint32_t start = 0) {
  uint32_t next = start;
  for (const Field& f : fields) {
    if (f.offset != next) return false;
    next = f.offset + f.width;
  }
  return next == size;
}

// DOS header in front of the new executable header. No stub program.
namespace mz {
constexpr uint32_t kSize = 64;
constexpr Field kMagic{0x00, 2};           // "MZ"
constexpr uint16_t kMagicValue = 'M' | 'Z' << 8;
constexpr Field kLastPageBytes{0x02, 2};   // file length mod 512
constexpr Field kPages{0x04, 2};           // 512-byte pages, partial one counted
constexpr Field kRelocations{0x06, 2};
constexpr Field kHeaderParagraphs{0x08, 2};
constexpr Field kMinAlloc{0x0A, 2};
constexpr Field kMaxAlloc{0x0C, 2};
constexpr Field kRegisters{0x0E, 10};      // SS, SP, checksum, IP, CS
constexpr Field kRelocationTable{0x18, 2};
constexpr Field kOverlay{0x1A, 2};
constexpr Field kReserved{0x1C, 32};
constexpr Field kNewHeader{0x3C, 4};       // file offset of the NE header
static_assert(Tiles({kMagic, kLastPageBytes, kPages, kRelocations, kHeaderParagraphs, kMinAlloc,
                     kMaxAlloc, kRegisters, kRelocationTable, kOverlay, kReserved, kNewHeader},
                    kSize));
}  // namespace mz

// New executable header. Table offsets count from the start of this header
// unless noted.
namespace ne {
constexpr uint32_t kFileOffset = 0x40;
constexpr uint32_t kSize = 64;
constexpr Field kMagic{0x00, 2};  // "NE"
constexpr uint16_t kMagicValue = 'N' | 'E' << 8;
constexpr Field kLinkerVersion{0x02, 1};
constexpr Field kLinkerRevision{0x03, 1};
constexpr Field kEntryTable{0x04, 2};
constexpr Field kEntryTableLength{0x06, 2};
constexpr Field kCrc{0x08, 4};
constexpr Field kModuleFlags{0x0C, 2};
constexpr Field kAutoDataSegment{0x0E, 2};
constexpr Field kHeapSize{0x10, 2};
constexpr Field kStackSize{0x12, 2};
constexpr Field kCsIp{0x14, 4};
constexpr Field kSsSp{0x18, 4};
constexpr Field kSegmentCount{0x1C, 2};
constexpr Field kModuleReferenceCount{0x1E, 2};
constexpr Field kNonResidentNamesLength{0x20, 2};
constexpr Field kSegmentTable{0x22, 2};
constexpr Field kResourceTable{0x24, 2};
constexpr Field kResidentNames{0x26, 2};
constexpr Field kModuleReferences{0x28, 2};
constexpr Field kImportedNames{0x2A, 2};
constexpr Field kNonResidentNames{0x2C, 4};  // file offset
constexpr Field kMovableEntries{0x30, 2};
constexpr Field kAlignmentShift{0x32, 2};
constexpr Field kResourceSegments{0x34, 2};
constexpr Field kTargetOs{0x36, 1};
constexpr Field kOtherFlags{0x37, 1};
constexpr Field kReturnThunks{0x38, 2};
constexpr Field kSegmentReferenceThunks{0x3A, 2};
constexpr Field kMinCodeSwap{0x3C, 2};
constexpr Field kWindowsVersion{0x3E, 2};
static_assert(Tiles({kMagic, kLinkerVersion, kLinkerRevision, kEntryTable, kEntryTableLength, kCrc,
                     kModuleFlags, kAutoDataSegment, kHeapSize, kStackSize, kCsIp, kSsSp,
                     kSegmentCount, kModuleReferenceCount, kNonResidentNamesLength, kSegmentTable,
                     kResourceTable, kResidentNames, kModuleReferences, kImportedNames,
                     kNonResidentNames, kMovableEntries, kAlignmentShift, kResourceSegments,
                     kTargetOs, kOtherFlags, kReturnThunks, kSegmentReferenceThunks, kMinCodeSwap,
                     kWindowsVersion},
                    kSize));
constexpr uint16_t kLibraryModule = 0x8000;
constexpr uint8_t kWindows = 2;
}  // namespace ne

// Resource table: the alignment shift, then per type a type header and its
// entries, then a zero type, then the length-prefixed names.
namespace restab {
// Where the writer puts the table: right after the NE header. Readers take
// its place from the NE header instead.
constexpr uint32_t kFileOffset = ne::kFileOffset + ne::kSize;
constexpr Field kShift{0, 2};  // alignment shift: units of 2^shift bytes
constexpr uint32_t kShiftSize = kShift.width;

namespace type {
constexpr uint32_t kSize = 8;
constexpr Field kType{0, 2};  // high bit set: a number; else offset of a name
constexpr Field kCount{2, 2};
constexpr Field kReserved{4, 4};
static_assert(Tiles({kType, kCount, kReserved}, kSize));
}  // namespace type

namespace entry {
constexpr uint32_t kSize = 12;
constexpr Field kOffset{0, 2};  // in alignment units from the start of the file
constexpr Field kLength{2, 2};  // in alignment units
constexpr Field kFlags{4, 2};
constexpr Field kId{6, 2};  // high bit set: a number; else offset of a name
constexpr Field kHandle{8, 2};
constexpr Field kUsage{10, 2};
static_assert(Tiles({kOffset, kLength, kFlags, kId, kHandle, kUsage}, kSize));
}  // namespace entry

constexpr uint16_t kFontDirType = 0x8007;
constexpr uint16_t kFontType = 0x8008;
constexpr uint16_t kFontDirFlags = 0x0C50;
constexpr uint16_t kFontFlags = 0x1C30;
constexpr uint16_t kInfoFlags = 0x0C20;
constexpr uint16_t kFirstOrdinal = 0x8001;

// The names after the types, each one length byte and its characters: the
// FONTDIR resource's own name and the name of the "SNF2" type.
constexpr std::string_view kFontDirName = "FONTDIR";
constexpr std::string_view kInfoName = "SNF2";
constexpr uint32_t NameSize(std::string_view name) { return 1 + uint32_t(name.size()); }

// The table of a converted file with n FONT resources, offsets from its start.
constexpr uint32_t FontDirTypeAt() { return kShiftSize; }
constexpr uint32_t FontDirEntryAt() { return FontDirTypeAt() + type::kSize; }
constexpr uint32_t FontTypeAt() { return FontDirEntryAt() + entry::kSize; }
constexpr uint32_t FontEntryAt(uint32_t index) { return FontTypeAt() + type::kSize + entry::kSize * index; }
constexpr uint32_t InfoTypeAt(uint32_t n) { return FontEntryAt(n); }
constexpr uint32_t InfoEntryAt(uint32_t n) { return InfoTypeAt(n) + type::kSize; }
constexpr uint32_t EndOfTypesAt(uint32_t n) { return InfoEntryAt(n) + entry::kSize; }
constexpr uint32_t FontDirNameAt(uint32_t n) { return EndOfTypesAt(n) + type::kSize; }
constexpr uint32_t InfoNameAt(uint32_t n) { return FontDirNameAt(n) + NameSize(kFontDirName); }
constexpr uint32_t EndOfNamesAt(uint32_t n) { return InfoNameAt(n) + NameSize(kInfoName); }
constexpr uint32_t Size(uint32_t n) { return EndOfNamesAt(n) + 1; }
static_assert(Size(0) == 72 && FontDirNameAt(1) == 58 + 12 && InfoNameAt(1) == 66 + 12);
}  // namespace restab

// The module's name tables, which follow the resource table: the resident
// names (the module name, length-prefixed, and the zero that ends the
// table), an empty entry table, and the non-resident names (the module's
// description, length-prefixed, its ordinal 0, and the zero that ends the
// table).
namespace names {
constexpr uint32_t kResidentEnd = 1;
constexpr uint32_t kEntryTableSize = 2;
constexpr uint32_t kNonResidentEnd = 3;
constexpr std::string_view kDescriptionPrefix = "FONTRES : ";
}  // namespace names

// Windows raster font (FNT), the bytes of one FONT resource: the header,
// the character table, the face name, the cell bitmaps. Version 0x200 ends
// its header after kReserved; version 0x300 adds the fields after it.
namespace fnt {
constexpr uint16_t kVersion2 = 0x200;
constexpr uint16_t kVersion3 = 0x300;
constexpr uint32_t kSize2 = 118;
constexpr uint32_t kSize3 = 148;
constexpr Field kVersion{0x00, 2};
constexpr Field kSize{0x02, 4};  // where the bitmaps end; the rest is alignment
constexpr Field kCopyright{0x06, 60};
constexpr Field kType{0x42, 2};
constexpr Field kPoints{0x44, 2};
constexpr Field kVertRes{0x46, 2};
constexpr Field kHorizRes{0x48, 2};
constexpr Field kAscent{0x4A, 2};
constexpr Field kInternalLeading{0x4C, 2};
constexpr Field kExternalLeading{0x4E, 2};
constexpr Field kItalic{0x50, 1};
constexpr Field kUnderline{0x51, 1};
constexpr Field kStrikeOut{0x52, 1};
constexpr Field kWeight{0x53, 2};
constexpr Field kCharSet{0x55, 1};
constexpr Field kPixWidth{0x56, 2};
constexpr Field kPixHeight{0x58, 2};
constexpr Field kPitchAndFamily{0x5A, 1};
constexpr Field kAvgWidth{0x5B, 2};
constexpr Field kMaxWidth{0x5D, 2};
constexpr Field kFirstChar{0x5F, 1};
constexpr Field kLastChar{0x60, 1};
constexpr Field kDefaultChar{0x61, 1};  // an index into the character table
constexpr Field kBreakChar{0x62, 1};
constexpr Field kWidthBytes{0x63, 2};
constexpr Field kDevice{0x65, 4};
constexpr Field kFace{0x69, 4};  // offset of the face name in the resource
constexpr Field kBitsPointer{0x6D, 4};
constexpr Field kBitsOffset{0x71, 4};
constexpr Field kReserved{0x75, 1};
constexpr Field kFlags{0x76, 4};
constexpr Field kASpace{0x7A, 2};
constexpr Field kBSpace{0x7C, 2};
constexpr Field kCSpace{0x7E, 2};
constexpr Field kColorPointer{0x80, 4};
constexpr Field kReserved1{0x84, 16};
static_assert(Tiles({kVersion, kSize, kCopyright, kType, kPoints, kVertRes, kHorizRes, kAscent,
                     kInternalLeading, kExternalLeading, kItalic, kUnderline, kStrikeOut, kWeight,
                     kCharSet, kPixWidth, kPixHeight, kPitchAndFamily, kAvgWidth, kMaxWidth,
                     kFirstChar, kLastChar, kDefaultChar, kBreakChar, kWidthBytes, kDevice, kFace,
                     kBitsPointer, kBitsOffset, kReserved},
                    kSize2));
static_assert(Tiles({kFlags, kASpace, kBSpace, kCSpace, kColorPointer, kReserved1}, kSize3, kSize2));
constexpr uint32_t kCopyrightMax = 59;   // a longer text is cut to 58 characters
constexpr uint32_t kCopyrightCut = 58;
constexpr uint32_t kVersion3Flags = 2;  // the dfFlags the writer gives a version 0x300 font

// One entry of the character table, which follows the header: the cell's
// width in pixels, then the offset of its bitmap in the resource. There is
// one entry per code from dfFirstChar to dfLastChar and one more, for the
// blank cell.
constexpr Field kEntryWidth{0, 2};
constexpr Field kEntryOffset2{2, 2};  // version 0x200
constexpr Field kEntryOffset3{2, 4};  // version 0x300
constexpr uint32_t kEntrySize2 = 4;
constexpr uint32_t kEntrySize3 = 6;
static_assert(Tiles({kEntryWidth, kEntryOffset2}, kEntrySize2));
static_assert(Tiles({kEntryWidth, kEntryOffset3}, kEntrySize3));

// What the two versions lay out differently.
struct Form {
  uint16_t version;
  uint32_t headerSize;  // where the character table starts
  uint32_t entrySize;
  Field entryWidth;
  Field entryOffset;
};
constexpr Form kForm2{kVersion2, kSize2, kEntrySize2, kEntryWidth, kEntryOffset2};
constexpr Form kForm3{kVersion3, kSize3, kEntrySize3, kEntryWidth, kEntryOffset3};
// The form of a version number; null for an unknown version.
constexpr const Form* FormOf(uint32_t version) {
  return version == kVersion2 ? &kForm2 : version == kVersion3 ? &kForm3 : nullptr;
}
}  // namespace fnt

// The 8-pixel columns a row of width pixels takes, one byte each; 0 for no
// width. A raster font cell is that many columns of dfPixHeight bytes; a
// glyph's ink row (glyph padding 1) that many bytes.
constexpr int Columns(int width) { return width > 0 ? (width + 7) / 8 : 0; }

// The FONTDIR resource: the count of FONT resources, then an entry for each.
namespace fontdir {
constexpr Field kCount{0, 2};
constexpr uint32_t kHeadSize = kCount.width;
// An entry: the resource's ordinal and a copy of its header up to and
// including dfFace, four zero bytes, then the device name and the face
// name, each ending in a zero.
namespace entry {
constexpr Field kOrdinal{0, 2};
constexpr Field kHeader{2, fnt::kFace.offset + fnt::kFace.width};
constexpr Field kReserved{kHeader.offset + kHeader.width, 4};
constexpr uint32_t kSize = 115;  // the fixed part, before the names
static_assert(Tiles({kOrdinal, kHeader, kReserved}, kSize));
}  // namespace entry
}  // namespace fontdir

// X metrics of one character (libXfont's xCharInfo).
namespace charinfo {
constexpr uint32_t kSize = 12;
constexpr Field kLeftSideBearing{0, 2};
constexpr Field kRightSideBearing{2, 2};
constexpr Field kCharacterWidth{4, 2};
constexpr Field kAscent{6, 2};
constexpr Field kDescent{8, 2};
constexpr Field kAttributes{10, 2};
static_assert(Tiles({kLeftSideBearing, kRightSideBearing, kCharacterWidth, kAscent, kDescent,
                     kAttributes},
                    kSize));
}  // namespace charinfo

// The X font information block at the start of the "SNF2" resource, the
// layout of libXfont's FontInfoRec.
namespace info {
constexpr uint32_t kSize = 84;
constexpr Field kFirstCol{0x00, 2};
constexpr Field kLastCol{0x02, 2};
constexpr Field kFirstRow{0x04, 2};
constexpr Field kLastRow{0x06, 2};
constexpr Field kDefaultCh{0x08, 2};
constexpr Field kGap{0x0A, 2};
constexpr Field kFlags{0x0C, 4};
constexpr Field kMaxOverlap{0x10, 2};
constexpr Field kPad{0x12, 2};
constexpr Field kMaxBounds{0x14, charinfo::kSize};
constexpr Field kMinBounds{0x20, charinfo::kSize};
constexpr Field kInkMaxBounds{0x2C, charinfo::kSize};
constexpr Field kInkMinBounds{0x38, charinfo::kSize};
constexpr Field kFontAscent{0x44, 2};
constexpr Field kFontDescent{0x46, 2};
constexpr Field kNProps{0x48, 4};
constexpr Field kPropsPointer{0x4C, 4};       // no meaning in the file
constexpr Field kStringPropPointer{0x50, 4};  // no meaning in the file
static_assert(Tiles({kFirstCol, kLastCol, kFirstRow, kLastRow, kDefaultCh, kGap, kFlags,
                     kMaxOverlap, kPad, kMaxBounds, kMinBounds, kInkMaxBounds, kInkMinBounds,
                     kFontAscent, kFontDescent, kNProps, kPropsPointer, kStringPropPointer},
                    kSize));
// Bits of the flag word.
constexpr uint32_t kNoOverlap = 1u << 0;
constexpr uint32_t kTerminalFont = 1u << 1;
constexpr uint32_t kConstantMetrics = 1u << 2;
constexpr uint32_t kConstantWidth = 1u << 3;
constexpr uint32_t kInkInside = 1u << 4;
constexpr uint32_t kInkMetrics = 1u << 5;
constexpr uint32_t kAllExist = 1u << 6;
constexpr uint32_t kDrawDirectionShift = 7;  // two bits
constexpr uint32_t kCachable = 1u << 9;
constexpr uint32_t kAnamorphic = 1u << 10;
// After the block: the metrics of every code, rows outermost, then as many
// ink metrics when kInkMetrics is set, then a property record per property,
// a kind byte per property (1 for a string), the pool length and the pool.
namespace property {
constexpr uint32_t kSize = 8;
constexpr Field kName{0, 4};   // offset of the name in the pool
constexpr Field kValue{4, 4};  // a string property's offset in the pool; else the value
static_assert(Tiles({kName, kValue}, kSize));
}  // namespace property
constexpr uint32_t kKindSize = 1;
constexpr Field kPoolLength{0, 4};  // bytes of the pool, a multiple of 4
// Where those parts start: the property records from the start of the
// block, the rest from the first property record.
constexpr uint64_t PropertiesAt(uint64_t codes, bool inkMetrics) {
  return kSize + codes * charinfo::kSize * (inkMetrics ? 2 : 1);
}
constexpr uint64_t PropertyAt(uint64_t index) { return index * property::kSize; }
constexpr uint64_t KindsAt(uint64_t properties) { return PropertyAt(properties); }
constexpr uint64_t PoolLengthAt(uint64_t properties) {
  return KindsAt(properties) + properties * kKindSize;
}
constexpr uint64_t PoolAt(uint64_t properties) {
  return PoolLengthAt(properties) + kPoolLength.width;
}
}  // namespace info

// Little-endian access to fields of a record that starts at base. Fields
// wider than 4 bytes are byte areas and not numbers; Put leaves them alone.
inline void Put(uint8_t* base, Field f, uint32_t value) {
  uint8_t* p = base + f.offset;
  switch (f.width) {
    case 4:
      p[3] = uint8_t(value >> 24);
      p[2] = uint8_t(value >> 16);
      [[fallthrough]];
    case 2:
      p[1] = uint8_t(value >> 8);
      [[fallthrough]];
    case 1:
      p[0] = uint8_t(value);
      break;
    default:
      break;
  }
}
inline uint32_t Get(const uint8_t* base, Field f) {
  const uint8_t* p = base + f.offset;
  switch (f.width) {
    case 4:
      return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    case 2:
      return uint32_t(p[0]) | uint32_t(p[1]) << 8;
    case 1:
      return p[0];
    default:
      return 0;
  }
}
inline int16_t GetSigned16(const uint8_t* base, Field f) { return int16_t(Get(base, f)); }

namespace charinfo {
// The record is xCharInfo itself in little-endian order, so a host of that
// order copies it whole; a font has up to 2 x 65536 of them.
constexpr bool kIsHostRecord =
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ && sizeof(xCharInfo) == kSize &&
    offsetof(xCharInfo, leftSideBearing) == kLeftSideBearing.offset &&
    offsetof(xCharInfo, rightSideBearing) == kRightSideBearing.offset &&
    offsetof(xCharInfo, characterWidth) == kCharacterWidth.offset &&
    offsetof(xCharInfo, ascent) == kAscent.offset && offsetof(xCharInfo, descent) == kDescent.offset &&
    offsetof(xCharInfo, attributes) == kAttributes.offset;
}  // namespace charinfo

// One character's metrics record at at, written and read.
inline void PutCharInfo(uint8_t* at, const xCharInfo& m) {
  using namespace charinfo;
  if constexpr (kIsHostRecord) {
    memcpy(at, &m, kSize);
    return;
  }
  Put(at, kLeftSideBearing, uint16_t(m.leftSideBearing));
  Put(at, kRightSideBearing, uint16_t(m.rightSideBearing));
  Put(at, kCharacterWidth, uint16_t(m.characterWidth));
  Put(at, kAscent, uint16_t(m.ascent));
  Put(at, kDescent, uint16_t(m.descent));
  Put(at, kAttributes, m.attributes);
}
inline xCharInfo GetCharInfo(const uint8_t* at) {
  using namespace charinfo;
  xCharInfo m{};
  m.leftSideBearing = GetSigned16(at, kLeftSideBearing);
  m.rightSideBearing = GetSigned16(at, kRightSideBearing);
  m.characterWidth = GetSigned16(at, kCharacterWidth);
  m.ascent = GetSigned16(at, kAscent);
  m.descent = GetSigned16(at, kDescent);
  m.attributes = uint16_t(Get(at, kAttributes));
  return m;
}

// The information block at b, written from and read into an X font record.
// The block keeps no property pointers: GetInfoBlock leaves them null.
inline uint32_t InfoFlags(const FontInfoRec& fi) {
  using namespace info;
  return (fi.noOverlap ? kNoOverlap : 0) | (fi.terminalFont ? kTerminalFont : 0) |
         (fi.constantMetrics ? kConstantMetrics : 0) | (fi.constantWidth ? kConstantWidth : 0) |
         (fi.inkInside ? kInkInside : 0) | (fi.inkMetrics ? kInkMetrics : 0) |
         (fi.allExist ? kAllExist : 0) | (uint32_t(fi.drawDirection) << kDrawDirectionShift) |
         (fi.cachable ? kCachable : 0) | (fi.anamorphic ? kAnamorphic : 0);
}

inline void PutInfoBlock(uint8_t* b, const FontInfoRec& fi) {
  using namespace info;
  Put(b, kFirstCol, fi.firstCol);
  Put(b, kLastCol, fi.lastCol);
  Put(b, kFirstRow, fi.firstRow);
  Put(b, kLastRow, fi.lastRow);
  Put(b, kDefaultCh, fi.defaultCh);
  Put(b, kFlags, InfoFlags(fi));
  Put(b, kMaxOverlap, uint16_t(fi.maxOverlap));
  Put(b, kPad, uint16_t(fi.pad));
  PutCharInfo(b + kMaxBounds.offset, fi.maxbounds);
  PutCharInfo(b + kMinBounds.offset, fi.minbounds);
  PutCharInfo(b + kInkMaxBounds.offset, fi.ink_maxbounds);
  PutCharInfo(b + kInkMinBounds.offset, fi.ink_minbounds);
  Put(b, kFontAscent, uint16_t(fi.fontAscent));
  Put(b, kFontDescent, uint16_t(fi.fontDescent));
  Put(b, kNProps, uint32_t(fi.nprops));
}

inline void GetInfoBlock(const uint8_t* b, FontInfoRec& fi) {
  using namespace info;
  fi.firstCol = uint16_t(Get(b, kFirstCol));
  fi.lastCol = uint16_t(Get(b, kLastCol));
  fi.firstRow = uint16_t(Get(b, kFirstRow));
  fi.lastRow = uint16_t(Get(b, kLastRow));
  fi.defaultCh = uint16_t(Get(b, kDefaultCh));
  const uint32_t flags = Get(b, kFlags);
  fi.noOverlap = (flags & kNoOverlap) != 0;
  fi.terminalFont = (flags & kTerminalFont) != 0;
  fi.constantMetrics = (flags & kConstantMetrics) != 0;
  fi.constantWidth = (flags & kConstantWidth) != 0;
  fi.inkInside = (flags & kInkInside) != 0;
  fi.inkMetrics = (flags & kInkMetrics) != 0;
  fi.allExist = (flags & kAllExist) != 0;
  fi.drawDirection = (flags >> kDrawDirectionShift) & 3;
  fi.cachable = (flags & kCachable) != 0;
  fi.anamorphic = (flags & kAnamorphic) != 0;
  fi.maxOverlap = GetSigned16(b, kMaxOverlap);
  fi.pad = GetSigned16(b, kPad);
  fi.maxbounds = GetCharInfo(b + kMaxBounds.offset);
  fi.minbounds = GetCharInfo(b + kMinBounds.offset);
  fi.ink_maxbounds = GetCharInfo(b + kInkMaxBounds.offset);
  fi.ink_minbounds = GetCharInfo(b + kInkMinBounds.offset);
  fi.fontAscent = GetSigned16(b, kFontAscent);
  fi.fontDescent = GetSigned16(b, kFontDescent);
  fi.nprops = int32_t(Get(b, kNProps));
  fi.props = nullptr;
  fi.isStringProp = nullptr;
}

}  // namespace fon
