// SPDX-License-Identifier: MIT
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
  Bind(wxEVT_HEADER_END_RESIZE, &ListHeader::OnEndResize, this);
  Bind(wxEVT_SIZE, &ListHeader::OnSize, this);
}

// What the toolkit's columns hold, which is what it draws.
std::vector<int> ListHeader::Widths() const {
  std::vector<int> out;
  for (unsigned i = 0; i < GetColumnCount(); ++i) out.push_back(GetColumn(i).GetWidth());
  return out;
}

// The simple header keeps its columns to itself: they are made again with
// the new widths, the sort arrow with them.
void ListHeader::SetWidths(const std::vector<int>& widths) {
  for (size_t i = 0; i < widths_.size() && i < widths.size(); ++i)
    widths_[i] = std::max(kSmallestWidth, widths[i]);
  int others = 0;
  for (size_t i = 0; i + 1 < widths_.size(); ++i) others += widths_[i];
  if (!widths_.empty() && GetClientSize().x > 0)
    widths_.back() = std::max(kSmallestWidth, GetClientSize().x - others);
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
  Refresh();
}

bool ListHeader::SortedBy(unsigned& column, bool& ascending) const {
  for (unsigned i = 0; i < GetColumnCount(); ++i)
    if (GetColumn(i).IsSortKey()) {
      column = i;
      ascending = GetColumn(i).IsSortOrderAscending();
      return true;
    }
  return false;
}

// The width is recorded here and the event goes on to the simple header,
// which draws the column at it, and to the owner.
void ListHeader::OnResizing(wxHeaderCtrlEvent& event) {
  const unsigned column = unsigned(event.GetColumn());
  if (column < widths_.size()) widths_[column] = std::max(kSmallestWidth, event.GetWidth());
  event.Skip();
}

// Once the simple header has taken the width.
void ListHeader::OnEndResize(wxHeaderCtrlEvent& event) {
  OnResizing(event);
  CallAfter([this] { FillLastColumn(); });
}

void ListHeader::OnSize(wxSizeEvent& event) {
  event.Skip();
  FillLastColumn();
}

void ListHeader::FillLastColumn() {
  if (widths_.empty()) return;
  int others = 0;
  for (size_t i = 0; i + 1 < widths_.size(); ++i) others += widths_[i];
  const int room = std::max(kSmallestWidth, GetClientSize().x - others);
  if (room == widths_.back() && Widths() == widths_) return;
  std::vector<int> widths = widths_;
  widths.back() = room;
  SetWidths(widths);
  Refresh();
}
