// SPDX-License-Identifier: MIT
// The glyph grid of the Show Font dialog: one row of a font as 16 codes per
// grid row, each glyph drawn pixel for pixel where its X metrics put it in
// its cell, at an integer zoom; scrolled by single cells (bars, wheel,
// keys); a selected cell is highlighted and its code reported to the
// dialog's "Character :" field.
#pragma once

#include <functional>

#include <wx/dc.h>
#include <wx/image.h>

#include "platform/wx/Framework.h"
#include "viewer/FontGrid.h"
#include "viewer/ViewFont.h"

// The control of the dialog that shows the clicked code.
constexpr int kCharacterTextId = 1049;

class CFontView : public CWnd {
 public:
  CFontView();

  // Creates the window as child id of parent over rect, with border and
  // both scroll bars.
  bool Create(wxWindow* parent, const wxRect& rect, int id);

  // Filled by the dialog before the window is created and at each page.
  int firstColumn = 0;
  int lastColumn = 0;
  int firstRow = 0;
  int lastRow = 0;
  int currentRow = 0;
  int cellWidth = 0;
  int cellHeight = 0;

  // The font drawn, owned by the dialog, which keeps it alive while the
  // view may paint; and the zoom, which sets the cell size.
  void SetFont(const view_font::ViewFont* font);
  const view_font::ViewFont* font() const { return font_; }
  void SetZoom(int zoom);
  int zoom() const { return zoom_; }

  void SetMargins(int x, int y) {
    margin_x_ = x;
    margin_y_ = y;
  }
  int marginX() const { return margin_x_; }
  int marginY() const { return margin_y_; }
  void SetGridColumns(int n) { grid_columns_ = n; }
  int gridColumns() const { return grid_columns_; }
  void SetGridRows(int n) { grid_rows_ = n; }
  int gridRows() const { return grid_rows_; }
  int columnsShown() const { return columns_shown_; }
  int rowsShown() const { return rows_shown_; }
  // The first grid column and row in view.
  int horizontalPosition() const { return horizontal_position_; }
  int verticalPosition() const { return vertical_position_; }

  // The selected code of the current row (a column), -1 for none; the
  // view scrolls to show it. onSelect hears of every selection a click
  // makes.
  void Select(int column);
  int selected() const { return selected_; }
  std::function<void(int column)> onSelect;

  // The fields the grid rules read.
  font_grid::Grid Geometry() const;

  // What the view shows over a client area of that size, pixel for pixel:
  // what the paint handler draws.
  wxImage Render(const wxSize& client) const;
  void Draw(wxDC& dc, const wxSize& client) const;

  // The handlers, callable with the toolkit's events or by hand.
  void OnSize(wxSizeEvent& event);
  void OnScroll(wxScrollWinEvent& event);
  void OnLButtonUp(wxMouseEvent& event);
  void OnMouseWheel(wxMouseEvent& event);
  // Scrolls by cells, within the grid; true when the view moved.
  bool ScrollBy(int orientation, int cells);

  // Cells that fit a client area of that size, at least one each way.
  int ColumnsFitting(int width) const;
  int RowsFitting(int height) const;

 protected:
  void DoSetClientSize(int width, int height) override;

 private:
  void OnPaint(wxPaintEvent& event);
  void UpdateBars();
  void ShowBarsFor(const wxSize& client);
  // A scroll bar's width (its height, for the horizontal one) as the
  // desktop draws it.
  int BarWidth(int orientation) const;

  const view_font::ViewFont* font_ = nullptr;
  int zoom_ = 1;
  int selected_ = -1;
  int grid_columns_ = 0;
  int grid_rows_ = 0;
  int columns_shown_ = 0;
  int rows_shown_ = 0;
  int vertical_position_ = 0;
  int horizontal_position_ = 0;
  // Wheel rotation not yet stepped, per direction: a touchpad sends many
  // small rotations for one notch's worth.
  int vertical_wheel_ = 0;
  int horizontal_wheel_ = 0;
  int margin_x_ = 0;
  int margin_y_ = 0;

  wxDECLARE_DYNAMIC_CLASS(CFontView);
  wxDECLARE_EVENT_TABLE();
};

// Paints glyph into image at zoom, the ink box's top left at (x, y) in
// image pixels; pixels outside the image are left out.
void PaintGlyph(wxImage& image, const view_font::Glyph& glyph, int x, int y, int zoom,
                unsigned char ink = 0);
