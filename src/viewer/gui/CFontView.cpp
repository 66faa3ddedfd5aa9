#include "viewer/gui/CFontView.h"

#include <wx/dcclient.h>
#include <wx/pen.h>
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

// The toolkit may answer -1 for a metric it cannot tell; the bars then
// count as this wide.
constexpr int kFallbackBarSize = 16;

int BarMetric(wxSystemMetric which) {
  const int size = wxSystemSettings::GetMetric(which);
  return size > 0 ? size : kFallbackBarSize;
}

}  // namespace

CFontView::CFontView()
    : horizontal_bar_height_(BarMetric(wxSYS_HSCROLL_Y)),
      vertical_bar_width_(BarMetric(wxSYS_VSCROLL_X)) {
  // The paint handler covers every pixel; erasing first would only flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
}

// The layout leaves the bars their width beside the cells, so they must not
// lie over the cells.
bool CFontView::Create(wxWindow* parent, const wxRect& rect, int id) {
  if (!CreateChild(parent, id, rect, wxBORDER_SIMPLE | wxVSCROLL | wxHSCROLL)) return false;
  platform::UseClassicScrollBars(this);
  return true;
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

void CFontView::Draw(wxDC& dc, const wxSize& client) const {
  const font_grid::Grid g = Geometry();
  dc.SetBackgroundMode(wxTRANSPARENT);
  // A fresh device context writes in black whatever the desktop theme says,
  // and the grid is white, so a dark theme must not give white ink here.
  dc.SetTextForeground(*wxBLACK);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(*wxWHITE_BRUSH);
  dc.DrawRectangle(0, 0, client.GetWidth(), client.GetHeight());
  dc.SetBrush(wxNullBrush);

  const int columns = font_grid::ColumnsDrawn(g);
  const int rows = font_grid::RowsDrawn(g);
  const int right = g.horizontalPosition == 0 ? client.GetWidth() : columns * g.cellWidth;
  const int bottom = g.verticalPosition == 0 ? client.GetHeight() : rows * g.cellHeight;
  dc.SetPen(wxPen(dc.GetTextForeground(), 1, wxPENSTYLE_SOLID));
  // A line of no length leaves no dot, as on the platform the grid was
  // drawn for first: an empty band stays white.
  if (right > 0)
    for (int r = 1; r <= rows; ++r) dc.DrawLine(0, r * g.cellHeight, right, r * g.cellHeight);
  if (bottom > 0)
    for (int c = 1; c <= columns; ++c) dc.DrawLine(c * g.cellWidth, 0, c * g.cellWidth, bottom);
  dc.SetPen(wxNullPen);

  if (!font_) return;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const int code = font_grid::CellCode(g, r, c);
      if (!font_grid::InColumnRange(g, code)) continue;
      const font_grid::Point at = font_grid::CellOrigin(g, code);
      font_->DrawChar(dc, unsigned(code), at.x, at.y);
    }
  }
}

void CFontView::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Draw(dc, GetClientSize());
}

void CFontView::SetBar(int orientation, int rangeMax, int page, int position) {
  SetScrollbar(orientation, position, page, rangeMax);
}

// The toolkit reports sizes of the client area while it settles the layout
// of the window and its bars, with and without a bar's width, whenever the
// dialog lays out its labels again. Only a new size of the window itself
// starts the bands afresh; a mere settling sets the bars for the client
// area as it is now and keeps the bands, or a click would undo a scroll.
void CFontView::OnSize(wxSizeEvent& event) {
  event.Skip();
  const wxSize client = GetClientSize();
  const wxSize window = GetSize();
  if (client == sized_client_ && window == sized_window_) return;
  const bool resized = window != sized_window_;
  sized_client_ = client;
  sized_window_ = window;

  int verticalMax = 0, horizontalMax = 0;
  vertical_page_ = 0;
  horizontal_page_ = 0;
  if (rows_shown_ != grid_rows_) {
    verticalMax = grid_rows_ * cellHeight;
    vertical_page_ = client.GetHeight();
  }
  if (columns_shown_ != grid_columns_) {
    horizontalMax = grid_columns_ * cellWidth;
    horizontal_page_ = client.GetWidth();
  }
  if (resized) {
    vertical_position_ = 0;
    horizontal_position_ = 0;
  }
  // Whether a bar is there is the grid's to say, not the toolkit's.
  AlwaysShowScrollbars(horizontal_page_ != 0, vertical_page_ != 0);
  SetBar(wxVERTICAL, verticalMax, vertical_page_, rows_shown_ * cellHeight * vertical_position_);
  SetBar(wxHORIZONTAL, horizontalMax, horizontal_page_,
         columns_shown_ * cellWidth * horizontal_position_);
}

void CFontView::OnScroll(wxScrollWinEvent& event) {
  const bool vertical = event.GetOrientation() == wxVERTICAL;
  const wxEventType type = event.GetEventType();
  int code = -1;
  if (type == wxEVT_SCROLLWIN_LINEUP) code = font_grid::kLineUp;
  if (type == wxEVT_SCROLLWIN_LINEDOWN) code = font_grid::kLineDown;
  if (type == wxEVT_SCROLLWIN_PAGEUP) code = font_grid::kPageUp;
  if (type == wxEVT_SCROLLWIN_PAGEDOWN) code = font_grid::kPageDown;
  const bool thumb = type == wxEVT_SCROLLWIN_THUMBTRACK || type == wxEVT_SCROLLWIN_THUMBRELEASE;
  if (code < 0 && !thumb) {
    event.Skip();
    return;
  }

  // A bar the size rule took away has nothing to scroll, whatever the
  // toolkit reports for it.
  if (vertical ? rows_shown_ == grid_rows_ : columns_shown_ == grid_columns_) {
    event.Skip();
    return;
  }
  const int orientation = vertical ? wxVERTICAL : wxHORIZONTAL;
  const int rangeMax = GetScrollRange(orientation);
  int& page = vertical ? vertical_page_ : horizontal_page_;
  page = GetScrollThumb(orientation);
  const int limit = font_grid::BandLimit(rangeMax, page);
  int& position = vertical ? vertical_position_ : horizontal_position_;
  const int bandPixels = vertical ? rows_shown_ * cellHeight : columns_shown_ * cellWidth;
  const int band = thumb ? font_grid::ThumbBand(event.GetPosition(), rangeMax - page, bandPixels,
                                                limit)
                         : font_grid::StepBand(position, code, limit);
  if (band == position) {
    // A released thumb goes back to where the band in view starts.
    if (type == wxEVT_SCROLLWIN_THUMBRELEASE) SetScrollPos(orientation, bandPixels * position);
    return;
  }
  position = band;
  // A thumb being dragged stays under the pointer; it moves to the band's
  // start when released.
  if (type != wxEVT_SCROLLWIN_THUMBTRACK) SetScrollPos(orientation, bandPixels * position);
  Refresh(true);
}

// The wheel steps the bands as the bar's arrows do: the bars of this
// toolkit may have no arrows at all.
void CFontView::OnMouseWheel(wxMouseEvent& event) {
  const bool horizontal = event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL || event.ShiftDown();
  // Turning the wheel down, or a horizontal wheel right, moves forward.
  const int forward = event.GetWheelAxis() == wxMOUSE_WHEEL_HORIZONTAL ? event.GetWheelRotation()
                                                                       : -event.GetWheelRotation();
  const int notch = event.GetWheelDelta() > 0 ? event.GetWheelDelta() : 120;
  int& pending = horizontal ? horizontal_wheel_ : vertical_wheel_;
  pending += forward;
  while (pending >= notch || pending <= -notch) {
    const bool ahead = pending > 0;
    pending += ahead ? -notch : notch;
    wxScrollWinEvent step(ahead ? wxEVT_SCROLLWIN_LINEDOWN : wxEVT_SCROLLWIN_LINEUP, 0,
                          horizontal ? wxHORIZONTAL : wxVERTICAL);
    step.SetEventObject(this);
    OnScroll(step);
  }
}

void CFontView::OnLButtonUp(wxMouseEvent& event) {
  const std::string text = font_grid::ClickText(Geometry(), event.GetX(), event.GetY());
  if (auto* dialog = dynamic_cast<CDialog*>(GetParent()))
    dialog->SetDlgItemText(kCharacterTextId, text);
  event.Skip();
}
