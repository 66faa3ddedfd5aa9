// SPDX-License-Identifier: MIT
// The main window: a source and a destination pane (tree, file list,
// filter and status line each), the menu and the commands. It owns the
// parts, lays them out, routes the toolkit's events to them and keeps the
// settings; the panes and the commands do the work. Its life is the
// program's.
#pragma once

#include <wx/icon.h>
#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include <functional>
#include <memory>
#include <string>

#include "alias/gui/EditFontsDatabase.h"
#include "browse/DriveWatch.h"
#include "browse/FilePane.h"
#include "browse/MainContext.h"
#include "browse/MainIds.h"
#include "browse/MainParts.h"
#include "convert/gui/ConvertCommands.h"
#include "convert/gui/FontFileCommands.h"
#include "fontdb/gui/BuildCommand.h"
#include "fontdb/gui/DirectoryCommands.h"
#include "platform/Drives.h"
#include "platform/wx/Framework.h"
#include "platform/wx/SupportLibrary.h"
#include "viewer/gui/ShowFontCommand.h"

class UserSettings;

class CMainDlg : public CDialog {
 public:
  // drives: the volumes the trees show (the machine's by default).
  explicit CMainDlg(wxWindow* parent = nullptr, platform::Drives* drives = nullptr);
  ~CMainDlg() override;

  MainContext& context() { return *context_; }
  SourcePane& sources() { return sources_; }
  DestinationPane& destination() { return destination_; }
  // The pane of a tree or list id (kSourceTree, kBdfList: the sources).
  FilePane& PaneOf(int id);
  DriveWatch& drives() { return drives_; }

  // platform::kReadOnly when path exists and carries the read-only
  // attribute, else platform::kNotReadOnly.
  static int IsReadOnlyFile(const std::string& path);
  static int FontFileType(const std::string& name);
  // The window's title: the program's name and the destination folder (an
  // absolute path, so that TitleFor("/") begins every title it has).
  static std::string TitleFor(const std::string& destination);

  // Both trees' drives, as the machine has them; how many.
  int InsertDrives();
  // F5: both trees and both lists read again from the file system.
  void Reread();
  // The lists whose directory changed since they were filled, read again
  // with their selection kept: what another program made or removed shows
  // when the window is used again.
  void RereadChangedLists();
  // Help > Help and F1: the user guide of the installation directory in the
  // help window, modally.
  void ShowHelp();
  // The controls in a window of the given client size.
  void LayoutControls();
  // The least client size at which every control is in view, at the
  // window's font.
  wxSize SmallestClientSize() const;
  // The window's size, position and both folders into the settings file.
  void SaveSettings() const;

  bool OnInitDialog() override;
  void OnInitMenuPopup(wxMenu* menu) override;

 protected:
  bool PreTranslateKey(const wxKeyEvent& event) override;

 private:
  void InitTrees();
  // Convert, Delete and Show Font enabled as their commands allow; the
  // focus, when it was on a button that is now disabled, given to that
  // side's list, so that the window's keys keep working.
  void UpdateCommands();
  // The title names the destination.
  void ShowDestinationInTitle();
  // Enables a menu item wherever the menu bar holds it.
  void EnableMenuItem(int id, bool enable);
  void LoadSupportLibrary();
  // The folder boxes, filter boxes and status lines, and the window's size
  // rules.
  void AddListControls();
  // Tab through the controls in the order they are seen.
  void OrderForTab();
  // Size, position and folders of the last run, where they still exist.
  void RestoreSettings();
  void RestoreGeometry();
  // Enter, Ctrl+Enter, Delete, Ctrl+A, F5, F10, Ctrl+Q: true when the key
  // was handled.
  bool HandleShortcut(const wxKeyEvent& event);
  // Enter: what it does where the focus is.
  void OnEnter(wxWindow* focus);
  void OnSize(wxSizeEvent& event);

  // Message map handlers.
  void OnExit(wxCommandEvent&);
  void OnCloseWindow(wxCloseEvent&);
  void OnSelectAllBdf(wxCommandEvent&) { sources_.ToggleSelect(); }
  void OnSelectAllFon(wxCommandEvent&) { destination_.ToggleSelect(); }
  void OnBdfListSelect(wxCommandEvent&) { sources_.OnSelChange(); }
  void OnFonListSelect(wxCommandEvent&) { destination_.OnSelChange(); }
  void OnShowFont(wxCommandEvent&) { show_font_.Run(); }
  void OnShowSourceFont(wxCommandEvent&) { show_source_.Run(); }
  void OnActivate(wxActivateEvent& event);
  void OnFilterText(wxCommandEvent& event) { PaneOf(event.GetId()).ApplyFilter(); }
  void OnHelp(wxCommandEvent&) { ShowHelp(); }
  void OnAbout(wxCommandEvent&);
  void OnSupportCommand(wxCommandEvent&);
  void OnEditFontsDatabase(wxCommandEvent&) { edit_fonts_database_.Run(); }
  void OnConvertButton(wxCommandEvent&) { RunKeepingFocus([this] { convert_.OnConvert(); }); }
  void OnDeleteButton(wxCommandEvent&) { RunKeepingFocus([this] { delete_.OnDelete(); }); }
  void OnConvertCommand(wxCommandEvent&);
  void OnDeleteCommand(wxCommandEvent&);
  // Runs a command; where the focus was on a control the command disabled
  // (its button, with nothing left selected), it goes to that side's list.
  void RunKeepingFocus(const std::function<void()>& command);
  void OnRefresh(wxCommandEvent&) { Reread(); }
  void OnBuildFontsDirCommand(wxCommandEvent&);
  void OnFontProperties(wxCommandEvent&) { font_properties_.Run(); }
  void OnExportBdf(wxCommandEvent&) { export_bdf_.Run(); }
  void OnCheckDirectory(wxCommandEvent&) { check_directory_.Run(); }
  void OnFindByName(wxCommandEvent&) { find_by_name_.Run(); }
  void OnTreeExpanding(wxTreeEvent& event) { PaneOf(event.GetId()).tree().OnExpanding(event); }
  void OnTreeCollapsing(wxTreeEvent& event) { PaneOf(event.GetId()).tree().OnCollapsing(event); }
  void OnTreeSelChanged(wxTreeEvent& event) { PaneOf(event.GetId()).OnTreeSelChanged(event); }

  std::unique_ptr<MainContext> context_;
  wxIcon icon_;
  SupportLibrary support_;
  DriveWatch drives_;
  SourcePane sources_;
  DestinationPane destination_;
  std::unique_ptr<wxImageList> images_;
  MainParts parts_;
  BuildFontsDirCommand build_;
  ConvertCommand convert_;
  DeleteCommand delete_;
  ShowFontCommand show_font_;
  ShowSourceFontCommand show_source_;
  EditFontsDatabaseCommand edit_fonts_database_;
  FontPropertiesCommand font_properties_;
  ExportBdfCommand export_bdf_;
  CheckDirectoryCommand check_directory_;
  FindByNameCommand find_by_name_;

  wxDECLARE_EVENT_TABLE();
};
