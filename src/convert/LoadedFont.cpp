// SPDX-License-Identifier: MIT
#include "convert/LoadedFont.h"

#include <cstdlib>

#include "convert/BdfReaderMemory.h"
#include "convert/PcfCheck.h"

namespace {

constexpr int kBitOrder = 1, kByteOrder = 1, kGlyphPad = 1, kScanUnit = 1;

// The bytes a font file of the library reads from memory: the readers see
// them as they see a file, in the library's own buffered file, with no copy.
struct MemoryFile {
  const unsigned char* data;
  size_t size;
  size_t taken = 0;  // handed to the buffered file so far
};

MemoryFile& Source(FontFilePtr file) { return *reinterpret_cast<MemoryFile*>(file->private_); }

// Hands the reader every byte not yet taken at once.
int MemoryInput(FontFilePtr file) {
  MemoryFile& source = Source(file);
  if (source.taken >= source.size) {
    file->left = 0;
    return kBufFileEof;
  }
  const unsigned char* next = source.data + source.taken;
  const size_t count = source.size - source.taken;  // at most kMaxFontFileBytes
  source.taken = source.size;
  file->bufp = const_cast<unsigned char*>(next) + 1;
  file->left = static_cast<int>(count - 1);
  return next[0];
}

int MemorySkip(FontFilePtr file, int count) {
  if (count <= file->left) {
    file->bufp += count;
    file->left -= count;
    return count;
  }
  MemoryFile& source = Source(file);
  const size_t rest = static_cast<size_t>(count - (file->left > 0 ? file->left : 0));
  file->left = 0;
  if (rest > source.size - source.taken) {
    source.taken = source.size;
    return kBufFileEof;
  }
  source.taken += rest;
  return count;
}

int MemoryClose(FontFilePtr, int) { return 0; }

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
  // Read from memory: the bytes checked are the bytes read, whatever
  // happens to the file meanwhile.
  MemoryFile source{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()};
  FontFilePtr file = BufFileCreate(reinterpret_cast<char*>(&source), MemoryInput, nullptr,
                                   MemorySkip, MemoryClose);
  if (!file) return AllocError;
  bdf_ = bdf;
  int status;
  if (bdf_) {
    // A BDF font that fails leaves what its reader allocated, the property
    // kinds and the bitmaps of the glyphs read before the failure among
    // them, to us.
    BdfReadAllocations allocations;
    status = bdfReadFont(font_, file, kBitOrder, kByteOrder, kGlyphPad, kScanUnit);
    if (status != Successful) {
      allocations.FreeAll();
      font_->info.isStringProp = nullptr;
      font_->info.props = nullptr;
    }
  } else {
    status = pcfReadFont(font_, file, kBitOrder, kByteOrder, kGlyphPad, kScanUnit);
  }
  FontFileClose(file);
  loaded_ = status == Successful;
  return status;
}
