// SPDX-License-Identifier: MIT
// The column header over a list: titled columns the user resizes by
// dragging their dividers, the last one filling the rest of the header
// (the toolkit draws a column's sort arrow at its right end, which must
// stay in view), and a click on a title that asks the owner for a sort,
// shown with the toolkit's sort arrow. The owner binds
// wxEVT_HEADER_CLICK (GetColumn() is the column clicked) and
// wxEVT_HEADER_RESIZING (GetWidth() is its new width) on the header.
#pragma once

#include <wx/headerctrl.h>

#include <vector>

class ListHeader : public wxHeaderCtrlSimple {
 public:
  // One column per title, each widths[i] pixels wide (as many as titles).
  ListHeader(wxWindow* parent, wxWindowID id, const std::vector<wxString>& titles,
             const std::vector<int>& widths);

  // The columns' widths, in pixels, in column order, as the toolkit draws
  // them. SetWidths takes every width but the last's, which fills the rest.
  std::vector<int> Widths() const;
  void SetWidths(const std::vector<int>& widths);
  // A header is worked with the mouse; Tab passes over it to its list.
  bool AcceptsFocus() const override { return false; }
  // Shows the sort arrow on column alone, pointing as ascending says.
  void ShowSort(unsigned column, bool ascending);
  // The column that shows the sort arrow and its direction; false when no
  // column shows one.
  bool SortedBy(unsigned& column, bool& ascending) const;

 private:
  void OnResizing(wxHeaderCtrlEvent& event);
  void OnEndResize(wxHeaderCtrlEvent& event);
  void OnSize(wxSizeEvent& event);
  // The last column made as wide as the header's room after the others.
  void FillLastColumn();

  std::vector<wxString> titles_;
  std::vector<int> widths_;
  int sorted_ = -1;
  bool ascending_ = true;
};
