// SPDX-License-Identifier: MIT
// Reader of converted .FON files.
//
// Every offset and length read from a file is checked against the file's
// size before it is used, so any file at all can be handed to these.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "convert/FontStatus.h"

// Finds the "SNF2" resource of a .FON file written by WriteFonFile and
// returns it whole in block (its length in units times the unit, so it may
// end in zero padding). Its first 84 bytes are the font information block.
//
// Returns Successful; BadFontName when the file cannot be opened;
// BadFontFormat when the file is not shaped exactly as WriteFonFile writes
// it, or the resource lies outside the file; AllocError. block is empty on
// failure.
int ReadFonInfo(const std::string& path, std::vector<uint8_t>& block);

namespace fon {
class File;
}

// The same resource read in parts, for callers that need only some of it:
// the properties at its end need not cost reading the metrics before them.
class FonInfoResource {
 public:
  FonInfoResource();
  ~FonInfoResource();
  FonInfoResource(const FonInfoResource&) = delete;
  FonInfoResource& operator=(const FonInfoResource&) = delete;

  // Finds the resource; the statuses of ReadFonInfo. Throws std::bad_alloc.
  int Open(const std::string& path);
  // The same in a file's bytes, read already; bytes must outlive this.
  int OpenBytes(const std::string& bytes);
  // Its length, as ReadFonInfo's block would have it.
  uint64_t size() const { return length_; }
  // Reads length bytes at offset of the resource into part; false, and
  // part empty, when they are not all inside it or cannot be read.
  // Throws std::bad_alloc.
  bool Read(uint64_t offset, uint64_t length, std::vector<uint8_t>& part);

 private:
  int Open(std::unique_ptr<fon::File> file);

  std::unique_ptr<fon::File> file_;
  uint64_t offset_ = 0, length_ = 0;
};

// One FONT resource of a .FON file, as its bytes.
struct FonFontResource {
  unsigned ordinal = 0;          // resource identifier without its high bit
  std::vector<uint8_t> bytes;    // the whole resource, padding included
};

// Reads every FONT resource of any NE .FON file, in table order.
// Returns Successful, BadFontName or BadFontFormat (also for a resource
// outside the file).
int ReadFonFontResources(const std::string& path, std::vector<FonFontResource>& fonts);
// The same in a file's bytes, read already (BadFontName is not returned).
int ReadFonFontResourcesOf(const std::string& bytes, std::vector<FonFontResource>& fonts);
