// SPDX-License-Identifier: MIT
// A source file that becomes one .FON file per face: a console font (its
// one face), an OpenType bitmap font (a face per strike), an outline font
// (a face per pixel size chosen). Each face is made when asked for, so
// that a file of many faces never holds more than one in memory.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "convert/BitmapFace.h"
#include "convert/FreeTypeFont.h"
#include "convert/PsfFont.h"

// What the user chose for the faces of such files.
struct FaceFontOptions {
  std::vector<int> outlineSizes = DefaultOutlineSizes();  // pixel sizes of outline fonts
  int resolution = kDefaultFaceResolution;                // dpi the faces are named for
};

class FaceFontFile {
 public:
  // Reads bytes, the whole file fileName (its base name or path) of font
  // file type type (IsFaceFontType; a gzipped console font already
  // decompressed, as ReadSourceFont gives it), and lists its faces.
  // Returns Successful; BadFontFormat when it is no font of its kind or
  // holds no face; FonTooLarge when it would make more than
  // kMaxFacesPerFile faces; AllocError.
  int Open(std::string bytes, int type, const std::string& fileName,
           const FaceFontOptions& options);

  size_t count() const { return stems_.size(); }
  // The base name of face i's files: the file's base name without its
  // extension, '-', the face's pixel size (a console font, one face, keeps
  // the base name alone); faces that would share a name add '-' and their
  // position, counted from 1.
  const std::string& stem(size_t i) const { return stems_[i]; }
  int pixelSize(size_t i) const { return sizes_[i]; }
  // The face of i closest to pixelSize pixels (the first for 0).
  size_t FaceNear(int pixelSize) const;

  // Face i (below count()). Successful; or the reader's status
  // (BadFontFormat, FonTooLarge, AllocError). codesLeftOut: the codes
  // past U+FFFF the face could not take.
  int Face(size_t i, BitmapFace& face, unsigned& codesLeftOut);
  // Face i as BDF text for the conversion, at the chosen resolution.
  int Bdf(size_t i, std::string& text, unsigned& codesLeftOut);

 private:
  int type_ = 0;
  FaceFontOptions options_;
  std::string family_;  // a console font's: the base name
  PsfFont psf_;
  std::unique_ptr<FreeTypeFont> freetype_;
  std::vector<std::string> stems_;
  std::vector<int> sizes_;
};

// The file's base name without the ending that names its type (".psf.gz"
// and the like).
std::string FaceFontStem(const std::string& fileName);

// Reads the file at path (of a face font type) whole, within
// kMaxFontFileBytes whole and decompressed, and opens it. Returns as Open
// does; BadFontName when it is missing or cannot be read; BadFontFormat
// when it is no regular file, too large, or its compression is damaged.
int ReadFaceFontFile(const std::string& path, int type, const FaceFontOptions& options,
                     FaceFontFile& file);
