// SPDX-License-Identifier: MIT
// One side of the main window: its directory tree, its file list with the
// Select All button, the filter box above the list and the status line
// under it, and the directory they show. A pane works on the template's
// controls (and those the window adds below them) by their ids, and tells
// its owner through a callback whenever its selection may have changed.
//
// SourcePane lists the BDF/PCF and Windows raster font files of the source
// directory, with the XLFD of each; DestinationPane the .fon files of the
// destination, with the font name column the destination's fonts.dir gives.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "browse/DirectoryTree.h"
#include "browse/MainIds.h"
#include "platform/wx/FileListBox.h"

class CDialog;
class DriveWatch;
class ListHeader;
struct PlacedFont;
class UserSettings;
class wxHeaderCtrlEvent;
class wxImageList;
class wxWindow;

class FilePane {
 public:
  // The ids of a side's controls, and the captions of its Select All button.
  struct Ids {
    int tree, list, filter, status, selectAll, path;
    int selectAllText, deselectAllText;  // string table ids
  };
  FilePane(CDialog& owner, DriveWatch& drives, const Ids& ids);
  virtual ~FilePane() = default;
  FilePane(const FilePane&) = delete;
  FilePane& operator=(const FilePane&) = delete;

  DirectoryTree& tree() { return tree_; }
  const DirectoryTree& tree() const { return tree_; }
  FileListBox* list() const;
  // The directory the tree shows as selected, without a trailing '/' (but
  // for a drive's root).
  const std::string& directory() const { return directory_; }
  void SetDirectory(const std::string& directory) { directory_ = directory; }
  // The all-selected flag of the Select All button: 1 when it deselects.
  int allSelected() const { return all_selected_; }
  // Whether the side's command (Convert, Delete) is offered: while a name
  // the list shows is selected.
  bool offersCommand() const;
  // Called whenever the selection of the list may have changed.
  void SetSelectionListener(std::function<void()> listener) { listener_ = std::move(listener); }

  // The tree control attached and its clicks bound.
  void InitTree(wxImageList* images);
  void InstallDropTargets();

  // The list read from the directory, nothing selected.
  void FillList();
  // Select All / Deselect All.
  void ToggleSelect();
  // Ctrl+A in the list: everything selected.
  void SelectEverything();
  // The Select All button and the owner told of a new selection.
  void OnSelChange();
  // The line under the list: how many of its names are selected, and how
  // many the filter hides.
  void UpdateStatus();
  // Shows in the list only the names the filter text takes.
  void ApplyFilter();
  // The list read again from its directory, the names selected before
  // selected again where they still are.
  void RefillKeepingSelection();
  // The list read again when its directory changed since it was filled.
  void RereadIfChanged();
  // Enter in the folder box: the folder typed there (absolute, or relative
  // to the one shown; on the source side also a font file, selected in its
  // folder) is shown. A path that is no folder the tree can show is named
  // in a message and the place stays as it was; false then.
  bool GoToTypedPath();

  // Tree notifications, as the toolkit reports them.
  void OnTreeSelChanged(wxTreeEvent& event);
  void OnTreeClick(const wxPoint& point);

  // Dropped paths: a folder is selected in the tree, and on the source side
  // font files are selected in their folder. False when none of them could
  // be taken.
  bool DropPaths(const std::vector<std::string>& paths);

 protected:
  CDialog& owner() const { return owner_; }
  // The names the list shows of the directory.
  virtual std::vector<std::string> ListedNames() const = 0;
  // Whether dropped files (not only a folder) are taken.
  virtual bool TakesDroppedFiles() const { return false; }
  // Whether a name passes a filter that is a font name pattern.
  virtual bool MatchesPattern(const std::string& pattern, const std::string& name) const;
  // Whether the list shows a name it holds, whatever the filter: a pane
  // that learns of a name after listing it that it is none of its files.
  virtual bool Shows(const std::string&) const { return true; }
  // The list's filter set again after what Shows or MatchesPattern answer
  // changed, the selection of the names still shown kept.
  void Refilter();
  // The filter box's text.
  std::string FilterText() const;
  // Before the list is filled, and before and after the status line is
  // written: a pane with more to show than the names.
  virtual void BeforeFill() {}
  virtual void AfterFill() {}
  virtual void BeforeStatus() {}
  virtual void AfterStatus() {}
  // Before the tree's selection takes the pane to another directory (or
  // the same again), and after the list of the new one is filled.
  virtual void LeavingDirectory() {}
  virtual void EnteredDirectory() {}

 private:
  void Notify() const {
    if (listener_) listener_();
  }
  // The folder box shows the directory, unless it shows it already (what
  // the user is typing there stays while the list is merely read again).
  void ShowPath();
  // The list's filter: the filter box's text and Shows.
  void SetListFilter();

  CDialog& owner_;
  DriveWatch& drives_;
  const Ids ids_;
  DirectoryTree tree_;
  std::string directory_;
  int all_selected_ = 0;
  std::string shown_path_;  // what the folder box was last given
  std::string list_stamp_;  // DirectoryStamp at the last FillList
  std::function<void()> listener_;
};

class SourcePane : public FilePane {
 public:
  SourcePane(CDialog& owner, DriveWatch& drives);

  // The pixel sizes of the sizes box beside Convert, at which outline fonts
  // are converted and previewed (ParsePixelSizes); false, sizes untouched,
  // when its text gives none.
  bool OutlineSizes(std::vector<int>& sizes) const;
  // The box's text as the user typed it.
  std::string OutlineSizesText() const;

  // A batch may take sources from several folders: the names selected in
  // a folder stay selected when the tree goes to another, and come back
  // selected in the list when it returns there. The paths of the sources
  // selected in folders other than the one shown, folder by folder in the
  // order they were left.
  std::vector<std::string> KeptSources() const;
  // Those and then the paths of the names selected in the list: what
  // Convert converts.
  std::vector<std::string> SelectedSources() const;
  // The selections of the other folders dropped (a batch has taken them).
  void ForgetKeptSources();
  // The XLFD of a name of the list: the line of the source directory's
  // fonts.dir, else the one the font holds once read (LearnSome); nullptr
  // while it is not known, empty for a font that gives none.
  const std::string* FontNameOf(const std::string& name) const;
  // Reads the sources the list knows only by name, the rows in view first,
  // until budget has passed: a .fon or .fnt file leaves the list when it
  // is no Windows raster font of another program (a converted .FON file,
  // a damaged one), and each source not in fonts.dir gives its XLFD. True
  // while some remain; the window calls it when idle.
  bool LearnSome(std::chrono::milliseconds budget);

 protected:
  std::vector<std::string> ListedNames() const override;
  bool TakesDroppedFiles() const override { return true; }
  void LeavingDirectory() override;
  void EnteredDirectory() override;
  // The status line also counts the sources selected in other folders.
  void AfterStatus() override;
  bool MatchesPattern(const std::string& pattern, const std::string& name) const override;
  bool Shows(const std::string& name) const override;
  void BeforeFill() override;

 private:
  // Each folder left with a selection, and the names selected there.
  std::vector<std::pair<std::string, std::vector<std::string>>> kept_;
  // What reading a source told.
  struct Facts {
    bool isSource = true;
    std::string xlfd;
  };
  // Learns what a name's file gives.
  enum class Learned { kKnown, kNamed, kNoSource };  // known already, a source, none
  Learned Learn(const std::string& name);
  void SetUpList();

  // The XLFD of each file the source directory's fonts.dir lists.
  std::unordered_map<std::string, std::string> indexed_names_;
  // The fields all those names agree on: where a narrow column cuts them.
  std::vector<bool> agreed_fields_;
  // What the files the index does not settle gave when read.
  std::unordered_map<std::string, Facts> learned_;
  size_t next_to_learn_ = 0;  // the first name of the list not yet read in order
  bool list_set_up_ = false;
};

class DestinationPane : public FilePane {
 public:
  // The FON list's columns, in the header's order.
  static constexpr int kFileColumn = main_ids::kFonFileColumn;
  static constexpr int kNameColumn = main_ids::kFonNameColumn;

  DestinationPane(CDialog& owner, DriveWatch& drives);

  // The FON list's column header, made over parent (the window adds it to
  // its controls); the list's second column set up.
  ListHeader* MakeHeader(wxWindow* parent, int id);
  // The list sorted by column (kFileColumn, kNameColumn), the header's
  // arrow on it; selection and focused row stay with their names.
  void Sort(int column, bool ascending);
  void RestoreColumns(const UserSettings& settings);
  void SaveColumns(UserSettings& settings) const;
  // The order the list starts in: the saved one, else by file name.
  FileListBox::Order Order() const;
  // The XLFD the destination's fonts.dir lists for name, a file of the FON
  // list, as read at the last fill of the list or change of the index;
  // nullptr when the index has no line for it. Valid until the next read.
  const std::string* IndexedFontName(const std::string& name) const;
  // Fonts a Convert run put in place join the list, their font names the
  // ones the run wrote into the index: it is not read again for them.
  void AddPlacedFonts(const std::vector<PlacedFont>& fonts);

 protected:
  std::vector<std::string> ListedNames() const override;
  bool MatchesPattern(const std::string& pattern, const std::string& name) const override;
  void BeforeFill() override { ReadFontIndex(); }
  // Until the user sets the File column's width, it fits the names, as
  // far as the list's width allows.
  void AfterFill() override;
  void FitFileColumn();
  void BeforeStatus() override { KeepFontIndexCurrent(); }
  void AfterStatus() override;

 private:
  // The destination's fonts.dir read into the names IndexedFontName gives.
  void ReadFontIndex();
  // Reads the index again when it changed since it was read (Convert,
  // Delete, Build FONTS.DIR, another program), the list re-sorted when it
  // goes by font name.
  void KeepFontIndexCurrent();
  // The XLFD of a name of the list: the index's, or for a file the index
  // does not list, the one the file holds; empty when it is no converted
  // font.
  std::string FontNameOf(const std::string& name) const;
  ListHeader* Header() const;
  void OnHeaderClick(wxHeaderCtrlEvent& event);
  void OnHeaderResizing(wxHeaderCtrlEvent& event);

  int header_id_ = 0;
  // The XLFD of each file the destination's index lists, by the name its
  // line gives, and the index's stamp when it was read.
  std::unordered_map<std::string, std::string> indexed_names_;
  // The fields all those names agree on: where a narrow column cuts them.
  std::vector<bool> agreed_fields_;
  std::string index_stamp_;
  bool width_chosen_ = false;  // the File column's width was set by the user
  int widest_name_ = 0;        // the longest name's width, in pixels
  int sort_column_ = kFileColumn;
  bool sort_ascending_ = true;
};
