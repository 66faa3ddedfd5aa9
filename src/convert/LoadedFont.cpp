#include "convert/LoadedFont.h"

#include <unistd.h>

#include <cstdlib>

#include "convert/PcfCheck.h"
#include "platform/posix/Files.h"

namespace {

constexpr int kBitOrder = 1, kByteOrder = 1, kGlyphPad = 1, kScanUnit = 1;

}  // namespace

LoadedFont::LoadedFont() : font_(static_cast<FontRec*>(calloc(1, sizeof(FontRec)))) {
  if (font_) {
    font_->refcnt = 1;
    font_->maxPrivate = -1;
  }
}

LoadedFont::~LoadedFont() {
  if (!font_) return;
  if (!loaded_) {
    free(font_);
    return;
  }
  // The BDF reader leaves the property kinds to its caller.
  if (bdf_) {
    free(font_->info.isStringProp);
    font_->info.isStringProp = nullptr;
  }
  font_->devPrivates = nullptr;
  font_->unload_font(font_);  // frees the record too
}

int LoadedFont::Load(const std::string& bytes, bool bdf) {
  if (!font_ || loaded_) return AllocError;
  if (!bdf && CheckPcf(bytes) != PcfFault::kSound) return BadFontFormat;
  // The reader takes a descriptor: the bytes checked are the bytes read,
  // whatever happens to the file meanwhile.
  platform::ByteFeed feed(bytes);
  const int fd = feed.TakeReadEnd();
  if (fd < 0) return AllocError;
  FontFilePtr file = FontFileOpenFd(fd);
  if (!file) {
    close(fd);
    return AllocError;
  }
  bdf_ = bdf;
  const int status = bdf_ ? bdfReadFont(font_, file, kBitOrder, kByteOrder, kGlyphPad, kScanUnit)
                          : pcfReadFont(font_, file, kBitOrder, kByteOrder, kGlyphPad, kScanUnit);
  FontFileClose(file);  // closes fd
  loaded_ = status == Successful;
  // A BDF font that fails after its properties leaves their kinds to us.
  if (!loaded_ && bdf_) {
    free(font_->info.isStringProp);
    font_->info.isStringProp = nullptr;
  }
  return status;
}
