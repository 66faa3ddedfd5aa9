// SPDX-License-Identifier: MIT
// One FONT resource of a .FON file read in place: a Windows raster font,
// its header, character table, face name and cell bitmaps.
//
// Parse checks every offset and count the resource gives against its
// length before any of them is used, so that any bytes at all may be
// handed to it; the accessors then never reach outside the resource.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "convert/FonLayout.h"

namespace fon {

// What Parse found wrong, in the order it checks.
enum class FntProblem {
  kNone,
  kShortHeader,      // shorter than a version 0x200 header
  kUnknownVersion,   // neither version 0x200 nor 0x300
  kShortForVersion,  // shorter than the header of its version
  kFirstAfterLast,   // dfFirstChar after dfLastChar
  kSizePastEnd,      // dfSize, where the bitmaps end, past the resource
  kTablePastEnd,     // the character table past dfSize
  kCellPastEnd,      // a code's cell bitmap past dfSize (problemCode says which)
  kFacePastEnd,      // the face name does not end before dfSize
};

class FntFont {
 public:
  // Reads the resource of size bytes at data, which must stay alive and
  // unchanged while this object is used. True when the header has a known
  // version, dfSize lies within the resource, and the character table, the
  // bitmap of every code's cell and the zero-terminated face name lie
  // before dfSize (the rest of a resource is alignment). False otherwise,
  // with problem() saying which check failed; the accessors below must not
  // be used then.
  bool Parse(const uint8_t* data, size_t size);
  bool Parse(const std::vector<uint8_t>& bytes) { return Parse(bytes.data(), bytes.size()); }

  FntProblem problem() const { return problem_; }
  // The code whose cell failed the kCellPastEnd check.
  unsigned problemCode() const { return problem_code_; }

  // Header fields; the header itself for fields read no other way.
  const uint8_t* header() const { return data_; }
  const fnt::Form& form() const { return *form_; }
  unsigned firstChar() const { return first_; }
  unsigned lastChar() const { return last_; }
  // dfDefaultChar: an index into the character table, which need not name
  // an entry.
  unsigned defaultIndex() const { return Get(data_, fnt::kDefaultChar); }
  int ascent() const { return int(Get(data_, fnt::kAscent)); }
  int pixHeight() const { return height_; }
  int maxWidth() const { return int(Get(data_, fnt::kMaxWidth)); }
  int avgWidth() const { return int(Get(data_, fnt::kAvgWidth)); }
  const std::string& faceName() const { return face_; }

  bool HasCode(unsigned code) const { return code >= first_ && code <= last_; }
  // Entries of the character table: index 0 to count() - 1 for the codes
  // firstChar() to lastChar(), index count() for the blank cell.
  unsigned count() const { return last_ - first_ + 1; }
  unsigned Width(unsigned index) const { return Get(Entry(index), form_->entryWidth); }
  uint32_t Offset(unsigned index) const { return Get(Entry(index), form_->entryOffset); }

  // The bitmap of code's cell (HasCode(code) must hold): Columns(width)
  // columns of pixHeight() bytes each, leftmost column first, a column's
  // top scan line first.
  const uint8_t* Cell(unsigned code) const { return data_ + Offset(code - first_); }
  int CellColumns(unsigned code) const { return Columns(int(Width(code - first_))); }
  // Whether pixel (x, y) of code's cell is set; false outside the cell and
  // for a code the table does not hold.
  bool Ink(int code, int x, int y) const;

 private:
  bool Fail(FntProblem problem) {
    problem_ = problem;
    return false;
  }
  const uint8_t* Entry(unsigned index) const {
    return data_ + form_->headerSize + size_t(index) * form_->entrySize;
  }

  const uint8_t* data_ = nullptr;
  const fnt::Form* form_ = &fnt::kForm2;
  unsigned first_ = 0, last_ = 0;
  int height_ = 0;
  std::string face_;
  FntProblem problem_ = FntProblem::kNone;
  unsigned problem_code_ = 0;
};

}  // namespace fon
