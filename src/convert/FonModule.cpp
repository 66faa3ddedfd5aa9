// SPDX-License-Identifier: MIT
#include "convert/FonModule.h"

#include <algorithm>
#include <cstring>

#include "convert/FonLayout.h"
#include "convert/FontStatus.h"

namespace fon_writer {

namespace {

uint32_t Align(uint32_t value, uint32_t unit) { return (value + unit - 1) / unit * unit; }

void Append(Bytes& out, const void* data, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(data);
  out.insert(out.end(), p, p + size);
}

// A length byte and the name.
void AppendName(Bytes& out, std::string_view name) {
  out.push_back(uint8_t(name.size()));
  Append(out, name.data(), name.size());
}

// Where the resource table ends in a module of n FONT resources.
uint32_t TableEnd(uint32_t n) { return fon::restab::kFileOffset + fon::restab::Size(n); }

// The module's fixed head: resident names, entry table and non-resident
// names, which follow the resource table.
struct HeadTables {
  Bytes bytes;               // from the end of the resource table
  uint32_t entryTable = 0;   // file offsets
  uint32_t nonResident = 0;
  uint32_t nonResidentLength = 0;
  uint32_t end = 0;
};

HeadTables BuildHeadTables(const std::string& module, uint32_t tableEnd) {
  using namespace fon::names;
  HeadTables h;
  AppendName(h.bytes, module);
  h.bytes.resize(h.bytes.size() + kResidentEnd, 0);
  h.entryTable = tableEnd + uint32_t(h.bytes.size());
  h.bytes.resize(h.bytes.size() + kEntryTableSize, 0);
  h.nonResident = tableEnd + uint32_t(h.bytes.size());
  const std::string description = std::string(kDescriptionPrefix) + module;
  AppendName(h.bytes, description);
  h.bytes.resize(h.bytes.size() + kNonResidentEnd, 0);
  h.nonResidentLength = fon::restab::NameSize(description) + kNonResidentEnd;
  h.end = tableEnd + uint32_t(h.bytes.size());
  return h;
}

// Where each resource lands for one alignment shift.
struct Placement {
  uint32_t shift = 0;
  uint32_t fontDir = 0;
  std::vector<uint32_t> fonts;
  uint32_t info = 0;
  uint32_t fileLength = 0;
};

uint32_t Units(uint64_t bytes, uint32_t shift) { return uint32_t((bytes + (1u << shift) - 1) >> shift); }

bool Place(uint32_t shift, uint32_t headEnd, const ModuleResources& r, Placement& p) {
  const uint32_t unit = 1u << shift;
  uint64_t at = Align(headEnd, unit);
  auto place = [&](size_t size, uint32_t& offset) {
    if ((at >> shift) > kMaxUnits || Units(size, shift) > kMaxUnits) return false;
    offset = uint32_t(at);
    at += uint64_t(Units(size, shift)) << shift;
    return true;
  };
  p.shift = shift;
  p.fonts.assign(r.fonts.size(), 0);
  if (!place(r.fontDir.size(), p.fontDir)) return false;
  for (size_t i = 0; i < r.fonts.size(); ++i)
    if (!place(r.fonts[i].size(), p.fonts[i])) return false;
  if (!place(r.info.size(), p.info)) return false;
  if ((at >> shift) > kMaxUnits) return false;
  p.fileLength = uint32_t(at);
  return true;
}

void PutResourceEntry(uint8_t* e, uint32_t offset, size_t size, uint32_t shift, uint16_t flags,
                      uint16_t id) {
  using namespace fon::restab::entry;
  fon::Put(e, kOffset, offset >> shift);
  fon::Put(e, kLength, Units(size, shift));
  fon::Put(e, kFlags, flags);
  fon::Put(e, kId, id);
}

void PutTypeHeader(uint8_t* t, uint16_t type, uint16_t count) {
  fon::Put(t, fon::restab::type::kType, type);
  fon::Put(t, fon::restab::type::kCount, count);
}

void PutName(uint8_t* at, std::string_view name) {
  at[0] = uint8_t(name.size());
  memcpy(at + 1, name.data(), name.size());
}

void PutResourceTable(uint8_t* t, const Placement& p, const ModuleResources& r) {
  using namespace fon::restab;
  const uint32_t n = uint32_t(r.fonts.size());
  fon::Put(t, kShift, p.shift);
  PutTypeHeader(t + FontDirTypeAt(), kFontDirType, 1);
  PutResourceEntry(t + FontDirEntryAt(), p.fontDir, r.fontDir.size(), p.shift, kFontDirFlags,
                   uint16_t(FontDirNameAt(n)));
  PutTypeHeader(t + FontTypeAt(), kFontType, uint16_t(n));
  for (uint32_t i = 0; i < n; ++i)
    PutResourceEntry(t + FontEntryAt(i), p.fonts[i], r.fonts[i].size(), p.shift, kFontFlags,
                     uint16_t(kFirstOrdinal + i));
  PutTypeHeader(t + InfoTypeAt(n), uint16_t(InfoNameAt(n)), 1);
  PutResourceEntry(t + InfoEntryAt(n), p.info, r.info.size(), p.shift, kInfoFlags, kFirstOrdinal);
  PutName(t + FontDirNameAt(n), kFontDirName);
  PutName(t + InfoNameAt(n), kInfoName);
}

void PutMzHeader(uint8_t* h, uint32_t fileLength) {
  using namespace fon::mz;
  fon::Put(h, kMagic, kMagicValue);
  fon::Put(h, kLastPageBytes, fileLength % 512);
  fon::Put(h, kPages, (fileLength + 511) / 512);
  fon::Put(h, kHeaderParagraphs, 4);
  fon::Put(h, kMaxAlloc, 0xFFFF);
  fon::Put(h, kRelocationTable, kSize);
  fon::Put(h, kNewHeader, fon::ne::kFileOffset);
}

void PutNeHeader(uint8_t* h, const HeadTables& head, uint32_t shift, uint32_t n) {
  using namespace fon::ne;
  const uint32_t entryTable = head.entryTable - kFileOffset;
  fon::Put(h, kMagic, kMagicValue);
  fon::Put(h, kLinkerVersion, 5);
  fon::Put(h, kLinkerRevision, 1);
  fon::Put(h, kEntryTable, entryTable);
  fon::Put(h, kEntryTableLength, fon::names::kEntryTableSize);
  fon::Put(h, kModuleFlags, kLibraryModule);
  fon::Put(h, kNonResidentNamesLength, head.nonResidentLength);
  fon::Put(h, kSegmentTable, kSize);
  fon::Put(h, kResourceTable, kSize);
  fon::Put(h, kResidentNames, kSize + fon::restab::Size(n));
  fon::Put(h, kModuleReferences, entryTable);
  fon::Put(h, kImportedNames, entryTable);
  fon::Put(h, kNonResidentNames, head.nonResident);
  fon::Put(h, kAlignmentShift, shift);
  fon::Put(h, kResourceSegments, 3);
  fon::Put(h, kTargetOs, kWindows);
  fon::Put(h, kWindowsVersion, 0x0300);
}

// Writes to the stream in file order, remembering the first failure. Small
// pieces (a row's resource, padding) are gathered into large writes.
class StreamSink {
 public:
  explicit StreamSink(FILE* stream) : stream_(stream) {
    ok_ = fseek(stream_, 0, SEEK_SET) == 0;
    pending_.reserve(kGather);
  }
  void Write(const uint8_t* data, size_t size) {
    position_ += size;
    if (pending_.size() + size > kGather) Flush();
    if (size >= kGather)
      Put(data, size);
    else
      pending_.insert(pending_.end(), data, data + size);
  }
  void Write(const Bytes& bytes) { Write(bytes.data(), bytes.size()); }
  void ZerosTo(uint64_t offset) {
    static const uint8_t kZeros[256] = {};
    while (position_ < offset) Write(kZeros, size_t(std::min<uint64_t>(offset - position_, sizeof kZeros)));
  }
  int Finish() {
    Flush();
    if (ok_) ok_ = fflush(stream_) == 0;
    return ok_ ? Successful : FonWriteError;
  }

 private:
  static constexpr size_t kGather = 256 * 1024;

  void Put(const uint8_t* data, size_t size) {
    if (ok_ && size) ok_ = fwrite(data, 1, size, stream_) == size;
  }
  void Flush() {
    Put(pending_.data(), pending_.size());
    pending_.clear();
  }

  FILE* stream_;
  Bytes pending_;
  uint64_t position_ = 0;
  bool ok_ = true;
};

// The part of the file before the first resource: both headers, the
// resource table and the name tables.
Bytes BuildFileHead(const HeadTables& head, const Placement& p, const ModuleResources& r) {
  const uint32_t n = uint32_t(r.fonts.size());
  Bytes out(TableEnd(n) + head.bytes.size(), 0);
  PutMzHeader(out.data(), p.fileLength);
  PutNeHeader(out.data() + fon::ne::kFileOffset, head, p.shift, n);
  PutResourceTable(out.data() + fon::restab::kFileOffset, p, r);
  memcpy(out.data() + TableEnd(n), head.bytes.data(), head.bytes.size());
  return out;
}

int WriteFile(FILE* stream, const HeadTables& head, const Placement& p, const ModuleResources& r) {
  StreamSink sink(stream);
  sink.Write(BuildFileHead(head, p, r));
  sink.ZerosTo(p.fontDir);
  sink.Write(r.fontDir);
  for (size_t i = 0; i < r.fonts.size(); ++i) {
    sink.ZerosTo(p.fonts[i]);
    sink.Write(r.fonts[i]);
  }
  sink.ZerosTo(p.info);
  sink.Write(r.info);
  sink.ZerosTo(p.fileLength);
  return sink.Finish();
}

}  // namespace

uint32_t HeadEnd(const std::string& module, uint32_t fontCount) {
  return BuildHeadTables(module, TableEnd(fontCount)).end;
}

int FitModule(const std::string& module, const ModuleResources& resources, uint32_t& shift) {
  const uint32_t headEnd = HeadEnd(module, uint32_t(resources.fonts.size()));
  Placement placement;
  while (!Place(shift, headEnd, resources, placement))
    if (++shift > kMaxShift) return FonTooLarge;
  return Successful;
}

int WriteModule(FILE* stream, const std::string& module, const ModuleResources& resources,
                uint32_t shift) {
  const HeadTables head = BuildHeadTables(module, TableEnd(uint32_t(resources.fonts.size())));
  Placement placement;
  while (!Place(shift, head.end, resources, placement))
    if (++shift > kMaxShift) return FonTooLarge;
  return WriteFile(stream, head, placement, resources);
}

}  // namespace fon_writer
