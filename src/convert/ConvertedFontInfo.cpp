// SPDX-License-Identifier: MIT
#include "convert/ConvertedFontInfo.h"

#include <cstring>
#include <new>

#include "convert/FonLayout.h"
#include "convert/FonReader.h"
#include "platform/posix/Files.h"

namespace {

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
  fon::GetInfoBlock(head.data(), fi);
  if (fi.lastCol < fi.firstCol || fi.lastRow < fi.firstRow || fi.nprops < 0) return BadFontFormat;

  const uint64_t codes = uint64_t(fi.lastRow - fi.firstRow + 1) * uint64_t(fi.lastCol - fi.firstCol + 1);
  const uint64_t props = uint64_t(fi.nprops);
  const uint64_t recordsAt = PropertiesAt(codes, fi.inkMetrics);
  if (recordsAt > resource.size() || !resource.Read(recordsAt, resource.size() - recordsAt, tail))
    return BadFontFormat;
  // From here on offsets are from the first property record.
  const uint64_t flagsAt = KindsAt(props);
  const uint64_t poolAt = PoolAt(props);
  if (poolAt > tail.size()) return BadFontFormat;

  const uint8_t* pool = tail.data() + poolAt;
  const size_t poolSize = tail.size() - size_t(poolAt);
  out.props.assign(size_t(props), FontPropRec{});
  out.isStringProp.assign(tail.begin() + long(flagsAt), tail.begin() + long(flagsAt + props));
  for (size_t i = 0; i < props; ++i) {
    const uint8_t* record = tail.data() + PropertyAt(i);
    std::string name, value;
    if (!PoolString(pool, poolSize, fon::Get(record, property::kName), name)) return BadFontFormat;
    out.props[i].name = long(xfont::MakeAtom(name));
    const uint32_t raw = fon::Get(record, property::kValue);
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
  name = FontNameProperty(info.info);
  return Successful;
}

std::string FontNameProperty(const FontInfoRec& info) {
  const long fontAtom = long(xfont::MakeAtom("FONT"));
  for (int i = 0; i < info.nprops; ++i)
    if (info.props[i].name == fontAtom && info.isStringProp[i])
      return xfont::NameForAtom(Atom(info.props[i].value));
  return std::string();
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
