// The rules of the glyph grid and of the Show Font page, as plain functions
// over plain numbers: which code a cell holds, where its glyph goes, how far
// the scroll bands reach, what a click reports, how the grid fits into the
// dialog. The windows only apply them; tests check them without a display.
#pragma once

#include <string>

namespace font_grid {

// What the rules read of a grid. Positions are band indexes, not pixels.
struct Grid {
  int firstColumn = 0, lastColumn = 0;  // the codes of a row the font defines
  int currentRow = 0;
  int cellWidth = 0, cellHeight = 0;
  int gridColumns = 0, gridRows = 0;
  int columnsShown = 0, rowsShown = 0;
  int horizontalPosition = 0, verticalPosition = 0;
  int marginX = 0, marginY = 0;
};

struct Point {
  int x = 0, y = 0;
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

// Grid columns of every page.
constexpr int kGridColumns = 16;
// Offset of a glyph inside its cell, both ways.
constexpr int kMargin = 4;

// Grid rows of a page: 16 for a two-byte font whose rows do not start at 0,
// else enough rows of 16 for the codes up to lastColumn.
constexpr int GridRows(int firstRow, int lastColumn) {
  return firstRow != 0 ? 16 : lastColumn / kGridColumns + 1;
}

// Columns (rows) of the band in view: all that are shown, except in a band
// past the first, which may hold fewer or none.
int ColumnsDrawn(const Grid& g);
int RowsDrawn(const Grid& g);

// The code (0..255 within the current row) of drawn row r, drawn column c.
int CellCode(const Grid& g, int row, int column);

// Whether the font defines code in its rows.
inline bool InColumnRange(const Grid& g, int code) {
  return g.firstColumn <= code && code <= g.lastColumn;
}

// Client position of the glyph of a code of the band in view.
Point CellOrigin(const Grid& g, int code);

// The last band a scroll bar of that range maximum and page reaches; 0 for
// a bar without a page (no bar at all).
int BandLimit(int rangeMax, int page);

// Scroll codes, numbered as scroll bars report them.
enum ScrollCode { kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3 };

// The band after a line or page step from position; position itself for
// any other code or at either end.
int StepBand(int position, int code, int limit);

// The band a dragged thumb stands for: the last band at the end of the
// thumb's track, else the band whose start is nearest, where a start past
// the end of the track counts as at its end (the toolkit keeps the thumb
// there, short of the later bands' starts when a band is nearly the whole
// range). Halfway between two starts, the earlier band.
int ThumbBand(int thumbPosition, int maxThumbPosition, int bandPixels, int limit);

// The code under client point (x, y); -1 for a point outside the drawn
// band (that area is empty).
int ClickCode(const Grid& g, int x, int y);

// The text a click at (x, y) reports: "0x%.2X%.2X (%.3d)" with the current
// row, the code and the code, or string 148 for a cell without character.
std::string ClickText(const Grid& g, int x, int y);

// The grid fitted into the placeholder of the Show Font dialog.
struct Fit {
  int columnsShown = 0, rowsShown = 0;
  Rect rect;       // the grid window, border and scroll bars included
  int shrink = 0;  // pixels the dialog is made shorter by
};
Fit FitGrid(const Rect& placeholder, int verticalBarWidth, int horizontalBarHeight,
            int cellWidth, int cellHeight, int gridColumns, int gridRows);

// Which page buttons a row enables.
struct PageButtons {
  bool next = false, previous = false;
};
PageButtons PageControls(int firstRow, int lastRow, int currentRow);

// String 146 with the current and the last row.
std::string PageText(int currentRow, int lastRow);

}  // namespace font_grid
