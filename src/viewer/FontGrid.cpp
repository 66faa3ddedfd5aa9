#include "viewer/FontGrid.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>

#include "res/StringTable.h"

namespace font_grid {

namespace {

// Gap the dialog keeps below a grid that leaves room in its placeholder.
constexpr int kGapBelow = 20;
// The grid window's border, one pixel on each side.
constexpr int kBorders = 2;

int Drawn(int shown, int total, int position) {
  if (position == 0) return shown;
  return std::max(0, std::min(shown, total - shown * position));
}

}  // namespace

int ColumnsDrawn(const Grid& g) {
  return Drawn(g.columnsShown, g.gridColumns, g.horizontalPosition);
}

int RowsDrawn(const Grid& g) { return Drawn(g.rowsShown, g.gridRows, g.verticalPosition); }

int CellCode(const Grid& g, int row, int column) {
  return (g.verticalPosition * g.rowsShown + row) * g.gridColumns +
         g.horizontalPosition * g.columnsShown + column;
}

Point CellOrigin(const Grid& g, int code) {
  if (g.gridColumns <= 0) return {g.marginX, g.marginY};
  int column = code % g.gridColumns;
  int row = code / g.gridColumns;
  if (g.horizontalPosition != 0 && g.columnsShown > 0) column %= g.columnsShown;
  if (g.verticalPosition != 0 && g.rowsShown > 0) row %= g.rowsShown;
  return {column * g.cellWidth + g.marginX, row * g.cellHeight + g.marginY};
}

int BandLimit(int rangeMax, int page) { return page > 0 ? rangeMax / page : 0; }

int StepBand(int position, int code, int limit) {
  switch (code) {
    case kLineDown:
    case kPageDown:
      return position >= limit ? position : position + 1;
    case kLineUp:
    case kPageUp:
      return position <= 0 ? position : position - 1;
    default:
      return position;
  }
}

int ThumbBand(int thumbPosition, int maxThumbPosition, int bandPixels, int limit) {
  if (bandPixels <= 0 || limit <= 0) return 0;
  if (maxThumbPosition > 0 && thumbPosition >= maxThumbPosition) return limit;
  int best = 0;
  long long bestDistance = -1;
  for (int band = 0; band <= limit; ++band) {
    long long start = static_cast<long long>(band) * bandPixels;
    if (maxThumbPosition > 0) start = std::min<long long>(start, maxThumbPosition);
    const long long distance = std::llabs(thumbPosition - start);
    if (bestDistance < 0 || distance < bestDistance) {
      best = band;
      bestDistance = distance;
    }
  }
  return best;
}

// The area past the drawn band of a last, short band holds no cells: a
// click there would otherwise name a code of the next grid row.
int ClickCode(const Grid& g, int x, int y) {
  if (g.cellWidth <= 0 || g.cellHeight <= 0 || x < 0 || y < 0) return -1;
  int column = x / g.cellWidth;
  int row = y / g.cellHeight;
  if (column >= ColumnsDrawn(g) || row >= RowsDrawn(g)) return -1;
  if (g.horizontalPosition != 0) column += g.horizontalPosition * g.columnsShown;
  if (g.verticalPosition != 0) row += g.verticalPosition * g.rowsShown;
  return row * g.gridColumns + column;
}

std::string ClickText(const Grid& g, int x, int y) {
  const int code = ClickCode(g, x, y);
  if (code < 0 || !InColumnRange(g, code)) return StringText(ids::kNoCharacter);
  char text[32];
  snprintf(text, sizeof text, "0x%.2X%.2X (%.3d)", unsigned(g.currentRow) & 0xFFu, unsigned(code),
           code);
  return text;
}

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

}  // namespace font_grid
