// SPDX-License-Identifier: MIT
#include "convert/FntFont.h"

#include <cstring>

namespace fon {

bool FntFont::Parse(const uint8_t* data, size_t size) {
  data_ = data;
  form_ = &fnt::kForm2;
  first_ = last_ = 0;
  height_ = 0;
  face_.clear();
  problem_ = FntProblem::kNone;
  problem_code_ = 0;

  if (size < fnt::kSize2) return Fail(FntProblem::kShortHeader);
  const fnt::Form* form = fnt::FormOf(Get(data, fnt::kVersion));
  if (!form) return Fail(FntProblem::kUnknownVersion);
  form_ = form;
  if (size < form_->headerSize) return Fail(FntProblem::kShortForVersion);
  first_ = Get(data, fnt::kFirstChar);
  last_ = Get(data, fnt::kLastChar);
  if (first_ > last_) return Fail(FntProblem::kFirstAfterLast);
  const uint64_t end = Get(data, fnt::kSize);
  if (end > size) return Fail(FntProblem::kSizePastEnd);
  height_ = int(Get(data, fnt::kPixHeight));

  const uint64_t tableEnd = form_->headerSize + uint64_t(count() + 1) * form_->entrySize;
  if (tableEnd > end) return Fail(FntProblem::kTablePastEnd);
  for (unsigned code = first_; code <= last_; ++code) {
    const uint64_t cellEnd = uint64_t(Offset(code - first_)) + uint64_t(CellColumns(code)) * uint64_t(height_);
    if (cellEnd > end) {
      problem_code_ = code;
      return Fail(FntProblem::kCellPastEnd);
    }
  }
  const uint64_t faceAt = Get(data, fnt::kFace);
  const void* faceEnd = faceAt < end ? memchr(data + faceAt, 0, size_t(end - faceAt)) : nullptr;
  if (!faceEnd) return Fail(FntProblem::kFacePastEnd);
  face_.assign(reinterpret_cast<const char*>(data + faceAt), static_cast<const uint8_t*>(faceEnd) - (data + faceAt));
  return true;
}

bool FntFont::Ink(int code, int x, int y) const {
  if (code < int(first_) || code > int(last_) || x < 0 || y < 0 || y >= height_) return false;
  if (x >= int(Width(unsigned(code) - first_))) return false;
  const size_t at = size_t(x / 8) * size_t(height_) + size_t(y);
  return (Cell(unsigned(code))[at] & (0x80 >> (x % 8))) != 0;
}

}  // namespace fon
