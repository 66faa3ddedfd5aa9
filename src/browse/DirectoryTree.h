// SPDX-License-Identifier: MIT
// One directory tree of the main window, over one tree control: drives at
// the top, directories read when their item is expanded and discarded when
// it collapses, a placeholder child under every item whose subdirectories
// have not been read yet.
//
// Each drive and directory item keeps its path and name in the bytes the
// file system gave; its label shows them as DisplayText does. Every path
// below comes from those bytes, never from a label.
#pragma once

#include <wx/treectrl.h>

#include <string>
#include <vector>

class DriveWatch;
class wxImageList;

class DirectoryTree {
 public:
  explicit DirectoryTree(DriveWatch& drives) : drives_(drives) {}

  // The control, with the hidden root and the images (owned by the caller,
  // which outlives the control's use of them).
  void Attach(wxTreeCtrl* tree, wxImageList* images);
  wxTreeCtrl* ctrl() const { return tree_; }

  bool InsertDrive(const std::string& root);
  void AddPlaceholder(const wxTreeItemId& item);
  int ExpandItem(const wxTreeItemId& item, const std::string& path);
  static bool HasSubdirectories(const std::string& path);
  void AddPlaceholderIfSubdirs(const wxTreeItemId& item, const std::string& path);
  void SyncPlaceholder(const wxTreeItemId& item, const std::string& path);
  int RemoveChildren(const wxTreeItemId& item);
  bool IsRoot(const wxTreeItemId& item) const;
  wxTreeItemId RootOf(const wxTreeItemId& item) const;
  // The full path of item: a drive's root with its '/', a directory
  // without one; empty for a placeholder.
  std::string ItemPath(const wxTreeItemId& item) const;
  // A drive's root or a directory's name as the listing gave it; empty for
  // a placeholder.
  std::string ItemName(const wxTreeItemId& item) const;
  // The first item from first along its siblings whose name (a drive's
  // root, a directory's name) is text, byte for byte; not ok when none is.
  wxTreeItemId FindSibling(const wxTreeItemId& first, const std::string& text) const;
  bool SelectPath(const std::string& path, bool select);
  void RefreshDrive(const std::string& root);
  // Brings an expanded subtree in line with the disk: children whose
  // directory is gone are deleted, new directories inserted, and so on down.
  void SyncSubtree(const wxTreeItemId& item, const std::string& path);
  // Every drive's subtree brought in line with the disk.
  void SyncDrives();
  // The item a click at point hit on its icon, label or button; not ok
  // for a click beside every item.
  wxTreeItemId ItemClicked(const wxPoint& point) const;
  // After a drive's disk was changed or could not be read: the drive
  // closed with a placeholder, to be read afresh when it is opened.
  void ResetDrive(const wxTreeItemId& drive, const std::string& text);

  // Notifications, as the toolkit reports them.
  void OnExpanding(wxTreeEvent& event);
  void OnCollapsing(wxTreeEvent& event);
  // Deletes the item of path once the current notification is over, when
  // its directory is still gone. The item is found again by its path then:
  // what runs before may have deleted it already.
  void DeleteVanishedLater(const std::string& path);

 private:
  // When the directory of the reported item is gone: cancels the expansion
  // or collapse, removes the item and returns true.
  bool DropVanished(wxTreeEvent& event, const std::string& path);
  // The item below from whose path is path, among the items the tree holds
  // now; not ok when there is none.
  wxTreeItemId FindItemOfPath(const wxTreeItemId& from, const std::string& path) const;
  wxTreeItemId InsertSubdirectory(const wxTreeItemId& parent, const std::string& name,
                                  const std::string& path);

  // Every item a user sees or can scroll to (under open items only), in
  // order.
  std::vector<wxTreeItemId> ShownItems() const;
  // A typed character: the next item whose name begins with what was
  // typed is selected. False for a key that is no part of a name.
  bool TypeAhead(const wxKeyEvent& event);
  // A pause longer than this starts a new prefix.
  static constexpr long kTypeAheadPauseMs = 1000;

  DriveWatch& drives_;
  wxTreeCtrl* tree_ = nullptr;
  std::string typed_;   // the type-ahead prefix, lowered
  long typed_at_ = 0;   // when its last key came, in ms
};

// Image strip 133, drawn from the desktop's icon theme.
wxImageList* MakeTreeImages();
