// show: one page of a converted .FON file drawn in the terminal, as the
// Show Font dialog draws it: 16 codes per grid row, each glyph as text
// pixels, the codes outside the font's columns empty. The glyphs come from
// the row's FONT resource itself, read here without a font renderer.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "cli/Commands.h"
#include "convert/FonLayout.h"
#include "convert/FonReader.h"
#include "convert/ConvertedFontInfo.h"
#include "platform/posix/Files.h"
#include "res/StringTable.h"
#include "viewer/FontGrid.h"

namespace {

// A character table entry: the cell width, then the offset of its bitmap,
// 16 bits wide in version 0x200 and 32 in version 0x300.
constexpr fon::Field kEntryWidth{0, 2};
constexpr fon::Field kEntryOffset2{2, fon::fnt::kEntrySize2 - 2};
constexpr fon::Field kEntryOffset3{2, fon::fnt::kEntrySize3 - 2};

constexpr char kInk = '#';
constexpr char kPaper = ' ';

// One FONT resource, its table and every cell's bitmap checked against the
// resource's size before anything is drawn from it.
class RasterFont {
 public:
  // False, with why, when a field points outside the resource.
  bool Read(const std::vector<uint8_t>& bytes, std::string& why) {
    using namespace fon::fnt;
    bytes_ = &bytes;
    const uint8_t* h = bytes.data();
    if (bytes.size() < kSize2) return Fail(why, "shorter than a raster font header");
    const uint32_t version = fon::Get(h, kVersion);
    if (version != kVersion2 && version != kVersion3) return Fail(why, "unknown raster font version");
    const bool v3 = version == kVersion3;
    const uint32_t header = v3 ? kSize3 : kSize2;
    entry_size_ = v3 ? kEntrySize3 : kEntrySize2;
    offset_field_ = v3 ? kEntryOffset3 : kEntryOffset2;
    if (bytes.size() < header) return Fail(why, "shorter than its header");
    first_ = int(fon::Get(h, kFirstChar));
    last_ = int(fon::Get(h, kLastChar));
    height_ = int(fon::Get(h, kPixHeight));
    max_width_ = int(fon::Get(h, kMaxWidth));
    if (first_ > last_) return Fail(why, "its first character follows its last");
    table_ = header;
    // The table holds one entry past the last code: the blank cell.
    const uint64_t tableEnd = uint64_t(table_) + uint64_t(last_ - first_ + 2) * entry_size_;
    if (tableEnd > bytes.size()) return Fail(why, "its character table runs past its end");
    for (int code = first_; code <= last_; ++code) {
      const int width = Width(code);
      const uint64_t end = uint64_t(Offset(code)) + uint64_t(Columns(width)) * uint64_t(height_);
      if (width > 0 && end > bytes.size())
        return Fail(why, "the bitmap of code " + std::to_string(code) + " lies outside it");
    }
    const uint32_t face = fon::Get(h, kFace);
    face_.clear();
    uint32_t i = face;
    for (; i < bytes.size() && bytes[i]; ++i) face_ += char(bytes[i]);
    if (i >= bytes.size()) return Fail(why, "its face name lies outside it");
    return true;
  }

  const std::string& face() const { return face_; }
  int height() const { return height_; }
  int maxWidth() const { return max_width_; }

  // Pixel (x, y) of the cell of code; false outside the cell or the table.
  bool Ink(int code, int x, int y) const {
    if (code < first_ || code > last_ || x < 0 || y < 0 || y >= height_) return false;
    if (x >= Width(code)) return false;
    const size_t at = size_t(Offset(code)) + size_t(x / 8) * size_t(height_) + size_t(y);
    return ((*bytes_)[at] & (0x80 >> (x % 8))) != 0;
  }

 private:
  static bool Fail(std::string& why, const std::string& text) {
    why = text;
    return false;
  }
  static int Columns(int width) { return (width + 7) / 8; }
  const uint8_t* Entry(int code) const {
    return bytes_->data() + table_ + size_t(code - first_) * entry_size_;
  }
  int Width(int code) const { return int(fon::Get(Entry(code), kEntryWidth)); }
  uint32_t Offset(int code) const { return fon::Get(Entry(code), offset_field_); }

  const std::vector<uint8_t>* bytes_ = nullptr;
  uint32_t table_ = 0;
  uint32_t entry_size_ = 0;
  fon::Field offset_field_ = kEntryOffset2;
  int first_ = 0, last_ = 0, height_ = 0, max_width_ = 0;
  std::string face_;
};

bool ParseRow(const std::string& text, int& row) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long value = strtol(text.c_str(), &end, 0);
  if (errno != 0 || *end != '\0' || value < 0 || value > 255) return false;
  row = int(value);
  return true;
}

// The top border of a grid row, with each cell's column digit in it.
std::string Border(int cellWidth, bool digits) {
  std::string line = "       ";
  for (int c = 0; c < font_grid::kGridColumns; ++c) {
    line += '+';
    std::string edge(size_t(cellWidth), '-');
    if (digits && cellWidth > 0) edge[0] = "0123456789ABCDEF"[c];
    line += edge;
  }
  return line + "+\n";
}

void DrawPage(const RasterFont& font, int row, int firstColumn, int lastColumn, int gridRows) {
  const int cellWidth = std::max(1, font.maxWidth());
  fputs(Border(cellWidth, true).c_str(), stdout);
  for (int r = 0; r < gridRows; ++r) {
    for (int y = 0; y < font.height(); ++y) {
      char label[16];
      if (y == 0)
        snprintf(label, sizeof label, "0x%.2X%.2X ", unsigned(row), unsigned(r * 16));
      else
        snprintf(label, sizeof label, "%7s", "");
      std::string line = label;
      for (int c = 0; c < font_grid::kGridColumns; ++c) {
        const int code = r * font_grid::kGridColumns + c;
        const bool drawn = firstColumn <= code && code <= lastColumn;
        line += '|';
        for (int x = 0; x < cellWidth; ++x) line += drawn && font.Ink(code, x, y) ? kInk : kPaper;
      }
      line += "|\n";
      fputs(line.c_str(), stdout);
    }
    fputs(Border(cellWidth, false).c_str(), stdout);
  }
}

}  // namespace

int RunShow(const Arguments& args) {
  if (args.empty() || args.size() > 2) {
    Complain("Usage: glyphdesk-cli show FILE.fon [ROW]");
    return kExitUsage;
  }
  const std::string& path = args[0];
  const std::string fileName = platform::BaseName(path);
  std::string directory = path.substr(0, path.size() - fileName.size());
  if (directory.empty()) directory = "./";
  std::string xlfd;
  int firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
  const int status =
      ConvertedFontSummary(directory, fileName, xlfd, firstColumn, lastColumn, firstRow, lastRow);
  if (status == BadFontName) {
    Complain(path + ": cannot be opened");
    return kExitFailed;
  }
  if (status != Successful) {
    Complain(path + ": not a font converted by this program");
    return kExitFailed;
  }
  int row = firstRow;
  if (args.size() == 2 && !ParseRow(args[1], row)) {
    Complain("glyphdesk-cli show: ROW must be a number from 0 to 255, not '" + args[1] + "'");
    return kExitUsage;
  }
  if (row < firstRow || row > lastRow) {
    Complain(path + ": row " + std::to_string(row) + " is not in the font (rows " +
             std::to_string(firstRow) + " to " + std::to_string(lastRow) + ")");
    return kExitFailed;
  }

  std::vector<FonFontResource> fonts;
  if (ReadFonFontResources(path, fonts) != Successful) {
    Complain(path + ": its raster fonts cannot be read");
    return kExitFailed;
  }
  // The row's font is found as the dialog finds it: by its face name.
  const std::string faceText = font_grid::FaceText(fileName, row);
  for (const FonFontResource& resource : fonts) {
    RasterFont font;
    std::string why;
    if (!font.Read(resource.bytes, why)) {
      Complain(path + ": raster font " + std::to_string(resource.ordinal) + " is damaged: " + why);
      return kExitFailed;
    }
    if (font.face().find(faceText) == std::string::npos) continue;
    printf("%s\n", xlfd.c_str());
    printf("Page : %s\n", FormatString(ids::kPageOf, row, lastRow).c_str());
    DrawPage(font, row, firstColumn, lastColumn, font_grid::GridRows(firstRow, lastColumn));
    return kExitOk;
  }
  Complain(path + ": no raster font named " + faceText + " for row " + std::to_string(row));
  return kExitFailed;
}
