// SPDX-License-Identifier: MIT
#include "app/CMainDlg.h"

#include <wx/button.h>

#include <cstdlib>

#include "fontdb/BuildFontsDir.h"
#include "fontdb/FontsDir.h"
#include "platform/Desktop.h"
#include "platform/posix/Files.h"
#include "platform/wx/About.h"
#include "platform/wx/HelpWindow.h"
#include "res/StringTable.h"

using namespace main_ids;

wxBEGIN_EVENT_TABLE(CMainDlg, CDialog)
  EVT_MENU(ToolkitMenuId(res::kCmdExit), CMainDlg::OnExit)
  EVT_BUTTON(kSelectAllBdf, CMainDlg::OnSelectAllBdf)
  EVT_BUTTON(kSelectAllFon, CMainDlg::OnSelectAllFon)
  EVT_LISTBOX(kBdfList, CMainDlg::OnBdfListSelect)
  EVT_LISTBOX(kFonList, CMainDlg::OnFonListSelect)
  EVT_LISTBOX_DCLICK(kFonList, CMainDlg::OnFonListDoubleClick)
  EVT_LISTBOX_DCLICK(kBdfList, CMainDlg::OnBdfListDoubleClick)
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
  EVT_MENU_RANGE(kFirstSupportCommand, kLastSupportCommand, CMainDlg::OnSupportCommand)
  EVT_TREE_ITEM_EXPANDING(kSourceTree, CMainDlg::OnTreeExpanding)
  EVT_TREE_ITEM_EXPANDING(kDestinationTree, CMainDlg::OnTreeExpanding)
  EVT_TREE_ITEM_COLLAPSING(kSourceTree, CMainDlg::OnTreeCollapsing)
  EVT_TREE_ITEM_COLLAPSING(kDestinationTree, CMainDlg::OnTreeCollapsing)
  EVT_TREE_SEL_CHANGED(kSourceTree, CMainDlg::OnTreeSelChanged)
  EVT_TREE_SEL_CHANGED(kDestinationTree, CMainDlg::OnTreeSelChanged)
  // Mouse clicks on the trees (the disk check) are bound in InitTrees: the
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
      drives_(drives ? drives : &platform::SystemDrives()) {
  icon_.CopyFromBitmap(wxBitmap(res::ProgramIconXpm()));
  context_->icon = &icon_;
  const std::string current = platform::CurrentDirectory().substr(0, kMaxPath - 1);
  context_->sourcePath = current;
  context_->workingPath = current;
  source_directory_ = current;
  destination_directory_ = current;
}

CMainDlg::~CMainDlg() {
  // The trees outlive the image list they share.
  for (int id : {kSourceTree, kDestinationTree})
    if (wxTreeCtrl* tree = Tree(id)) tree->SetImageList(nullptr);
}

int CMainDlg::IsReadOnlyFile(const std::string& path) { return platform::IsReadOnlyFile(path); }

bool CMainDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  AddListControls();
  RestoreGeometry();
  SetTitle(wxString::FromUTF8(StringText(ids::kTitle)));
  RestoreSettings();
  // The source list shows its names in the order Build FONTS.DIR writes
  // them; the FON list so too, until the user sorts it otherwise.
  if (FileListBox* list = List(kBdfList)) list->SetOrder(FileListLess);
  if (FileListBox* list = List(kFonList)) list->SetOrder(FonListOrder());
  InitTrees();
  InstallDropTargets();
  FillList(kFonList);
  FillList(kBdfList);
  context_->mainWindow = this;
  EnableDlgItem(kConvert, false);
  EnableDlgItem(kDelete, false);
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
  if (control && (key == 'Q' || key == 'q')) {
    SaveSettings();
    EndDialog(IDOK);
    return true;
  }
  if (control && (key == 'A' || key == 'a') && (inSources || inFonts)) {
    if (inSources) {
      bdf_all_selected_ = 0;
      ToggleSelectBdf();
    } else {
      fon_all_selected_ = 0;
      ToggleSelectFon();
    }
    UpdateStatus(inSources ? kBdfList : kFonList);
    return true;
  }
  if (key == WXK_DELETE && inFonts && !event.HasAnyModifiers()) {
    OnDelete();
    return true;
  }
  if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER) return false;
  // Enter presses the button that has the focus, and nothing else: in a
  // list it opens the focused font, in a tree it opens or closes the item.
  if (dynamic_cast<wxButton*>(focus)) return false;
  if (inSources) {
    ShowSourcePreview();
  } else if (inFonts) {
    ShowFont();
  } else if (auto* tree = dynamic_cast<wxTreeCtrl*>(focus)) {
    // With nothing selected the toolkit answers with its hidden root item,
    // which stands for no drive and cannot be closed.
    const wxTreeItemId item = tree->GetSelection();
    if (item.IsOk() && item != tree->GetRootItem())
      tree->IsExpanded(item) ? tree->Collapse(item) : tree->Expand(item);
  }
  return true;
}

void CMainDlg::Reread() {
  for (int tree : {kSourceTree, kDestinationTree}) {
    wxTreeCtrl* t = Tree(tree);
    if (!t) continue;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId drive = t->GetFirstChild(t->GetRootItem(), cookie); drive.IsOk();
         drive = t->GetNextSibling(drive))
      SyncSubtree(drive, ItemPath(drive, tree), tree);
  }
  for (int list : {kBdfList, kFonList}) RefillKeepingSelection(list);
}

void CMainDlg::OnActivate(wxActivateEvent& event) {
  event.Skip();
  if (event.GetActive()) RereadChangedLists();
}

void CMainDlg::EnableMenuItem(int id, bool enable) {
  for (size_t i = 0; wxMenu* menu = MenuPopup(i); ++i) EnableMenuCommand(menu, id, enable);
}

void CMainDlg::OnInitMenuPopup(wxMenu* menu) {
  context_->workingPath = destination_directory_;
  const bool fontsDir = FontsDirExists(context_->workingPath);
  FileListBox* fon = List(kFonList);
  EnableMenuCommand(menu, res::kCmdEditFontsDatabase, fontsDir);
  EnableMenuCommand(menu, res::kCmdBuildFontsDir, fon && fon->GetCount() > 0);
  EnableMenuCommand(menu, res::kCmdShowFont, fon && fon->SelectedCount() == 1);
  FileListBox* sources = List(kBdfList);
  EnableMenuCommand(menu, res::kCmdShowSourceFont, sources && sources->SelectedCount() == 1);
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
void CMainDlg::OnHelp(wxCommandEvent&) { ShowHelp(); }

void CMainDlg::ShowHelp() { ShowHelpWindow(this, platform::GetInstalledPath() + "glyphdesk.html"); }

void CMainDlg::OnAbout(wxCommandEvent&) { QZVAbout(this, icon_, 2); }

void CMainDlg::OnSupportCommand(wxCommandEvent& event) { support_.OnCommand(event.GetId()); }
