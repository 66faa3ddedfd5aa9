// SPDX-License-Identifier: MIT
#include "convert/FonReader.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "convert/FonLayout.h"
#include "platform/posix/Files.h"

namespace fon {

// A .FON file opened for reading; every read is checked against its size,
// so that offsets from the file can never reach outside it.
class File {
 public:
  explicit File(const std::string& path) : file_(platform::OpenFile(path, "rb")) {
    if (file_ && fseek(file_, 0, SEEK_END) == 0) {
      long size = ftell(file_);
      size_ = size > 0 ? uint64_t(size) : 0;
    }
  }
  // The file's bytes read already; bytes must outlive this object.
  explicit File(const std::string* bytes) : file_(nullptr), bytes_(bytes), size_(bytes->size()) {}
  ~File() {
    if (file_) fclose(file_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool is_open() const { return file_ != nullptr || bytes_ != nullptr; }
  uint64_t size() const { return size_; }

  // Reads size bytes at offset; false when they are not all in the file.
  bool Read(uint64_t offset, void* out, uint64_t size) {
    if (offset > size_ || size > size_ - offset) return false;
    if (bytes_) {
      if (size != 0) memcpy(out, bytes_->data() + offset, size_t(size));
      return true;
    }
    if (fseek(file_, long(offset), SEEK_SET) != 0) return false;
    return fread(out, 1, size_t(size), file_) == size;
  }

 private:
  FILE* file_;
  const std::string* bytes_ = nullptr;
  uint64_t size_ = 0;
};

}  // namespace fon

namespace {

using fon::File;

// Alignment shifts beyond this would make units larger than any file this
// program can write or read.
constexpr uint32_t kMaxShift = 16;

// Where the resource table starts, after checking both executable headers.
bool FindResourceTable(File& file, uint64_t& table) {
  uint8_t mz[fon::mz::kSize], ne[fon::ne::kSize];
  if (!file.Read(0, mz, sizeof mz) || fon::Get(mz, fon::mz::kMagic) != fon::mz::kMagicValue)
    return false;
  uint32_t neOffset = fon::Get(mz, fon::mz::kNewHeader);
  if (!file.Read(neOffset, ne, sizeof ne) || fon::Get(ne, fon::ne::kMagic) != fon::ne::kMagicValue)
    return false;
  table = uint64_t(neOffset) + fon::Get(ne, fon::ne::kResourceTable);
  return true;
}

int FindInfoResource(File& file, uint64_t& offset, uint64_t& length) {
  using namespace fon::restab;
  uint64_t table;
  if (!FindResourceTable(file, table)) return BadFontFormat;
  uint8_t head[FontTypeAt()];
  if (!file.Read(table, head, sizeof head)) return BadFontFormat;
  uint32_t shift = fon::Get(head, kShift);
  if (shift > kMaxShift || fon::Get(head + FontDirTypeAt(), type::kType) != kFontDirType)
    return BadFontFormat;
  const uint8_t* fontDirEntry = head + FontDirEntryAt();
  uint8_t count[fon::fontdir::kHeadSize];
  if (!file.Read(uint64_t(fon::Get(fontDirEntry, entry::kOffset)) << shift, count, sizeof count))
    return BadFontFormat;
  const uint32_t n = fon::Get(count, fon::fontdir::kCount);

  // The "SNF2" entry, the end of types and the length of the first name
  // after it, whatever that name is; then the second name, the type's.
  uint8_t tail[entry::kSize + type::kSize + 1];
  const uint64_t entryAt = table + InfoEntryAt(n);
  if (!file.Read(entryAt, tail, sizeof tail)) return BadFontFormat;
  if (fon::Get(tail, entry::kId) != kFirstOrdinal) return BadFontFormat;
  const uint64_t nameAt = entryAt + entry::kSize + type::kSize;
  const uint32_t firstNameLength = tail[entry::kSize + type::kSize];
  uint8_t second[NameSize(kInfoName)];
  if (!file.Read(nameAt + 1 + firstNameLength, second, sizeof second)) return BadFontFormat;
  if (second[0] != kInfoName.size() || memcmp(second + 1, kInfoName.data(), kInfoName.size()) != 0)
    return BadFontFormat;

  offset = uint64_t(fon::Get(tail, entry::kOffset)) << shift;
  length = uint64_t(fon::Get(tail, entry::kLength)) << shift;
  return Successful;
}

}  // namespace

FonInfoResource::FonInfoResource() = default;
FonInfoResource::~FonInfoResource() = default;

int FonInfoResource::Open(const std::string& path) { return Open(std::make_unique<File>(path)); }

int FonInfoResource::OpenBytes(const std::string& bytes) { return Open(std::make_unique<File>(&bytes)); }

int FonInfoResource::Open(std::unique_ptr<fon::File> file) {
  file_ = std::move(file);
  offset_ = length_ = 0;
  if (!file_->is_open()) return BadFontName;
  uint64_t offset = 0, length = 0;
  int status = FindInfoResource(*file_, offset, length);
  if (status != Successful) return status;
  if (offset > file_->size() || length > file_->size() - offset) return BadFontFormat;
  offset_ = offset;
  length_ = length;
  return Successful;
}

bool FonInfoResource::Read(uint64_t offset, uint64_t length, std::vector<uint8_t>& part) {
  part.clear();
  if (!file_ || offset > length_ || length > length_ - offset) return false;
  part.resize(size_t(length));
  if (file_->Read(offset_ + offset, part.data(), length)) return true;
  part.clear();
  return false;
}

int ReadFonInfo(const std::string& path, std::vector<uint8_t>& block) {
  block.clear();
  FonInfoResource resource;
  try {
    const int status = resource.Open(path);
    if (status != Successful) return status;
    return resource.Read(0, resource.size(), block) ? Successful : BadFontFormat;
  } catch (const std::bad_alloc&) {
    block.clear();
    return AllocError;
  }
}

namespace {

int ReadFontResources(File& file, std::vector<FonFontResource>& fonts) {
  using namespace fon::restab;
  fonts.clear();
  if (!file.is_open()) return BadFontName;
  uint64_t at;
  if (!FindResourceTable(file, at)) return BadFontFormat;
  uint8_t shiftBytes[kShiftSize];
  if (!file.Read(at, shiftBytes, kShiftSize)) return BadFontFormat;
  const uint32_t shift = fon::Get(shiftBytes, kShift);
  if (shift > kMaxShift) return BadFontFormat;
  at += kShiftSize;
  // Resources of a sound file do not overlap, so together they are never
  // larger than the file; a table that says otherwise is refused before it
  // can make us read the same bytes over and over.
  uint64_t total = 0;
  for (;;) {
    uint8_t typeHeader[type::kSize];
    if (!file.Read(at, typeHeader, sizeof typeHeader)) return BadFontFormat;
    const uint32_t typeId = fon::Get(typeHeader, type::kType);
    if (typeId == 0) return Successful;
    const uint32_t count = fon::Get(typeHeader, type::kCount);
    at += type::kSize;
    for (uint32_t i = 0; i < count; ++i, at += entry::kSize) {
      uint8_t e[entry::kSize];
      if (!file.Read(at, e, sizeof e)) return BadFontFormat;
      if (typeId != kFontType) continue;
      FonFontResource font;
      font.ordinal = fon::Get(e, entry::kId) & 0x7FFF;
      uint64_t offset = uint64_t(fon::Get(e, entry::kOffset)) << shift;
      uint64_t length = uint64_t(fon::Get(e, entry::kLength)) << shift;
      if (offset > file.size() || length > file.size() - offset) return BadFontFormat;
      total += length;
      if (total > file.size()) return BadFontFormat;
      font.bytes.resize(size_t(length));
      if (!file.Read(offset, font.bytes.data(), length)) return BadFontFormat;
      fonts.push_back(std::move(font));
    }
  }
}

}  // namespace

int ReadFonFontResources(const std::string& path, std::vector<FonFontResource>& fonts) {
  File file(path);
  return ReadFontResources(file, fonts);
}

int ReadFonFontResourcesOf(const std::string& bytes, std::vector<FonFontResource>& fonts) {
  File file(&bytes);
  return ReadFontResources(file, fonts);
}
