// SPDX-License-Identifier: MIT
#include "viewer/FontGrid.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "res/StringTable.h"

namespace font_grid {

namespace {

// Gap the dialog keeps below a grid that leaves room in its placeholder.
constexpr int kGapBelow = 20;
// The grid window's border, one pixel on each side.
constexpr int kBorders = 2;
constexpr int kMaxCode = 0xFFFF;

int Drawn(int shown, int total, int position) {
  return std::max(0, std::min(shown, total - position));
}

// The code points of UTF-8 text; a byte that starts no valid sequence
// stands for itself, as Latin-1.
std::vector<int> CodePoints(const std::string& text) {
  std::vector<int> out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    int code = extra == 3 ? c & 0x07 : extra == 2 ? c & 0x0F : extra == 1 ? c & 0x1F : c;
    bool valid = c < 0x80 || (extra > 0 && i + size_t(extra) < text.size() + 1);
    for (int k = 1; valid && k <= extra; ++k) {
      if (i + size_t(k) >= text.size()) {
        valid = false;
        break;
      }
      const unsigned char next = static_cast<unsigned char>(text[i + size_t(k)]);
      valid = (next & 0xC0) == 0x80;
      code = code << 6 | (next & 0x3F);
    }
    if (!valid) {
      out.push_back(c);
      ++i;
      continue;
    }
    out.push_back(code);
    i += size_t(extra) + 1;
  }
  return out;
}

}  // namespace

int CellWidth(const view_font::CellBox& box, int zoom) { return 2 * kMargin + zoom * box.width(); }
int CellHeight(const view_font::CellBox& box, int zoom) {
  return 2 * kMargin + zoom * box.height();
}

Point InkOffset(const view_font::CellBox& box, const view_font::Metrics& m) {
  return {m.leftBearing - box.left, box.ascent - m.ascent};
}

int ColumnsDrawn(const Grid& g) {
  return Drawn(g.columnsShown, g.gridColumns, g.horizontalPosition);
}

int RowsDrawn(const Grid& g) { return Drawn(g.rowsShown, g.gridRows, g.verticalPosition); }

int CellCode(const Grid& g, int row, int column) {
  return (g.verticalPosition + row) * g.gridColumns + g.horizontalPosition + column;
}

Point CellOrigin(const Grid& g, int code) {
  if (g.gridColumns <= 0) return {g.marginX, g.marginY};
  const int column = code % g.gridColumns - g.horizontalPosition;
  const int row = code / g.gridColumns - g.verticalPosition;
  return {column * g.cellWidth + g.marginX, row * g.cellHeight + g.marginY};
}

int ScrollLimit(int total, int shown) { return std::max(0, total - shown); }

int StepPosition(int position, int code, int shown, int limit) {
  const int page = std::max(1, shown);
  int next = position;
  switch (code) {
    case kLineDown: next = position + 1; break;
    case kLineUp: next = position - 1; break;
    case kPageDown: next = position + page; break;
    case kPageUp: next = position - page; break;
    default: break;
  }
  return std::max(0, std::min(next, limit));
}

int ThumbPosition(int thumbPixels, int cellPixels, int limit) {
  if (cellPixels <= 0) return 0;
  const int position = (std::max(0, thumbPixels) + cellPixels / 2) / cellPixels;
  return std::max(0, std::min(position, limit));
}

int PositionShowing(int position, int shown, int index, int limit) {
  int next = position;
  if (index < position) next = index;
  if (shown > 0 && index >= position + shown) next = index - shown + 1;
  return std::max(0, std::min(next, limit));
}

int ClickCode(const Grid& g, int x, int y) {
  if (g.cellWidth <= 0 || g.cellHeight <= 0 || x < 0 || y < 0) return -1;
  const int column = x / g.cellWidth;
  const int row = y / g.cellHeight;
  if (column >= ColumnsDrawn(g) || row >= RowsDrawn(g)) return -1;
  return CellCode(g, row, column);
}

std::string CodeText(const Grid& g, int code) {
  if (code < 0 || !InColumnRange(g, code)) return StringText(ids::kNoCharacter);
  char text[32];
  // The place in the row in decimal, without leading zeros: "(041)" would
  // read as octal.
  snprintf(text, sizeof text, "0x%.2X%.2X (%u)", unsigned(g.currentRow) & 0xFFu, unsigned(code),
           unsigned(code));
  return text;
}

std::string ClickText(const Grid& g, int x, int y) { return CodeText(g, ClickCode(g, x, y)); }

Fit FitGrid(const Rect& placeholder, int verticalBarWidth, int horizontalBarHeight,
            int cellWidth, int cellHeight, int gridColumns, int gridRows) {
  Fit fit;
  if (cellWidth > 0)
    fit.columnsShown =
        std::max(0, std::min((placeholder.width() - verticalBarWidth) / cellWidth, gridColumns));
  if (cellHeight > 0)
    fit.rowsShown =
        std::max(0, std::min((placeholder.height() - horizontalBarHeight) / cellHeight, gridRows));
  const int gridWidth = fit.columnsShown * cellWidth;
  fit.rect.left = placeholder.left + (placeholder.width() - gridWidth) / 2;
  fit.rect.top = placeholder.top;
  fit.rect.right = fit.rect.left + gridWidth + kBorders;
  if (fit.rowsShown < gridRows) fit.rect.right += verticalBarWidth;
  fit.rect.bottom = placeholder.top + fit.rowsShown * cellHeight + kBorders;
  if (fit.columnsShown < gridColumns) fit.rect.bottom += horizontalBarHeight;
  const int excess = placeholder.height() - fit.rowsShown * cellHeight;
  if (excess > kGapBelow) fit.shrink = excess - kGapBelow;
  return fit;
}

PageButtons PageControls(int firstRow, int lastRow, int currentRow) {
  PageButtons b;
  if (firstRow == lastRow) return b;
  if (currentRow == firstRow) {
    b.next = true;
    return b;
  }
  b.previous = true;
  b.next = currentRow != lastRow;
  return b;
}

std::string PageText(int currentRow, int lastRow) {
  return FormatString(ids::kPageOf, currentRow, lastRow);
}

std::string RowText(int currentRow, int firstRow, int lastRow) {
  return FormatString(ids::kRowOf, unsigned(currentRow), currentRow - firstRow + 1,
                      lastRow - firstRow + 1);
}

Selection MoveSelection(const Selection& s, Key key, int firstRow, int lastRow, int firstColumn,
                        int lastColumn) {
  Selection next = s;
  const auto column = [&](int c) { return std::max(firstColumn, std::min(c, lastColumn)); };
  const int at = s.column < 0 ? firstColumn : s.column;
  switch (key) {
    case Key::kLeft: next.column = s.column < 0 ? at : column(at - 1); break;
    case Key::kRight: next.column = s.column < 0 ? at : column(at + 1); break;
    case Key::kUp:
      next.column = s.column < 0 ? at : at - kGridColumns >= firstColumn ? at - kGridColumns : at;
      break;
    case Key::kDown:
      next.column = s.column < 0 ? at : at + kGridColumns <= lastColumn ? at + kGridColumns : at;
      break;
    case Key::kPageUp: next.row = std::max(firstRow, s.row - 1); break;
    case Key::kPageDown: next.row = std::min(lastRow, s.row + 1); break;
    case Key::kHome: next.row = firstRow; break;
    case Key::kEnd: next.row = lastRow; break;
  }
  return next;
}

bool ParseCode(const std::string& text, int& code) {
  size_t begin = text.find_first_not_of(" \t");
  size_t end = text.find_last_not_of(" \t");
  if (begin == std::string::npos) return false;
  std::string t = text.substr(begin, end - begin + 1);
  int base = 10;
  if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
    t = t.substr(2);
    base = 16;
  } else if (t.size() > 2 && (t[0] == 'U' || t[0] == 'u') && t[1] == '+') {
    t = t.substr(2);
    base = 16;
  }
  if (t.empty() || t[0] == '-' || t[0] == '+' || t[0] == ' ') return false;
  char* stop = nullptr;
  errno = 0;
  const long value = strtol(t.c_str(), &stop, base);
  if (errno != 0 || *stop != '\0' || value < 0 || value > kMaxCode) return false;
  code = int(value);
  return true;
}

std::vector<int> SampleCodes(const std::string& text, const view_font::ViewFont& font) {
  std::vector<int> codes;
  if (font.unicode()) return CodePoints(text);
  if (!font.twoByte()) {
    for (int c : CodePoints(text))
      if (c <= 0xFF) codes.push_back(c);
    return codes;
  }
  size_t i = 0;
  while (i < text.size()) {
    const size_t start = text.find_first_not_of(" \t,", i);
    if (start == std::string::npos) break;
    size_t stop = text.find_first_of(" \t,", start);
    if (stop == std::string::npos) stop = text.size();
    int code = 0;
    if (ParseCode(text.substr(start, stop - start), code)) codes.push_back(code);
    i = stop;
  }
  return codes;
}

}  // namespace font_grid
