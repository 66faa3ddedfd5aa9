// SPDX-License-Identifier: MIT
// FreeType as the independent reader of .FON files in the tests: the
// library and one face of a file, its size and its FNT charmap selected.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_WINFONTS_H

#include <string>

namespace testing_support {

class FreeType {
 public:
  FreeType() { FT_Init_FreeType(&library_); }
  ~FreeType() { FT_Done_FreeType(library_); }
  FreeType(const FreeType&) = delete;
  FreeType& operator=(const FreeType&) = delete;
  FT_Library library() const { return library_; }

 private:
  FT_Library library_ = nullptr;
};

// Face index of the file at path (FONT resource index of a .FON file), its
// one size and its FNT charmap selected and its raster font header read;
// index -1 only counts the faces.
class FntFace {
 public:
  FntFace(const FreeType& ft, const std::string& path, long index) {
    error_ = FT_New_Face(ft.library(), path.c_str(), index, &face_);
    if (!error_ && index >= 0) error_ = FT_Select_Size(face_, 0);
    // The driver's one charmap (code minus dfFirstChar) is not Unicode, so
    // FreeType does not select it by itself; without it a char code would
    // be taken as a glyph index, one off.
    if (!error_ && index >= 0 && face_->num_charmaps > 0)
      error_ = FT_Set_Charmap(face_, face_->charmaps[0]);
    if (!error_ && index >= 0) error_ = FT_Get_WinFNT_Header(face_, &header_);
  }
  ~FntFace() {
    if (face_) FT_Done_Face(face_);
  }
  FntFace(const FntFace&) = delete;
  FntFace& operator=(const FntFace&) = delete;

  FT_Error error() const { return error_; }
  FT_Face get() const { return face_; }
  long count() const { return face_ ? face_->num_faces : 0; }
  const FT_WinFNT_HeaderRec& header() const { return header_; }

 private:
  FT_Face face_ = nullptr;
  FT_Error error_ = 0;
  FT_WinFNT_HeaderRec header_{};
};

}  // namespace testing_support
