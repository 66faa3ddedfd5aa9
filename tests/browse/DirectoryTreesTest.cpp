// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/msgdlg.h>

#include <algorithm>

#include "app/CMainDlg.h"
#include "support/TestFiles.h"
#include "support/gui/GuiTest.h"
#include "support/gui/MainWindowFixture.h"
#include "support/gui/TestDrives.h"

namespace {

using namespace main_ids;
using testing_support::ScratchDir;

// Volumes made of scratch directories.
using FakeDrives = testing_support::TestDrives;

void MakeDir(const std::string& path) { mkdir(path.c_str(), 0755); }

class TreeTest : public testing_support::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    for (const char* d : {"fixed", "fixed/fonts", "fixed/fonts/misc", "empty", "usb", "usb/a", "cd",
                          "odd"})
      MakeDir(space / d);
    testing_support::WriteFile(space / "fixed/fonts/misc/a.pcf", "");
    drives.volumes = {{space / "fixed/", platform::kDriveFixed},
                      {space / "empty/", platform::kDriveRamDisk},
                      {space / "usb/", platform::kDriveRemovable, 7},
                      {space / "cd/", platform::kDriveCdRom, 1, false},
                      {space / "odd/", platform::kDriveUnknown}};
  }
  CMainDlg& Open(const std::string& cwd) { return OpenWindow(cwd, &drives); }
  DirectoryTree& TreeOf(int id) { return dialog_->PaneOf(id).tree(); }
  wxTreeCtrl* Tree(int id) { return TreeOf(id).ctrl(); }
  wxTreeItemId Drive(int tree, const std::string& root) {
    wxTreeItemIdValue cookie;
    return TreeOf(tree).FindSibling(Tree(tree)->GetFirstChild(Tree(tree)->GetRootItem(), cookie),
                                    root);
  }
  std::vector<std::string> Children(int tree, const wxTreeItemId& item) {
    std::vector<std::string> names;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId c = Tree(tree)->GetFirstChild(item, cookie); c.IsOk();
         c = Tree(tree)->GetNextChild(item, cookie))
      names.push_back(Tree(tree)->GetItemText(c).ToStdString(wxConvUTF8));
    return names;
  }
  void Click(int tree, const wxTreeItemId& item) {
    wxRect rect;
    ASSERT_TRUE(Tree(tree)->GetBoundingRect(item, rect, true));
    dialog_->PaneOf(tree).OnTreeClick(rect.GetPosition() + wxPoint(2, rect.height / 2));
    PumpEvents();
  }

  ScratchDir space;
  FakeDrives drives;
};

TEST_F(TreeTest, StartSelectsTheCurrentDirectoryInBothTrees) {
  CMainDlg& dialog = Open(space / "fixed/fonts/misc");
  for (int tree : {kSourceTree, kDestinationTree}) {
    SCOPED_TRACE(tree);
    // Drives of unknown type are not shown; removable and CD-ROM drives
    // have no expand button, fixed ones only with a subdirectory.
    EXPECT_EQ(Children(tree, Tree(tree)->GetRootItem()),
              (std::vector<std::string>{space / "fixed/", space / "empty/", space / "usb/", space / "cd/"}));
    EXPECT_FALSE(Tree(tree)->ItemHasChildren(Drive(tree, space / "empty/")));
    EXPECT_FALSE(Tree(tree)->ItemHasChildren(Drive(tree, space / "usb/")));
    EXPECT_FALSE(Tree(tree)->ItemHasChildren(Drive(tree, space / "cd/")));
    wxTreeItemId selected = Tree(tree)->GetSelection();
    ASSERT_TRUE(selected.IsOk());
    EXPECT_EQ(TreeOf(tree).ItemPath(selected), space / "fixed/fonts/misc");
  }
  EXPECT_EQ(dialog.sources().directory(), space / "fixed/fonts/misc");
  FileListBox* bdf = dialog.Item<FileListBox>(kBdfList);
  ASSERT_EQ(bdf->GetCount(), 1u);
  EXPECT_EQ(bdf->Name(0), "a.pcf");
}

// Where no drive holds the current directory, or there is no drive at
// all, nothing is selected in the trees: Enter, which opens or closes the
// item selected, does nothing, and no key of the tree's own reaches its
// hidden root, which is no item to close.
TEST_F(TreeTest, KeysWithNothingSelectedNeverReachTheHiddenRoot) {
  const auto send = [](wxWindow* to, wxEventType type, int key) {
    wxKeyEvent event(type);
    event.m_keyCode = key;
    event.SetEventObject(to);
    to->GetEventHandler()->ProcessEvent(event);
    PumpEvents();
  };
  for (const bool anyDrive : {true, false}) {
    SCOPED_TRACE(anyDrive ? "no drive holds the directory" : "no drive at all");
    if (!anyDrive) drives.volumes.clear();
    Open(space.path());
    for (int tree : {kSourceTree, kDestinationTree}) {
      Tree(tree)->SetFocus();
      PumpEvents();
      for (int key : {WXK_RETURN, WXK_NUMPAD_ENTER}) send(dialog_.get(), wxEVT_CHAR_HOOK, key);
      for (int key : {int(WXK_LEFT), int(WXK_SUBTRACT), int('-'), int(WXK_MULTIPLY), int('*'),
                      int(WXK_RIGHT), int(WXK_UP), int(WXK_DOWN), int(WXK_HOME), int(WXK_END)})
        send(Tree(tree), wxEVT_CHAR, key);
      EXPECT_EQ(Children(tree, Tree(tree)->GetRootItem()).size(), anyDrive ? 4u : 0u);
    }
  }
}

TEST_F(TreeTest, PathsAndSelection) {
  CMainDlg& dialog = Open(space.path());
  const int tree = kDestinationTree;
  wxTreeItemId fixed = Drive(tree, space / "fixed/");
  EXPECT_EQ(TreeOf(tree).ItemPath(fixed), space / "fixed/");
  EXPECT_TRUE(TreeOf(tree).IsRoot(fixed));

  ASSERT_TRUE(TreeOf(tree).SelectPath(space / "fixed/fonts/", true));
  EXPECT_EQ(TreeOf(tree).ItemPath(Tree(tree)->GetSelection()), space / "fixed/fonts");
  EXPECT_EQ(dialog.destination().directory(), space / "fixed/fonts");
  ASSERT_TRUE(TreeOf(tree).SelectPath(space / "fixed/", true));
  EXPECT_EQ(Tree(tree)->GetSelection(), fixed);
  EXPECT_FALSE(TreeOf(tree).SelectPath(space / "fixed/FONTS", true));
  EXPECT_FALSE(TreeOf(tree).SelectPath("/nowhere/at/all", true));
  EXPECT_EQ(TreeOf(tree).RootOf(Tree(tree)->GetSelection()), fixed);
}

TEST_F(TreeTest, ExpansionReadsTheDiskEachTime) {
  CMainDlg& dialog = Open(space.path());
  const int tree = kSourceTree;
  wxTreeItemId fixed = Drive(tree, space / "fixed/");
  Tree(tree)->Expand(fixed);
  ASSERT_EQ(Children(tree, fixed), (std::vector<std::string>{"fonts"}));
  MakeDir(space / "fixed/bdf");
  Tree(tree)->Collapse(fixed);
  EXPECT_EQ(Children(tree, fixed), (std::vector<std::string>{""}));  // a placeholder again
  Tree(tree)->Expand(fixed);
  EXPECT_EQ(Children(tree, fixed), (std::vector<std::string>{"bdf", "fonts"}));

  // A directory whose subdirectories are gone loses its expand button.
  wxTreeItemIdValue cookie;
  wxTreeItemId fonts = TreeOf(tree).FindSibling(Tree(tree)->GetFirstChild(fixed, cookie), "fonts");
  ASSERT_TRUE(Tree(tree)->ItemHasChildren(fonts));
  unlink((space / "fixed/fonts/misc/a.pcf").c_str());
  rmdir((space / "fixed/fonts/misc").c_str());
  Tree(tree)->Expand(fonts);
  EXPECT_FALSE(Tree(tree)->IsExpanded(fonts));
  EXPECT_FALSE(Tree(tree)->ItemHasChildren(fonts));

  // A directory that vanished goes from the tree when it is expanded.
  rmdir((space / "fixed/bdf").c_str());
  wxTreeItemId bdf = TreeOf(tree).FindSibling(Tree(tree)->GetFirstChild(fixed, cookie), "bdf");
  Tree(tree)->AppendItem(bdf, "");
  Tree(tree)->Expand(bdf);
  PumpEvents();
  EXPECT_EQ(Children(tree, fixed), (std::vector<std::string>{"fonts"}));
}

// A directory name that is no UTF-8 (here Latin-1, byte 0xE9) shows as
// Latin-1, and the tree still reaches the directory by its bytes: at
// start-up, when it is expanded, in the file list and when the drive is
// read again (where an item whose label the toolkit cannot hold must not
// pass for a placeholder).
TEST_F(TreeTest, NamesThatAreNoUtf8KeepTheirBytes) {
  const std::string latin1 = space / "fixed/\xE9";        // "é" in Latin-1
  const std::string utf8 = space / "fixed/caf\xC3\xA9";  // "café" in UTF-8
  MakeDir(latin1);
  MakeDir(latin1 + "/\xE9t\xE9");
  MakeDir(utf8);
  testing_support::WriteFile(latin1 + "/a.pcf", "");
  CMainDlg& dialog = Open(latin1);
  for (int tree : {kSourceTree, kDestinationTree}) {
    SCOPED_TRACE(tree);
    const wxTreeItemId selected = Tree(tree)->GetSelection();
    ASSERT_TRUE(selected.IsOk());
    EXPECT_EQ(TreeOf(tree).ItemPath(selected), latin1);
    EXPECT_EQ(Children(tree, Drive(tree, space / "fixed/")),
              (std::vector<std::string>{"caf\xC3\xA9", "fonts", "\xC3\xA9"}));
    // Expanded at start-up: its own subdirectory, also no UTF-8.
    wxTreeItemIdValue cookie;
    const wxTreeItemId child = Tree(tree)->GetFirstChild(selected, cookie);
    ASSERT_TRUE(child.IsOk());
    EXPECT_EQ(Tree(tree)->GetItemText(child).ToStdString(wxConvUTF8), "\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(TreeOf(tree).ItemPath(child), latin1 + "/\xE9t\xE9");
  }
  EXPECT_EQ(dialog.sources().directory(), latin1);
  EXPECT_EQ(dialog.destination().directory(), latin1);
  FileListBox* bdf = dialog.Item<FileListBox>(kBdfList);
  ASSERT_EQ(bdf->GetCount(), 1u);
  EXPECT_EQ(bdf->Name(0), "a.pcf");

  // Read again: the items stay as they were (the expanded one expanded), a
  // new Latin-1 name ("ÿ") comes in sorted.
  MakeDir(space / "fixed/\xFF");
  const int tree = kSourceTree;
  TreeOf(tree).RefreshDrive(space / "fixed/");
  const wxTreeItemId fixed = Drive(tree, space / "fixed/");
  EXPECT_EQ(Children(tree, fixed),
            (std::vector<std::string>{"caf\xC3\xA9", "fonts", "\xC3\xA9", "\xC3\xBF"}));
  wxTreeItemIdValue cookie;
  const wxTreeItemId first = Tree(tree)->GetFirstChild(fixed, cookie);
  EXPECT_EQ(TreeOf(tree).ItemPath(TreeOf(tree).FindSibling(first, "\xFF")), space / "fixed/\xFF");
  EXPECT_EQ(TreeOf(tree).ItemPath(TreeOf(tree).FindSibling(first, "caf\xC3\xA9")), utf8);
  const wxTreeItemId kept = TreeOf(tree).FindSibling(first, "\xE9");
  ASSERT_TRUE(kept.IsOk());
  EXPECT_TRUE(Tree(tree)->IsExpanded(kept));
  EXPECT_EQ(TreeOf(tree).ItemPath(Tree(tree)->GetFirstChild(kept, cookie)), latin1 + "/\xE9t\xE9");
  ASSERT_TRUE(TreeOf(tree).SelectPath(latin1 + "/\xE9t\xE9", true));
  EXPECT_EQ(dialog.sources().directory(), latin1 + "/\xE9t\xE9");
}

TEST_F(TreeTest, ClickOnAChangedDiskRereadsTheDrive) {
  CMainDlg& dialog = Open(space.path());
  const std::string usb = space / "usb/";
  wxTreeItemId drive = Drive(kSourceTree, usb);
  EXPECT_EQ(dialog.drives().StoredSerial(usb), 7u);

  Click(kSourceTree, drive);  // same disk: nothing to do
  EXPECT_EQ(dialog.drives().StoredSerial(usb), 7u);

  drives[usb].serial = 8;
  Click(kSourceTree, drive);
  EXPECT_EQ(dialog.drives().StoredSerial(usb), 8u);
  EXPECT_EQ(Children(kSourceTree, Drive(kSourceTree, usb)), (std::vector<std::string>{""}));
  // The table is shared: the other tree sees no change any more.
  EXPECT_EQ(dialog.drives().CheckDisk(usb), disk_check::kNothingToDo);

  // Clicking a directory item never checks a disk.
  EXPECT_EQ(dialog.drives().CheckDisk("fonts"), disk_check::kNothingToDo);
}

TEST_F(TreeTest, ClickOnADriveWithoutDiskAsksToRetry) {
  CMainDlg& dialog = Open(space.path());
  const std::string cd = space / "cd/";
  std::string shown;
  wxTEST_DIALOG(Click(kDestinationTree, Drive(kDestinationTree, cd)),
                ExpectDialog<wxMessageDialog>(wxID_CANCEL, [&](wxMessageDialog* box) {
                  shown = box->GetMessage().ToStdString();
                }));
  EXPECT_EQ(shown, cd + " is not accessible\n\nThe device is not ready.");
  EXPECT_EQ(dialog.drives().StoredSerial(cd), platform::kNoSerial);
  EXPECT_EQ(Children(kDestinationTree, Drive(kDestinationTree, cd)), (std::vector<std::string>{""}));

  // Retry after the disk went in: the drive is read again, no change counted.
  drives[cd].ready = true;
  drives[cd].serial = 99;
  EXPECT_EQ(dialog.drives().CheckDisk(cd), disk_check::kNothingToDo);
  EXPECT_EQ(dialog.drives().StoredSerial(cd), 99u);
}

TEST_F(TreeTest, RetryAsksUntilTheDiskCanBeRead) {
  CMainDlg& dialog = Open(space.path());
  const std::string cd = space / "cd/";
  int asked = 0;
  wxTEST_DIALOG(Click(kDestinationTree, Drive(kDestinationTree, cd)),
                ExpectDialog<wxMessageDialog>(wxID_OK, [&](wxMessageDialog*) { ++asked; }),
                ExpectDialog<wxMessageDialog>(wxID_OK, [&](wxMessageDialog*) {
                  ++asked;
                  drives[cd].ready = true;
                  drives[cd].serial = 5;
                }));
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(dialog.drives().StoredSerial(cd), 5u);
}

// The selected directory of a removable disk goes, then the drive is
// clicked: the selection's deletion, put off until the notification is
// over, must not meet the item the drive's collapse deleted already.
TEST_F(TreeTest, ADirectoryThatVanishedBeforeTheDriveIsClickedGoesOnce) {
  struct Case {
    const char* label;
    void (*change)(FakeDrives::Volume&);
    int answer;  // to the not-ready message; 0 when none comes
  };
  const Case cases[] = {
      {"disk taken out, Cancel", [](FakeDrives::Volume& v) { v.ready = false; }, wxID_CANCEL},
      {"disk changed", [](FakeDrives::Volume& v) { v.serial = 8; }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    MakeDir(space / "usb/a");
    MakeDir(space / "usb/a/b");
    CMainDlg& dialog = Open(space.path());
    const std::string usb = space / "usb/";
    dialog.drives().CheckDisk(usb);
    wxTreeCtrl* tree = TreeOf(kSourceTree).ctrl();
    tree->SelectItem(Drive(kSourceTree, usb));  // which gives it its placeholder
    PumpEvents();
    tree->Expand(Drive(kSourceTree, usb));
    wxTreeItemIdValue cookie;
    tree->SelectItem(tree->GetFirstChild(Drive(kSourceTree, usb), cookie));  // "a", not expanded
    PumpEvents();
    ASSERT_EQ(dialog.sources().directory(), space / "usb/a");
    rmdir((space / "usb/a/b").c_str());
    rmdir((space / "usb/a").c_str());
    c.change(drives[usb]);
    if (c.answer) {
      wxTEST_DIALOG(Click(kSourceTree, Drive(kSourceTree, usb)),
                    ExpectDialog<wxMessageDialog>(c.answer));
    } else {
      Click(kSourceTree, Drive(kSourceTree, usb));
    }
    PumpEvents();
    const std::vector<std::string> left = Children(kSourceTree, Drive(kSourceTree, usb));
    EXPECT_EQ(std::count(left.begin(), left.end(), "a"), 0);
    EXPECT_EQ(tree->GetSelection(), Drive(kSourceTree, usb));
    EXPECT_EQ(dialog.sources().directory(), usb);
    drives[usb].ready = true;
  }
}

}  // namespace
