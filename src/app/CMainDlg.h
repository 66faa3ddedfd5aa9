// SPDX-License-Identifier: MIT
// The main window: source and destination trees and file lists, the menu
// and the commands. Its life is the program's.
#pragma once

#include <wx/icon.h>
#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/Drives.h"
#include "app/MainContext.h"
#include "operations/FontOperations.h"
#include "platform/wx/FileListBox.h"
#include "platform/wx/Framework.h"
#include "platform/wx/SupportLibrary.h"

// Control ids of the main window.
namespace main_ids {
constexpr int kSourceTree = 1003;
constexpr int kDestinationTree = 1004;
constexpr int kBdfList = 1005;
constexpr int kFonList = 1006;
constexpr int kSelectAllBdf = 1007;
constexpr int kConvert = 1008;
constexpr int kDelete = 1009;
constexpr int kSelectAllFon = 1010;
// Controls the window adds below its template's.
constexpr int kBdfFilter = 1320;
constexpr int kFonFilter = 1321;
constexpr int kBdfStatus = 1322;
constexpr int kFonStatus = 1323;
constexpr int kFontNameStatus = 1324;  // the focused font's XLFD
constexpr int kFonHeader = 1325;       // the FON list's column header
constexpr int kOutlineSizes = 1326;    // the pixel sizes of outline fonts, beside Convert
// The FON list's columns, in the header's order.
constexpr int kFonFileColumn = 0;
constexpr int kFonNameColumn = 1;
constexpr int kFirstSupportCommand = 2000;
constexpr int kLastSupportCommand = 2006;
}  // namespace main_ids

// What CheckDisk finds, in the numbers the tree's click handling takes.
namespace disk_check {
constexpr int kNotReady = 0;     // no volume can be read in the drive
constexpr int kNothingToDo = 1;  // no removable or CD-ROM drive, or the disk seen last time
constexpr int kChanged = 4;      // another disk than the one seen last time
}  // namespace disk_check

class UserSettings;
class wxHeaderCtrlEvent;

class CMainDlg : public CDialog {
 public:
  // drives: the volumes the trees show (the machine's by default).
  explicit CMainDlg(wxWindow* parent = nullptr, platform::Drives* drives = nullptr);
  ~CMainDlg() override;

  MainContext& context() { return *context_; }
  const std::string& sourceDirectory() const { return source_directory_; }
  const std::string& destinationDirectory() const { return destination_directory_; }
  void SetSourceDirectory(const std::string& dir) { source_directory_ = dir; }
  void SetDestinationDirectory(const std::string& dir) { destination_directory_ = dir; }
  int bdfAllSelected() const { return bdf_all_selected_; }
  int fonAllSelected() const { return fon_all_selected_; }

  // platform::kReadOnly when path exists and carries the read-only
  // attribute, else platform::kNotReadOnly.
  static int IsReadOnlyFile(const std::string& path);

  // Font file lists (browse/FileLists.cpp).
  static int FontFileType(const std::string& name);
  void FillList(int list);
  void ToggleSelectBdf();
  void ToggleSelectFon();
  void OnBdfSelChange();
  void OnFonSelChange();
  // Show Font (app/ShowFontCommand.cpp): the anchor item of the FON list in
  // the Show Font dialog; nothing without an anchor item.
  void ShowFont();
  // Help > Help and F1: the user guide of the installation directory in the
  // help window, modally.
  void ShowHelp();

  // Convert and Delete commands (convert/ConvertCommands.cpp).
  void OnConvert();
  void OnDelete();
  // Converts the file that the conversion job of the main context describes
  // (source path, font file type, destination in the working path) and
  // leaves its FONTS.DIR name in the result name. first: the command's first
  // file; several: more than one file is selected. 1 converted, 0 skipped
  // at the user's answer, -1 cancelled by an earlier answer, -2 failed to
  // write the destination, -3 the source is no usable font (its reason in
  // the context's unusableReason).
  enum ConvertOneResult {
    kConvertDone = 1,
    kConvertSkipped = 0,
    kConvertCancelled = -1,
    kConvertFailed = -2,
    kConvertUnusable = -3,
  };
  int ConvertOne(bool first, bool several);
  // Shows the confirmation dialog modally over parent; returns IDYES, IDNO,
  // IDOK (Yes to All) or IDCANCEL.
  static int AskConfirmation(const std::string& prompt, const std::string& path, bool several,
                             wxWindow* parent);

  // Build FONTS.DIR command (fontdb/BuildCommand.cpp): the destination's
  // index rebuilt from every name of the FON list, then a message saying how
  // many fonts it lists, or which names gave no font.
  void BuildFontsDir();
  // The same rebuild without any message; false when the index could not be
  // written (it is as it was).
  bool BuildIndexQuietly();

  // Enter or a double click on a source: its preview (viewer/gui/).
  void ShowSourcePreview();
  // F5: both trees and both lists read again from the file system.
  void Reread();
  // The lists whose directory changed since they were filled, read again
  // with their selection kept: what another program made or removed shows
  // when the window is used again.
  void RereadChangedLists();
  // The list read again from its directory, the names selected before
  // selected again where they still are.
  void RefillKeepingSelection(int list);
  // The line under a list: how many of its names are selected and, for the
  // FON list, the focused font's XLFD.
  void UpdateStatus(int list);
  // Shows in the list only the names the filter text takes.
  void ApplyFilter(int list);
  // The FON list sorted by column (kFonFileColumn, kFonNameColumn), the
  // header's arrow on it; selection and focused row stay with their names.
  void SortFonList(int column, bool ascending);
  // The XLFD the destination's fonts.dir lists for name, a file of the FON
  // list, as read at the last fill of the list or change of the index;
  // nullptr when the index has no line for it. Valid until the next read.
  const std::string* IndexedFontName(const std::string& name) const;
  // Dropped paths: font files or a folder on the source side select them
  // there, a folder on the destination side selects it. False when none of
  // them could be taken.
  bool DropPaths(int tree, const std::vector<std::string>& paths);
  // The controls in a window of the given client size.
  void LayoutControls();
  // The pixel sizes of the sizes box beside Convert, at which outline fonts
  // are converted and previewed (ParsePixelSizes); false, sizes untouched,
  // when its text gives none.
  bool OutlineSizes(std::vector<int>& sizes) const;

  // Directory trees (browse/DirectoryTrees.cpp). tree is 1003 or 1004.
  // Each drive and directory item keeps its path and name in the bytes the
  // file system gave; its label shows them as DisplayText does. Every path
  // below comes from those bytes, never from a label.
  int InsertDrives();
  bool InsertDrive(const std::string& root, int tree);
  void AddPlaceholder(const wxTreeItemId& item, int tree);
  int ExpandItem(const wxTreeItemId& item, const std::string& path, int tree);
  static bool HasSubdirectories(const std::string& path);
  void AddPlaceholderIfSubdirs(const wxTreeItemId& item, const std::string& path, int tree);
  void SyncPlaceholder(const wxTreeItemId& item, const std::string& path, int tree);
  int RemoveChildren(const wxTreeItemId& item, int tree);
  bool IsRoot(const wxTreeItemId& item, int tree) const;
  wxTreeItemId RootOf(const wxTreeItemId& item, int tree) const;
  // The full path of item: a drive's root with its '/', a directory
  // without one; empty for a placeholder.
  std::string ItemPath(const wxTreeItemId& item, int tree) const;
  bool DirectoryExists(const std::string& path) const;
  // The first item from first along its siblings whose name (a drive's
  // root, a directory's name) is text, byte for byte; not ok when none is.
  wxTreeItemId FindSibling(const wxTreeItemId& first, const std::string& text, int tree) const;
  bool SelectPath(const std::string& path, int tree, bool select);
  uint32_t VolumeSerial(const std::string& root);
  // The disk check of a clicked item's text (a drive root, or a directory's
  // name, which is no root): a disk_check code. Records the serial number
  // read, or kNoSerial when none could be.
  int CheckDisk(const std::string& text);
  void RefreshDrive(const std::string& root, int tree);
  void SyncSubtree(const wxTreeItemId& item, const std::string& path, int tree);
  wxTreeCtrl* Tree(int id) const { return Item<wxTreeCtrl>(id); }
  // The last volume serial number seen for a removable or CD-ROM drive.
  uint32_t StoredSerial(const std::string& root) const;

  // Tree notifications, as the toolkit reports them.
  void OnTreeExpanding(wxTreeEvent& event);
  void OnTreeCollapsing(wxTreeEvent& event);
  void OnTreeSelChanged(wxTreeEvent& event);
  void OnTreeClick(int tree, const wxPoint& point);

  // The window's size, position and both folders into the settings file.
  void SaveSettings() const;

  bool OnInitDialog() override;
  void OnInitMenuPopup(wxMenu* menu) override;

 protected:
  bool PreTranslateKey(const wxKeyEvent& event) override;

 private:
  FileListBox* List(int id) const { return Item<FileListBox>(id); }
  // The directory string and file list that go with a tree.
  std::string& TreeDirectory(int tree) {
    return tree == main_ids::kSourceTree ? source_directory_ : destination_directory_;
  }
  int TreeList(int tree) const;
  void InitTrees();
  // When the directory of the reported item is gone: cancels the expansion
  // or collapse, removes the item and returns true.
  bool DropVanished(wxTreeEvent& event, const std::string& path);
  // Deletes the item of path once the current notification is over, when
  // its directory is still gone. The item is found again by its path then:
  // what runs before may have deleted it already.
  void DeleteVanishedLater(int tree, const std::string& path);
  // The item below from whose path is path, among the items the tree holds
  // now; not ok when there is none.
  wxTreeItemId FindItemOfPath(const wxTreeItemId& from, const std::string& path, int tree) const;
  wxTreeItemId InsertSubdirectory(const wxTreeItemId& parent, const std::string& name,
                                  const std::string& path, int tree);
  // Enables a menu item wherever the menu bar holds it.
  void EnableMenuItem(int id, bool enable);
  void LoadSupportLibrary();
  // The filter boxes and status lines, and the window's size rules.
  void AddListControls();
  // Size, position and folders of the last run, where they still exist.
  void RestoreSettings();
  void RestoreGeometry();
  void InstallDropTargets();
  // Enter, Delete, Ctrl+A, F5, Ctrl+Q: true when the key was handled.
  bool HandleShortcut(const wxKeyEvent& event);
  // The XLFD of a name of the FON list: the index's, or for a file the
  // index does not list, the one the file holds; empty when it is no
  // converted font.
  std::string FontNameOf(const std::string& name) const;
  // The FON list's header and second column (browse/FonListColumns.cpp).
  void AddFonHeader();
  // The destination's fonts.dir read into the names IndexedFontName gives.
  void ReadFontIndex();
  // Reads the index again when it changed since it was read (Convert,
  // Delete, Build FONTS.DIR, another program), the list re-sorted when it
  // goes by font name.
  void KeepFontIndexCurrent();
  FileListBox::Order FonListOrder() const;
  void OnFonHeaderClick(wxHeaderCtrlEvent& event);
  void OnFonHeaderResizing(wxHeaderCtrlEvent& event);
  void RestoreFonColumns(const UserSettings& settings);
  void SaveFonColumns(UserSettings& settings) const;
  void OnSize(wxSizeEvent& event);

  // Message map handlers.
  void OnExit(wxCommandEvent&);
  void OnCloseWindow(wxCloseEvent&);
  void OnSelectAllBdf(wxCommandEvent&) { ToggleSelectBdf(); }
  void OnSelectAllFon(wxCommandEvent&) { ToggleSelectFon(); }
  void OnBdfListSelect(wxCommandEvent&) { OnBdfSelChange(); }
  void OnFonListSelect(wxCommandEvent&) { OnFonSelChange(); }
  void OnShowFont(wxCommandEvent&) { ShowFont(); }
  void OnFonListDoubleClick(wxCommandEvent&) { ShowFont(); }
  void OnBdfListDoubleClick(wxCommandEvent&) { ShowSourcePreview(); }
  void OnShowSourceFont(wxCommandEvent&) { ShowSourcePreview(); }
  void OnActivate(wxActivateEvent& event);
  void OnFilterText(wxCommandEvent& event);
  void OnHelp(wxCommandEvent&);
  void OnAbout(wxCommandEvent&);
  void OnSupportCommand(wxCommandEvent&);
  // Edit Fonts Database (app/EditFontsDatabase.cpp).
  void OnEditFontsDatabase(wxCommandEvent&);
  void OnConvertButton(wxCommandEvent&) { OnConvert(); }
  void OnDeleteButton(wxCommandEvent&) { OnDelete(); }
  void OnBuildFontsDirCommand(wxCommandEvent&) {
    BuildFontsDir();
    UpdateStatus(main_ids::kFonList);
  }
  void RepaintDuringBatch();
  // What a Convert batch did.
  struct BatchOutcome {
    std::vector<std::string> indexNames;   // the index names of the fonts made, in order
    std::vector<std::string> namesOnDisk;  // the same files as the directory names them
    std::vector<std::string> unusable;     // sources that are no usable font
    int stop = kConvertDone;  // kConvertCancelled or kConvertFailed when that ended it
  };
  BatchOutcome ConvertBatch(const std::string& source, const std::string& destination,
                            const std::vector<std::string>& names);
  bool PrepareIndex(const std::string& destination);

  std::unique_ptr<MainContext> context_;
  BuildOutcome last_build_;
  std::map<int, std::string> list_stamps_;  // DirectoryStamp at the last FillList, by list
  std::string destination_directory_;
  std::string source_directory_;
  int bdf_all_selected_ = 0;
  int fon_all_selected_ = 0;
  wxIcon icon_;
  SupportLibrary support_;
  platform::Drives* drives_;
  std::map<std::string, uint32_t> serials_;  // by drive root
  std::unique_ptr<wxImageList> images_;
  // The XLFD of each file the destination's index lists, by the name its
  // line gives, and the index's stamp when it was read.
  std::unordered_map<std::string, std::string> indexed_names_;
  std::string index_stamp_;
  int sort_column_ = main_ids::kFonFileColumn;
  bool sort_ascending_ = true;

  wxDECLARE_EVENT_TABLE();
};

