// SPDX-License-Identifier: MIT
#include "platform/wx/FonFaces.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_WINFONTS_H

#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

#include <cstdio>

#include "platform/posix/Files.h"

namespace platform {

namespace {

// A .FON module addresses its resources with 16-bit offsets in units of at
// most 2^15 bytes; a converted file stays far below this. Anything larger is
// not read into memory.
constexpr long kMaxFonBytes = 64L << 20;

// One installed file: its bytes, which FreeType reads faces from, and its
// own FreeType instance, so that removing it frees everything it made.
struct Resource {
  std::string path;
  std::vector<FT_Byte> bytes;
  FT_Library library = nullptr;
  std::vector<FontFaceDescription> faces;

  Resource() = default;
  Resource(const Resource&) = delete;
  Resource& operator=(const Resource&) = delete;
  ~Resource() {
    if (library) FT_Done_FreeType(library);
  }
};

std::vector<std::shared_ptr<Resource>>& Installed() {
  static std::vector<std::shared_ptr<Resource>> installed;
  return installed;
}

std::shared_ptr<Resource> FindInstalled(const std::string& path) {
  for (const std::shared_ptr<Resource>& r : Installed())
    if (r->path == path) return r;
  return nullptr;
}

// The name is looked up as every file of the program is: without regard to
// case when the exact name does not exist.
bool ReadWhole(const std::string& path, std::vector<FT_Byte>& bytes) {
  FILE* f = OpenFile(path, "rb");
  if (!f) return false;
  bool ok = fseek(f, 0, SEEK_END) == 0;
  const long size = ok ? ftell(f) : -1;
  ok = ok && size > 0 && size <= kMaxFonBytes && fseek(f, 0, SEEK_SET) == 0;
  if (ok) {
    bytes.resize(size_t(size));
    ok = fread(bytes.data(), 1, bytes.size(), f) == bytes.size();
  }
  fclose(f);
  return ok;
}

FT_Face OpenFace(const Resource& r, long index) {
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(r.library, r.bytes.data(), FT_Long(r.bytes.size()), index, &face) != 0)
    return nullptr;
  return face;
}

}  // namespace

struct FonFace::Impl {
  std::shared_ptr<Resource> resource;  // keeps the bytes and the library alive
  FT_Face face = nullptr;
  int ascent = 0;

  ~Impl() {
    if (face) FT_Done_Face(face);
  }
};

int AddFontResource(const std::string& path) {
  auto r = std::make_shared<Resource>();
  r->path = path;
  if (!ReadWhole(path, r->bytes) || FT_Init_FreeType(&r->library) != 0) return 0;
  FT_Face all = OpenFace(*r, -1);
  if (!all) return 0;
  const long count = all->num_faces;
  FT_Done_Face(all);
  for (long i = 0; i < count; ++i) {
    FT_Face face = OpenFace(*r, i);
    if (!face) continue;
    r->faces.push_back({path, int(i), face->family_name ? face->family_name : ""});
    FT_Done_Face(face);
  }
  if (r->faces.empty()) return 0;
  Installed().push_back(r);
  return int(r->faces.size());
}

bool RemoveFontResource(const std::string& path) {
  std::vector<std::shared_ptr<Resource>>& installed = Installed();
  for (auto it = installed.begin(); it != installed.end(); ++it) {
    if ((*it)->path != path) continue;
    installed.erase(it);
    return true;
  }
  return false;
}

std::vector<std::string> InstalledFontResources() {
  std::vector<std::string> paths;
  for (const std::shared_ptr<Resource>& r : Installed()) paths.push_back(r->path);
  return paths;
}

std::vector<FontFaceDescription> EnumFontFaces(const std::string& path) {
  std::shared_ptr<Resource> r = FindInstalled(path);
  return r ? r->faces : std::vector<FontFaceDescription>();
}

std::unique_ptr<FonFace> FonFace::Create(const FontFaceDescription& description) {
  std::shared_ptr<Resource> r = FindInstalled(description.path);
  if (!r || description.index < 0) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->resource = r;
  impl->face = OpenFace(*r, description.index);
  if (!impl->face) return nullptr;
  FT_WinFNT_HeaderRec header;
  // The driver's one charmap maps codes to glyphs but is not Unicode, so
  // FreeType leaves it unselected; without it a code is taken for a glyph
  // index, one off.
  if (impl->face->num_fixed_sizes < 1 || FT_Select_Size(impl->face, 0) != 0 ||
      impl->face->num_charmaps < 1 || FT_Set_Charmap(impl->face, impl->face->charmaps[0]) != 0 ||
      FT_Get_WinFNT_Header(impl->face, &header) != 0)
    return nullptr;
  impl->ascent = header.ascent;
  std::unique_ptr<FonFace> face(new FonFace);
  face->impl_ = std::move(impl);
  face->description_ = description;
  face->max_width_ = header.max_width;
  face->pixel_height_ = header.pixel_height;
  return face;
}

FonFace::~FonFace() = default;

bool FonFace::DrawChar(wxDC& dc, unsigned code, int x, int y) const {
  FT_Face face = impl_->face;
  if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_MONOCHROME) != 0) return false;
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& b = slot->bitmap;
  if (b.width == 0 || b.rows == 0) return true;
  if (b.pixel_mode != FT_PIXEL_MODE_MONO) return false;
  wxColour ink = dc.GetTextForeground();
  if (!ink.IsOk()) ink = *wxBLACK;
  // The mask colour only has to differ from the ink.
  const unsigned char mr = 255 - ink.Red(), mg = 255 - ink.Green(), mb = 255 - ink.Blue();
  wxImage image(int(b.width), int(b.rows), false);
  for (unsigned row = 0; row < b.rows; ++row) {
    const unsigned char* line = b.buffer + int(row) * b.pitch;
    for (unsigned col = 0; col < b.width; ++col) {
      const bool set = line[col >> 3] & (0x80 >> (col & 7));
      if (set)
        image.SetRGB(int(col), int(row), ink.Red(), ink.Green(), ink.Blue());
      else
        image.SetRGB(int(col), int(row), mr, mg, mb);
    }
  }
  image.SetMaskColour(mr, mg, mb);
  // The bitmap's top row is the cell's top: FreeType places it by the
  // font's ascent above the baseline.
  dc.DrawBitmap(wxBitmap(image), x + slot->bitmap_left, y + impl_->ascent - slot->bitmap_top, true);
  return true;
}

}  // namespace platform
