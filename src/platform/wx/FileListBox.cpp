#include "platform/wx/FileListBox.h"

#include <strings.h>

#include <algorithm>

#include "fontdb/BuildFontsDir.h"

FileListBox::FileListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                         long style)
    : wxListBox(parent, id, pos, size, 0, nullptr, style) {
  Bind(wxEVT_LEFT_DOWN, &FileListBox::OnLeftDown, this);
  Bind(wxEVT_KEY_DOWN, &FileListBox::OnKeyDown, this);
  Bind(wxEVT_LISTBOX, &FileListBox::OnSelected, this);
}

void FileListBox::SetNames(std::vector<std::string> names) {
  std::sort(names.begin(), names.end(), FileListLess);
  wxArrayString items;
  items.reserve(names.size());
  for (const std::string& n : names) items.push_back(wxString::FromUTF8(n));
  Freeze();
  Clear();
  if (!items.empty()) Append(items);
  Thaw();
  anchor_ = -1;
}

int FileListBox::InsertSorted(const std::string& name) {
  int low = 0, high = int(GetCount());
  while (low < high) {
    int mid = (low + high) / 2;
    if (FileListLess(Name(mid), name))
      low = mid + 1;
    else
      high = mid;
  }
  Insert(wxString::FromUTF8(name), unsigned(low));
  if (anchor_ >= low) ++anchor_;
  return low;
}

int FileListBox::FindNoCase(const std::string& name) const {
  for (unsigned i = 0; i < GetCount(); ++i)
    if (strcasecmp(Name(int(i)).c_str(), name.c_str()) == 0) return int(i);
  return -1;
}

std::string FileListBox::Name(int index) const {
  return GetString(unsigned(index)).ToStdString(wxConvUTF8);
}

int FileListBox::SelectedCount() const {
  wxArrayInt selections;
  return GetSelections(selections);
}

std::vector<int> FileListBox::SelectedIndexes() const {
  wxArrayInt selections;
  GetSelections(selections);
  std::vector<int> out(selections.begin(), selections.end());
  std::sort(out.begin(), out.end());
  return out;
}

void FileListBox::SelectAll(bool select) {
  Freeze();
  for (unsigned i = 0; i < GetCount(); ++i) SetSelection(int(i), select);
  Thaw();
}

int FileListBox::Anchor() const {
  if (anchor_ >= 0 && anchor_ < int(GetCount())) return anchor_;
  // Without a click or key seen, a lone selection is its own anchor.
  std::vector<int> selected = SelectedIndexes();
  return selected.empty() ? -1 : selected.front();
}

void FileListBox::OnLeftDown(wxMouseEvent& event) {
  const int hit = HitTest(event.GetPosition());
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
  if (!extend_pending_ && event.GetSelection() != wxNOT_FOUND && SelectedCount() == 1)
    anchor_ = SelectedIndexes().front();
  extend_pending_ = false;
  event.Skip();
}
