#include "platform/wx/ListHeader.h"

#include <algorithm>

namespace {

// Narrower than this, a column's title and text are no longer readable,
// and its divider is hard to catch again.
constexpr int kSmallestWidth = 24;

}  // namespace

ListHeader::ListHeader(wxWindow* parent, wxWindowID id, const std::vector<wxString>& titles,
                       const std::vector<int>& widths)
    : wxHeaderCtrlSimple(parent, id, wxDefaultPosition, wxDefaultSize, 0),
      titles_(titles),
      widths_(widths) {
  widths_.resize(titles_.size(), wxCOL_WIDTH_DEFAULT);
  SetWidths(widths_);
  Bind(wxEVT_HEADER_RESIZING, &ListHeader::OnResizing, this);
  Bind(wxEVT_HEADER_END_RESIZE, &ListHeader::OnResizing, this);
}

std::vector<int> ListHeader::Widths() const { return widths_; }

// The simple header keeps its columns to itself: they are made again with
// the new widths, the sort arrow with them.
void ListHeader::SetWidths(const std::vector<int>& widths) {
  for (size_t i = 0; i < widths_.size() && i < widths.size(); ++i)
    widths_[i] = std::max(kSmallestWidth, widths[i]);
  DeleteAllColumns();
  for (size_t i = 0; i < titles_.size(); ++i) {
    wxHeaderColumnSimple column(titles_[i], widths_[i], wxALIGN_LEFT,
                                wxCOL_RESIZABLE | wxCOL_SORTABLE);
    column.SetMinWidth(kSmallestWidth);
    AppendColumn(column);
  }
  if (sorted_ >= 0) ShowSortIndicator(unsigned(sorted_), ascending_);
}

void ListHeader::ShowSort(unsigned column, bool ascending) {
  if (column >= titles_.size()) return;
  sorted_ = int(column);
  ascending_ = ascending;
  ShowSortIndicator(column, ascending);
}

bool ListHeader::SortedBy(unsigned& column, bool& ascending) const {
  if (sorted_ < 0) return false;
  column = unsigned(sorted_);
  ascending = ascending_;
  return true;
}

// The width is recorded here and the event goes on to the simple header,
// which draws the column at it, and to the owner.
void ListHeader::OnResizing(wxHeaderCtrlEvent& event) {
  const unsigned column = unsigned(event.GetColumn());
  if (column < widths_.size()) widths_[column] = std::max(kSmallestWidth, event.GetWidth());
  event.Skip();
}
