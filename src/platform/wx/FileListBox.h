// SPDX-License-Identifier: MIT
// A multiple-selection list of file names that keeps its names in the
// order its owner gives and remembers the anchor item (the item a
// selection started from), which the toolkit does not expose. It draws
// only the rows in view, so that a directory of ten thousand fonts fills it
// at once. A filter may hide names: indexes, counts and selections are
// those of the names shown; AllNames holds every name. Typing letters
// moves to the first shown name that begins with what was typed. A second
// column may show a text its owner gives for each name (SetDetail).
#pragma once

#include <wx/vlbox.h>

#include <functional>
#include <string>
#include <vector>

class FileListBox : public wxVListBox {
 public:
  // A strict weak order of names: true when a goes before b.
  using Order = std::function<bool(const std::string& a, const std::string& b)>;

  // The names are kept in byte order until SetOrder gives another.
  FileListBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

  // Keeps the names in order from now on; the names held are sorted again
  // and lose their selection and anchor. less must not be empty.
  void SetOrder(Order less);
  // The same, but the selection, the anchor and the focused row stay with
  // their names, and the focused row is scrolled into view: a re-sort the
  // user asked for. Also for an order whose answers changed (the owner's
  // texts a sort goes by were read again).
  void Resort(Order less);

  // The text of a name's second column, and whether it is drawn dim (a
  // stand-in for a missing value rather than a value).
  struct Detail {
    std::string text;
    bool dim = false;
  };
  using DetailOf = std::function<Detail(const std::string& name)>;
  // Shows a second column from now on, whose text detail gives for each
  // name it draws (nullptr: one column). Asked only for the rows in view.
  void SetDetail(DetailOf detail);
  // How a second column's text too long for the column is shortened
  // before what is left is cut in its middle: given the text and whether
  // a text fits, the text to show (nullptr: the middle cut alone).
  using Shorten = std::function<std::string(const std::string& text,
                                            const std::function<bool(const std::string&)>& fits)>;
  void SetDetailShortener(Shorten shorten) { shorten_ = std::move(shorten); }
  // Where the second column starts, in pixels from the list's left edge;
  // the first is clipped there.
  void SetFirstColumnWidth(int width);
  // The second column's text of the shown name at index (empty without
  // SetDetail).
  Detail DetailAt(int index) const;

  // Replaces every name (sorted here); no name is selected afterwards.
  void SetNames(std::vector<std::string> names);
  // Adds every name of names that the list lacks (letter case aside) at
  // its sorted place, in one pass, keeping the selection.
  void AddNames(const std::vector<std::string>& names);
  // Selects exactly the shown names that equal one of names; the first of
  // them becomes the anchor and is scrolled into view.
  void SelectOnly(const std::vector<std::string>& names);
  // Deletes the name at index, keeping the selection of the others.
  void Delete(int index);
  // The width of the widest name, shown or not, as the list draws it, in
  // pixels.
  int WidestName() const;
  // Every name, shown or filtered out, in order.
  const std::vector<std::string>& AllNames() const { return all_; }
  // Which names to show (nullptr: all); the selection of names still shown
  // stays.
  using Filter = std::function<bool(const std::string& name)>;
  void SetFilter(Filter keep);
  // The focused row (the one the keyboard moves from); kNoItem when none.
  int Current() const;
  // The room left of a column's text and right of it, in pixels.
  static constexpr int kTextMargin = 4;
  // What Anchor and FindNoCase return when there is no such item.
  static constexpr int kNoItem = -1;

  // The index of the name that equals name without regard to ASCII case;
  // kNoItem when there is none.
  int FindNoCase(const std::string& name) const;
  // The index of the shown name that is name, byte for byte; kNoItem when
  // there is none.
  int Find(const std::string& name) const;

  unsigned GetCount() const { return unsigned(names_.size()); }
  std::string Name(int index) const { return names_.at(size_t(index)); }
  int SelectedCount() const { return int(GetSelectedCount()); }
  std::vector<int> SelectedIndexes() const;
  bool IsSelectedIndex(int index) const { return IsSelected(size_t(index)); }
  void SetSelected(int index, bool select = true) { Select(size_t(index), select); }
  // Selects or deselects every name.
  void SelectAll(bool select);
  // The anchor item; kNoItem when there is none.
  int Anchor() const;
  void SetAnchor(int index) { anchor_ = index; }

 protected:
  void OnDrawItem(wxDC& dc, const wxRect& rect, size_t n) const override;
  wxCoord OnMeasureItem(size_t n) const override;

 private:
  // text cut in its middle to fit a column of that width, margins taken.
  static wxString Fitted(const wxDC& dc, const wxString& text, int columnWidth);
  void OnLeftDown(wxMouseEvent& event);
  // Over a row shown cut, a tooltip holds the whole of it.
  void OnMotion(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnChar(wxKeyEvent& event);
  // Shows the names of all_ that the filter keeps, reselecting by name.
  void ApplyFilter();
  // Makes index the only selected row, the focused row and the anchor, and
  // tells the owner as a click would.
  void Jump(int index);
  void OnSelected(wxCommandEvent& event);
  // Applies the selection of names (by name) after the rows moved.
  void Reselect(const std::vector<std::string>& selected);
  std::vector<std::string> SelectedNames() const;

  Order less_;
  Filter keep_;
  DetailOf detail_;
  Shorten shorten_;
  int first_width_ = 0;
  int tip_row_ = -1;  // the row the tooltip was last made for
  std::vector<std::string> all_;    // every name, in order
  std::vector<std::string> names_;  // the names shown: those of all_ that keep_ takes
  std::string typed_;               // the type-ahead prefix
  long typed_at_ = 0;               // when its last key came, in ms
  int anchor_ = -1;
  int current_ = -1;  // the row the last selection change was about
  bool extend_pending_ = false;  // a shift key or click is extending the selection
};
