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
#include <initializer_list>
#include <vector>

namespace fon {

struct Field {
  uint32_t offset;
  uint32_t width;  // 1, 2 or 4 bytes; wider fields are byte areas
};

// Whether fields, in order, cover [0, size) with neither gap nor overlap.
constexpr bool Tiles(std::initializer_list<Field> fields, uint32_t size) {
  uint32_t next = 0;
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
constexpr uint32_t kShiftSize = 2;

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

// The table of a converted file with n FONT resources, offsets from its start.
constexpr uint32_t FontDirTypeAt() { return kShiftSize; }
constexpr uint32_t FontDirEntryAt() { return FontDirTypeAt() + type::kSize; }
constexpr uint32_t FontTypeAt() { return FontDirEntryAt() + entry::kSize; }
constexpr uint32_t FontEntryAt(uint32_t index) { return FontTypeAt() + type::kSize + entry::kSize * index; }
constexpr uint32_t InfoTypeAt(uint32_t n) { return FontEntryAt(n); }
constexpr uint32_t InfoEntryAt(uint32_t n) { return InfoTypeAt(n) + type::kSize; }
constexpr uint32_t EndOfTypesAt(uint32_t n) { return InfoEntryAt(n) + entry::kSize; }
constexpr uint32_t FontDirNameAt(uint32_t n) { return EndOfTypesAt(n) + type::kSize; }
constexpr uint32_t InfoNameAt(uint32_t n) { return FontDirNameAt(n) + 8; }  // 7, "FONTDIR"
constexpr uint32_t EndOfNamesAt(uint32_t n) { return InfoNameAt(n) + 5; }   // 4, "SNF2"
constexpr uint32_t Size(uint32_t n) { return EndOfNamesAt(n) + 1; }
static_assert(Size(0) == 72 && FontDirNameAt(1) == 58 + 12 && InfoNameAt(1) == 66 + 12);
}  // namespace restab

// Windows raster font header (FNT). Version 0x200 ends after kReserved;
// version 0x300 adds the fields after it.
namespace fnt {
constexpr uint16_t kVersion2 = 0x200;
constexpr uint16_t kVersion3 = 0x300;
constexpr uint32_t kSize2 = 118;
constexpr uint32_t kSize3 = 148;
constexpr uint32_t kEntrySize2 = 4;  // width, 16-bit offset
constexpr uint32_t kEntrySize3 = 6;  // width, 32-bit offset
constexpr Field kVersion{0x00, 2};
constexpr Field kSize{0x02, 4};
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
constexpr Field kDefaultChar{0x61, 1};
constexpr Field kBreakChar{0x62, 1};
constexpr Field kWidthBytes{0x63, 2};
constexpr Field kDevice{0x65, 4};
constexpr Field kFace{0x69, 4};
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
static_assert(Tiles({kVersion, kSize, kCopyright, kType, kPoints, kVertRes, kHorizRes, kAscent,
                     kInternalLeading, kExternalLeading, kItalic, kUnderline, kStrikeOut, kWeight,
                     kCharSet, kPixWidth, kPixHeight, kPitchAndFamily, kAvgWidth, kMaxWidth,
                     kFirstChar, kLastChar, kDefaultChar, kBreakChar, kWidthBytes, kDevice, kFace,
                     kBitsPointer, kBitsOffset, kReserved, kFlags, kASpace, kBSpace, kCSpace,
                     kColorPointer, kReserved1},
                    kSize3));
constexpr uint32_t kCopyrightMax = 59;   // a longer text is cut to 58 characters
constexpr uint32_t kCopyrightCut = 58;
// A FONTDIR entry repeats the header up to and including dfFace, then four
// zero bytes, then the device and face names.
constexpr uint32_t kDirectoryHeaderPart = kFace.offset + kFace.width;
constexpr uint32_t kDirectoryEntrySize = kDirectoryHeaderPart + 4;
static_assert(kDirectoryEntrySize == 113);
}  // namespace fnt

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
// After the block: metrics, optional ink metrics, then property records.
constexpr uint32_t kPropertySize = 8;  // name offset, value
constexpr uint32_t kPoolLengthSize = 4;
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

}  // namespace fon
