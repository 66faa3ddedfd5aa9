// SPDX-License-Identifier: MIT
// The source and destination directory trees of the main window: drives at
// the top, directories read when their item is expanded and discarded when
// it collapses, a placeholder child under every item whose subdirectories
// have not been read yet.
#include <wx/artprov.h>

#include "app/CMainDlg.h"
#include "fontdb/BuildFontsDir.h"
#include "platform/posix/Files.h"
#include "res/StringTable.h"

using namespace main_ids;

namespace {

wxBitmap StripImage(const wxArtID& id, const wxArtID& fallback = wxART_HARDDISK) {
  wxBitmap bitmap = wxArtProvider::GetBitmap(id, wxART_OTHER, wxSize(res::kImageWidth, res::kImageWidth));
  if (!bitmap.IsOk()) bitmap = wxArtProvider::GetBitmap(fallback, wxART_OTHER, wxSize(16, 16));
  wxImage image = bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage(res::kImageWidth, res::kImageHeight);
  if (!image.HasAlpha() && !image.HasMask()) image.InitAlpha();
  image.Rescale(res::kImageWidth, res::kImageHeight, wxIMAGE_QUALITY_HIGH);
  return wxBitmap(image);
}

// Image strip 133, drawn from the desktop's icon theme.
wxImageList* MakeTreeImages() {
  auto* images = new wxImageList(res::kImageWidth, res::kImageHeight, true, res::kImageCount);
  wxImage blank(res::kImageWidth, res::kImageHeight);
  blank.InitAlpha();
  for (int i = 0; i < res::kImageWidth * res::kImageHeight; ++i) blank.GetAlpha()[i] = 0;
  for (int i = 0; i < res::kImageCount; ++i) {
    switch (i) {
      case res::kImageClosedFolder: images->Add(StripImage(wxART_FOLDER)); break;
      case res::kImageOpenFolder: images->Add(StripImage(wxART_FOLDER_OPEN, wxART_FOLDER)); break;
      case res::kImageRemovable: images->Add(StripImage(wxART_REMOVABLE)); break;
      case res::kImageFixed: images->Add(StripImage(wxART_HARDDISK)); break;
      case res::kImageCdRom: images->Add(StripImage(wxART_CDROM)); break;
      case res::kImageNetwork: images->Add(StripImage("network-workgroup")); break;
      default: images->Add(wxBitmap(blank));
    }
  }
  return images;
}

// What a drive or directory item stands for, in the bytes the file system
// gave: the label shows a name that is no UTF-8 as Latin-1, which does not
// lead back to the directory. A placeholder has none.
class DirectoryData : public wxTreeItemData {
 public:
  DirectoryData(std::string path, std::string name) : path_(std::move(path)), name_(std::move(name)) {}
  // The full path: a drive's root with its '/', a directory without one.
  const std::string& path() const { return path_; }
  // The drive's root, or the directory's name as the directory listing gave it.
  const std::string& name() const { return name_; }

 private:
  std::string path_;
  std::string name_;
};

// The item's data; null for a placeholder and the hidden root item.
const DirectoryData* DataOf(const wxTreeCtrl* tree, const wxTreeItemId& item) {
  return item.IsOk() ? static_cast<const DirectoryData*>(tree->GetItemData(item)) : nullptr;
}

bool IsPlaceholder(const wxTreeCtrl* tree, const wxTreeItemId& item) { return !DataOf(tree, item); }

// The drive root or directory name of an item; empty for a placeholder.
std::string Name(const wxTreeCtrl* tree, const wxTreeItemId& item) {
  const DirectoryData* data = DataOf(tree, item);
  return data ? data->name() : std::string();
}

std::string Join(const std::string& path, const std::string& name) {
  return platform::WithSlash(path) + name;
}

}  // namespace

int CMainDlg::TreeList(int tree) const { return tree == kSourceTree ? kBdfList : kFonList; }

void CMainDlg::InitTrees() {
  images_.reset(MakeTreeImages());
  for (int id : {kSourceTree, kDestinationTree}) {
    wxTreeCtrl* tree = Tree(id);
    if (!tree) continue;
    tree->SetImageList(images_.get());
    tree->AddRoot("");
    // The toolkit makes a new tree's hidden root the item its keys act on,
    // and it stays so while nothing is selected (no drive holds the
    // directory, or there is none): a key goes to the first drive instead,
    // or nowhere.
    tree->Bind(wxEVT_CHAR, [tree](wxKeyEvent& event) {
      const wxTreeItemId root = tree->GetRootItem();
      if (tree->GetFocusedItem() == root) {
        wxTreeItemIdValue cookie;
        const wxTreeItemId first = tree->GetFirstChild(root, cookie);
        if (!first.IsOk()) return;
        tree->SetFocusedItem(first);
      }
      event.Skip();
    });
    // Clicks are seen by the tree itself, not sent to the dialog by id.
    tree->Bind(wxEVT_LEFT_UP, [this, id](wxMouseEvent& event) {
      event.Skip();
      const wxPoint point = event.GetPosition();
      CallAfter([this, id, point] { OnTreeClick(id, point); });
    });
  }
  InsertDrives();
  SelectPath(destination_directory_, kDestinationTree, true);
  SelectPath(source_directory_, kSourceTree, true);
}

int CMainDlg::InsertDrives() {
  int count = 0;
  for (const std::string& root : drives_->Roots())
    if (InsertDrive(root, kSourceTree) && InsertDrive(root, kDestinationTree)) ++count;
  return count;
}

bool CMainDlg::InsertDrive(const std::string& root, int tree) {
  wxTreeCtrl* t = Tree(tree);
  const platform::DriveType type = drives_->TypeOf(root);
  int image;
  switch (type) {
    case platform::kDriveRemovable: image = res::kImageRemovable; break;
    case platform::kDriveCdRom: image = res::kImageCdRom; break;
    case platform::kDriveFixed:
    case platform::kDriveRamDisk: image = res::kImageFixed; break;
    case platform::kDriveRemote: image = res::kImageNetwork; break;
    default: return false;
  }
  wxTreeItemId item =
      t->AppendItem(t->GetRootItem(), DisplayText(root), image, image, new DirectoryData(root, root));
  if (type == platform::kDriveRemovable || type == platform::kDriveCdRom)
    serials_[root] = VolumeSerial(root);
  else
    AddPlaceholderIfSubdirs(item, root, tree);
  return true;
}

void CMainDlg::AddPlaceholder(const wxTreeItemId& item, int tree) {
  Tree(tree)->AppendItem(item, "", res::kImageClosedFolder, res::kImageClosedFolder);
}

wxTreeItemId CMainDlg::InsertSubdirectory(const wxTreeItemId& parent, const std::string& name,
                                          const std::string& path, int tree) {
  wxTreeCtrl* t = Tree(tree);
  // The children stay sorted: the new one goes before the first greater one.
  wxTreeItemId previous;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId c = t->GetFirstChild(parent, cookie); c.IsOk(); c = t->GetNextChild(parent, cookie)) {
    if (FileListLess(name, Name(t, c))) break;
    previous = c;
  }
  const wxString text = DisplayText(name);
  auto* data = new DirectoryData(Join(path, name), name);
  wxTreeItemId child =
      previous.IsOk()
          ? t->InsertItem(parent, previous, text, res::kImageClosedFolder, res::kImageOpenFolder, data)
          : t->PrependItem(parent, text, res::kImageClosedFolder, res::kImageOpenFolder, data);
  AddPlaceholderIfSubdirs(child, data->path(), tree);
  return child;
}

int CMainDlg::ExpandItem(const wxTreeItemId& item, const std::string& path, int tree) {
  std::vector<std::string> names;
  if (!platform::ListSubdirectories(path, names)) {
    // A drive stays expandable, for instance while no disk is in it.
    if (IsRoot(item, tree)) AddPlaceholder(item, tree);
    return 0;
  }
  std::sort(names.begin(), names.end(), FileListLess);
  wxTreeCtrl* t = Tree(tree);
  t->Freeze();
  for (const std::string& name : names) {
    auto* data = new DirectoryData(Join(path, name), name);
    wxTreeItemId child =
        t->AppendItem(item, DisplayText(name), res::kImageClosedFolder, res::kImageOpenFolder, data);
    AddPlaceholderIfSubdirs(child, data->path(), tree);
  }
  t->Thaw();
  return int(names.size());
}

bool CMainDlg::HasSubdirectories(const std::string& path) { return platform::HasSubdirectory(path); }

void CMainDlg::AddPlaceholderIfSubdirs(const wxTreeItemId& item, const std::string& path, int tree) {
  if (HasSubdirectories(path)) AddPlaceholder(item, tree);
}

void CMainDlg::SyncPlaceholder(const wxTreeItemId& item, const std::string& path, int tree) {
  wxTreeCtrl* t = Tree(tree);
  if (HasSubdirectories(path)) {
    if (!t->ItemHasChildren(item)) {
      AddPlaceholder(item, tree);
      Refresh();
    }
  } else if (t->ItemHasChildren(item)) {
    RemoveChildren(item, tree);
  }
}

int CMainDlg::RemoveChildren(const wxTreeItemId& item, int tree) {
  wxTreeCtrl* t = Tree(tree);
  const int count = int(t->GetChildrenCount(item, false));
  t->DeleteChildren(item);
  return count;
}

bool CMainDlg::IsRoot(const wxTreeItemId& item, int tree) const {
  const wxTreeCtrl* t = Tree(tree);
  return item.IsOk() && t->GetItemParent(item) == t->GetRootItem();
}

wxTreeItemId CMainDlg::RootOf(const wxTreeItemId& item, int tree) const {
  wxTreeItemId current = item;
  while (current.IsOk() && !IsRoot(current, tree)) current = Tree(tree)->GetItemParent(current);
  return current;
}

std::string CMainDlg::ItemPath(const wxTreeItemId& item, int tree) const {
  const DirectoryData* data = DataOf(Tree(tree), item);
  return data ? data->path() : std::string();
}

bool CMainDlg::DirectoryExists(const std::string& path) const {
  // A drive root exists without a test, as a drive without a disk does.
  for (const std::string& root : drives_->Roots())
    if (path == root) return true;
  return platform::IsDirectory(path);
}

wxTreeItemId CMainDlg::FindSibling(const wxTreeItemId& first, const std::string& text, int tree) const {
  const wxTreeCtrl* t = Tree(tree);
  for (wxTreeItemId item = first; item.IsOk(); item = t->GetNextSibling(item))
    if (Name(t, item) == text) return item;
  return wxTreeItemId();
}

bool CMainDlg::SelectPath(const std::string& path, int tree, bool select) {
  wxTreeCtrl* t = Tree(tree);
  if (!t) return false;
  const std::string root = platform::DriveRootOf(drives_->Roots(), path);
  if (root.empty()) return false;
  wxTreeItemIdValue cookie;
  wxTreeItemId item = FindSibling(t->GetFirstChild(t->GetRootItem(), cookie), root, tree);
  if (!item.IsOk()) return false;
  std::string remainder = path.size() > root.size() ? path.substr(root.size()) : std::string();
  while (!remainder.empty()) {
    t->Expand(item);
    wxTreeItemId child = t->GetFirstChild(item, cookie);
    if (!child.IsOk()) return false;
    const size_t slash = remainder.find('/');
    const std::string part = remainder.substr(0, slash);
    item = FindSibling(child, part, tree);
    if (!item.IsOk()) return false;
    remainder = slash == std::string::npos ? std::string() : remainder.substr(slash + 1);
  }
  t->Expand(item);
  if (select) t->SelectItem(item);
  return true;
}

uint32_t CMainDlg::VolumeSerial(const std::string& root) {
  uint32_t serial = platform::kNoSerial;
  return drives_->VolumeSerial(root, serial) ? serial : platform::kNoSerial;
}

uint32_t CMainDlg::StoredSerial(const std::string& root) const {
  auto it = serials_.find(root);
  return it == serials_.end() ? platform::kNoSerial : it->second;
}

int CMainDlg::CheckDisk(const std::string& text) {
  const platform::DriveType type = drives_->TypeOf(text);
  if (type != platform::kDriveRemovable && type != platform::kDriveCdRom)
    return disk_check::kNothingToDo;
  uint32_t serial = 0;
  if (!drives_->VolumeSerial(text, serial)) {
    serials_[text] = platform::kNoSerial;
    return disk_check::kNotReady;
  }
  const uint32_t stored = StoredSerial(text);
  serials_[text] = serial;
  return stored != serial && stored != platform::kNoSerial ? disk_check::kChanged
                                                           : disk_check::kNothingToDo;
}

void CMainDlg::RefreshDrive(const std::string& root, int tree) {
  wxTreeCtrl* t = Tree(tree);
  wxTreeItemIdValue cookie;
  wxTreeItemId item = FindSibling(t->GetFirstChild(t->GetRootItem(), cookie), root, tree);
  if (item.IsOk()) SyncSubtree(item, root, tree);
}

// Brings an expanded subtree in line with the disk: children whose
// directory is gone are deleted, new directories inserted, and so on down.
void CMainDlg::SyncSubtree(const wxTreeItemId& item, const std::string& path, int tree) {
  wxTreeCtrl* t = Tree(tree);
  if (!t->IsExpanded(item) || !t->ItemHasChildren(item)) {
    if (!IsRoot(item, tree)) {
      SyncPlaceholder(item, ItemPath(item, tree), tree);
      t->Collapse(item);
    }
    return;
  }
  std::vector<std::string> kept;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId c = t->GetFirstChild(item, cookie); c.IsOk();) {
    wxTreeItemId next = t->GetNextSibling(c);
    if (IsPlaceholder(t, c) || !platform::IsDirectory(ItemPath(c, tree)))
      t->Delete(c);
    else
      kept.push_back(Name(t, c));
    c = next;
  }
  std::vector<std::string> names;
  platform::ListSubdirectories(path, names);
  for (const std::string& name : names)
    if (std::find(kept.begin(), kept.end(), name) == kept.end()) {
      InsertSubdirectory(item, name, path, tree);
      kept.push_back(name);
    }
  for (wxTreeItemId c = t->GetFirstChild(item, cookie); c.IsOk(); c = t->GetNextChild(item, cookie))
    SyncSubtree(c, ItemPath(c, tree), tree);
}

bool CMainDlg::DropVanished(wxTreeEvent& event, const std::string& path) {
  if (DirectoryExists(path)) return false;
  event.Veto();
  // The toolkit still holds the item while it reports; it goes right after.
  DeleteVanishedLater(event.GetId(), path);
  return true;
}

void CMainDlg::DeleteVanishedLater(int tree, const std::string& path) {
  CallAfter([this, tree, path] {
    if (DirectoryExists(path)) return;
    wxTreeCtrl* t = Tree(tree);
    const wxTreeItemId item = FindItemOfPath(t->GetRootItem(), path, tree);
    if (item.IsOk()) t->Delete(item);
  });
}

wxTreeItemId CMainDlg::FindItemOfPath(const wxTreeItemId& from, const std::string& path,
                                      int tree) const {
  const wxTreeCtrl* t = Tree(tree);
  wxTreeItemIdValue cookie;
  for (wxTreeItemId c = t->GetFirstChild(from, cookie); c.IsOk(); c = t->GetNextChild(from, cookie)) {
    const std::string itemPath = ItemPath(c, tree);
    if (itemPath == path) return c;
    const std::string prefix = platform::WithSlash(itemPath);
    if (path.compare(0, prefix.size(), prefix) != 0) continue;
    const wxTreeItemId found = FindItemOfPath(c, path, tree);
    if (found.IsOk()) return found;
  }
  return wxTreeItemId();
}

void CMainDlg::OnTreeExpanding(wxTreeEvent& event) {
  const int tree = event.GetId();
  const wxTreeItemId item = event.GetItem();
  const std::string path = ItemPath(item, tree);
  if (DropVanished(event, path)) return;
  RemoveChildren(item, tree);
  if (ExpandItem(item, path, tree) == 0) event.Veto();
}

void CMainDlg::OnTreeCollapsing(wxTreeEvent& event) {
  const int tree = event.GetId();
  const wxTreeItemId item = event.GetItem();
  const std::string path = ItemPath(item, tree);
  if (DropVanished(event, path)) return;
  RemoveChildren(item, tree);
  if (IsRoot(item, tree))
    AddPlaceholder(item, tree);
  else
    AddPlaceholderIfSubdirs(item, path, tree);
}

void CMainDlg::OnTreeSelChanged(wxTreeEvent& event) {
  const int tree = event.GetId();
  const wxTreeItemId item = event.GetItem();
  if (!item.IsOk()) return;
  wxTreeCtrl* t = Tree(tree);
  std::string& directory = TreeDirectory(tree);
  directory = ItemPath(item, tree);
  if (!DirectoryExists(directory)) {
    DeleteVanishedLater(tree, directory);
  } else if (!t->IsExpanded(item) || !t->ItemHasChildren(item)) {
    SyncPlaceholder(item, directory, tree);
  }
  FillList(TreeList(tree));
}

void CMainDlg::OnTreeClick(int tree, const wxPoint& point) {
  wxTreeCtrl* t = Tree(tree);
  int flags = 0;
  const wxTreeItemId item = t->HitTest(point, flags);
  if (!item.IsOk() ||
      !(flags & (wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMBUTTON)))
    return;
  const std::string text = Name(t, item);
  int result = CheckDisk(text);
  if (result == disk_check::kNothingToDo) return;
  while (result == disk_check::kNotReady) {
    const std::string message = FormatString(ids::kNotReady, text.c_str());
    if (AppMessageBox(this, message, StringText(ids::kTitle), MB_RETRYCANCEL) != IDRETRY) break;
    if (CheckDisk(text) != disk_check::kNotReady) {
      RefreshDrive(text, tree);
      return;
    }
  }
  // Cancelled, or the disk was changed: the drive is read afresh next time.
  SelectPath(TreeDirectory(tree), tree, true);
  const wxTreeItemId drive = RootOf(item, tree);
  if (!drive.IsOk()) return;
  t->Collapse(drive);
  SyncPlaceholder(drive, text, tree);
  RemoveChildren(drive, tree);
  AddPlaceholder(drive, tree);
  FillList(TreeList(tree));
}
