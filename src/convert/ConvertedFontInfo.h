// SPDX-License-Identifier: MIT
// The X font information kept in a converted .FON file's "SNF2" resource.
#pragma once

#include <string>
#include <vector>

#include "convert/FontStatus.h"

// The font information record of a converted file with its properties
// interned as atoms. info.props and info.isStringProp point into the two
// vectors; they stay valid while the record lives and is not copied.
struct ConvertedFontInfo {
  FontInfoRec info{};
  std::vector<FontPropRec> props;
  std::vector<char> isStringProp;

  ConvertedFontInfo() = default;
  ConvertedFontInfo(const ConvertedFontInfo&) = delete;
  ConvertedFontInfo& operator=(const ConvertedFontInfo&) = delete;
};

// Reads the font information block and the properties of the converted
// .FON file at path. Returns Successful; BadFontName when the file cannot be
// opened; BadFontFormat when it is no converted font or its "SNF2" block is
// inconsistent (counts that do not fit the block, a string offset outside
// the string pool, a string without its terminating zero); AllocError.
int ReadConvertedFontInfo(ConvertedFontInfo& out, const std::string& path);

// The XLFD (the string property FONT) of directory + fileName, as stored.
// directory gets a '/' appended in place when it lacks one. name is empty on
// failure and when the font has no string FONT property (still Successful).
// Returns the status of ReadConvertedFontInfo.
int ConvertedFontName(std::string& directory, const std::string& fileName, std::string& name);

// The XLFD of a font record's properties: the value of its first string
// property FONT, as ConvertedFontName reads it back from the .FON file the
// writer makes of it; empty when there is none.
std::string FontNameProperty(const FontInfoRec& info);

// ConvertedFontName lower-cased, with the font's column and row range.
// Returns Successful or the status of the first failing read.
int ConvertedFontSummary(std::string& directory, const std::string& fileName, std::string& name,
                         int& firstColumn, int& lastColumn, int& firstRow, int& lastRow);
