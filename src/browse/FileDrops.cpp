// SPDX-License-Identifier: MIT
// Font files and folders dropped on the main window's trees and lists.
#include <wx/dnd.h>

#include "app/CMainDlg.h"
#include "platform/posix/Files.h"

using namespace main_ids;

namespace {

// Hands what is dropped on one side of the window to the window.
class SideDropTarget : public wxFileDropTarget {
 public:
  SideDropTarget(CMainDlg* window, int tree) : window_(window), tree_(tree) {}

  bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override {
    std::vector<std::string> paths;
    for (const wxString& file : files) paths.push_back(file.ToStdString(wxConvUTF8));
    return window_->DropPaths(tree_, paths);
  }

 private:
  CMainDlg* window_;
  int tree_;
};

std::string ParentOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// A dropped folder without its trailing '/', as the trees keep folders.
std::string FolderPath(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

void CMainDlg::InstallDropTargets() {
  const int sides[2][2] = {{kSourceTree, kBdfList}, {kDestinationTree, kFonList}};
  for (const auto& side : sides)
    for (int id : side)
      if (wxWindow* w = GetDlgItem(id)) w->SetDropTarget(new SideDropTarget(this, side[0]));
}

bool CMainDlg::DropPaths(int tree, const std::vector<std::string>& paths) {
  if (paths.empty()) return false;
  std::string folder;
  std::vector<std::string> files;
  if (platform::IsDirectory(paths.front())) {
    folder = FolderPath(paths.front());
  } else if (tree == kSourceTree) {
    // Font files: those of the first one's folder are selected there.
    folder = ParentOf(paths.front());
    for (const std::string& path : paths)
      if (ParentOf(path) == folder) files.push_back(platform::BaseName(path));
  }
  if (folder.empty() || !SelectPath(folder, tree, true)) return false;
  // Selecting the item reads its folder; a tree that was already there does
  // not report a change.
  if (TreeDirectory(tree) != folder) {
    TreeDirectory(tree) = folder;
    FillList(TreeList(tree));
  }
  if (!files.empty()) {
    List(kBdfList)->SelectOnly(files);
    OnBdfSelChange();
  }
  return true;
}
