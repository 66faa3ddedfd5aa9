// SPDX-License-Identifier: MIT
#include "viewer/gui/CFontView.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/settings.h>

#include "platform/wx/ScrollBars.h"

wxIMPLEMENT_DYNAMIC_CLASS(CFontView, wxWindow);

wxBEGIN_EVENT_TABLE(CFontView, CWnd)
  EVT_PAINT(CFontView::OnPaint)
  EVT_SCROLLWIN(CFontView::OnScroll)
  EVT_SIZE(CFontView::OnSize)
  EVT_LEFT_UP(CFontView::OnLButtonUp)
  EVT_MOUSEWHEEL(CFontView::OnMouseWheel)
wxEND_EVENT_TABLE()

namespace {

// The selected cell's background.
constexpr unsigned char kHighlight[3] = {0xC8, 0xDC, 0xFF};
// The cell of a code without a glyph of its own; the stand-in the server
// draws for it is drawn in it as it is drawn anywhere.
constexpr unsigned char kLacking[3] = {0xE0, 0xE0, 0xE0};

void FillRect(wxImage& image, int x, int y, int w, int h, unsigned char r, unsigned char g,
              unsigned char b) {
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(image.GetWidth(), x + w), y1 = std::min(image.GetHeight(), y + h);
  for (int yy = y0; yy < y1; ++yy)
    for (int xx = x0; xx < x1; ++xx) image.SetRGB(xx, yy, r, g, b);
}

}  // namespace

void PaintGlyph(wxImage& image, const view_font::Glyph& glyph, int x, int y, int zoom,
                unsigned char ink) {
  const view_font::Metrics& m = glyph.metrics;
  for (int gy = 0; gy < m.inkHeight(); ++gy)
    for (int gx = 0; gx < m.inkWidth(); ++gx)
      if (glyph.Ink(gx, gy)) FillRect(image, x + gx * zoom, y + gy * zoom, zoom, zoom, ink, ink, ink);
}

CFontView::CFontView() {
  // The paint handler covers every pixel; erasing first would only flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
}

bool CFontView::Create(wxWindow* parent, const wxRect& rect, int id) {
  if (!CreateChild(parent, id, rect, wxBORDER_SIMPLE | wxVSCROLL | wxHSCROLL | wxWANTS_CHARS))
    return false;
  platform::UseClassicScrollBars(this);
  UpdateBars();
  return true;
}

void CFontView::SetFont(const view_font::ViewFont* font) {
  font_ = font;
  SetZoom(zoom_);
}

void CFontView::SetZoom(int zoom) {
  zoom_ = std::max(font_grid::kMinZoom, std::min(zoom, font_grid::kMaxZoom));
  if (font_) {
    cellWidth = font_grid::CellWidth(font_->cell, zoom_);
    cellHeight = font_grid::CellHeight(font_->cell, zoom_);
  }
  if (GetHandle()) {
    UpdateBars();
    Select(selected_);
    Refresh(false);
  }
}

font_grid::Grid CFontView::Geometry() const {
  font_grid::Grid g;
  g.firstColumn = firstColumn;
  g.lastColumn = lastColumn;
  g.currentRow = currentRow;
  g.cellWidth = cellWidth;
  g.cellHeight = cellHeight;
  g.gridColumns = grid_columns_;
  g.gridRows = grid_rows_;
  g.columnsShown = columns_shown_;
  g.rowsShown = rows_shown_;
  g.horizontalPosition = horizontal_position_;
  g.verticalPosition = vertical_position_;
  g.marginX = margin_x_;
  g.marginY = margin_y_;
  return g;
}

wxImage CFontView::Render(const wxSize& client) const {
  const font_grid::Grid g = Geometry();
  wxImage image(std::max(1, client.GetWidth()), std::max(1, client.GetHeight()), false);
  FillRect(image, 0, 0, image.GetWidth(), image.GetHeight(), 255, 255, 255);
  const int columns = font_grid::ColumnsDrawn(g);
  const int rows = font_grid::RowsDrawn(g);
  // A code without a glyph of its own has a grey cell.
  if (font_)
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        const int code = font_grid::CellCode(g, r, c);
        if (!font_grid::InColumnRange(g, code) || !font_->Lacks(currentRow * 256 + code)) continue;
        const font_grid::Point at = font_grid::CellOrigin(g, code);
        FillRect(image, at.x - g.marginX + 1, at.y - g.marginY + 1, g.cellWidth - 1,
                 g.cellHeight - 1, kLacking[0], kLacking[1], kLacking[2]);
      }
  if (selected_ >= 0) {
    const font_grid::Point at = font_grid::CellOrigin(g, selected_);
    FillRect(image, at.x - g.marginX + 1, at.y - g.marginY + 1, g.cellWidth - 1, g.cellHeight - 1,
             kHighlight[0], kHighlight[1], kHighlight[2]);
  }
  // Lines close each cell on its right and below; the border closes the
  // grid on the left and at the top.
  const int right = columns * g.cellWidth, bottom = rows * g.cellHeight;
  for (int r = 1; r <= rows; ++r) FillRect(image, 0, r * g.cellHeight, right + 1, 1, 0, 0, 0);
  for (int c = 1; c <= columns; ++c) FillRect(image, c * g.cellWidth, 0, 1, bottom + 1, 0, 0, 0);
  if (!font_) return image;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const int code = font_grid::CellCode(g, r, c);
      if (!font_grid::InColumnRange(g, code)) continue;
      const view_font::Glyph* glyph = font_->At(currentRow * 256 + code);
      if (!glyph) continue;
      const font_grid::Point at = font_grid::CellOrigin(g, code);
      const font_grid::Point ink = font_grid::InkOffset(font_->cell, glyph->metrics);
      PaintGlyph(image, *glyph, at.x + ink.x * zoom_, at.y + ink.y * zoom_, zoom_);
    }
  return image;
}

void CFontView::Draw(wxDC& dc, const wxSize& client) const {
  dc.DrawBitmap(wxBitmap(Render(client)), 0, 0, false);
}

void CFontView::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Draw(dc, GetClientSize());
}

int CFontView::ColumnsFitting(int width) const {
  return cellWidth > 0 ? std::max(1, std::min(width / cellWidth, grid_columns_)) : 1;
}
int CFontView::RowsFitting(int height) const {
  return cellHeight > 0 ? std::max(1, std::min(height / cellHeight, grid_rows_)) : 1;
}

// The bars count cells, so that every position is a whole cell. A bar that
// appears or goes takes room from the client area or gives it back, so the
// cells are counted again until the count matches the area they have.
void CFontView::UpdateBars() {
  if (!GetHandle()) return;
  for (int pass = 0; pass < 3; ++pass) {
    const wxSize client = GetClientSize();
    ShowBarsFor(client);
    if (GetClientSize() == client) break;
  }
}

void CFontView::ShowBarsFor(const wxSize& client) {
  columns_shown_ = ColumnsFitting(client.GetWidth());
  rows_shown_ = RowsFitting(client.GetHeight());
  horizontal_position_ = std::min(horizontal_position_,
                                  font_grid::ScrollLimit(grid_columns_, columns_shown_));
  vertical_position_ =
      std::min(vertical_position_, font_grid::ScrollLimit(grid_rows_, rows_shown_));
  const bool horizontal = columns_shown_ < grid_columns_;
  const bool vertical = rows_shown_ < grid_rows_;
  AlwaysShowScrollbars(horizontal, vertical);
  SetScrollbar(wxHORIZONTAL, horizontal ? horizontal_position_ : 0,
               horizontal ? columns_shown_ : 0, horizontal ? grid_columns_ : 0);
  SetScrollbar(wxVERTICAL, vertical ? vertical_position_ : 0, vertical ? rows_shown_ : 0,
               vertical ? grid_rows_ : 0);
}

// The client area asked for is the room of the cells: the window grows by
// its border and by the bars those cells need, whatever width the desktop's
// theme gives a bar.
void CFontView::DoSetClientSize(int width, int height) {
  const wxSize wanted(width, height);
  const bool vertical = RowsFitting(height) < grid_rows_;
  const bool horizontal = ColumnsFitting(width) < grid_columns_;
  const wxSize bars(vertical ? BarWidth(wxVERTICAL) : 0, horizontal ? BarWidth(wxHORIZONTAL) : 0);
  SetSize(wanted + bars + GetWindowBorderSize());
  const wxSize shortfall = wanted - GetClientSize();
  if (shortfall.GetWidth() > 0 || shortfall.GetHeight() > 0)
    SetSize(GetSize() + wxSize(std::max(0, shortfall.GetWidth()), std::max(0, shortfall.GetHeight())));
}

int CFontView::BarWidth(int orientation) const {
  const int size = wxSystemSettings::GetMetric(
      orientation == wxVERTICAL ? wxSYS_VSCROLL_X : wxSYS_HSCROLL_Y, this);
  return size > 0 ? size : 16;
}

void CFontView::OnSize(wxSizeEvent& event) {
  event.Skip();
  UpdateBars();
  Refresh(false);
}

bool CFontView::ScrollBy(int orientation, int cells) {
  const bool vertical = orientation == wxVERTICAL;
  int& position = vertical ? vertical_position_ : horizontal_position_;
  const int limit = vertical ? font_grid::ScrollLimit(grid_rows_, rows_shown_)
                             : font_grid::ScrollLimit(grid_columns_, columns_shown_);
  const int next = std::max(0, std::min(position + cells, limit));
  if (next == position) return false;
  position = next;
  SetScrollPos(orientation, position);
  Refresh(false);
  return true;
}

void CFontView::OnScroll(wxScrollWinEvent& event) {
  const int orientation = event.GetOrientation();
  const bool vertical = orientation == wxVERTICAL;
  const wxEventType type = event.GetEventType();
  const int shown = vertical ? rows_shown_ : columns_shown_;
  const int position = vertical ? vertical_position_ : horizontal_position_;
  const int limit = vertical ? font_grid::ScrollLimit(grid_rows_, rows_shown_)
                             : font_grid::ScrollLimit(grid_columns_, columns_shown_);
  int next = position;
  if (type == wxEVT_SCROLLWIN_LINEUP)
    next = font_grid::StepPosition(position, font_grid::kLineUp, shown, limit);
  else if (type == wxEVT_SCROLLWIN_LINEDOWN)
    next = font_grid::StepPosition(position, font_grid::kLineDown, shown, limit);
  else if (type == wxEVT_SCROLLWIN_PAGEUP)
    next = font_grid::StepPosition(position, font_grid::kPageUp, shown, limit);
  else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
    next = font_grid::StepPosition(position, font_grid::kPageDown, shown, limit);
  else if (type == wxEVT_SCROLLWIN_THUMBTRACK || type == wxEVT_SCROLLWIN_THUMBRELEASE)
    next = std::max(0, std::min(event.GetPosition(), limit));
  else if (type == wxEVT_SCROLLWIN_TOP)
    next = 0;
  else if (type == wxEVT_SCROLLWIN_BOTTOM)
    next = limit;
  ScrollBy(orientation, next - position);
}

// A notch of the wheel moves one cell row (with Shift, one column).
void CFontView::OnMouseWheel(wxMouseEvent& event) {
  const bool horizontal = event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL || event.ShiftDown();
  const int forward = event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL ? event.GetWheelRotation()
                                                                       : -event.GetWheelRotation();
  const int notch = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
  int& pending = horizontal ? horizontal_wheel_ : vertical_wheel_;
  pending += forward;
  const int cells = pending / notch;
  pending -= cells * notch;
  if (cells != 0) ScrollBy(horizontal ? wxHORIZONTAL : wxVERTICAL, cells);
}

void CFontView::Select(int column) {
  selected_ = column >= firstColumn && column <= lastColumn ? column : -1;
  if (selected_ >= 0 && grid_columns_ > 0 && GetHandle()) {
    const int row = selected_ / grid_columns_, col = selected_ % grid_columns_;
    ScrollBy(wxVERTICAL, font_grid::PositionShowing(vertical_position_, rows_shown_, row,
                                                    font_grid::ScrollLimit(grid_rows_, rows_shown_)) -
                             vertical_position_);
    ScrollBy(wxHORIZONTAL,
             font_grid::PositionShowing(horizontal_position_, columns_shown_, col,
                                        font_grid::ScrollLimit(grid_columns_, columns_shown_)) -
                 horizontal_position_);
  }
  Refresh(false);
}

void CFontView::OnLButtonUp(wxMouseEvent& event) {
  const int code = font_grid::ClickCode(Geometry(), event.GetX(), event.GetY());
  const std::string text = font_grid::CodeText(Geometry(), code);
  if (code >= 0 && font_grid::InColumnRange(Geometry(), code)) {
    Select(code);
    if (onSelect) onSelect(code);
  }
  if (auto* dialog = dynamic_cast<CDialog*>(GetParent()))
    dialog->SetDlgItemText(kCharacterTextId, text);
  SetFocus();
  event.Skip();
}
