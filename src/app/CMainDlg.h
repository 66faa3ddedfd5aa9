// The main window: source and destination trees and file lists, the menu
// and the commands. Its life is the program's.
#pragma once

#include <wx/icon.h>

#include <memory>
#include <string>

#include "app/MainContext.h"
#include "platform/wx/FileListBox.h"
#include "platform/wx/Framework.h"
#include "platform/wx/SupportLibrary.h"

class CMainDlg : public CDialog {
 public:
  explicit CMainDlg(wxWindow* parent = nullptr);
  ~CMainDlg() override;

  MainContext& context() { return *context_; }
  const std::string& sourceDirectory() const { return source_directory_; }
  const std::string& destinationDirectory() const { return destination_directory_; }
  void SetSourceDirectory(const std::string& dir) { source_directory_ = dir; }
  void SetDestinationDirectory(const std::string& dir) { destination_directory_ = dir; }
  int bdfAllSelected() const { return bdf_all_selected_; }
  int fonAllSelected() const { return fon_all_selected_; }

  // 1 when path exists and carries the read-only attribute, else -1.
  static int IsReadOnlyFile(const std::string& path);

  // Font file lists (browse/FileLists.cpp).
  static int FontFileType(const std::string& name);
  void FillList(int list);
  void ToggleSelectBdf();
  void ToggleSelectFon();
  void OnBdfSelChange();
  void OnFonSelChange();

  bool OnInitDialog() override;
  void OnInitMenuPopup(wxMenu* menu) override;

 protected:
  bool PreTranslateKey(const wxKeyEvent& event) override;

 private:
  FileListBox* List(int id) const { return Item<FileListBox>(id); }
  // Enables a menu item wherever the menu bar holds it.
  void EnableMenuItem(int id, bool enable);
  void LoadSupportLibrary();

  // Message map handlers.
  void OnExit(wxCommandEvent&);
  void OnCloseWindow(wxCloseEvent&);
  void OnSelectAllBdf(wxCommandEvent&) { ToggleSelectBdf(); }
  void OnSelectAllFon(wxCommandEvent&) { ToggleSelectFon(); }
  void OnBdfListSelect(wxCommandEvent&) { OnBdfSelChange(); }
  void OnFonListSelect(wxCommandEvent&) { OnFonSelChange(); }
  void OnHelp(wxCommandEvent&);
  void OnAbout(wxCommandEvent&);
  void OnSupportCommand(wxCommandEvent&);

  std::unique_ptr<MainContext> context_;
  std::string destination_directory_;
  std::string source_directory_;
  int bdf_all_selected_ = 0;
  int fon_all_selected_ = 0;
  wxIcon icon_;
  SupportLibrary support_;

  wxDECLARE_EVENT_TABLE();
};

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
constexpr int kFirstSupportCommand = 2000;
constexpr int kLastSupportCommand = 2006;
}  // namespace main_ids
