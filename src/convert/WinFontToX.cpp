// SPDX-License-Identifier: MIT
#include "convert/WinFontToX.h"

#include <algorithm>
#include <map>
#include <new>

#include "convert/BdfWriter.h"
#include "convert/FonLayout.h"
#include "convert/FontFileType.h"
#include "convert/SourceFont.h"
#include "convert/WinFontReader.h"
#include "platform/posix/Files.h"

namespace {

// A raster font names no foundry; its X name says where it came from.
constexpr const char* kFoundry = "windows";
// The resolution of the display Windows raster fonts are made for, where a
// header gives none.
constexpr unsigned kDefaultResolution = 96;
// From this weight on a face is one of the bold ones.
constexpr unsigned kBoldWeight = 600;

// dfCharSet values and the X character sets they stand for.
struct CharsetName {
  unsigned charSet;
  const char* name;
};
constexpr CharsetName kCharsets[] = {
    {0, "microsoft-cp1252"},    // ANSI
    {2, "microsoft-symbol"},    // symbol
    {77, "apple-roman"},        // Macintosh
    {128, "microsoft-cp932"},   // Shift JIS
    {129, "microsoft-cp949"},   // Hangul
    {130, "microsoft-cp1361"},  // Johab
    {134, "microsoft-cp936"},   // GB 2312
    {136, "microsoft-cp950"},   // Big5
    {161, "microsoft-cp1253"},  // Greek
    {162, "microsoft-cp1254"},  // Turkish
    {163, "microsoft-cp1258"},  // Vietnamese
    {177, "microsoft-cp1255"},  // Hebrew
    {178, "microsoft-cp1256"},  // Arabic
    {186, "microsoft-cp1257"},  // Baltic
    {204, "microsoft-cp1251"},  // Cyrillic
    {222, "microsoft-cp874"},   // Thai
    {238, "microsoft-cp1250"},  // Central European
    {255, "ibm-cp437"},         // OEM
};

// Header text: the bytes before the first zero of a field, control
// characters turned to spaces, blanks at either end dropped.
std::string Trimmed(std::string text) {
  // C1 as well: the bytes 0x80-0x9F are letters of some Windows code
  // pages, but control characters in the Latin-1 of an XLFD.
  for (char& c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || (byte >= 0x7F && byte <= 0x9F)) c = ' ';
  }
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string HeaderText(const uint8_t* header, fon::Field field) {
  const char* at = reinterpret_cast<const char*>(header + field.offset);
  return Trimmed(std::string(at, std::find(at, at + field.width, '\0')));
}

// Text fit for a field of an XLFD: the characters its syntax reserves
// become spaces.
std::string XlfdField(std::string text) {
  for (char& c : text)
    if (c == '-' || c == '*' || c == '?' || c == ',' || c == '"') c = ' ';
  return Trimmed(text);
}

// The glyph of code: its cell, rows top to bottom, the bits past the width
// cleared.
ExportedGlyph CellGlyph(const fon::FntFont& face, unsigned code) {
  const int width = int(face.Width(code - face.firstChar()));
  const int height = face.pixHeight();
  ExportedGlyph g;
  g.code = code;
  g.metrics.leftSideBearing = 0;
  g.metrics.rightSideBearing = int16_t(width);
  g.metrics.characterWidth = int16_t(width);
  g.metrics.ascent = int16_t(face.ascent());
  g.metrics.descent = int16_t(height - face.ascent());
  if (width == 0 || height == 0) return g;
  const int stride = fon::Columns(width);
  const uint8_t* cell = face.Cell(code);
  g.bits.resize(size_t(stride) * size_t(height));
  const uint8_t lastMask = uint8_t(0xFF << ((8 - width % 8) % 8));
  for (int y = 0; y < height; ++y) {
    uint8_t* row = g.bits.data() + size_t(y) * size_t(stride);
    for (int col = 0; col < stride; ++col) row[col] = cell[size_t(col) * size_t(height) + size_t(y)];
    row[stride - 1] &= lastMask;
  }
  return g;
}

struct Widths {
  int smallest = 0, largest = 0;
  long average10 = 0;  // in tenths of a pixel
};

Widths WidthsOf(const fon::FntFont& face) {
  Widths w;
  w.smallest = 0xFFFF;
  long total = 0;
  for (unsigned i = 0; i < face.count(); ++i) {
    const int width = int(face.Width(i));
    w.smallest = std::min(w.smallest, width);
    w.largest = std::max(w.largest, width);
    total += width;
  }
  w.average10 = (total * 10 + face.count() / 2) / long(face.count());
  return w;
}

std::string Decimal(long value) { return std::to_string(value); }

}  // namespace

std::string WindowsCharset(unsigned charSet) {
  for (const CharsetName& c : kCharsets)
    if (c.charSet == charSet) return c.name;
  return "microsoft-charset" + Decimal(charSet);
}

std::string WindowsWeightName(unsigned weight) {
  if (weight == 0) return "medium";
  if (weight < 150) return "thin";
  if (weight < 250) return "extralight";
  if (weight < 350) return "light";
  if (weight < 550) return "medium";
  if (weight < 650) return "demibold";
  if (weight < 750) return "bold";
  if (weight < 850) return "extrabold";
  return "black";
}

ExportedFont WindowsFaceToXFont(const fon::FntFont& face) {
  using namespace fon::fnt;
  const uint8_t* h = face.header();
  const int height = face.pixHeight();
  const unsigned resX = fon::Get(h, kHorizRes) ? fon::Get(h, kHorizRes) : kDefaultResolution;
  const unsigned resY = fon::Get(h, kVertRes) ? fon::Get(h, kVertRes) : kDefaultResolution;
  const unsigned points = fon::Get(h, kPoints);
  // A point is 1/72.27 inch in X's reckoning.
  const long pointSize = points ? long(points) * 10 : (long(height) * 7227 + resY * 5) / (resY * 10);
  const Widths widths = WidthsOf(face);
  const std::string family = XlfdField(Trimmed(face.faceName()));
  const std::string weight = WindowsWeightName(fon::Get(h, kWeight));
  const std::string slant = fon::Get(h, kItalic) ? "i" : "r";
  const std::string spacing = widths.smallest == widths.largest ? "c" : "p";
  const std::string charset = WindowsCharset(fon::Get(h, kCharSet));
  const size_t dash = charset.find('-');
  const std::string registry = charset.substr(0, dash), encoding = charset.substr(dash + 1);

  ExportedFont font;
  font.firstCol = face.firstChar();
  font.lastCol = face.lastChar();
  font.fontAscent = face.ascent();
  font.fontDescent = height - face.ascent();
  font.declaresDefault = face.defaultIndex() < face.count();
  font.defaultCh = font.declaresDefault ? face.firstChar() + face.defaultIndex() : 0;
  font.minbounds.rightSideBearing = font.minbounds.characterWidth = int16_t(widths.smallest);
  font.maxbounds.rightSideBearing = font.maxbounds.characterWidth = int16_t(widths.largest);
  font.minbounds.ascent = font.maxbounds.ascent = int16_t(font.fontAscent);
  font.minbounds.descent = font.maxbounds.descent = int16_t(font.fontDescent);

  const std::string xlfd = "-" + std::string(kFoundry) + "-" + family + "-" + weight + "-" + slant +
                           "-normal--" + Decimal(height) + "-" + Decimal(pointSize) + "-" +
                           Decimal(resX) + "-" + Decimal(resY) + "-" + spacing + "-" +
                           Decimal(widths.average10) + "-" + charset;
  font.properties = {
      TextProperty("FOUNDRY", kFoundry),
      TextProperty("FAMILY_NAME", family),
      TextProperty("WEIGHT_NAME", weight),
      TextProperty("SLANT", slant),
      TextProperty("SETWIDTH_NAME", "normal"),
      NumberProperty("PIXEL_SIZE", height),
      NumberProperty("POINT_SIZE", int32_t(pointSize)),
      NumberProperty("RESOLUTION_X", int32_t(resX)),
      NumberProperty("RESOLUTION_Y", int32_t(resY)),
      TextProperty("SPACING", spacing),
      NumberProperty("AVERAGE_WIDTH", int32_t(widths.average10)),
      TextProperty("CHARSET_REGISTRY", registry),
      TextProperty("CHARSET_ENCODING", encoding),
      TextProperty("COPYRIGHT", HeaderText(h, kCopyright)),
      TextProperty("FONT", xlfd),
  };
  for (unsigned code = face.firstChar(); code <= face.lastChar(); ++code)
    font.glyphs.push_back(CellGlyph(face, code));
  return font;
}

int WindowsFaceBdf(const fon::FntFont& face, std::string& text) {
  return WriteBdfText(WindowsFaceToXFont(face), text);
}

std::vector<std::string> WindowsFaceStems(const std::string& stem,
                                          const std::vector<fon::FntFont>& faces) {
  if (faces.size() == 1) return {stem};
  // Per height, which weights (bold or not) and slants (italic or not)
  // its faces have: a mark is given only where both kinds are there.
  struct Kinds {
    bool bold = false, regular = false, italic = false, upright = false;
  };
  auto isBold = [](const fon::FntFont& f) { return fon::Get(f.header(), fon::fnt::kWeight) >= kBoldWeight; };
  auto isItalic = [](const fon::FntFont& f) { return fon::Get(f.header(), fon::fnt::kItalic) != 0; };
  std::map<int, Kinds> perHeight;
  for (const fon::FntFont& face : faces) {
    Kinds& k = perHeight[face.pixHeight()];
    (isBold(face) ? k.bold : k.regular) = true;
    (isItalic(face) ? k.italic : k.upright) = true;
  }
  std::vector<std::string> names;
  for (const fon::FntFont& face : faces) {
    const Kinds& k = perHeight[face.pixHeight()];
    std::string name = stem + "-" + Decimal(face.pixHeight());
    if (k.bold && k.regular && isBold(face)) name += 'b';
    if (k.italic && k.upright && isItalic(face)) name += 'i';
    names.push_back(name);
  }
  std::map<std::string, int> perName;
  for (const std::string& name : names) ++perName[name];
  for (size_t i = 0; i < names.size(); ++i)
    if (perName[names[i]] > 1) names[i] += "-" + Decimal(long(i) + 1);
  return names;
}

namespace {

// The stems of list's faces, read already from the file at path.
int NameFaces(const std::string& path, WindowsFaceList& list) {
  const std::string base = platform::BaseName(path);
  const std::string stem = base.size() >= 4 ? base.substr(0, base.size() - 4) : std::string();
  try {
    list.stems = WindowsFaceStems(stem, list.fonts.faces);
  } catch (const std::bad_alloc&) {
    list = WindowsFaceList();
    return AllocError;
  }
  return Successful;
}

}  // namespace

int ReadWindowsFaceList(const std::string& path, int type, WindowsFaceList& list) {
  list = WindowsFaceList();
  const int status = ReadWindowsFonts(path, WindowsFontKindOf(type), list.fonts);
  return status == Successful ? NameFaces(path, list) : status;
}

int ReadWindowsFaceListOf(const std::string& path, const std::string& bytes, int type,
                          WindowsFaceList& list) {
  list = WindowsFaceList();
  const int status = ReadWindowsFontsOf(bytes, WindowsFontKindOf(type), list.fonts);
  return status == Successful ? NameFaces(path, list) : status;
}

int ReadWindowsFaceSources(const std::string& path, int type,
                           std::vector<WindowsFaceSource>& faces) {
  faces.clear();
  WindowsFaceList list;
  int status = ReadWindowsFaceList(path, type, list);
  if (status != Successful) return status;
  try {
    std::vector<WindowsFaceSource> out(list.fonts.faces.size());
    for (size_t i = 0; i < out.size(); ++i) {
      out[i].stem = list.stems[i];
      status = WindowsFaceBdf(list.fonts.faces[i], out[i].bdf);
      if (status != Successful) return status;
    }
    faces = std::move(out);
    return Successful;
  } catch (const std::bad_alloc&) {
    faces.clear();
    return AllocError;
  }
}

bool ReadWindowsFontName(const std::string& path, int type, std::string& xlfd) {
  xlfd.clear();
  if (!IsWindowsFontType(type)) return false;
  std::string bytes;
  int readType = type;
  if (ReadSourceFont(path, type, bytes, readType) != SourceOutcome::kDone) return false;
  if (type == kTypeFon && IsConvertedFonBytes(bytes)) return false;
  WindowsFonts fonts;
  if (ReadWindowsFontsOf(bytes, WindowsFontKindOf(type), fonts) != Successful) return false;
  try {
    for (const ExportedProperty& property : WindowsFaceToXFont(fonts.faces.front()).properties)
      if (property.isString && property.name == "FONT") xlfd = property.text;
  } catch (const std::bad_alloc&) {
    xlfd.clear();
  }
  return true;
}
