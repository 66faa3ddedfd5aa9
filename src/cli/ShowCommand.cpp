// SPDX-License-Identifier: MIT
// show: one page of a font drawn in the terminal, as the Show Font dialog
// draws it: 16 codes per grid row, each glyph as text pixels placed in its
// cell by its X metrics (bearings, ascent), the codes outside the font's
// columns empty. A converted .FON file and the source it came from (BDF,
// PCF, a Windows raster font's first face, a console font, an OpenType
// strike or an outline font at a pixel size, --size) print the same page;
// nothing is written or converted. With --code
// one glyph is printed with its metrics.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "cli/Commands.h"
#include "cli/Options.h"
#include "convert/ConvertedFontInfo.h"
#include "convert/FontFileType.h"
#include "convert/FreeTypeFont.h"
#include "convert/WinFontReader.h"
#include "convert/XFontLib.h"
#include "res/StringTable.h"
#include "viewer/FontGrid.h"
#include "viewer/ViewFont.h"

namespace {

constexpr char kInk = '#';
constexpr char kPaper = ' ';
constexpr char kGlyphPaper = '.';
constexpr char kUsage[] = "Usage: glyphdesk-cli show FILE [ROW] [--code CODE] [--size PIXELS]";

bool ParseRow(const std::string& text, int& row) {
  long value = 0;
  if (!ParseNumber(text, 255, value)) return false;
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

// Whether the glyph of code covers pixel (x, y) of its cell's box.
bool CellInk(const view_font::ViewFont& font, int code, int x, int y) {
  const view_font::Glyph* glyph = font.At(code);
  if (!glyph) return false;
  const font_grid::Point at = font_grid::InkOffset(font.cell, glyph->metrics);
  return glyph->Ink(x - at.x, y - at.y);
}

void DrawPage(const view_font::ViewFont& font, int row) {
  const int cellWidth = std::max(1, font.cell.width());
  const int cellHeight = font.cell.height();
  const int gridRows = font_grid::GridRows(font.firstRow, font.lastColumn);
  fputs(Border(cellWidth, true).c_str(), stdout);
  std::string line;
  for (int r = 0; r < gridRows; ++r) {
    for (int y = 0; y < cellHeight; ++y) {
      char label[16];
      if (y == 0)
        snprintf(label, sizeof label, "0x%.2X%.2X ", unsigned(row), unsigned(r * 16));
      else
        snprintf(label, sizeof label, "%7s", "");
      line = label;
      for (int c = 0; c < font_grid::kGridColumns; ++c) {
        const int code = row * 256 + r * font_grid::kGridColumns + c;
        line += '|';
        for (int x = 0; x < cellWidth; ++x) line += CellInk(font, code, x, y) ? kInk : kPaper;
      }
      line += "|\n";
      fputs(line.c_str(), stdout);
    }
    fputs(Border(cellWidth, false).c_str(), stdout);
  }
}

// One glyph over the box from its origin and advance to its ink, the
// baseline marked at the right of the last row above it.
void DrawGlyph(const view_font::ViewFont& font, int code) {
  const view_font::Glyph* glyph = font.At(code);
  const view_font::Metrics& m = glyph->metrics;
  printf("%s\n", FormatString(ids::kGlyphMetrics, m.width, m.leftBearing, m.rightBearing, m.ascent,
                              m.descent)
                     .c_str());
  const int left = std::min({0, m.leftBearing, m.width});
  const int right = std::max({0, m.rightBearing, m.width});
  const int top = std::max(0, m.ascent), bottom = std::max(0, m.descent);
  for (int y = -top; y < bottom; ++y) {
    std::string line;
    for (int x = left; x < right; ++x)
      line += glyph->Ink(x - m.leftBearing, y + m.ascent) ? kInk : kGlyphPaper;
    if (y == -1) line += "  <- baseline";
    printf("%s\n", line.c_str());
  }
}

struct ShowArguments {
  std::string path;
  int row = -1;
  std::string code;
  bool hasCode = false;
  int pixelSize = 0;  // of an outline font, or the strike nearest it; 0 the first
};

bool ReadArguments(const ParsedArguments& args, ShowArguments& out) {
  const Arguments& plain = args.operands;
  out.hasCode = args.Has("--code");
  if (out.hasCode) out.code = args.values.at("--code");
  if (args.Has("--size")) {
    std::vector<int> sizes;
    if (!ParsePixelSizes(args.values.at("--size"), sizes) || sizes.size() != 1) {
      Complain("glyphdesk-cli show: --size takes one pixel size from " +
               std::to_string(kMinOutlinePixels) + " to " + std::to_string(kMaxOutlinePixels));
      return false;
    }
    out.pixelSize = sizes.front();
  }
  if (plain.empty() || plain.size() > 2) return false;
  out.path = plain[0];
  if (plain.size() == 2) {
    if (!ParseRow(plain[1], out.row)) {
      Complain("glyphdesk-cli show: ROW must be a number from 0 to 255, decimal or hexadecimal "
               "after 0x, not '" + PrintableName(plain[1]) + "'");
      return false;
    }
  }
  return true;
}

}  // namespace

int RunShow(const ParsedArguments& args) {
  ShowArguments a;
  if (!ReadArguments(args, a)) {
    Complain(kUsage);
    return kExitUsage;
  }
  view_font::ViewFont font;
  const SourceOutcome loaded = view_font::LoadAnyFont(a.path, font, a.pixelSize);
  if (loaded != SourceOutcome::kDone) {
    // A missing file, or a .fon that is neither one of ours nor a Windows
    // raster font, is told as for every converted file.
    const int type = FontFileType(a.path);
    ConvertedFontInfo info;
    const int status = ReadConvertedFontInfo(info, a.path);
    if ((loaded == SourceOutcome::kMissing ||
         (type == kTypeFon && !IsWindowsFontFile(a.path, type))) &&
        !ReadConvertedOrComplain(a.path, status))
      return kExitFailed;
    Complain(FormatString(ids::kShowSourceFailed, PrintableName(a.path).c_str(),
                          view_font::LoadResultText(loaded).c_str()));
    return kExitFailed;
  }
  int row = a.row >= 0 ? a.row : font.firstRow;
  if (a.hasCode) {
    int code = 0;
    if (!font_grid::ParseCode(a.code, code)) {
      Complain("glyphdesk-cli show: CODE must be written as 0x41, U+0041 or 65, not '" +
               PrintableName(a.code) + "'");
      return kExitUsage;
    }
    // A code below 256 names a column of ROW (or of the first row).
    if (code < 256 && font.twoByte()) code += row * 256;
    if (!font.At(code)) {
      Complain(PrintableName(a.path) + ": " + FormatString(ids::kCodeNotInFont, PrintableName(a.code).c_str()));
      return kExitFailed;
    }
    font_grid::Grid g;
    g.firstColumn = font.firstColumn;
    g.lastColumn = font.lastColumn;
    g.currentRow = code >> 8;
    printf("%s\n", PrintableName(xfont::Lowered(font.xlfd)).c_str());
    printf("%s\n", font_grid::CodeText(g, code & 0xFF).c_str());
    DrawGlyph(font, code);
    return kExitOk;
  }
  if (row < font.firstRow || row > font.lastRow) {
    Complain(PrintableName(a.path) + ": row " + std::to_string(row) + " is not in the font (rows " +
             std::to_string(font.firstRow) + " to " + std::to_string(font.lastRow) + ")");
    return kExitFailed;
  }
  printf("%s\n", PrintableName(xfont::Lowered(font.xlfd)).c_str());
  printf("Page : %s\n", font_grid::RowText(row, font.firstRow, font.lastRow).c_str());
  DrawPage(font, row);
  return kExitOk;
}
