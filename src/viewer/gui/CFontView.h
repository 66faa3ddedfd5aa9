// The glyph grid of the Show Font dialog: one row of a converted font as 16
// codes per grid row, scrolled by whole bands of the cells that fit, and
// the code of a clicked cell reported to the dialog's "Character :" field.
#pragma once

#include <wx/dc.h>

#include "platform/wx/FonFaces.h"
#include "platform/wx/Framework.h"
#include "viewer/FontGrid.h"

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
  void SetColumnsShown(int n) { columns_shown_ = n; }
  int columnsShown() const { return columns_shown_; }
  void SetRowsShown(int n) { rows_shown_ = n; }
  int rowsShown() const { return rows_shown_; }
  // The page's face and its description; the dialog owns both and keeps
  // them alive while the view may paint.
  void SetFont(const platform::FonFace* font) { font_ = font; }
  void SetFontDescription(const platform::FontFaceDescription* d) { font_description_ = d; }
  const platform::FonFace* font() const { return font_; }

  int horizontalBarHeight() const { return horizontal_bar_height_; }
  int verticalBarWidth() const { return vertical_bar_width_; }
  int horizontalPosition() const { return horizontal_position_; }
  int verticalPosition() const { return vertical_position_; }
  int horizontalPage() const { return horizontal_page_; }
  int verticalPage() const { return vertical_page_; }

  // The fields the grid rules read.
  font_grid::Grid Geometry() const;

  // Paints the band in view into dc over a client area of that size: what
  // the paint handler draws, for any device context.
  void Draw(wxDC& dc, const wxSize& client) const;

  // The handlers, callable with the toolkit's events or by hand.
  void OnSize(wxSizeEvent& event);
  void OnScroll(wxScrollWinEvent& event);
  void OnLButtonUp(wxMouseEvent& event);
  void OnMouseWheel(wxMouseEvent& event);

 private:
  void OnPaint(wxPaintEvent& event);
  // Sets a bar: range 0 to rangeMax with page and position (pixels); no bar
  // at all for a zero page.
  void SetBar(int orientation, int rangeMax, int page, int position);

  int horizontal_bar_height_ = 0;
  int vertical_bar_width_ = 0;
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
  int vertical_page_ = 0;
  int horizontal_page_ = 0;
  int margin_x_ = 0;
  int margin_y_ = 0;
  const platform::FonFace* font_ = nullptr;
  const platform::FontFaceDescription* font_description_ = nullptr;
  // The sizes the bars were last set for.
  wxSize sized_client_{-1, -1};
  wxSize sized_window_{-1, -1};

  wxDECLARE_DYNAMIC_CLASS(CFontView);
  wxDECLARE_EVENT_TABLE();
};
