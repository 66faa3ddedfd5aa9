// Reader of converted .FON files.
//
// Every offset and length read from a file is checked against the file's
// size before it is used, so any file at all can be handed to these.
#pragma once

#include <cstdint>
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

// One FONT resource of a .FON file, as its bytes.
struct FonFontResource {
  unsigned ordinal = 0;          // resource identifier without its high bit
  std::vector<uint8_t> bytes;    // the whole resource, padding included
};

// Reads every FONT resource of any NE .FON file, in table order.
// Returns Successful, BadFontName or BadFontFormat (also for a resource
// outside the file).
int ReadFonFontResources(const std::string& path, std::vector<FonFontResource>& fonts);
