// SPDX-License-Identifier: MIT
// An X font as libXfont loads it from a BDF or PCF file (also .gz), in the
// bitmap layout the converter uses, for tests that compare loaded records.
#pragma once

#include <string>

#include "convert/XFontLib.h"

namespace testing_support {

class LoadedXFont {
 public:
  // Loads path with the BDF reader when bdf is set, else the PCF reader.
  // Symbolic links are resolved first: the library refuses to follow them.
  LoadedXFont(const std::string& path, bool bdf);
  ~LoadedXFont();
  LoadedXFont(const LoadedXFont&) = delete;
  LoadedXFont& operator=(const LoadedXFont&) = delete;

  int status() const { return status_; }
  bool loaded() const { return status_ == Successful; }
  FontRec* font() const { return font_; }
  const FontInfoRec& info() const { return font_->info; }

  // What the library's lookup gives for a code: its own glyph, else the
  // default glyph, else null.
  const CharInfoRec* Glyph(unsigned row, unsigned column) const;

 private:
  FontRec* font_;
  bool bdf_;
  int status_ = BadFontFormat;
};

// Metrics as a readable text, for failure messages.
std::string DescribeMetrics(const xCharInfo& m);
// Whether two metrics are equal field by field.
bool SameMetrics(const xCharInfo& a, const xCharInfo& b);

}  // namespace testing_support
