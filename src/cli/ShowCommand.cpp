// show: one page of a converted .FON file drawn in the terminal, as the
// Show Font dialog draws it: 16 codes per grid row, each glyph as text
// pixels, the codes outside the font's columns empty. The glyphs come from
// the row's FONT resource itself, read here without a font renderer.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "cli/Commands.h"
#include "convert/FntFont.h"
#include "convert/FonNames.h"
#include "convert/FonReader.h"
#include "convert/ConvertedFontInfo.h"
#include "platform/posix/Files.h"
#include "res/StringTable.h"
#include "viewer/FontGrid.h"

namespace {

constexpr char kInk = '#';
constexpr char kPaper = ' ';

// Why a raster font cannot be drawn, as the command says it.
std::string Damage(const fon::FntFont& font) {
  switch (font.problem()) {
    case fon::FntProblem::kShortHeader:
      return "shorter than a raster font header";
    case fon::FntProblem::kUnknownVersion:
      return "unknown raster font version";
    case fon::FntProblem::kShortForVersion:
      return "shorter than its header";
    case fon::FntProblem::kFirstAfterLast:
      return "its first character follows its last";
    case fon::FntProblem::kSizePastEnd:
      return "its size runs past its end";
    case fon::FntProblem::kTablePastEnd:
      return "its character table runs past its end";
    case fon::FntProblem::kCellPastEnd:
      return "the bitmap of code " + std::to_string(font.problemCode()) + " lies outside it";
    case fon::FntProblem::kFacePastEnd:
      return "its face name lies outside it";
    case fon::FntProblem::kNone:
      break;
  }
  return std::string();
}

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

void DrawPage(const fon::FntFont& font, int row, int firstColumn, int lastColumn, int gridRows) {
  const int cellWidth = std::max(1, font.maxWidth());
  fputs(Border(cellWidth, true).c_str(), stdout);
  for (int r = 0; r < gridRows; ++r) {
    for (int y = 0; y < font.pixHeight(); ++y) {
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
  if (!ReadConvertedOrComplain(path, status)) return kExitFailed;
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
  const std::string faceText = fon::FaceName(fon::ModuleName(fileName), row);
  for (const FonFontResource& resource : fonts) {
    fon::FntFont font;
    if (!font.Parse(resource.bytes)) {
      Complain(path + ": raster font " + std::to_string(resource.ordinal) + " is damaged: " +
               Damage(font));
      return kExitFailed;
    }
    if (font.faceName().find(faceText) == std::string::npos) continue;
    printf("%s\n", xlfd.c_str());
    printf("Page : %s\n", FormatString(ids::kPageOf, row, lastRow).c_str());
    DrawPage(font, row, firstColumn, lastColumn, font_grid::GridRows(firstRow, lastColumn));
    return kExitOk;
  }
  Complain(path + ": no raster font named " + faceText + " for row " + std::to_string(row));
  return kExitFailed;
}
