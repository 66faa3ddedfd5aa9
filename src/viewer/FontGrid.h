// SPDX-License-Identifier: MIT
// The rules of the glyph grid and of the Show Font page, as plain functions
// over plain numbers: which code a cell holds, where its glyph goes, how far
// the grid scrolls, what a click reports, how the keys move the selection,
// how a typed code or sample text is read, how the grid fits into the
// dialog. The windows only apply them; tests check them without a display.
#pragma once

#include <string>
#include <vector>

#include "viewer/ViewFont.h"

namespace font_grid {

// What the rules read of a grid. Positions are counted in cells: the first
// grid column and the first grid row in view.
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
// Space between a cell's lines and the box its glyphs fit in, both ways.
constexpr int kMargin = 4;
// The integer zoom factors of the grid and the detail.
constexpr int kMinZoom = 1, kMaxZoom = 8;

// Grid rows of a page: 16 for a two-byte font whose rows do not start at 0,
// else enough rows of 16 for the codes up to lastColumn.
constexpr int GridRows(int firstRow, int lastColumn) {
  return firstRow != 0 ? 16 : lastColumn / kGridColumns + 1;
}

// Cell size of a font's box at zoom: the box's pixels zoomed, the margins
// not.
int CellWidth(const view_font::CellBox& box, int zoom);
int CellHeight(const view_font::CellBox& box, int zoom);

// Where a glyph's ink box starts inside its cell's box (margins left out),
// in unzoomed pixels: its left bearing from the box's left, its top from
// the box's ascent.
Point InkOffset(const view_font::CellBox& box, const view_font::Metrics& m);

// Columns (rows) in view: those shown, fewer at the end of the grid.
int ColumnsDrawn(const Grid& g);
int RowsDrawn(const Grid& g);

// The code (0..255 within the current row) of drawn row r, drawn column c.
int CellCode(const Grid& g, int row, int column);

// Whether the font defines code in its rows.
inline bool InColumnRange(const Grid& g, int code) {
  return g.firstColumn <= code && code <= g.lastColumn;
}

// Client position of the glyph box (past the margins) of a code's cell,
// for a code in view.
Point CellOrigin(const Grid& g, int code);

// The last position of a bar over total cells of which shown fit: never
// past the point where the last cell comes into view, so no blank band.
int ScrollLimit(int total, int shown);

// Scroll codes, numbered as scroll bars report them.
enum ScrollCode { kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3 };

// The position after a line (one cell) or page (shown cells) step,
// within 0..limit; position itself for any other code.
int StepPosition(int position, int code, int shown, int limit);

// The position a dragged thumb at pixel offset stands for, to the nearest
// cell, within 0..limit.
int ThumbPosition(int thumbPixels, int cellPixels, int limit);

// The position that brings cell index into view with as little movement
// as there is.
int PositionShowing(int position, int shown, int index, int limit);

// The code under client point (x, y); -1 for a point past the cells in
// view.
int ClickCode(const Grid& g, int x, int y);

// The text of the Character field for code of the current row:
// "0x%.2X%.2X (%u)" with the row, the column and the column again in
// decimal, or string 148
// for a code without character (also -1).
std::string CodeText(const Grid& g, int code);
// The same for the cell under (x, y).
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
// String 1400: the row in hex as codes are written, its place and the
// count of rows ("Row 0x30 (16 of 94)").
std::string RowText(int currentRow, int firstRow, int lastRow);

// Keys that move the selection and the page.
enum class Key { kLeft, kRight, kUp, kDown, kPageUp, kPageDown, kHome, kEnd };

// A selected code of the font: its row, and its column (-1 for none).
struct Selection {
  int row = 0;
  int column = -1;
};

// Where a key leaves the selection in a font of those rows and columns.
// The arrows move within the row's columns (up and down by a grid row),
// stopping at the ends; PgUp and PgDn go to the previous and next row,
// Home and End to the first and last, keeping the column.
Selection MoveSelection(const Selection& s, Key key, int firstRow, int lastRow,
                        int firstColumn, int lastColumn);

// Reads a code typed as 0x3042, U+3042 or decimal 12354 (blanks around it
// allowed). False for anything else or a code over 0xFFFF.
bool ParseCode(const std::string& text, int& code);

// The codes a sample text stands for in font: the UTF-8 text's code points
// for a Unicode font, its Latin-1 characters for a one-byte font (others
// left out), and a list of codes (as ParseCode reads them, blanks or commas
// between) for any other two-byte font. Codes the font lacks are kept: the
// sample leaves their place empty.
std::vector<int> SampleCodes(const std::string& text, const view_font::ViewFont& font);

}  // namespace font_grid
