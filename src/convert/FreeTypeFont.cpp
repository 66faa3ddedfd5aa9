// SPDX-License-Identifier: MIT
#include "convert/FreeTypeFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <new>

#include "convert/FontStatus.h"
#include "convert/WinFontToX.h"

namespace {

const std::vector<int> kDefaultOutlineSizes = {12, 14, 16};
constexpr long kMaxStrikePixels = 255;

// OS/2 fsSelection bits.
constexpr unsigned kItalicBit = 0x0001;
constexpr unsigned kObliqueBit = 0x0200;

// SETWIDTH_NAME of the OS/2 width classes 1 to 9.
constexpr const char* kWidthNames[] = {"ultracondensed", "extracondensed", "condensed",
                                       "semicondensed",  "normal",         "semiexpanded",
                                       "expanded",       "extraexpanded",  "ultraexpanded"};

// Text of the name table fit for a name: ASCII kept, any other character
// a space (an XLFD is ISO 8859-1 at most, and mostly ASCII).
std::string NameText(const FT_SfntName& name) {
  std::string text;
  const bool utf16 = name.platform_id == TT_PLATFORM_MICROSOFT ||
                     name.platform_id == TT_PLATFORM_APPLE_UNICODE;
  if (utf16) {
    for (FT_UInt i = 0; i + 1 < name.string_len; i += 2) {
      const unsigned c = unsigned(name.string[i]) << 8 | name.string[i + 1];
      text += c >= 0x20 && c < 0x7F ? char(c) : ' ';
    }
  } else {
    for (FT_UInt i = 0; i < name.string_len; ++i)
      text += name.string[i] >= 0x20 && name.string[i] < 0x7F ? char(name.string[i]) : ' ';
  }
  return text;
}

// Name nameId of the name table: the Windows English one first, else the
// Macintosh Roman one, else any Windows one.
std::string TableName(FT_Face face, FT_UShort nameId) {
  std::string windows, mac, other;
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) || name.name_id != nameId) continue;
    if (name.platform_id == TT_PLATFORM_MICROSOFT && name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES)
      windows = NameText(name);
    else if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN &&
             mac.empty())
      mac = NameText(name);
    else if (name.platform_id == TT_PLATFORM_MICROSOFT && other.empty())
      other = NameText(name);
  }
  return !windows.empty() ? windows : !mac.empty() ? mac : other;
}

bool Has(const char* text, const char* word) {
  if (!text) return false;
  const std::string t(text), w(word);
  return std::search(t.begin(), t.end(), w.begin(), w.end(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         }) != t.end();
}

FaceNames NamesOf(FT_Face face) {
  FaceNames n;
  n.foundry = "misc";
  n.family = TableName(face, TT_NAME_ID_FONT_FAMILY);
  if (n.family.empty() && face->family_name) n.family = face->family_name;
  n.copyright = TableName(face, TT_NAME_ID_COPYRIGHT);
  const TT_OS2* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const bool hasOs2 = os2 && os2->version != 0xFFFF;
  if (hasOs2 && os2->usWeightClass > 0)
    n.weight = WindowsWeightName(os2->usWeightClass);
  else
    n.weight = (face->style_flags & FT_STYLE_FLAG_BOLD) ? "bold" : "medium";
  n.setwidth = "normal";
  if (hasOs2 && os2->usWidthClass >= 1 && os2->usWidthClass <= 9)
    n.setwidth = kWidthNames[os2->usWidthClass - 1];
  const unsigned selection = hasOs2 ? os2->fsSelection : 0;
  const bool italic = (selection & kItalicBit) || (face->style_flags & FT_STYLE_FLAG_ITALIC);
  if ((selection & kObliqueBit) || Has(face->style_name, "oblique"))
    n.slant = "o";
  else if (italic || Has(face->style_name, "italic"))
    n.slant = "i";
  else
    n.slant = "r";
  return n;
}

// Pixel (x, y) of the bitmap FreeType rendered: a set bit of a
// monochrome bitmap, a level of half or more of a grey one, an alpha of
// half or more of a colour one.
bool BitmapInk(const FT_Bitmap& b, int x, int y) {
  const int pitch = std::abs(b.pitch);
  const unsigned char* row =
      b.pitch >= 0 ? b.buffer + size_t(y) * size_t(pitch) : b.buffer + size_t(int(b.rows) - 1 - y) * size_t(pitch);
  switch (b.pixel_mode) {
    case FT_PIXEL_MODE_MONO: return (row[x / 8] & (0x80 >> (x % 8))) != 0;
    case FT_PIXEL_MODE_GRAY: return row[x] * 2 >= (b.num_grays ? b.num_grays - 1 : 255) + 1;
    case FT_PIXEL_MODE_BGRA: return row[x * 4 + 3] >= 128;
    default: return false;
  }
}

// Glyph slot as the glyph of code: its bitmap as the ink box, placed by
// FreeType's bearings, and its advance in whole pixels.
ExportedGlyph SlotGlyph(FT_GlyphSlot slot, unsigned code) {
  ExportedGlyph g;
  g.code = code;
  g.metrics.characterWidth = int16_t((slot->advance.x + 32) >> 6);
  const FT_Bitmap& b = slot->bitmap;
  if (b.width == 0 || b.rows == 0 || !b.buffer) return g;
  const int width = int(b.width), rows = int(b.rows);
  g.metrics.leftSideBearing = int16_t(slot->bitmap_left);
  g.metrics.rightSideBearing = int16_t(slot->bitmap_left + width);
  g.metrics.ascent = int16_t(slot->bitmap_top);
  g.metrics.descent = int16_t(rows - slot->bitmap_top);
  const size_t stride = size_t(width + 7) / 8;
  g.bits.assign(stride * size_t(rows), 0);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x)
      if (BitmapInk(b, x, y)) g.bits[size_t(y) * stride + size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
  return g;
}

// Whether metrics fit X's signed 16-bit numbers with room to spare.
bool Plausible(FT_GlyphSlot slot) {
  const long limit = 0x3FFF;
  return std::labs(slot->bitmap_left) < limit && std::labs(slot->bitmap_top) < limit &&
         slot->bitmap.width < unsigned(limit) && slot->bitmap.rows < unsigned(limit) &&
         std::labs(slot->advance.x >> 6) < limit;
}

}  // namespace

const std::vector<int>& DefaultOutlineSizes() { return kDefaultOutlineSizes; }

bool ParsePixelSizes(const std::string& text, std::vector<int>& sizes) {
  std::vector<int> out;
  size_t at = 0;
  while (at <= text.size()) {
    const size_t comma = std::min(text.find(',', at), text.size());
    const std::string item = text.substr(at, comma - at);
    if (item.empty() || item.size() > 4 || item.find_first_not_of("0123456789") != std::string::npos)
      return false;
    const int size = std::atoi(item.c_str());
    if (size < kMinOutlinePixels || size > kMaxOutlinePixels) return false;
    out.push_back(size);
    at = comma + 1;
  }
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  sizes = out;
  return true;
}

std::string PixelSizesText(const std::vector<int>& sizes) {
  std::string text;
  for (int size : sizes) text += (text.empty() ? "" : ",") + std::to_string(size);
  return text;
}

struct FreeTypeFont::State {
  FT_Library library = nullptr;
  std::string bytes;  // FreeType reads the faces from these
  std::vector<FT_Face> opened;  // by face index, null until needed
  ~State() {
    for (FT_Face face : opened)
      if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
  FT_Face FaceAt(long index) {
    if (index < 0 || size_t(index) >= opened.size()) return nullptr;
    if (!opened[size_t(index)] &&
        FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                           FT_Long(bytes.size()), index, &opened[size_t(index)]))
      opened[size_t(index)] = nullptr;
    return opened[size_t(index)];
  }
};

FreeTypeFont::FreeTypeFont() = default;
FreeTypeFont::~FreeTypeFont() = default;

int FreeTypeFont::Open(std::string bytes, const std::vector<int>& outlineSizes) {
  faces_.clear();
  state_.reset();
  try {
    auto state = std::make_unique<State>();
    if (FT_Init_FreeType(&state->library)) return AllocError;
    state->bytes = std::move(bytes);
    FT_Face first = nullptr;
    if (FT_New_Memory_Face(state->library, reinterpret_cast<const FT_Byte*>(state->bytes.data()),
                           FT_Long(state->bytes.size()), 0, &first))
      return BadFontFormat;
    const long count = first->num_faces;
    FT_Done_Face(first);
    if (count < 1) return BadFontFormat;
    if (size_t(count) > kMaxFacesPerFile) return FonTooLarge;
    state->opened.assign(size_t(count), nullptr);
    std::vector<FreeTypeFaceEntry> faces;
    for (long index = 0; index < count; ++index) {
      FT_Face face = state->FaceAt(index);
      if (!face) return BadFontFormat;
      if (face->num_fixed_sizes > 0) {
        for (int s = 0; s < face->num_fixed_sizes; ++s) {
          const FT_Bitmap_Size& size = face->available_sizes[s];
          const long pixels = size.y_ppem > 0 ? long((size.y_ppem + 32) >> 6) : long(size.height);
          // X's metrics, the viewer's cells and the faces' names take no
          // strike past this; no bitmap font comes near it.
          if (pixels < 1 || pixels > kMaxStrikePixels) return BadFontFormat;
          faces.push_back({index, s, int(pixels)});
        }
      } else if (FT_IS_SCALABLE(face)) {
        for (int pixels : outlineSizes) faces.push_back({index, -1, pixels});
      } else {
        return BadFontFormat;
      }
      if (faces.size() > kMaxFacesPerFile) return FonTooLarge;
    }
    if (faces.empty()) return BadFontFormat;
    faces_ = std::move(faces);
    state_ = std::move(state);
    return Successful;
  } catch (const std::bad_alloc&) {
    faces_.clear();
    return AllocError;
  }
}

int FreeTypeFont::Face(size_t i, BitmapFace& out, unsigned& codesLeftOut) {
  out = BitmapFace();
  codesLeftOut = 0;
  if (!state_ || i >= faces_.size()) return BadFontFormat;
  const FreeTypeFaceEntry& entry = faces_[i];
  FT_Face face = state_->FaceAt(entry.faceIndex);
  if (!face) return BadFontFormat;
  const FT_Error sized = entry.strike >= 0 ? FT_Select_Size(face, entry.strike)
                                           : FT_Set_Pixel_Sizes(face, 0, FT_UInt(entry.pixelSize));
  if (sized) return BadFontFormat;
  try {
    BitmapFace result;
    result.names = NamesOf(face);
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
      // A Windows symbol font's codes are its own; so are those of any
      // other map a font without a Unicode one has.
      const bool symbol = FT_Select_Charmap(face, FT_ENCODING_MS_SYMBOL) == 0;
      if (!symbol && (face->num_charmaps < 1 || FT_Set_Charmap(face, face->charmaps[0])))
        return BadFontFormat;
      result.names.registry = symbol ? "microsoft" : "misc";
      result.names.encoding = symbol ? "symbol" : "fontspecific";
    }
    result.pixelSize = entry.pixelSize;
    result.ascent = int((face->size->metrics.ascender + 32) >> 6);
    result.descent = int((-face->size->metrics.descender + 32) >> 6);
    // Strikes are loaded as they are stored; outlines hinted for and
    // rendered to one bit per pixel.
    const FT_Int32 flags = FT_LOAD_RENDER | FT_LOAD_TARGET_MONO;
    size_t glyphBytes = 0;
    FT_UInt index = 0;
    for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0;
         code = FT_Get_Next_Char(face, code, &index)) {
      if (code > kMaxFaceCode) {
        ++codesLeftOut;
        continue;
      }
      // A glyph FreeType cannot load is left out, as the X server's own
      // FreeType backend leaves it out.
      if (FT_Load_Glyph(face, index, flags) || !Plausible(face->glyph)) continue;
      result.glyphs.push_back(SlotGlyph(face->glyph, unsigned(code)));
      glyphBytes += result.glyphs.back().bits.size() + sizeof(ExportedGlyph);
      if (glyphBytes > kMaxFaceGlyphBytes) return FonTooLarge;
    }
    if (result.glyphs.empty()) return BadFontFormat;
    if (std::none_of(result.glyphs.begin(), result.glyphs.end(),
                     [](const ExportedGlyph& g) { return g.code == 0xFFFD; }) ||
        result.names.registry != "iso10646")
      result.defaultCode = -1;
    else
      result.defaultCode = 0xFFFD;
    out = std::move(result);
    return Successful;
  } catch (const std::bad_alloc&) {
    out = BitmapFace();
    return AllocError;
  }
}
