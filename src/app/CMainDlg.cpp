// SPDX-License-Identifier: MIT
#include "app/CMainDlg.h"

#include <wx/button.h>

#include <cstdlib>

#include "convert/FontFileType.h"
#include "fontdb/BuildFontsDir.h"
#include "platform/Desktop.h"
#include "platform/posix/Files.h"
#include "platform/wx/About.h"
#include "platform/wx/HelpWindow.h"
#include "res/StringTable.h"

using namespace main_ids;

wxBEGIN_EVENT_TABLE(CMainDlg, CDialog)
  EVT_MENU(ToolkitMenuId(res::kCmdExit), CMainDlg::OnExit)
  EVT_MENU(ToolkitMenuId(res::kCmdRefresh), CMainDlg::OnRefresh)
  EVT_MENU(ToolkitMenuId(res::kCmdConvert), CMainDlg::OnConvertCommand)
  EVT_MENU(ToolkitMenuId(res::kCmdDelete), CMainDlg::OnDeleteCommand)
  EVT_BUTTON(kSelectAllBdf, CMainDlg::OnSelectAllBdf)
  EVT_BUTTON(kSelectAllFon, CMainDlg::OnSelectAllFon)
  EVT_LISTBOX(kBdfList, CMainDlg::OnBdfListSelect)
  EVT_LISTBOX(kFonList, CMainDlg::OnFonListSelect)
  EVT_LISTBOX_DCLICK(kFonList, CMainDlg::OnShowFont)
  EVT_LISTBOX_DCLICK(kBdfList, CMainDlg::OnShowSourceFont)
  EVT_TEXT(kBdfFilter, CMainDlg::OnFilterText)
  EVT_TEXT(kFonFilter, CMainDlg::OnFilterText)
  EVT_MENU(ToolkitMenuId(res::kCmdShowFont), CMainDlg::OnShowFont)
  EVT_MENU(ToolkitMenuId(res::kCmdShowSourceFont), CMainDlg::OnShowSourceFont)
  EVT_ACTIVATE(CMainDlg::OnActivate)
  EVT_BUTTON(kConvert, CMainDlg::OnConvertButton)
  EVT_BUTTON(kDelete, CMainDlg::OnDeleteButton)
  EVT_MENU(ToolkitMenuId(res::kCmdBuildFontsDir), CMainDlg::OnBuildFontsDirCommand)
  EVT_MENU(ToolkitMenuId(res::kCmdHelp), CMainDlg::OnHelp)
  EVT_MENU(ToolkitMenuId(res::kCmdAbout), CMainDlg::OnAbout)
  EVT_MENU(ToolkitMenuId(res::kCmdEditFontsDatabase), CMainDlg::OnEditFontsDatabase)
  EVT_MENU(ToolkitMenuId(res::kCmdFontProperties), CMainDlg::OnFontProperties)
  EVT_MENU(ToolkitMenuId(res::kCmdExportBdf), CMainDlg::OnExportBdf)
  EVT_MENU(ToolkitMenuId(res::kCmdCheckDirectory), CMainDlg::OnCheckDirectory)
  EVT_MENU(ToolkitMenuId(res::kCmdFindByName), CMainDlg::OnFindByName)
  EVT_MENU_RANGE(kFirstSupportCommand, kLastSupportCommand, CMainDlg::OnSupportCommand)
  EVT_TREE_ITEM_EXPANDING(kSourceTree, CMainDlg::OnTreeExpanding)
  EVT_TREE_ITEM_EXPANDING(kDestinationTree, CMainDlg::OnTreeExpanding)
  EVT_TREE_ITEM_COLLAPSING(kSourceTree, CMainDlg::OnTreeCollapsing)
  EVT_TREE_ITEM_COLLAPSING(kDestinationTree, CMainDlg::OnTreeCollapsing)
  EVT_TREE_SEL_CHANGED(kSourceTree, CMainDlg::OnTreeSelChanged)
  EVT_TREE_SEL_CHANGED(kDestinationTree, CMainDlg::OnTreeSelChanged)
  // Mouse clicks on the trees (the disk check) are bound by the panes: the
  // toolkit reports them to the tree, not to the dialog.
  EVT_CLOSE(CMainDlg::OnCloseWindow)
wxEND_EVENT_TABLE()

namespace {

// The key and number the support library is attached with.
constexpr int kSupportNumber = 5;

}  // namespace

CMainDlg::CMainDlg(wxWindow* parent, platform::Drives* drives)
    : CDialog(res::kMainDialog, parent),
      context_(std::make_unique<MainContext>()),
      drives_(drives ? *drives : platform::SystemDrives()),
      sources_(*this, drives_),
      destination_(*this, drives_),
      parts_{*this, sources_, destination_, *context_},
      build_(parts_),
      convert_(parts_, build_),
      delete_(parts_),
      show_font_(parts_),
      show_source_(parts_),
      edit_fonts_database_(parts_),
      font_properties_(parts_),
      export_bdf_(parts_),
      check_directory_(parts_),
      find_by_name_(parts_) {
  icon_.CopyFromBitmap(wxBitmap(res::ProgramIconXpm()));
  context_->icon = &icon_;
  const std::string current = platform::CurrentDirectory().substr(0, kMaxPath - 1);
  context_->sourcePath = current;
  context_->workingPath = current;
  sources_.SetDirectory(current);
  destination_.SetDirectory(current);
  sources_.SetSelectionListener([this] { UpdateCommands(); });
  destination_.SetSelectionListener([this] {
    UpdateCommands();
    ShowDestinationInTitle();
  });
}

CMainDlg::~CMainDlg() {
  // The trees outlive the image list they share.
  for (FilePane* pane : {static_cast<FilePane*>(&sources_), static_cast<FilePane*>(&destination_)})
    if (wxTreeCtrl* tree = pane->tree().ctrl()) tree->SetImageList(nullptr);
}

FilePane& CMainDlg::PaneOf(int id) {
  if (id == kSourceTree || id == kBdfList || id == kBdfFilter) return sources_;
  return destination_;
}

int CMainDlg::IsReadOnlyFile(const std::string& path) { return platform::IsReadOnlyFile(path); }

int CMainDlg::FontFileType(const std::string& name) { return ::FontFileType(name); }

std::string CMainDlg::TitleFor(const std::string& destination) {
  return std::string(StringText(ids::kTitle)) + " \u2014 " + destination;
}

void CMainDlg::ShowDestinationInTitle() {
  const wxString title = DisplayText(TitleFor(destination_.directory()));
  if (GetTitle() != title) SetTitle(title);
}

void CMainDlg::InitTrees() {
  images_.reset(MakeTreeImages());
  sources_.InitTree(images_.get());
  destination_.InitTree(images_.get());
  InsertDrives();
  destination_.tree().SelectPath(destination_.directory(), true);
  sources_.tree().SelectPath(sources_.directory(), true);
}

int CMainDlg::InsertDrives() {
  int count = 0;
  for (const std::string& root : drives_.Roots())
    if (sources_.tree().InsertDrive(root) && destination_.tree().InsertDrive(root)) ++count;
  return count;
}

void CMainDlg::UpdateCommands() {
  struct Command {
    int button, menu, list;
    bool enabled;
  };
  for (const Command& c : {Command{kConvert, res::kCmdConvert, kBdfList, convert_.Enabled()},
                           Command{kDelete, res::kCmdDelete, kFonList, delete_.Enabled()}}) {
    wxWindow* button = GetDlgItem(c.button);
    // A disabled control loses the focus to no window at all, and the
    // window's keys (F1, Ctrl+Q) would go nowhere.
    if (!c.enabled && button && FindFocus() == button)
      if (wxWindow* list = GetDlgItem(c.list)) list->SetFocus();
    EnableDlgItem(c.button, c.enabled);
    EnableMenuItem(c.menu, c.enabled);
  }
  EnableMenuItem(res::kCmdShowFont, show_font_.Enabled());
  EnableMenuItem(res::kCmdFontProperties, font_properties_.Enabled());
  EnableMenuItem(res::kCmdExportBdf, export_bdf_.Enabled());
}

bool CMainDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  AddListControls();
  RestoreGeometry();
  RestoreSettings();
  // The source list shows its names in the order Build FONTS.DIR writes
  // them; the FON list so too, until the user sorts it otherwise.
  if (FileListBox* list = sources_.list()) list->SetOrder(FileListLess);
  if (FileListBox* list = destination_.list()) list->SetOrder(destination_.Order());
  InitTrees();
  sources_.InstallDropTargets();
  destination_.InstallDropTargets();
  destination_.FillList();
  sources_.FillList();
  context_->mainWindow = this;
  ShowDestinationInTitle();
  UpdateCommands();
  SetIcon(icon_);
  LoadSupportLibrary();
  return true;
}

void CMainDlg::LoadSupportLibrary() {
  if (!support_.Load(platform::GetInstalledLibraryPath())) return;
  support_.Attach(this, kFirstSupportCommand, platform::SupportLibraryKey(), kSupportNumber,
                  wxTheApp);
}

// Escape never closes the main window; F1 shows the help, as Help > Help.
bool CMainDlg::PreTranslateKey(const wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_F1) {
    ShowHelp();
    return false;
  }
  if (HandleShortcut(event)) return false;
  return event.GetKeyCode() != WXK_ESCAPE;
}

bool CMainDlg::HandleShortcut(const wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  const bool control = event.GetModifiers() == wxMOD_CONTROL;
  wxWindow* focus = FindFocus();
  const bool inSources = focus && focus == GetDlgItem(kBdfList);
  const bool inFonts = focus && focus == GetDlgItem(kFonList);
  if (key == WXK_F5 && !event.HasAnyModifiers()) {
    Reread();
    return true;
  }
  if (key == WXK_F10 && !event.HasAnyModifiers()) {
    OpenMenu(0);
    return true;
  }
  if (control && (key == WXK_RETURN || key == WXK_NUMPAD_ENTER)) {
    if (convert_.Enabled()) RunKeepingFocus([this] { convert_.OnConvert(); });
    return true;
  }
  if (control && (key == 'Q' || key == 'q')) {
    SaveSettings();
    EndDialog(IDOK);
    return true;
  }
  if (control && (key == 'A' || key == 'a') && (inSources || inFonts)) {
    PaneOf(inSources ? kBdfList : kFonList).SelectEverything();
    return true;
  }
  if (key == WXK_DELETE && inFonts && !event.HasAnyModifiers()) {
    RunKeepingFocus([this] { delete_.OnDelete(); });
    return true;
  }
  if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER) return false;
  // Enter presses the button that has the focus, and nothing else.
  if (dynamic_cast<wxButton*>(focus)) return false;
  OnEnter(focus);
  return true;
}

// In a list Enter opens the focused font, in a tree it opens or closes the
// item, in a folder box it goes to the folder typed.
void CMainDlg::OnEnter(wxWindow* focus) {
  const bool inSources = focus && focus == GetDlgItem(kBdfList);
  const bool inFonts = focus && focus == GetDlgItem(kFonList);
  if (focus && (focus == GetDlgItem(kBdfPath) || focus == GetDlgItem(kFonPath))) {
    PaneOf(focus == GetDlgItem(kBdfPath) ? kSourceTree : kDestinationTree).GoToTypedPath();
  } else if (inSources) {
    show_source_.Run();
  } else if (inFonts) {
    show_font_.Run();
  } else if (auto* tree = dynamic_cast<wxTreeCtrl*>(focus)) {
    // With nothing selected the toolkit answers with its hidden root item,
    // which stands for no drive and cannot be closed.
    const wxTreeItemId item = tree->GetSelection();
    if (item.IsOk() && item != tree->GetRootItem())
      tree->IsExpanded(item) ? tree->Collapse(item) : tree->Expand(item);
  }
}

void CMainDlg::OnConvertCommand(wxCommandEvent&) {
  if (convert_.Enabled()) RunKeepingFocus([this] { convert_.OnConvert(); });
}

void CMainDlg::OnDeleteCommand(wxCommandEvent&) {
  if (delete_.Enabled()) RunKeepingFocus([this] { delete_.OnDelete(); });
}

// The dialogs a command opens take the focus and give it back to the
// control that had it; a disabled control would hold it where no key
// reaches the window.
void CMainDlg::RunKeepingFocus(const std::function<void()>& command) {
  wxWindow* had = FindFocus();
  command();
  if (!had || had->IsEnabled()) return;
  wxWindow* list = GetDlgItem(had == GetDlgItem(kConvert) ? kBdfList : kFonList);
  if (list) list->SetFocus();
}

void CMainDlg::Reread() {
  sources_.tree().SyncDrives();
  destination_.tree().SyncDrives();
  sources_.RefillKeepingSelection();
  destination_.RefillKeepingSelection();
}

void CMainDlg::RereadChangedLists() {
  sources_.RereadIfChanged();
  destination_.RereadIfChanged();
}

void CMainDlg::OnActivate(wxActivateEvent& event) {
  event.Skip();
  if (event.GetActive()) RereadChangedLists();
}

void CMainDlg::EnableMenuItem(int id, bool enable) {
  for (size_t i = 0; wxMenu* menu = MenuPopup(i); ++i) EnableMenuCommand(menu, id, enable);
}

void CMainDlg::OnInitMenuPopup(wxMenu* menu) {
  context_->workingPath = destination_.directory();
  EnableMenuCommand(menu, res::kCmdEditFontsDatabase, edit_fonts_database_.Enabled());
  EnableMenuCommand(menu, res::kCmdBuildFontsDir, build_.Enabled());
  EnableMenuCommand(menu, res::kCmdShowFont, show_font_.Enabled());
  EnableMenuCommand(menu, res::kCmdShowSourceFont, show_source_.Enabled());
  EnableMenuCommand(menu, res::kCmdConvert, convert_.Enabled());
  EnableMenuCommand(menu, res::kCmdDelete, delete_.Enabled());
  EnableMenuCommand(menu, res::kCmdFontProperties, font_properties_.Enabled());
  EnableMenuCommand(menu, res::kCmdExportBdf, export_bdf_.Enabled());
  EnableMenuCommand(menu, res::kCmdCheckDirectory, check_directory_.Enabled());
  EnableMenuCommand(menu, res::kCmdFindByName, find_by_name_.Enabled());
}

void CMainDlg::OnBuildFontsDirCommand(wxCommandEvent&) {
  build_.BuildFontsDir();
  destination_.UpdateStatus();
}

void CMainDlg::OnExit(wxCommandEvent&) {
  SaveSettings();
  EndDialog(IDOK);
}

void CMainDlg::OnCloseWindow(wxCloseEvent&) {
  SaveSettings();
  support_.Detach();
  support_.Unload();
  EndDialog(IDCANCEL);
}

// The user guide from the installation directory, in the program's own
// help window.
void CMainDlg::ShowHelp() { ShowHelpWindow(this, platform::GetInstalledPath() + "glyphdesk.html"); }

void CMainDlg::OnAbout(wxCommandEvent&) { QZVAbout(this, icon_, 2); }

void CMainDlg::OnSupportCommand(wxCommandEvent& event) { support_.OnCommand(event.GetId()); }
