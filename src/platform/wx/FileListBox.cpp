// SPDX-License-Identifier: MIT
#include "platform/wx/FileListBox.h"

#include <strings.h>

#include <algorithm>
#include <unordered_set>

#include <wx/control.h>
#include <wx/dc.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/time.h>

#include "platform/wx/Framework.h"

namespace {

// A pause longer than this starts a new type-ahead prefix.
constexpr long kTypeAheadPauseMs = 1000;

// The name in ASCII lower case, the fold FindNoCase compares by.
std::string Folded(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

}  // namespace

FileListBox::FileListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxVListBox(parent, id, pos, size, wxLB_MULTIPLE | wxBORDER_SUNKEN),
      less_(std::less<std::string>()) {
  SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX));
  Bind(wxEVT_LEFT_DOWN, &FileListBox::OnLeftDown, this);
  Bind(wxEVT_MOTION, &FileListBox::OnMotion, this);
  Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
    tip_row_ = wxNOT_FOUND;
    event.Skip();
  });
  Bind(wxEVT_KEY_DOWN, &FileListBox::OnKeyDown, this);
  Bind(wxEVT_CHAR, &FileListBox::OnChar, this);
  Bind(wxEVT_LISTBOX, &FileListBox::OnSelected, this);
}

void FileListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const {
  dc.SetFont(GetFont());
  const wxColour text =
      wxSystemSettings::GetColour(IsSelected(n) ? wxSYS_COLOUR_HIGHLIGHTTEXT : wxSYS_COLOUR_LISTBOXTEXT);
  dc.SetTextForeground(text);
  const int y = rect.y + (rect.height - dc.GetCharHeight()) / 2;
  if (!detail_) {
    dc.DrawText(DisplayText(names_[n]), rect.x + kTextMargin, y);
    return;
  }
  wxRect first = rect, second = rect;
  first.width = std::min(rect.width, first_width_);
  second.x = rect.x + first.width;
  second.width = rect.width - first.width;
  {
    // Deflated copies: Deflate changes the rectangle it is called on.
    wxDCClipper clip(dc, wxRect(first).Deflate(kTextMargin, 0));
    dc.DrawText(Fitted(dc, DisplayText(names_[n]), first.width), rect.x + kTextMargin, y);
  }
  if (second.width <= 2 * kTextMargin) return;
  const Detail detail = detail_(names_[n]);
  // A stand-in is dim, but stays readable on the selection's colour.
  if (detail.dim && !IsSelected(n))
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
  std::string shown = detail.text;
  if (shorten_) {
    const int room = second.width - 2 * kTextMargin;
    shown = shorten_(shown, [&dc, room](const std::string& t) {
      return dc.GetTextExtent(DisplayText(t)).x <= room;
    });
  }
  wxDCClipper clip(dc, wxRect(second).Deflate(kTextMargin, 0));
  // What is left of a shortened text is cut at its end: its start holds
  // the fields that differ.
  const wxString label = DisplayText(shown);
  dc.DrawText(shown == detail.text
                  ? Fitted(dc, label, second.width)
                  : wxControl::Ellipsize(label, dc, wxELLIPSIZE_END, second.width - 2 * kTextMargin),
              second.x + kTextMargin, y);
}

wxString FileListBox::Fitted(const wxDC& dc, const wxString& text, int columnWidth) {
  // Cut in the middle: the names of one family differ at their ends (the
  // encoding of an XLFD, the registry of a file name).
  return wxControl::Ellipsize(text, dc, wxELLIPSIZE_MIDDLE, columnWidth - 2 * kTextMargin);
}

void FileListBox::OnMotion(wxMouseEvent& event) {
  event.Skip();
  if (!detail_) return;
  const int row = VirtualHitTest(event.GetPosition().y);
  if (row == tip_row_) return;
  tip_row_ = row;
  if (row == wxNOT_FOUND) {
    UnsetToolTip();
    return;
  }
  // The whole of a row that its columns show cut.
  wxClientDC dc(this);
  dc.SetFont(GetFont());
  const wxString name = DisplayText(names_[size_t(row)]);
  const wxString detail = DisplayText(detail_(names_[size_t(row)]).text);
  const int second = GetClientSize().x - first_width_;
  const bool cut = Fitted(dc, name, first_width_) != name || Fitted(dc, detail, second) != detail;
  if (cut)
    SetToolTip(name + "\n" + detail);
  else
    UnsetToolTip();
}

void FileListBox::SetDetail(DetailOf detail) {
  detail_ = std::move(detail);
  Refresh();
}

void FileListBox::SetFirstColumnWidth(int width) {
  first_width_ = std::max(0, width);
  Refresh();
}

FileListBox::Detail FileListBox::DetailAt(int index) const {
  if (!detail_ || index < 0 || size_t(index) >= names_.size()) return Detail();
  return detail_(names_[size_t(index)]);
}

wxCoord FileListBox::OnMeasureItem(size_t) const { return GetCharHeight() + 6; }

void FileListBox::SetOrder(Order less) {
  less_ = std::move(less);
  SetNames(std::move(all_));
}

void FileListBox::Resort(Order less) {
  const std::vector<std::string> selected = SelectedNames();
  const std::string anchor = Anchor() == kNoItem ? std::string() : names_[size_t(Anchor())];
  const std::string current = Current() == kNoItem ? std::string() : names_[size_t(Current())];
  less_ = std::move(less);
  std::sort(all_.begin(), all_.end(), less_);
  std::vector<std::string> shown;
  shown.reserve(names_.size());
  for (const std::string& name : all_)
    if (!keep_ || keep_(name)) shown.push_back(name);
  names_ = std::move(shown);
  // Reselect walks the selection in the list's order.
  std::vector<std::string> ordered = selected;
  std::sort(ordered.begin(), ordered.end(), less_);
  Reselect(ordered);
  anchor_ = current_ = -1;
  for (size_t i = 0; i < names_.size(); ++i) {
    if (!anchor.empty() && names_[i] == anchor) anchor_ = int(i);
    if (!current.empty() && names_[i] == current) current_ = int(i);
  }
  if (current_ >= 0) {
    DoSetCurrent(current_);
    if (!IsRowVisible(size_t(current_))) ScrollToRow(size_t(current_));
  }
}

void FileListBox::SetNames(std::vector<std::string> names) {
  std::sort(names.begin(), names.end(), less_);
  all_ = std::move(names);
  names_.clear();
  for (const std::string& name : all_)
    if (!keep_ || keep_(name)) names_.push_back(name);
  DeselectAll();
  SetItemCount(names_.size());
  anchor_ = -1;
  current_ = -1;
  typed_.clear();
  Refresh();
}

void FileListBox::SetFilter(Filter keep) {
  keep_ = std::move(keep);
  ApplyFilter();
}

void FileListBox::ApplyFilter() {
  const std::vector<std::string> selected = SelectedNames();
  const std::string anchor = Anchor() == kNoItem ? std::string() : names_[size_t(Anchor())];
  names_.clear();
  for (const std::string& name : all_)
    if (!keep_ || keep_(name)) names_.push_back(name);
  SetItemCount(names_.size());
  Reselect(selected);
  anchor_ = -1;
  current_ = -1;
  for (size_t i = 0; i < names_.size() && !anchor.empty(); ++i)
    if (names_[i] == anchor) anchor_ = int(i);
}

std::vector<std::string> FileListBox::SelectedNames() const {
  std::vector<std::string> out;
  for (int i : SelectedIndexes()) out.push_back(names_[size_t(i)]);
  return out;
}

// Both the shown names and selected are in the list's order, so one walk
// finds them all. Each run of rows is selected at once: a row at a time,
// the toolkit repaints and records rows one by one, which takes seconds
// for ten thousand.
void FileListBox::Reselect(const std::vector<std::string>& selected) {
  DeselectAll();
  size_t next = 0;
  size_t runStart = names_.size();
  for (size_t i = 0; i <= names_.size(); ++i) {
    const bool take = i < names_.size() && next < selected.size() && names_[i] == selected[next];
    if (take) {
      if (runStart == names_.size()) runStart = i;
      ++next;
    } else if (runStart != names_.size()) {
      SelectRange(runStart, i - 1);
      runStart = names_.size();
    }
  }
  Refresh();
}

void FileListBox::AddNames(const std::vector<std::string>& names) {
  std::unordered_set<std::string> held;
  for (const std::string& name : all_) held.insert(Folded(name));
  std::vector<std::string> added;
  for (const std::string& name : names)
    if (held.insert(Folded(name)).second) added.push_back(name);
  if (added.empty()) return;
  std::sort(added.begin(), added.end(), less_);
  std::vector<std::string> merged;
  merged.reserve(all_.size() + added.size());
  std::merge(all_.begin(), all_.end(), added.begin(), added.end(), std::back_inserter(merged),
             less_);
  all_ = std::move(merged);
  // The shown names are still the old ones: the filter keeps their
  // selection and anchor as it shows the new ones.
  ApplyFilter();
}

void FileListBox::SelectOnly(const std::vector<std::string>& names) {
  const std::unordered_set<std::string> wanted(names.begin(), names.end());
  DeselectAll();
  anchor_ = -1;
  // A run of wanted rows at a time: Select makes each row it selects the
  // current one, scrolling the list to it, a thousand times for a batch of
  // a thousand fonts. The list's own current row ends on the last wanted
  // row, as it did then.
  size_t last = names_.size();
  for (size_t i = 0; i < names_.size();) {
    if (!wanted.count(names_[i])) {
      ++i;
      continue;
    }
    size_t end = i + 1;
    while (end < names_.size() && wanted.count(names_[end])) ++end;
    SelectRange(i, end - 1);
    if (anchor_ < 0) anchor_ = int(i);
    last = end - 1;
    i = end;
  }
  if (last < names_.size()) DoSetCurrent(last);
  current_ = anchor_;
  if (anchor_ >= 0) ScrollToRow(size_t(anchor_));
  Refresh();
}

void FileListBox::Delete(int index) {
  if (index < 0 || size_t(index) >= names_.size()) return;
  std::vector<std::string> selected = SelectedNames();
  const std::string name = names_[size_t(index)];
  selected.erase(std::remove(selected.begin(), selected.end(), name), selected.end());
  names_.erase(names_.begin() + index);
  auto inAll = std::find(all_.begin(), all_.end(), name);
  if (inAll != all_.end()) all_.erase(inAll);
  SetItemCount(names_.size());
  Reselect(selected);
  if (anchor_ == index)
    anchor_ = -1;
  else if (anchor_ > index)
    --anchor_;
}

int FileListBox::WidestName() const {
  wxClientDC dc(const_cast<FileListBox*>(this));
  dc.SetFont(GetFont());
  int widest = 0;
  wxString longest;
  for (const std::string& name : all_) {
    const wxString text = DisplayText(name);
    const int width = dc.GetTextExtent(text).x;
    if (width > widest) {
      widest = width;
      longest = text;
    }
  }
  // The cut measures a text by its characters' extents, which can add up
  // to a little more than the whole text's.
  for (int slack = 0; slack < 32 && Fitted(dc, longest, widest + 2 * kTextMargin) != longest; ++slack)
    ++widest;
  return widest;
}

int FileListBox::FindNoCase(const std::string& name) const {
  for (size_t i = 0; i < names_.size(); ++i)
    if (strcasecmp(names_[i].c_str(), name.c_str()) == 0) return int(i);
  return kNoItem;
}

int FileListBox::Find(const std::string& name) const {
  const auto found = std::find(names_.begin(), names_.end(), name);
  return found == names_.end() ? kNoItem : int(found - names_.begin());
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

int FileListBox::Current() const {
  if (current_ >= 0 && current_ < int(names_.size())) return current_;
  return Anchor();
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

void FileListBox::OnChar(wxKeyEvent& event) {
  const int key = event.GetUnicodeKey();
  // Shift is part of a letter typed (a capital); the other modifiers make
  // a shortcut.
  if (key == WXK_NONE || key <= ' ' || (event.GetModifiers() & ~wxMOD_SHIFT) != 0) {
    event.Skip();
    return;
  }
  const long now = long(wxGetLocalTimeMillis().GetValue());
  if (now - typed_at_ > kTypeAheadPauseMs) typed_.clear();
  typed_at_ = now;
  typed_ += Folded(wxString(wxUniChar(key)).ToStdString(wxConvUTF8));
  for (size_t i = 0; i < names_.size(); ++i)
    if (Folded(names_[i]).compare(0, typed_.size(), typed_) == 0) {
      Jump(int(i));
      return;
    }
}

void FileListBox::Jump(int index) {
  DeselectAll();
  Select(size_t(index), true);
  DoSetCurrent(index);
  anchor_ = index;
  current_ = index;
  Refresh();
  wxCommandEvent changed(wxEVT_LISTBOX, GetId());
  changed.SetEventObject(this);
  changed.SetInt(index);
  extend_pending_ = false;
  ProcessWindowEvent(changed);
}

// A selection made without extending starts at the item now selected.
void FileListBox::OnSelected(wxCommandEvent& event) {
  current_ = event.GetInt();
  if (!extend_pending_ && SelectedCount() == 1) anchor_ = SelectedIndexes().front();
  extend_pending_ = false;
  event.Skip();
}
