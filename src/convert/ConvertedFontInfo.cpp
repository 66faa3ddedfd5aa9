#include "convert/ConvertedFontInfo.h"

#include <cstring>
#include <new>

#include "convert/FonLayout.h"
#include "convert/FonReader.h"
#include "platform/posix/Files.h"

namespace {

void GetCharInfo(const uint8_t* at, xCharInfo& m) {
  using namespace fon::charinfo;
  m.leftSideBearing = fon::GetSigned16(at, kLeftSideBearing);
  m.rightSideBearing = fon::GetSigned16(at, kRightSideBearing);
  m.characterWidth = fon::GetSigned16(at, kCharacterWidth);
  m.ascent = fon::GetSigned16(at, kAscent);
  m.descent = fon::GetSigned16(at, kDescent);
  m.attributes = uint16_t(fon::Get(at, kAttributes));
}

void GetInfoBlock(const uint8_t* b, FontInfoRec& fi) {
  using namespace fon::info;
  fi.firstCol = uint16_t(fon::Get(b, kFirstCol));
  fi.lastCol = uint16_t(fon::Get(b, kLastCol));
  fi.firstRow = uint16_t(fon::Get(b, kFirstRow));
  fi.lastRow = uint16_t(fon::Get(b, kLastRow));
  fi.defaultCh = uint16_t(fon::Get(b, kDefaultCh));
  const uint32_t flags = fon::Get(b, kFlags);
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
  fi.maxOverlap = fon::GetSigned16(b, kMaxOverlap);
  fi.pad = fon::GetSigned16(b, kPad);
  GetCharInfo(b + kMaxBounds.offset, fi.maxbounds);
  GetCharInfo(b + kMinBounds.offset, fi.minbounds);
  GetCharInfo(b + kInkMaxBounds.offset, fi.ink_maxbounds);
  GetCharInfo(b + kInkMinBounds.offset, fi.ink_minbounds);
  fi.fontAscent = fon::GetSigned16(b, kFontAscent);
  fi.fontDescent = fon::GetSigned16(b, kFontDescent);
  fi.nprops = int32_t(fon::Get(b, kNProps));
  fi.props = nullptr;
  fi.isStringProp = nullptr;
}

// The string at offset of the pool, which must end inside the pool.
bool PoolString(const uint8_t* pool, size_t poolSize, uint32_t offset, std::string& text) {
  if (offset >= poolSize) return false;
  const void* end = memchr(pool + offset, 0, poolSize - offset);
  if (!end) return false;
  text.assign(reinterpret_cast<const char*>(pool + offset), static_cast<const uint8_t*>(end) - (pool + offset));
  return true;
}

// Reads the information block and, past the metrics, the properties with
// their string pool.
int ReadInfoAndProperties(FonInfoResource& resource, ConvertedFontInfo& out) {
  using namespace fon::info;
  std::vector<uint8_t> head, tail;
  if (!resource.Read(0, kSize, head)) return BadFontFormat;
  FontInfoRec& fi = out.info;
  GetInfoBlock(head.data(), fi);
  if (fi.lastCol < fi.firstCol || fi.lastRow < fi.firstRow || fi.nprops < 0) return BadFontFormat;

  const uint64_t codes = uint64_t(fi.lastRow - fi.firstRow + 1) * uint64_t(fi.lastCol - fi.firstCol + 1);
  const uint64_t props = uint64_t(fi.nprops);
  const uint64_t recordsAt = kSize + codes * fon::charinfo::kSize * (fi.inkMetrics ? 2 : 1);
  if (recordsAt > resource.size() || !resource.Read(recordsAt, resource.size() - recordsAt, tail))
    return BadFontFormat;
  // From here on offsets are from the first property record.
  const uint64_t flagsAt = props * kPropertySize;
  const uint64_t poolAt = flagsAt + props + kPoolLengthSize;
  if (poolAt > tail.size()) return BadFontFormat;

  const uint8_t* pool = tail.data() + poolAt;
  const size_t poolSize = tail.size() - size_t(poolAt);
  out.props.assign(size_t(props), FontPropRec{});
  out.isStringProp.assign(tail.begin() + long(flagsAt), tail.begin() + long(flagsAt + props));
  for (size_t i = 0; i < props; ++i) {
    const uint8_t* record = tail.data() + i * kPropertySize;
    std::string name, value;
    if (!PoolString(pool, poolSize, fon::Get(record, {0, 4}), name)) return BadFontFormat;
    out.props[i].name = long(xfont::MakeAtom(name));
    const uint32_t raw = fon::Get(record, {4, 4});
    if (out.isStringProp[i]) {
      if (!PoolString(pool, poolSize, raw, value)) return BadFontFormat;
      out.props[i].value = long(xfont::MakeAtom(value));
    } else {
      out.props[i].value = long(int32_t(raw));
    }
  }
  fi.props = out.props.data();
  fi.isStringProp = out.isStringProp.data();
  return Successful;
}

}  // namespace

int ReadConvertedFontInfo(ConvertedFontInfo& out, const std::string& path) {
  out.props.clear();
  out.isStringProp.clear();
  out.info = FontInfoRec{};
  FonInfoResource resource;
  int status;
  try {
    status = resource.Open(path);
    if (status == Successful) status = ReadInfoAndProperties(resource, out);
  } catch (const std::bad_alloc&) {
    status = AllocError;
  }
  if (status != Successful) {
    out.props.clear();
    out.isStringProp.clear();
    out.info = FontInfoRec{};
  }
  return status;
}

int ConvertedFontName(std::string& directory, const std::string& fileName, std::string& name) {
  name.clear();
  directory = platform::WithSlash(directory);
  ConvertedFontInfo info;
  int status = ReadConvertedFontInfo(info, directory + fileName);
  if (status != Successful) return status;
  const long fontAtom = long(xfont::MakeAtom("FONT"));
  for (int i = 0; i < info.info.nprops; ++i)
    if (info.props[i].name == fontAtom && info.isStringProp[i]) {
      name = xfont::NameForAtom(Atom(info.props[i].value));
      break;
    }
  return Successful;
}

int ConvertedFontSummary(std::string& directory, const std::string& fileName, std::string& name,
                         int& firstColumn, int& lastColumn, int& firstRow, int& lastRow) {
  int status = ConvertedFontName(directory, fileName, name);
  if (status != Successful) return status;
  name = xfont::Lowered(name);
  // Only the information block at the start of the resource is wanted.
  FonInfoResource resource;
  std::vector<uint8_t> block;
  try {
    status = resource.Open(directory + fileName);
    if (status != Successful) return status;
    if (!resource.Read(0, fon::info::kSize, block)) return BadFontFormat;
  } catch (const std::bad_alloc&) {
    return AllocError;
  }
  firstColumn = int(fon::Get(block.data(), fon::info::kFirstCol));
  lastColumn = int(fon::Get(block.data(), fon::info::kLastCol));
  firstRow = int(fon::Get(block.data(), fon::info::kFirstRow));
  lastRow = int(fon::Get(block.data(), fon::info::kLastRow));
  return Successful;
}
