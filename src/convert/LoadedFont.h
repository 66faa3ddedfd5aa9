// SPDX-License-Identifier: MIT
// A font loaded by libXfont from bytes in memory, for the writer and for
// anything else that needs the X font record of a source.
#pragma once

#include <string>

#include "convert/XFontLib.h"

// A font record loaded by libXfont, released through the reader that
// loaded it.
class LoadedFont {
 public:
  LoadedFont();
  ~LoadedFont();
  LoadedFont(const LoadedFont&) = delete;
  LoadedFont& operator=(const LoadedFont&) = delete;

  // Loads bytes, a whole font file (SourceFont gives them), BDF when bdf is
  // set, else PCF, in the one bitmap layout the writer takes: most
  // significant bit and byte first, glyph padding and scan unit 1. A PCF
  // font's structure is checked first (CheckPcf): the library's reader
  // trusts its numbers. Returns Successful; BadFontFormat for a PCF font
  // that does not hold; AllocError; or the library's status. Call once.
  int Load(const std::string& bytes, bool bdf);

  // The record once loaded; null before, or when it could not be made.
  FontRec* get() const { return loaded_ ? font_ : nullptr; }

 private:
  FontRec* font_;
  bool loaded_ = false;
  bool bdf_ = false;
};
