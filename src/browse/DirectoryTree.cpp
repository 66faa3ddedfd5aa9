// SPDX-License-Identifier: MIT
#include "browse/DirectoryTree.h"

#include <wx/artprov.h>
#include <wx/imaglist.h>
#include <wx/time.h>

#include <algorithm>
#include <vector>

#include "browse/DriveWatch.h"
#include "fontdb/BuildFontsDir.h"
#include "platform/posix/Files.h"
#include "platform/wx/Framework.h"
#include "res/StringTable.h"

namespace {

wxBitmap StripImage(const wxArtID& id, const wxArtID& fallback = wxART_HARDDISK) {
  wxBitmap bitmap = wxArtProvider::GetBitmap(id, wxART_OTHER, wxSize(res::kImageWidth, res::kImageWidth));
  if (!bitmap.IsOk()) bitmap = wxArtProvider::GetBitmap(fallback, wxART_OTHER, wxSize(16, 16));
  wxImage image = bitmap.IsOk() ? bitmap.ConvertToImage() : wxImage(res::kImageWidth, res::kImageHeight);
  if (!image.HasAlpha() && !image.HasMask()) image.InitAlpha();
  image.Rescale(res::kImageWidth, res::kImageHeight, wxIMAGE_QUALITY_HIGH);
  return wxBitmap(image);
}

}  // namespace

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

namespace {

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

void DirectoryTree::Attach(wxTreeCtrl* tree, wxImageList* images) {
  tree_ = tree;
  if (!tree) return;
  tree->SetImageList(images);
  tree->AddRoot("");
  // The toolkit makes a new tree's hidden root the item its keys act on,
  // and it stays so while nothing is selected (no drive holds the
  // directory, or there is none): a key goes to the first drive instead,
  // or nowhere.
  tree->Bind(wxEVT_CHAR, [this, tree](wxKeyEvent& event) {
    const wxTreeItemId root = tree->GetRootItem();
    if (tree->GetFocusedItem() == root) {
      wxTreeItemIdValue cookie;
      const wxTreeItemId first = tree->GetFirstChild(root, cookie);
      if (!first.IsOk()) return;
      tree->SetFocusedItem(first);
    }
    if (!TypeAhead(event)) event.Skip();
  });
}

std::vector<wxTreeItemId> DirectoryTree::ShownItems() const {
  std::vector<wxTreeItemId> items;
  const wxTreeItemId root = tree_->GetRootItem();
  wxTreeItemIdValue cookie;
  wxTreeItemId item = tree_->GetFirstChild(root, cookie);
  while (item.IsOk()) {
    items.push_back(item);
    wxTreeItemId next;
    if (tree_->IsExpanded(item)) next = tree_->GetFirstChild(item, cookie);
    for (wxTreeItemId up = item; !next.IsOk() && up.IsOk() && up != root;
         up = tree_->GetItemParent(up))
      next = tree_->GetNextSibling(up);
    item = next;
  }
  return items;
}

// The toolkit's own type-ahead takes letters, digits and '_' only, and
// '-' closes the item: names such as "ttf-dejavu" or "75dpi-old" could
// not be typed.
bool DirectoryTree::TypeAhead(const wxKeyEvent& event) {
  const int key = event.GetUnicodeKey();
  if (key == WXK_NONE || key <= ' ' || (event.GetModifiers() & ~wxMOD_SHIFT) != 0) return false;
  const long now = long(wxGetLocalTimeMillis().GetValue());
  if (now - typed_at_ > kTypeAheadPauseMs) typed_.clear();
  // As the first key, '+', '-' and '*' open and close items.
  if (typed_.empty() && (key == '+' || key == '-' || key == '*')) return false;
  typed_at_ = now;
  typed_ += wxString(wxUniChar(key)).Lower().ToStdString(wxConvUTF8);
  const std::vector<wxTreeItemId> items = ShownItems();
  if (items.empty()) return true;
  size_t at = 0;
  const wxTreeItemId selected = tree_->GetSelection();
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i] == selected) at = i;
  // A first letter moves on from the selected item; more letters may
  // stay on it.
  const size_t start = typed_.size() == 1 ? at + 1 : at;
  for (size_t n = 0; n < items.size(); ++n) {
    const wxTreeItemId item = items[(start + n) % items.size()];
    const std::string name =
        DisplayText(ItemName(item)).Lower().ToStdString(wxConvUTF8);
    if (!name.empty() && name.compare(0, typed_.size(), typed_) == 0) {
      tree_->SelectItem(item);
      tree_->EnsureVisible(item);
      return true;
    }
  }
  return true;
}

bool DirectoryTree::InsertDrive(const std::string& root) {
  const platform::DriveType type = drives_.TypeOf(root);
  int image;
  switch (type) {
    case platform::kDriveRemovable: image = res::kImageRemovable; break;
    case platform::kDriveCdRom: image = res::kImageCdRom; break;
    case platform::kDriveFixed:
    case platform::kDriveRamDisk: image = res::kImageFixed; break;
    case platform::kDriveRemote: image = res::kImageNetwork; break;
    default: return false;
  }
  wxTreeItemId item = tree_->AppendItem(tree_->GetRootItem(), DisplayText(root), image, image,
                                        new DirectoryData(root, root));
  if (type == platform::kDriveRemovable || type == platform::kDriveCdRom)
    drives_.Remember(root);
  else
    AddPlaceholderIfSubdirs(item, root);
  return true;
}

void DirectoryTree::AddPlaceholder(const wxTreeItemId& item) {
  tree_->AppendItem(item, "", res::kImageClosedFolder, res::kImageClosedFolder);
}

wxTreeItemId DirectoryTree::InsertSubdirectory(const wxTreeItemId& parent, const std::string& name,
                                               const std::string& path) {
  // The children stay sorted: the new one goes before the first greater one.
  wxTreeItemId previous;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId c = tree_->GetFirstChild(parent, cookie); c.IsOk();
       c = tree_->GetNextChild(parent, cookie)) {
    if (FileListLess(name, Name(tree_, c))) break;
    previous = c;
  }
  const wxString text = DisplayText(name);
  auto* data = new DirectoryData(Join(path, name), name);
  wxTreeItemId child =
      previous.IsOk()
          ? tree_->InsertItem(parent, previous, text, res::kImageClosedFolder, res::kImageOpenFolder, data)
          : tree_->PrependItem(parent, text, res::kImageClosedFolder, res::kImageOpenFolder, data);
  AddPlaceholderIfSubdirs(child, data->path());
  return child;
}

int DirectoryTree::ExpandItem(const wxTreeItemId& item, const std::string& path) {
  std::vector<std::string> names;
  if (!platform::ListSubdirectories(path, names)) {
    // A drive stays expandable, for instance while no disk is in it.
    if (IsRoot(item)) AddPlaceholder(item);
    return 0;
  }
  std::sort(names.begin(), names.end(), FileListLess);
  tree_->Freeze();
  for (const std::string& name : names) {
    auto* data = new DirectoryData(Join(path, name), name);
    wxTreeItemId child =
        tree_->AppendItem(item, DisplayText(name), res::kImageClosedFolder, res::kImageOpenFolder, data);
    AddPlaceholderIfSubdirs(child, data->path());
  }
  tree_->Thaw();
  return int(names.size());
}

bool DirectoryTree::HasSubdirectories(const std::string& path) { return platform::HasSubdirectory(path); }

void DirectoryTree::AddPlaceholderIfSubdirs(const wxTreeItemId& item, const std::string& path) {
  if (HasSubdirectories(path)) AddPlaceholder(item);
}

void DirectoryTree::SyncPlaceholder(const wxTreeItemId& item, const std::string& path) {
  if (HasSubdirectories(path)) {
    if (!tree_->ItemHasChildren(item)) {
      AddPlaceholder(item);
      tree_->GetParent()->Refresh();
    }
  } else if (tree_->ItemHasChildren(item)) {
    RemoveChildren(item);
  }
}

int DirectoryTree::RemoveChildren(const wxTreeItemId& item) {
  const int count = int(tree_->GetChildrenCount(item, false));
  tree_->DeleteChildren(item);
  return count;
}

bool DirectoryTree::IsRoot(const wxTreeItemId& item) const {
  return item.IsOk() && tree_->GetItemParent(item) == tree_->GetRootItem();
}

wxTreeItemId DirectoryTree::RootOf(const wxTreeItemId& item) const {
  wxTreeItemId current = item;
  while (current.IsOk() && !IsRoot(current)) current = tree_->GetItemParent(current);
  return current;
}

std::string DirectoryTree::ItemPath(const wxTreeItemId& item) const {
  const DirectoryData* data = DataOf(tree_, item);
  return data ? data->path() : std::string();
}

std::string DirectoryTree::ItemName(const wxTreeItemId& item) const { return Name(tree_, item); }

wxTreeItemId DirectoryTree::FindSibling(const wxTreeItemId& first, const std::string& text) const {
  for (wxTreeItemId item = first; item.IsOk(); item = tree_->GetNextSibling(item))
    if (Name(tree_, item) == text) return item;
  return wxTreeItemId();
}

bool DirectoryTree::SelectPath(const std::string& path, bool select) {
  if (!tree_) return false;
  const std::string root = platform::DriveRootOf(drives_.Roots(), path);
  if (root.empty()) return false;
  wxTreeItemIdValue cookie;
  wxTreeItemId item = FindSibling(tree_->GetFirstChild(tree_->GetRootItem(), cookie), root);
  if (!item.IsOk()) return false;
  std::string remainder = path.size() > root.size() ? path.substr(root.size()) : std::string();
  while (!remainder.empty()) {
    tree_->Expand(item);
    wxTreeItemId child = tree_->GetFirstChild(item, cookie);
    if (!child.IsOk()) return false;
    const size_t slash = remainder.find('/');
    const std::string part = remainder.substr(0, slash);
    item = FindSibling(child, part);
    if (!item.IsOk()) return false;
    remainder = slash == std::string::npos ? std::string() : remainder.substr(slash + 1);
  }
  tree_->Expand(item);
  if (select) tree_->SelectItem(item);
  return true;
}

void DirectoryTree::RefreshDrive(const std::string& root) {
  wxTreeItemIdValue cookie;
  wxTreeItemId item = FindSibling(tree_->GetFirstChild(tree_->GetRootItem(), cookie), root);
  if (item.IsOk()) SyncSubtree(item, root);
}

void DirectoryTree::SyncSubtree(const wxTreeItemId& item, const std::string& path) {
  if (!tree_->IsExpanded(item) || !tree_->ItemHasChildren(item)) {
    if (!IsRoot(item)) {
      SyncPlaceholder(item, ItemPath(item));
      tree_->Collapse(item);
    }
    return;
  }
  std::vector<std::string> kept;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId c = tree_->GetFirstChild(item, cookie); c.IsOk();) {
    wxTreeItemId next = tree_->GetNextSibling(c);
    if (IsPlaceholder(tree_, c) || !platform::IsDirectory(ItemPath(c)))
      tree_->Delete(c);
    else
      kept.push_back(Name(tree_, c));
    c = next;
  }
  std::vector<std::string> names;
  platform::ListSubdirectories(path, names);
  for (const std::string& name : names)
    if (std::find(kept.begin(), kept.end(), name) == kept.end()) {
      InsertSubdirectory(item, name, path);
      kept.push_back(name);
    }
  for (wxTreeItemId c = tree_->GetFirstChild(item, cookie); c.IsOk(); c = tree_->GetNextChild(item, cookie))
    SyncSubtree(c, ItemPath(c));
}

void DirectoryTree::SyncDrives() {
  if (!tree_) return;
  wxTreeItemIdValue cookie;
  for (wxTreeItemId drive = tree_->GetFirstChild(tree_->GetRootItem(), cookie); drive.IsOk();
       drive = tree_->GetNextSibling(drive))
    SyncSubtree(drive, ItemPath(drive));
}

wxTreeItemId DirectoryTree::ItemClicked(const wxPoint& point) const {
  int flags = 0;
  const wxTreeItemId item = tree_->HitTest(point, flags);
  if (!item.IsOk() ||
      !(flags & (wxTREE_HITTEST_ONITEMICON | wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMBUTTON)))
    return wxTreeItemId();
  return item;
}

void DirectoryTree::ResetDrive(const wxTreeItemId& drive, const std::string& text) {
  tree_->Collapse(drive);
  SyncPlaceholder(drive, text);
  RemoveChildren(drive);
  AddPlaceholder(drive);
}

bool DirectoryTree::DropVanished(wxTreeEvent& event, const std::string& path) {
  if (drives_.DirectoryExists(path)) return false;
  event.Veto();
  // The toolkit still holds the item while it reports; it goes right after.
  DeleteVanishedLater(path);
  return true;
}

void DirectoryTree::DeleteVanishedLater(const std::string& path) {
  tree_->GetParent()->CallAfter([this, path] {
    if (drives_.DirectoryExists(path)) return;
    const wxTreeItemId item = FindItemOfPath(tree_->GetRootItem(), path);
    if (item.IsOk()) tree_->Delete(item);
  });
}

wxTreeItemId DirectoryTree::FindItemOfPath(const wxTreeItemId& from, const std::string& path) const {
  wxTreeItemIdValue cookie;
  for (wxTreeItemId c = tree_->GetFirstChild(from, cookie); c.IsOk(); c = tree_->GetNextChild(from, cookie)) {
    const std::string itemPath = ItemPath(c);
    if (itemPath == path) return c;
    const std::string prefix = platform::WithSlash(itemPath);
    if (path.compare(0, prefix.size(), prefix) != 0) continue;
    const wxTreeItemId found = FindItemOfPath(c, path);
    if (found.IsOk()) return found;
  }
  return wxTreeItemId();
}

void DirectoryTree::OnExpanding(wxTreeEvent& event) {
  const wxTreeItemId item = event.GetItem();
  const std::string path = ItemPath(item);
  if (DropVanished(event, path)) return;
  RemoveChildren(item);
  if (ExpandItem(item, path) == 0) event.Veto();
}

void DirectoryTree::OnCollapsing(wxTreeEvent& event) {
  const wxTreeItemId item = event.GetItem();
  const std::string path = ItemPath(item);
  if (DropVanished(event, path)) return;
  RemoveChildren(item);
  if (IsRoot(item))
    AddPlaceholder(item);
  else
    AddPlaceholderIfSubdirs(item, path);
}
