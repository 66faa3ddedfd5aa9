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

TEST(FontGrid, BandsInView) {
  struct Case {
    const char* label;
    int shown, position, drawn;
  } cases[] = {
      {"first band shows all", 5, 0, 5},
      {"middle band", 5, 2, 5},
      {"short last band", 5, 3, 1},
      {"8 divides 16: full second band", 8, 1, 8},
      {"8 divides 16: empty last band", 8, 2, 0},
      {"whole grid", 16, 0, 16},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ColumnsDrawn(MakeGrid(c.shown, 8, 8, c.position)), c.drawn) << c.label;
    EXPECT_EQ(RowsDrawn(MakeGrid(16, c.shown, 16, 0, c.position)), c.drawn) << c.label;
  }
}

TEST(FontGrid, BandLimitsAndSteps) {
  // Range maximum 16 cells, page the cells shown.
  EXPECT_EQ(BandLimit(16 * 14, 5 * 14), 3);
  EXPECT_EQ(BandLimit(16 * 14, 8 * 14), 2) << "an empty band past the last cell";
  EXPECT_EQ(BandLimit(16 * 22, 14 * 22), 1);
  EXPECT_EQ(BandLimit(0, 0), 0) << "no bar";
  EXPECT_EQ(BandLimit(224, 224), 1) << "a bar without pages reads its range as the page";

  struct Step {
    int position, code, limit, next;
  } steps[] = {
      {0, kLineDown, 2, 1}, {1, kPageDown, 2, 2}, {2, kLineDown, 2, 2}, {2, kLineUp, 2, 1},
      {1, kPageUp, 2, 0},   {0, kLineUp, 2, 0},   {0, kLineDown, 0, 0}, {1, 5, 2, 1},  // thumb
  };
  for (const Step& s : steps)
    EXPECT_EQ(StepBand(s.position, s.code, s.limit), s.next)
        << s.position << " code " << s.code << " limit " << s.limit;

  struct Thumb {
    int position, max, band, limit, result;
  } thumbs[] = {
      {0, 154, 70, 3, 0},   {30, 154, 70, 3, 0}, {40, 154, 70, 3, 1}, {140, 154, 70, 3, 2},
      {154, 154, 70, 3, 3},  // the end of the track is the last band
      {150, 154, 70, 3, 3},
      // A band nearly the whole range: the track is short of the second
      // band's start, which counts as at the track's end.
      {47, 96, 416, 1, 0}, {48, 96, 416, 1, 0}, {49, 96, 416, 1, 1},
      {10, 0, 0, 0, 0},
  };
  for (const Thumb& t : thumbs)
    EXPECT_EQ(ThumbBand(t.position, t.max, t.band, t.limit), t.result) << "thumb at " << t.position;
}

TEST(FontGrid, CellCodesAndOrigins) {
  struct Case {
    const char* label;
    int hpos, vpos, row, column, code, x, y;
  } cases[] = {
      {"first cell", 0, 0, 0, 0, 0, 4, 4},
      {"unscrolled", 0, 0, 1, 2, 18, 2 * 14 + 4, 21 + 4},
      {"second bands both ways", 2, 1, 0, 0, 3 * 16 + 10, 4, 4},
      {"inside scrolled bands", 2, 1, 2, 4, 5 * 16 + 14, 4 * 14 + 4, 2 * 21 + 4},
      {"short last band", 3, 0, 1, 0, 16 + 15, 4, 21 + 4},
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
  Grid banded = twoByte;
  banded.columnsShown = 8;
  banded.horizontalPosition = 1;
  Grid empty = banded;
  empty.horizontalPosition = 2;
  Grid shortBand = MakeGrid(5, 8, 8, 3);
  struct Case {
    const char* label;
    const Grid& grid;
    int x, y;
    const char* text;
  } cases[] = {
      {"code 65 of row 0", oneByte, 1 * 14 + 1, 4 * 21 + 1, "0x0041 (065)"},
      {"code 65 of row 0x21", twoByte, 1 * 14 + 13, 4 * 21 + 20, "0x2141 (065)"},
      {"the margins count", twoByte, 1 * 14, 4 * 21, "0x2141 (065)"},
      {"below the column range", oneByte, 5, 5, "No Character"},
      {"past the column range", oneByte, 15 * 14 + 2, 7 * 21 + 2, "No Character"},
      {"last code", oneByte, 14 * 14 + 2, 7 * 21 + 2, "0x007E (126)"},
      {"second band", banded, 1 * 14 + 2, 4 * 21 + 2, "0x2149 (073)"},
      {"empty last band", empty, 1 * 14 + 2, 4 * 21 + 2, "No Character"},
      {"in the short band", shortBand, 2, 3 * 21 + 2, "0x003F (063)"},
      {"past the short band", shortBand, 14 + 2, 3 * 21 + 2, "No Character"},
      {"outside the window", oneByte, -3, 40, "No Character"},
  };
  for (const Case& c : cases) EXPECT_EQ(ClickText(c.grid, c.x, c.y), c.text) << c.label;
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
