// SPDX-License-Identifier: MIT
#include "support/LoadedXFont.h"

#include <sstream>

#include <cstdlib>

#include "platform/posix/Files.h"

namespace testing_support {
namespace {

// path with its links resolved (after its letter case): the font library
// opens the file itself.
std::string ResolvedPath(const std::string& path) {
  char* real = realpath(platform::ResolveCase(path).c_str(), nullptr);
  if (!real) return path;
  std::string out(real);
  free(real);
  return out;
}

}  // namespace

LoadedXFont::LoadedXFont(const std::string& path, bool bdf) : bdf_(bdf) {
  font_ = static_cast<FontRec*>(calloc(1, sizeof(FontRec)));
  font_->refcnt = 1;
  font_->maxPrivate = -1;
  FontFilePtr file = FontFileOpen(ResolvedPath(path).c_str());
  if (!file) return;
  status_ = bdf ? bdfReadFont(font_, file, 1, 1, 1, 1) : pcfReadFont(font_, file, 1, 1, 1, 1);
  FontFileClose(file);
}

LoadedXFont::~LoadedXFont() {
  if (status_ != Successful) {
    free(font_);
    return;
  }
  // The BDF reader leaves its property kinds to the caller.
  if (bdf_) {
    free(font_->info.isStringProp);
    font_->info.isStringProp = nullptr;
  }
  font_->devPrivates = nullptr;
  font_->unload_font(font_);
}

const CharInfoRec* LoadedXFont::Glyph(unsigned row, unsigned column) const {
  unsigned char code[2] = {uint8_t(row), uint8_t(column)};
  unsigned long count = 0;
  CharInfoPtr glyph = nullptr;
  font_->get_glyphs(font_, 1, code, TwoD16Bit, &count, &glyph);
  return count == 1 ? glyph : nullptr;
}

std::string DescribeMetrics(const xCharInfo& m) {
  std::ostringstream out;
  out << "{lsb " << m.leftSideBearing << " rsb " << m.rightSideBearing << " width "
      << m.characterWidth << " ascent " << m.ascent << " descent " << m.descent << " attributes "
      << m.attributes << "}";
  return out.str();
}

bool SameMetrics(const xCharInfo& a, const xCharInfo& b) {
  return a.leftSideBearing == b.leftSideBearing && a.rightSideBearing == b.rightSideBearing &&
         a.characterWidth == b.characterWidth && a.ascent == b.ascent && a.descent == b.descent &&
         a.attributes == b.attributes;
}

}  // namespace testing_support
