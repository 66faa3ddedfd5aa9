// SPDX-License-Identifier: MIT
// The rules of the glyph grid and the Show Font page, without a window.
#include "viewer/FontGrid.h"

#include <gtest/gtest.h>

namespace {

using namespace font_grid;

// A grid of 16 columns with cells of 14 x 21 pixels (a 6 x 13 font with its
// margins), showing columns x rows cells at the band positions given.
Grid MakeGrid(int columns, int rows, int gridRows, int hpos = 0, int vpos = 0) {
  Grid g;
  g.firstColumn = 32;
  g.lastColumn = 126;
  g.cellWidth = 14;
  g.cellHeight = 21;
  g.gridColumns = 16;
  g.gridRows = gridRows;
  g.columnsShown = columns;
  g.rowsShown = rows;
  g.horizontalPosition = hpos;
  g.verticalPosition = vpos;
  g.marginX = 4;
  g.marginY = 4;
  return g;
}

TEST(FontGrid, GridRowsOfAPage) {
  struct Case {
    int firstRow, lastColumn, rows;
  } cases[] = {
      {0, 126, 8},   // 126 div 16 + 1
      {0, 255, 16},
      {0, 15, 1},
      {0, 16, 2},
      {33, 126, 16},  // a two-byte font always has 16
      {1, 20, 16},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GridRows(c.firstRow, c.lastColumn), c.rows) << c.firstRow << " " << c.lastColumn;
}

TEST(FontGrid, CellsInView) {
  struct Case {
    const char* label;
    int shown, position, drawn;
  } cases[] = {
      {"from the start", 5, 0, 5},
      {"scrolled by a cell", 5, 1, 5},
      {"at the limit the last cell ends the view", 5, 11, 5},
      {"whole grid", 16, 0, 16},
      {"past the limit, never more than is left", 5, 14, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColumnsDrawn(MakeGrid(c.shown, 8, 8, c.position)), c.drawn) << c.label;
    EXPECT_EQ(RowsDrawn(MakeGrid(16, c.shown, 16, 0, c.position)), c.drawn) << c.label;
  }
}

// Scrolling moves by cells: the limit is where the last cell comes into
// view, so the view never ends in an empty band.
TEST(FontGrid, ScrollLimitsAndSteps) {
  EXPECT_EQ(ScrollLimit(16, 5), 11);
  EXPECT_EQ(ScrollLimit(16, 8), 8);
  EXPECT_EQ(ScrollLimit(16, 16), 0);
  EXPECT_EQ(ScrollLimit(8, 16), 0);

  struct Step {
    int position, code, shown, limit, next;
  } steps[] = {
      {0, kLineDown, 5, 11, 1}, {1, kPageDown, 5, 11, 6},  {9, kPageDown, 5, 11, 11},
      {11, kLineDown, 5, 11, 11}, {11, kLineUp, 5, 11, 10}, {3, kPageUp, 5, 11, 0},
      {0, kLineUp, 5, 11, 0},   {0, kLineDown, 16, 0, 0},  {4, 5, 5, 11, 4},  // a thumb code
  };
  for (const Step& s : steps)
    EXPECT_EQ(StepPosition(s.position, s.code, s.shown, s.limit), s.next)
        << s.position << " code " << s.code << " limit " << s.limit;

  struct Thumb {
    int pixels, cell, limit, result;
  } thumbs[] = {
      {0, 21, 8, 0}, {10, 21, 8, 0}, {11, 21, 8, 1}, {21 * 5, 21, 8, 5}, {21 * 20, 21, 8, 8},
      {-4, 21, 8, 0}, {10, 0, 8, 0},
  };
  for (const Thumb& t : thumbs)
    EXPECT_EQ(ThumbPosition(t.pixels, t.cell, t.limit), t.result) << "thumb at " << t.pixels;

  struct Showing {
    int position, shown, index, limit, result;
  } showing[] = {
      {0, 5, 3, 11, 0}, {0, 5, 5, 11, 1}, {0, 5, 15, 11, 11}, {6, 5, 2, 11, 2}, {6, 5, 8, 11, 6},
  };
  for (const Showing& w : showing)
    EXPECT_EQ(PositionShowing(w.position, w.shown, w.index, w.limit), w.result)
        << "index " << w.index << " from " << w.position;
}

TEST(FontGrid, CellCodesAndOrigins) {
  struct Case {
    const char* label;
    int hpos, vpos, row, column, code, x, y;
  } cases[] = {
      {"first cell", 0, 0, 0, 0, 0, 4, 4},
      {"unscrolled", 0, 0, 1, 2, 18, 2 * 14 + 4, 21 + 4},
      {"scrolled both ways", 2, 1, 0, 0, 16 + 2, 4, 4},
      {"inside a scrolled view", 2, 1, 2, 4, 3 * 16 + 6, 4 * 14 + 4, 2 * 21 + 4},
  };
  for (const Case& c : cases) {
    const Grid g = MakeGrid(5, 3, 8, c.hpos, c.vpos);
    const int code = CellCode(g, c.row, c.column);
    EXPECT_EQ(code, c.code) << c.label;
    const Point at = CellOrigin(g, code);
    EXPECT_EQ(at.x, c.x) << c.label;
    EXPECT_EQ(at.y, c.y) << c.label;
  }
}

TEST(FontGrid, ClickTexts) {
  Grid oneByte = MakeGrid(16, 8, 8);
  Grid twoByte = MakeGrid(16, 8, 16);
  twoByte.firstColumn = 0x21;
  twoByte.lastColumn = 0x7E;
  twoByte.currentRow = 0x21;
  Grid scrolled = twoByte;
  scrolled.columnsShown = 8;
  scrolled.horizontalPosition = 8;
  Grid narrow = MakeGrid(5, 8, 8, 11);
  struct Case {
    const char* label;
    const Grid& grid;
    int x, y;
    const char* text;
  } cases[] = {
      {"code 65 of row 0", oneByte, 1 * 14 + 1, 4 * 21 + 1, "0x0041 (65)"},
      {"code 65 of row 0x21", twoByte, 1 * 14 + 13, 4 * 21 + 20, "0x2141 (65)"},
      {"the margins count", twoByte, 1 * 14, 4 * 21, "0x2141 (65)"},
      {"below the column range", oneByte, 5, 5, "No Character"},
      {"past the column range", oneByte, 15 * 14 + 2, 7 * 21 + 2, "No Character"},
      {"last code", oneByte, 14 * 14 + 2, 7 * 21 + 2, "0x007E (126)"},
      {"scrolled by 8 columns", scrolled, 1 * 14 + 2, 4 * 21 + 2, "0x2149 (73)"},
      {"scrolled to the last columns", narrow, 4 * 14 + 2, 3 * 21 + 2, "0x003F (63)"},
      {"past the cells in view", narrow, 5 * 14 + 2, 3 * 21 + 2, "No Character"},
      {"outside the window", oneByte, -3, 40, "No Character"},
  };
  for (const Case& c : cases) EXPECT_EQ(ClickText(c.grid, c.x, c.y), c.text) << c.label;
}

// The arrows stay within the row's columns; the page keys change rows.
TEST(FontGrid, KeysMoveTheSelection) {
  struct Case {
    const char* label;
    Selection from;
    Key key;
    int row, column;
  } cases[] = {
      {"right", {0x21, 0x41}, Key::kRight, 0x21, 0x42},
      {"left", {0x21, 0x41}, Key::kLeft, 0x21, 0x40},
      {"left stops at the first column", {0x21, 0x21}, Key::kLeft, 0x21, 0x21},
      {"right stops at the last column", {0x21, 0x7E}, Key::kRight, 0x21, 0x7E},
      {"down a grid row", {0x21, 0x41}, Key::kDown, 0x21, 0x51},
      {"down stays where no code is below", {0x21, 0x71}, Key::kDown, 0x21, 0x71},
      {"up a grid row", {0x21, 0x41}, Key::kUp, 0x21, 0x31},
      {"up stays above the first column", {0x21, 0x25}, Key::kUp, 0x21, 0x25},
      {"an arrow without selection selects the first code", {0x21, -1}, Key::kDown, 0x21, 0x21},
      {"page down", {0x21, 0x41}, Key::kPageDown, 0x22, 0x41},
      {"page down on the last row", {0x74, 0x41}, Key::kPageDown, 0x74, 0x41},
      {"page up on the first row", {0x21, 0x41}, Key::kPageUp, 0x21, 0x41},
      {"end", {0x21, 0x41}, Key::kEnd, 0x74, 0x41},
      {"home", {0x30, -1}, Key::kHome, 0x21, -1},
  };
  for (const Case& c : cases) {
    const Selection s = MoveSelection(c.from, c.key, 0x21, 0x74, 0x21, 0x7E);
    EXPECT_EQ(s.row, c.row) << c.label;
    EXPECT_EQ(s.column, c.column) << c.label;
  }
}

TEST(FontGrid, TypedCodes) {
  struct Case {
    const char* text;
    bool ok;
    int code;
  } cases[] = {
      {"0x3042", true, 0x3042}, {"U+3042", true, 0x3042}, {"u+4e00", true, 0x4E00},
      {"12354", true, 12354},   {" 0X41 ", true, 0x41},   {"0", true, 0},
      {"0xFFFF", true, 0xFFFF}, {"0x10000", false, 0},    {"-1", false, 0},
      {"", false, 0},           {"U+", false, 0},         {"0x3042z", false, 0},
      {"x41", false, 0},        {"U+-41", false, 0},
  };
  for (const Case& c : cases) {
    int code = -1;
    EXPECT_EQ(ParseCode(c.text, code), c.ok) << c.text;
    if (c.ok) EXPECT_EQ(code, c.code) << c.text;
  }
}

TEST(FontGrid, SampleTextsBecomeCodes) {
  view_font::ViewFont unicode, latin, kanji;
  unicode.registry = "ISO10646";
  unicode.lastRow = 0xFF;
  kanji.registry = "JISX0208.1983";
  kanji.firstRow = 0x21;
  kanji.lastRow = 0x74;
  EXPECT_EQ(SampleCodes("A\xC3\xA9\xE3\x81\x82", unicode), (std::vector<int>{0x41, 0xE9, 0x3042}));
  EXPECT_EQ(SampleCodes("A\xC3\xA9\xE3\x81\x82", latin), (std::vector<int>{0x41, 0xE9}))
      << "a one-byte font takes the Latin-1 characters";
  EXPECT_EQ(SampleCodes("\xE9", latin), (std::vector<int>{0xE9})) << "a byte that is no UTF-8";
  EXPECT_EQ(SampleCodes("0x2422, 0x2423 9249 bad", kanji),
            (std::vector<int>{0x2422, 0x2423, 9249}));
}

TEST(FontGrid, CellsAndInkFollowTheMetrics) {
  // helvB14's box: bearings from -1 to 13, ascent 14, descent 3.
  const view_font::CellBox box{-1, 13, 14, 3};
  EXPECT_EQ(CellWidth(box, 1), 8 + 14);
  EXPECT_EQ(CellHeight(box, 3), 8 + 3 * 17);
  // 'B': left bearing 1, ascent 11; 'j': left bearing -1, ascent 11.
  const Point b = InkOffset(box, {1, 9, 10, 11, 0});
  EXPECT_EQ(b.x, 2);
  EXPECT_EQ(b.y, 3);
  const Point j = InkOffset(box, {-1, 2, 4, 11, 3});
  EXPECT_EQ(j.x, 0);
  EXPECT_EQ(j.y, 3);
  EXPECT_EQ(RowText(0x30, 0x21, 0x74), "Row 0x30 (16 of 84)");
  EXPECT_EQ(RowText(0, 0, 0), "Row 0x00 (1 of 1)");
}

TEST(FontGrid, FittingIntoThePlaceholder) {
  const Rect placeholder{10, 70, 610, 410};  // 600 x 340
  struct Case {
    const char* label;
    Rect area;
    int cellWidth, cellHeight, gridRows;
    int columns, rows;
    Rect rect;
    int shrink;
  } cases[] = {
      {"fits: centred, no bars, dialog shortened", placeholder, 14, 21, 8, 16, 8,
       {10 + (600 - 224) / 2, 70, 10 + (600 - 224) / 2 + 224 + 2, 70 + 168 + 2}, 340 - 168 - 20},
      {"too few rows: vertical bar", placeholder, 26, 26, 16, 16, 12,
       {10 + (600 - 416) / 2, 70, 10 + (600 - 416) / 2 + 416 + 2 + 15, 70 + 312 + 2}, 8},
      {"too few columns: horizontal bar", {10, 70, 310, 410}, 26, 26, 8, 10, 8,
       {10 + (300 - 260) / 2, 70, 10 + (300 - 260) / 2 + 260 + 2, 70 + 208 + 2 + 15},
       340 - 208 - 20},
      {"room of exactly 20 pixels left", {0, 0, 600, 230}, 14, 21, 10, 16, 10,
       {188, 0, 188 + 226, 212}, 0},
  };
  for (const Case& c : cases) {
    const Fit f = FitGrid(c.area, 15, 15, c.cellWidth, c.cellHeight, 16, c.gridRows);
    EXPECT_EQ(f.columnsShown, c.columns) << c.label;
    EXPECT_EQ(f.rowsShown, c.rows) << c.label;
    EXPECT_EQ(f.rect.left, c.rect.left) << c.label;
    EXPECT_EQ(f.rect.top, c.rect.top) << c.label;
    EXPECT_EQ(f.rect.right, c.rect.right) << c.label;
    EXPECT_EQ(f.rect.bottom, c.rect.bottom) << c.label;
    EXPECT_EQ(f.shrink, c.shrink) << c.label;
  }
}

TEST(FontGrid, PageControlsAndText) {
  struct Case {
    int first, last, current;
    bool next, previous;
    const char* text;
  } cases[] = {
      {0, 0, 0, false, false, "0 of 0"},
      {33, 126, 33, true, false, "33 of 126"},
      {33, 126, 34, true, true, "34 of 126"},
      {33, 126, 126, false, true, "126 of 126"},
  };
  for (const Case& c : cases) {
    const PageButtons b = PageControls(c.first, c.last, c.current);
    EXPECT_EQ(b.next, c.next) << c.text;
    EXPECT_EQ(b.previous, c.previous) << c.text;
    EXPECT_EQ(PageText(c.current, c.last), c.text);
  }
}

}  // namespace
