// SPDX-License-Identifier: MIT
#include "convert/Decompress.h"

#include <cstdint>
#include <cstdio>
#include <vector>


namespace {

constexpr unsigned char kMagic0 = 0x1F;
constexpr unsigned char kMagic1 = 0x9D;
constexpr int kHeaderSize = 3;
constexpr int kWidthMask = 0x1F;
constexpr int kBlockModeFlag = 0x80;

constexpr int kMinWidth = 9;
constexpr int kMaxWidth = 16;
constexpr int kLiteralCount = 256;
constexpr int kClearCode = 256;
constexpr int kMaxTableSize = 1 << kMaxWidth;

constexpr size_t kInputBufferSize = 64 * 1024;
constexpr int kChunkSize = 1024;

// What CodeSource::Next gives instead of a code.
constexpr int kEndOfData = -1;
constexpr int kReadError = -2;

// The source through one large buffer, so that a multi-megabyte font costs
// a handful of reads rather than one per group of codes.
class ByteSource {
 public:
  explicit ByteSource(FILE* file) : file_(file), buffer_(kInputBufferSize) {}

  // Copies up to size bytes into out; fewer only at the end of the file.
  // -1 on a read error.
  int Take(unsigned char* out, int size) {
    int taken = 0;
    while (taken < size) {
      if (pos_ == end_ && !Refill()) break;
      out[taken++] = buffer_[pos_++];
    }
    return failed_ ? -1 : taken;
  }

 private:
  bool Refill() {
    if (failed_ || at_end_) return false;
    end_ = fread(buffer_.data(), 1, buffer_.size(), file_);
    pos_ = 0;
    failed_ = ferror(file_) != 0;
    at_end_ = end_ == 0;
    return end_ > 0 && !failed_;
  }

  FILE* file_;
  std::vector<unsigned char> buffer_;
  size_t pos_ = 0;
  size_t end_ = 0;
  bool failed_ = false;
  bool at_end_ = false;
};

// The codes of the stream. The writer emits them in groups of as many bytes
// as the code width, eight codes each, and pads the group it is in when it
// clears the table or widens the codes: a group is read whole, and
// SkipGroup drops what is left of it.
class CodeSource {
 public:
  explicit CodeSource(ByteSource& bytes) : bytes_(bytes) {}

  // The next code of width bits, kEndOfData or kReadError. The writer
  // rounds only the last code up to a whole byte, so bits left over that
  // cannot make a code are that rounding and simply end the data.
  int Next(int width) {
    if (next_bit_ + width > bit_count_ && !ReadGroup(width)) {
      return read_failed_ ? kReadError : kEndOfData;
    }
    const unsigned char* p = group_ + (next_bit_ >> 3);
    uint32_t window = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    int code = int((window >> (next_bit_ & 7)) & ((1u << width) - 1));
    next_bit_ += width;
    return code;
  }

  void SkipGroup() { next_bit_ = bit_count_; }

 private:
  bool ReadGroup(int width) {
    int size = bytes_.Take(group_, width);
    read_failed_ = size < 0;
    bit_count_ = read_failed_ ? 0 : size * 8;
    next_bit_ = 0;
    return width <= bit_count_;
  }

  ByteSource& bytes_;
  // Two spare bytes let Next read a three-byte window at any code position.
  unsigned char group_[kMaxWidth + 2] = {};
  int bit_count_ = 0;
  int next_bit_ = 0;
  bool read_failed_ = false;
};

// The decoded bytes of a compress stream, a buffer at a time.
class CompressReader {
 public:
  explicit CompressReader(FILE* source)
      : bytes_(source), codes_(bytes_), prefix_(kMaxTableSize), suffix_(kMaxTableSize),
        pending_(kMaxTableSize) {}

  // False unless the header is complete, starts with the magic and allows
  // widths within 9..16. The reserved flag bits are ignored.
  bool ReadHeader() {
    unsigned char header[kHeaderSize];
    if (bytes_.Take(header, kHeaderSize) != kHeaderSize) return false;
    if (header[0] != kMagic0 || header[1] != kMagic1) return false;
    max_width_ = header[2] & kWidthMask;
    if (max_width_ < kMinWidth || max_width_ > kMaxWidth) return false;
    block_mode_ = (header[2] & kBlockModeFlag) != 0;
    first_free_ = block_mode_ ? kClearCode + 1 : kLiteralCount;
    table_limit_ = 1 << max_width_;
    Restart();
    return true;
  }

  // Up to size decoded bytes into out: how many, 0 at the end of the data,
  // -1 when the stream is damaged or cannot be read.
  int Read(unsigned char* out, int size) {
    int count = 0;
    while (count < size && (pending_count_ > 0 || DecodeNextCode())) {
      while (pending_count_ > 0 && count < size) out[count++] = pending_[--pending_count_];
    }
    return damaged_ ? -1 : count;
  }

 private:
  // Starts over with an empty table, as at the start of the stream.
  void Restart() {
    width_ = kMinWidth;
    next_free_ = first_free_;
    has_previous_ = false;
  }

  // False at the end of the data or on damage. A clear code decodes to
  // nothing, so true does not promise pending bytes.
  bool DecodeNextCode() {
    if (ended_) return false;
    WidenWhenTableOutgrowsIt();
    int code = codes_.Next(width_);
    if (code < 0) return Stop(code == kReadError);
    // A clear where no string has begun is not something a writer emits;
    // ExpandCode rejects it with the other codes above the literals.
    if (block_mode_ && code == kClearCode && has_previous_) {
      Restart();
      codes_.SkipGroup();
      return true;
    }
    return ExpandCode(code) || Stop(true);
  }

  bool Stop(bool damaged) {
    ended_ = true;
    damaged_ = damaged;
    return false;
  }

  void WidenWhenTableOutgrowsIt() {
    if (width_ < max_width_ && next_free_ > (1 << width_) - 1) {
      ++width_;
      codes_.SkipGroup();
    }
  }

  // Pushes the string of code onto pending_ (last byte first) and adds the
  // entry the writer made when it emitted code. False when code cannot
  // have been written at this point of the stream.
  bool ExpandCode(int code) {
    if (!has_previous_) {
      if (code >= kLiteralCount) return false;
      pending_[pending_count_++] = static_cast<unsigned char>(code);
      first_byte_ = static_cast<unsigned char>(code);
      previous_ = code;
      has_previous_ = true;
      return true;
    }
    if (code > next_free_) return false;
    int walk = code;
    if (code == next_free_) {
      // The writer used this entry in the very step that defined it, so it
      // is the previous string followed by that string's own first byte.
      pending_[pending_count_++] = first_byte_;
      walk = previous_;
    }
    if (!PushString(walk)) return false;
    AddEntry();
    previous_ = code;
    return true;
  }

  // Every entry's prefix is an older code, so the walk ends; the bound on
  // pending_ still holds whatever the table came to contain.
  bool PushString(int code) {
    while (code >= kLiteralCount) {
      if (pending_count_ == pending_.size()) return false;
      pending_[pending_count_++] = suffix_[code];
      code = prefix_[code];
    }
    if (pending_count_ == pending_.size()) return false;
    first_byte_ = static_cast<unsigned char>(code);
    pending_[pending_count_++] = first_byte_;
    return true;
  }

  void AddEntry() {
    if (next_free_ >= table_limit_) return;
    prefix_[next_free_] = static_cast<uint16_t>(previous_);
    suffix_[next_free_] = first_byte_;
    ++next_free_;
  }

  ByteSource bytes_;
  CodeSource codes_;
  int max_width_ = 0;
  bool block_mode_ = false;
  int first_free_ = 0;
  int table_limit_ = 0;
  int width_ = kMinWidth;
  int next_free_ = 0;
  std::vector<uint16_t> prefix_;
  std::vector<unsigned char> suffix_;
  bool has_previous_ = false;
  int previous_ = 0;
  unsigned char first_byte_ = 0;
  // The string of the last code, reversed; no string is longer than the
  // table has entries.
  std::vector<unsigned char> pending_;
  size_t pending_count_ = 0;
  bool ended_ = false;
  bool damaged_ = false;
};

// Decodes source into out, at most limit bytes of it.
DecodeResult DecodeAll(FILE* source, size_t limit, std::string& out) {
  CompressReader reader(source);
  if (!reader.ReadHeader()) return DecodeResult::kDamaged;
  unsigned char chunk[kChunkSize];
  for (;;) {
    const int count = reader.Read(chunk, kChunkSize);
    if (count < 0) return DecodeResult::kDamaged;
    if (count == 0) return DecodeResult::kDecoded;
    if (size_t(count) > limit - out.size()) return DecodeResult::kTooLarge;
    out.append(reinterpret_cast<const char*>(chunk), size_t(count));
  }
}

}  // namespace

DecodeResult DecompressBytes(const std::string& in, size_t limit, std::string& out) {
  out.clear();
  if (in.empty()) return DecodeResult::kDamaged;
  FILE* source = fmemopen(const_cast<char*>(in.data()), in.size(), "rb");
  if (!source) return DecodeResult::kDamaged;
  const DecodeResult result = DecodeAll(source, limit, out);
  fclose(source);
  if (result != DecodeResult::kDecoded) out.clear();
  return result;
}
