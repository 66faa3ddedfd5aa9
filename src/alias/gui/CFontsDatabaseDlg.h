// SPDX-License-Identifier: MIT
// The fonts database dialog: the fonts of one directory's FONTS.DIR and,
// for the selected font, every name the X server knows it by (its XLFD, the
// alias of its file name and the aliases of the alias file), with the
// commands that add, edit and delete aliases. Close saves the alias file
// and offers to restart the X server; Escape and the close box close at
// once when nothing changed and ask as Close does otherwise. The dialog
// can be resized; its lists take the room there is.
#pragma once

#include <wx/listbox.h>

#include <string>
#include <vector>

#include "alias/FontsDatabase.h"
#include "browse/MainContext.h"
#include "platform/wx/Framework.h"

// Control ids of the fonts database dialog.
namespace fontsdb_ids {
constexpr int kShowFont = 1024;
constexpr int kAddAlias = 1025;
constexpr int kEditAlias = 1031;
constexpr int kDeleteAlias = 1034;
constexpr int kDirectory = 1021;
constexpr int kNameKind = 1044;
constexpr int kFontFiles = 1032;
constexpr int kNames = 1033;
}  // namespace fontsdb_ids

class CFontsDatabaseDlg : public CDialog {
 public:
  // Works on the directory in context's working path. A '/' is appended to
  // the context's source and working paths when they lack one (the caller's
  // record changes). context must outlive the dialog.
  CFontsDatabaseDlg(MainContext* context, wxWindow* parent);
  ~CFontsDatabaseDlg() override;

  // Warns about a read-only alias file, loads the database and fills the
  // lists; with no fonts it says so and ends the dialog before it shows.
  bool OnInitDialog() override;
  // Close: saves when there is something to save, then ends with IDOK.
  void OnOK() override;
  void OnCancel() override;

  const FontsDatabase& database() const { return db_; }
  const std::string& directory() const { return directory_; }
  // The entry selected in list (kFontFiles or kNames); empty for none.
  std::string SelectedName(int list) const;
  // The horizontal scroll extent recorded for list, in pixels: the width of
  // its longest name so far.
  int HorizontalExtent(int list) const;

 private:
  struct ListState {
    size_t longest = 0;  // characters of the longest name added
    int extent = 0;      // its width in pixels
  };

  wxListBox* List(int id) const { return Item<wxListBox>(id); }
  ListState& State(int list) { return list == fontsdb_ids::kFontFiles ? files_ : names_; }
  // Adds name to the sorted list, widening its extent; returns its index.
  int AddName(int list, const std::string& name);
  // Selects the first entry of list that is name; false when there is none.
  bool SelectName(int list, const std::string& name);
  void UpdateExtent(int list, const std::string& name);
  // Says why an edit of the alias text about name was not made.
  void ShowProblem(AliasResult result, const std::string& name);
  // Writes the dialog's edits into the alias file as it is now; false
  // after saying why not (message 127, or the edit another writer's change
  // refuses).
  bool Save();

  // Places the controls in the client area: the lists take the room the
  // labels and the buttons (in as many lines as they need) leave.
  void LayOut();
  // As wide as the names need, within the screen the dialog opens on.
  void SizeToNames();
  void OnSizeChange(wxSizeEvent& event);

  void FontSelection();
  void NameSelectionUpdate();
  void AddAlias();
  void EditAlias();
  void DeleteAlias();
  void SelectNewEntry(int index);
  void ShowFont();

  // Message map handlers.
  void OnAddAlias(wxCommandEvent&) { AddAlias(); }
  void OnEditAlias(wxCommandEvent&) { EditAlias(); }
  void OnDeleteAlias(wxCommandEvent&) { DeleteAlias(); }
  void OnShowFont(wxCommandEvent&) { ShowFont(); }
  void OnFontFilesSelect(wxCommandEvent&) { FontSelection(); }
  void OnNamesSelect(wxCommandEvent&) { NameSelectionUpdate(); }

  MainContext* context_;
  std::string directory_;  // ends with '/'
  FontsDatabase db_;
  // The edits made to db_, in order: Save makes them again on the alias
  // file as it is then, under the directory lock, so that a writer that
  // changed the file while the dialog was open keeps its lines.
  std::vector<AliasEdit> edits_;
  ListState files_, names_;
  // Set while Close saves and waits for the X server: the dialog still
  // takes input then, and an edit or a second Close would be lost or repeat
  // the question.
  bool closing_ = false;
  bool read_only_ = false;  // the alias file carries the read-only attribute

  wxDECLARE_EVENT_TABLE();
};
