// SPDX-License-Identifier: MIT
#include "convert/FaceFontFile.h"

#include <cstdlib>
#include <map>
#include <new>

#include "convert/FontFileType.h"
#include "convert/FontStatus.h"
#include "convert/SourceFont.h"
#include "platform/posix/Files.h"

std::string FaceFontStem(const std::string& fileName) {
  const std::string base = platform::BaseName(fileName);
  return base.substr(0, base.size() - FaceFontExtensionLength(base));
}

int FaceFontFile::Open(std::string bytes, int type, const std::string& fileName,
                       const FaceFontOptions& options) {
  *this = FaceFontFile();
  type_ = type;
  options_ = options;
  const std::string stem = FaceFontStem(fileName);
  try {
    if (IsConsoleFontType(type)) {
      PsfProblem problem;
      if (!ParsePsf(bytes, psf_, problem)) return BadFontFormat;
      family_ = stem;
      stems_ = {stem};
      sizes_ = {psf_.height};
      return Successful;
    }
    if (!IsFreeTypeFontType(type)) return BadFontFormat;
    freetype_ = std::make_unique<FreeTypeFont>();
    const int status = freetype_->Open(std::move(bytes), options.outlineSizes);
    if (status != Successful) {
      freetype_.reset();
      return status;
    }
    for (const FreeTypeFaceEntry& e : freetype_->faces()) {
      stems_.push_back(stem + "-" + std::to_string(e.pixelSize));
      sizes_.push_back(e.pixelSize);
    }
    std::map<std::string, int> perName;
    for (const std::string& name : stems_) ++perName[name];
    for (size_t i = 0; i < stems_.size(); ++i)
      if (perName[stems_[i]] > 1) stems_[i] += "-" + std::to_string(i + 1);
    return Successful;
  } catch (const std::bad_alloc&) {
    *this = FaceFontFile();
    return AllocError;
  }
}

size_t FaceFontFile::FaceNear(int pixelSize) const {
  size_t best = 0;
  if (pixelSize <= 0) return best;
  for (size_t i = 1; i < sizes_.size(); ++i)
    if (std::abs(sizes_[i] - pixelSize) < std::abs(sizes_[best] - pixelSize)) best = i;
  return best;
}

int FaceFontFile::Face(size_t i, BitmapFace& face, unsigned& codesLeftOut) {
  codesLeftOut = 0;
  if (i >= count()) return BadFontFormat;
  try {
    if (freetype_) return freetype_->Face(i, face, codesLeftOut);
    return PsfToFace(psf_, family_, face, codesLeftOut);
  } catch (const std::bad_alloc&) {
    face = BitmapFace();
    return AllocError;
  }
}

int FaceFontFile::Bdf(size_t i, std::string& text, unsigned& codesLeftOut) {
  text.clear();
  BitmapFace face;
  const int status = Face(i, face, codesLeftOut);
  if (status != Successful) return status;
  try {
    return BitmapFaceBdf(face, options_.resolution, text);
  } catch (const std::bad_alloc&) {
    text.clear();
    return AllocError;
  }
}

int ReadFaceFontFile(const std::string& path, int type, const FaceFontOptions& options,
                     FaceFontFile& file) {
  std::string bytes;
  int readType = type;
  switch (ReadSourceFont(path, type, bytes, readType)) {
    case SourceOutcome::kDone: break;
    case SourceOutcome::kMissing:
    case SourceOutcome::kUnreadable: return BadFontName;
    default: return BadFontFormat;
  }
  return file.Open(std::move(bytes), type, path, options);
}
