// A multiple-selection list of file names that keeps its names in the
// program's file-list order and remembers the anchor item (the item a
// selection started from), which the toolkit does not expose.
#pragma once

#include <wx/listbox.h>

#include <string>
#include <vector>

class FileListBox : public wxListBox {
 public:
  FileListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

  // Replaces every name (sorted here); no name is selected afterwards.
  void SetNames(std::vector<std::string> names);
  // Inserts name at its sorted place; returns its index.
  int InsertSorted(const std::string& name);
  // The index of the name that equals name without regard to ASCII case;
  // -1 when there is none.
  int FindNoCase(const std::string& name) const;
  std::string Name(int index) const;
  int SelectedCount() const;
  std::vector<int> SelectedIndexes() const;
  // Selects or deselects every name.
  void SelectAll(bool select);
  // The anchor item; -1 when there is none.
  int Anchor() const;
  void SetAnchor(int index) { anchor_ = index; }

 private:
  void OnLeftDown(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnSelected(wxCommandEvent& event);

  int anchor_ = -1;
  bool extend_pending_ = false;  // a shift key or click is extending the selection
};
