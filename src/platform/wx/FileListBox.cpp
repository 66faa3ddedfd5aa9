#include "platform/wx/FileListBox.h"

#include <strings.h>

#include <algorithm>

#include <wx/dc.h>
#include <wx/settings.h>

#include "platform/wx/Framework.h"

namespace {

constexpr int kTextMargin = 4;

}  // namespace

FileListBox::FileListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxVListBox(parent, id, pos, size, wxLB_MULTIPLE | wxBORDER_SUNKEN),
      less_(std::less<std::string>()) {
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX));
  Bind(wxEVT_LEFT_DOWN, &FileListBox::OnLeftDown, this);
  Bind(wxEVT_KEY_DOWN, &FileListBox::OnKeyDown, this);
  Bind(wxEVT_LISTBOX, &FileListBox::OnSelected, this);
}

void FileListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
  dc.SetFont(GetFont());
  dc.SetTextForeground(wxSystemSettings::GetColour(IsSelected(n) ? wxSYS_COLOUR_HIGHLIGHTTEXT
                                                                 : wxSYS_COLOUR_LISTBOXTEXT));
  const wxString text = DisplayText(names_[n]);
  const int y = rect.y + (rect.height - dc.GetCharHeight()) / 2;
  dc.DrawText(text, rect.x + kTextMargin, y);
}

wxCoord FileListBox::OnMeasureItem(size_t) const { return GetCharHeight() + 6; }

void FileListBox::SetOrder(Order less) {
  less_ = std::move(less);
  SetNames(std::move(names_));
}

void FileListBox::SetNames(std::vector<std::string> names) {
  std::sort(names.begin(), names.end(), less_);
  names_ = std::move(names);
  DeselectAll();
  SetItemCount(names_.size());
  anchor_ = -1;
  Refresh();
}

std::vector<std::string> FileListBox::SelectedNames() const {
  std::vector<std::string> out;
  for (int i : SelectedIndexes()) out.push_back(names_[size_t(i)]);
  return out;
}

void FileListBox::Reselect(const std::vector<std::string>& selected) {
  DeselectAll();
  size_t next = 0;
  for (size_t i = 0; i < names_.size() && next < selected.size(); ++i)
    if (names_[i] == selected[next]) {
      Select(i, true);
      ++next;
    }
  Refresh();
}

int FileListBox::InsertSorted(const std::string& name) {
  const std::vector<std::string> selected = SelectedNames();
  auto at = std::lower_bound(names_.begin(), names_.end(), name, less_);
  const int index = int(at - names_.begin());
  names_.insert(at, name);
  SetItemCount(names_.size());
  Reselect(selected);
  if (anchor_ >= index) ++anchor_;
  return index;
}

void FileListBox::Delete(int index) {
  if (index < 0 || size_t(index) >= names_.size()) return;
  std::vector<std::string> selected = SelectedNames();
  selected.erase(std::remove(selected.begin(), selected.end(), names_[size_t(index)]), selected.end());
  names_.erase(names_.begin() + index);
  SetItemCount(names_.size());
  Reselect(selected);
  if (anchor_ == index)
    anchor_ = -1;
  else if (anchor_ > index)
    --anchor_;
}

int FileListBox::FindNoCase(const std::string& name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (strcasecmp(names_[i].c_str(), name.c_str()) == 0) return int(i);
  return kNoItem;
}

std::vector<int> FileListBox::SelectedIndexes() const {
  std::vector<int> out;
  unsigned long cookie = 0;
  for (int i = GetFirstSelected(cookie); i != wxNOT_FOUND; i = GetNextSelected(cookie))
    out.push_back(i);
  std::sort(out.begin(), out.end());
  return out;
}

void FileListBox::SelectAll(bool select) {
  if (select)
    wxVListBox::SelectAll();
  else
    DeselectAll();
  Refresh();
}

int FileListBox::Anchor() const {
  if (anchor_ >= 0 && anchor_ < int(names_.size())) return anchor_;
  // Without a click or key seen, a lone selection is its own anchor.
  std::vector<int> selected = SelectedIndexes();
  return selected.empty() ? kNoItem : selected.front();
}

void FileListBox::OnLeftDown(wxMouseEvent& event) {
  const int hit = VirtualHitTest(event.GetPosition().y);
  extend_pending_ = event.ShiftDown();
  if (hit != wxNOT_FOUND && !event.ShiftDown()) anchor_ = hit;
  event.Skip();
}

void FileListBox::OnKeyDown(wxKeyEvent& event) {
  extend_pending_ = event.ShiftDown();
  event.Skip();
}

// A selection made without extending starts at the item now selected.
void FileListBox::OnSelected(wxCommandEvent& event) {
  if (!extend_pending_ && SelectedCount() == 1) anchor_ = SelectedIndexes().front();
  extend_pending_ = false;
  event.Skip();
}
