// SPDX-License-Identifier: MIT
// The main window on small screens and with large fonts, used with the
// keyboard alone, and saying where it is: its layout, Tab order, keys and
// menus, the folder boxes, the title and the trees' type-ahead.
#include <sys/stat.h>

#include <wx/textctrl.h>

#include "platform/wx/ListHeader.h"
#include "platform/wx/UserSettings.h"
#include "support/gui/CommandWindow.h"
#include "support/gui/ControlsInView.h"

namespace {

using namespace main_ids;
using namespace testing_support;

const std::string kEmptyIndex = "0     \r\n";

class MainWindowLayoutTest : public CommandWindowTest {
 protected:
  void AddSource(const ScratchDir& dir, const std::string& name) {
    WriteFile(dir / name, SimpleBdf(Xlfd(name.substr(0, name.find('.'))), 32, 126));
  }
  // Characters typed into control id.
  void Type(int id, const std::string& text) {
    wxWindow* target = dialog_->GetDlgItem(id);
    for (char c : text) {
      wxKeyEvent key(wxEVT_CHAR);
      key.m_keyCode = c;
      key.m_uniChar = wxChar(c);
      key.m_shiftDown = c >= 'A' && c <= 'Z';
      key.SetEventObject(target);
      target->GetEventHandler()->ProcessEvent(key);
    }
  }
  void TypePath(int box, const std::string& text) {
    dialog_->Item<wxTextCtrl>(box)->ChangeValue(wxString::FromUTF8(text));
  }
  std::string Text(int id) { return dialog_->GetDlgItemText(id); }
  int FocusedId() {
    wxWindow* focus = wxWindow::FindFocus();
    return focus ? focus->GetId() : 0;
  }
};

// On an 800x600 screen at the default font and on 1024x768 with a 16 pt
// desktop font the window can be made as small as the screen, and then
// shows every control whole, none over another, trees and lists with room
// for a few rows.
TEST_F(MainWindowLayoutTest, FitsSmallScreensAndLargeFontsWithEveryControlInView) {
  AddSource(source, "a.bdf");
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  Open();
  struct Case {
    wxSize room;
    int points;
  };
  for (const Case& c : {Case{RoomOn(800, 600), 0}, Case{RoomOn(1024, 768), 16}}) {
    SCOPED_TRACE(std::to_string(c.room.x) + "x" + std::to_string(c.room.y) + " at " +
                 std::to_string(c.points));
    if (c.points) UseFontSize(*dialog_, c.points);
    const wxSize least = dialog_->SmallestClientSize();
    EXPECT_LE(least.x, c.room.x);
    EXPECT_LE(least.y, c.room.y);
    for (const wxSize& size : {c.room, least}) {
      dialog_->SetClientSize(size);
      PumpEvents();
      dialog_->LayoutControls();
      ExpectControlsInView(*dialog_);
      for (int id : {kSourceTree, kDestinationTree, kBdfList, kFonList}) {
        wxWindow* w = dialog_->GetDlgItem(id);
        EXPECT_GE(w->GetSize().y, 3 * w->GetCharHeight()) << id;
      }
    }
  }
}

// Tab goes down the source side, from its folder box to the buttons under
// it, then down the destination side, and round again; every control that
// takes input is on the way.
TEST_F(MainWindowLayoutTest, TabFollowsTheVisualOrder) {
  AddSource(source, "a.bdf");
  WriteFile(destination / "a.fon", "");
  Open();
  Select(kBdfList, {"a.bdf"});
  dialog_->sources().OnSelChange();
  Select(kFonList, {"a.fon"});
  dialog_->destination().OnSelChange();
  dialog_->GetDlgItem(kBdfPath)->SetFocus();
  PumpEvents();
  ASSERT_EQ(FocusedId(), kBdfPath) << "this display gives no focus";
  std::vector<int> seen = {kBdfPath};
  for (int i = 0; i < 20; ++i) {
    wxWindow::FindFocus()->Navigate(wxNavigationKeyEvent::IsForward);
    PumpEvents();
    if (FocusedId() == kBdfPath) break;
    seen.push_back(FocusedId());
  }
  EXPECT_EQ(seen, (std::vector<int>{kBdfPath, kSourceTree, kBdfFilter, kBdfList, kSelectAllBdf,
                                    kConvert, kOutlineSizes, kFonPath, kDestinationTree,
                                    kFonFilter, kFonList, kDelete, kSelectAllFon}));
}

class MenuRecordingWindow : public CMainDlg {
 public:
  using CMainDlg::CMainDlg;
  void OpenMenu(size_t index) override { opened.push_back(index); }
  std::vector<size_t> opened;
};

// Each menu item with a key names it, and the key does what the item does:
// Refresh (F5), Exit (Ctrl+Q), Convert (Ctrl+Enter), Delete (Del in the
// FON list), Help (F1); F10 opens the first menu. Convert and Delete are
// offered while names are selected.
TEST_F(MainWindowLayoutTest, MenusNameTheirKeysAndTheKeysWork) {
  AddSource(source, "a.bdf");
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  Open();
  struct Item {
    size_t popup;
    int command;
    const char* key;
  };
  for (const Item& item : {Item{0, res::kCmdRefresh, "F5"}, Item{0, res::kCmdExit, "Ctrl+Q"},
                           Item{1, res::kCmdConvert, "Ctrl+Enter"}, Item{1, res::kCmdDelete, "Del"},
                           Item{3, res::kCmdHelp, "F1"}}) {
    const wxMenuItem* found = dialog_->MenuPopup(item.popup)->FindItem(ToolkitMenuId(item.command));
    ASSERT_NE(found, nullptr) << item.key;
    EXPECT_EQ(found->GetItemLabel().AfterFirst('\t'), item.key);
  }
  wxMenu* actions = dialog_->MenuPopup(1);
  dialog_->OnInitMenuPopup(actions);
  EXPECT_FALSE(CDialog::IsMenuCommandEnabled(actions, res::kCmdConvert));
  EXPECT_FALSE(CDialog::IsMenuCommandEnabled(actions, res::kCmdDelete));
  EXPECT_NO_DIALOG(Key(kBdfList, WXK_RETURN, wxMOD_CONTROL));

  Select(kBdfList, {"a.bdf"});
  dialog_->sources().OnSelChange();
  dialog_->OnInitMenuPopup(actions);
  EXPECT_TRUE(CDialog::IsMenuCommandEnabled(actions, res::kCmdConvert));
  const std::string converted = "Total Number of BDF/PCF Files Converted : 1";
  STRICT_TEST_DIALOG(Key(kSourceTree, WXK_RETURN, wxMOD_CONTROL),
                     ExpectMessage(converted, wxICON_INFORMATION));
  STRICT_TEST_DIALOG(Command(res::kCmdConvert), ExpectDialog<CDialog>(IDYES),
                     ExpectMessage(converted, wxICON_INFORMATION));
  dialog_->OnInitMenuPopup(actions);
  EXPECT_TRUE(CDialog::IsMenuCommandEnabled(actions, res::kCmdDelete));
  STRICT_TEST_DIALOG(Command(res::kCmdDelete), ExpectDialog<CDialog>(IDYES),
                     ExpectMessage("Total Number of FON Files Deleted : 1", wxICON_INFORMATION));
  EXPECT_TRUE(Names(kFonList).empty());

  AddSource(source, "b.bdf");
  EXPECT_NO_DIALOG(Command(res::kCmdRefresh));
  EXPECT_EQ(Names(kBdfList), (std::vector<std::string>{"a.bdf", "b.bdf"}));

  dialog_ = std::make_unique<MenuRecordingWindow>(nullptr, &OneFixedDisk());
  ASSERT_TRUE(dialog_->CreateFromTemplate());
  Key(kSourceTree, WXK_F10);
  EXPECT_EQ(static_cast<MenuRecordingWindow&>(*dialog_).opened, std::vector<size_t>{0});
}

// Delete disables its button; the focus it had goes to the FON list, so
// the window's keys (F1, Ctrl+Q) still reach it.
TEST_F(MainWindowLayoutTest, TheFocusStaysInTheWindowAfterADelete) {
  WriteFile(destination / "a.fon", "");
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  Open();
  Select(kFonList, {"a.fon"});
  dialog_->destination().OnSelChange();
  wxWindow* button = dialog_->GetDlgItem(kDelete);
  button->SetFocus();
  PumpEvents();
  ASSERT_EQ(wxWindow::FindFocus(), button) << "this display gives no focus";
  STRICT_TEST_DIALOG(Press(kDelete), ExpectDialog<CDialog>(IDYES),
                     ExpectMessage("Total Number of FON Files Deleted : 1", wxICON_INFORMATION));
  PumpEvents();
  EXPECT_FALSE(button->IsEnabled());
  EXPECT_EQ(FocusedId(), kFonList);
  EXPECT_NO_DIALOG(Key(0, 'Q', wxMOD_CONTROL));
  EXPECT_TRUE(dialog_->ended());
}

// A batch disables the window while it runs, which takes the focus from
// the list it was started in; the list has it again afterwards.
TEST_F(MainWindowLayoutTest, TheFocusStaysInTheWindowAfterAConvert) {
  for (const char* name : {"a.bdf", "b.bdf", "c.bdf"}) AddSource(source, name);
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  Open();
  wxWindow* list = dialog_->GetDlgItem(kBdfList);
  list->SetFocus();
  PumpEvents();
  ASSERT_EQ(wxWindow::FindFocus(), list) << "this display gives no focus";
  EXPECT_NO_DIALOG(Key(kBdfList, 'A', wxMOD_CONTROL));
  STRICT_TEST_DIALOG(Key(kBdfList, WXK_RETURN, wxMOD_CONTROL),
                     ExpectMessage("Total Number of BDF/PCF Files Converted : 3",
                                   wxICON_INFORMATION));
  PumpEvents();
  EXPECT_EQ(FocusedId(), kBdfList);
  EXPECT_NO_DIALOG(Key(0, 'Q', wxMOD_CONTROL));
  EXPECT_TRUE(dialog_->ended());
}

// Each side's folder box shows its folder; a folder typed or pasted there
// (absolute, or relative to the one shown) is gone to with Enter; a path
// that is no folder is named in a message and the place stays. The title
// names the destination.
TEST_F(MainWindowLayoutTest, FolderBoxesShowAndTakeAPath) {
  ScratchDir other;
  AddSource(other, "x.bdf");
  AddSource(other, "y.bdf");
  ASSERT_EQ(mkdir((other / "sub").c_str(), 0755), 0);
  WriteFile(other / "w.fon", "");
  Open();
  EXPECT_EQ(Text(kBdfPath), NoSlash(source.path()));
  EXPECT_EQ(Text(kFonPath), NoSlash(destination.path()));

  TypePath(kBdfPath, other.path() + "\n");
  EXPECT_NO_DIALOG(Key(kBdfPath, WXK_RETURN));
  EXPECT_EQ(dialog_->sources().directory(), NoSlash(other.path()));
  // A .fon file no fonts.dir lists may be a Windows font: a source too.
  EXPECT_EQ(Names(kBdfList), (std::vector<std::string>{"w.fon", "x.bdf", "y.bdf"}));
  EXPECT_EQ(Text(kBdfPath), NoSlash(other.path()));
  TypePath(kBdfPath, "sub/../sub/.");
  EXPECT_NO_DIALOG(Key(kBdfPath, WXK_NUMPAD_ENTER));
  EXPECT_EQ(dialog_->sources().directory(), other / "sub");
  // A font file: its folder, the font selected.
  TypePath(kBdfPath, other / "y.bdf");
  EXPECT_NO_DIALOG(Key(kBdfPath, WXK_RETURN));
  EXPECT_EQ(dialog_->sources().directory(), NoSlash(other.path()));
  EXPECT_EQ(SelectedNames(kBdfList), std::vector<std::string>{"y.bdf"});

  TypePath(kFonPath, other.path());
  EXPECT_NO_DIALOG(Key(kFonPath, WXK_RETURN));
  EXPECT_EQ(dialog_->destination().directory(), NoSlash(other.path()));
  EXPECT_EQ(Names(kFonList), std::vector<std::string>{"w.fon"});
  EXPECT_EQ(dialog_->GetTitle().utf8_string(), CMainDlg::TitleFor(NoSlash(other.path())));

  struct Bad {
    int box;
    std::string typed, message;
  };
  const Bad bad[] = {
      {kBdfPath, other / "missing", "Cannot go to " + other / "missing" + ": there is no such folder."},
      {kFonPath, other / "x.bdf", "Cannot go to " + other / "x.bdf" + ": it is not a folder."},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.typed);
    const std::string before = dialog_->PaneOf(b.box == kBdfPath ? kBdfList : kFonList).directory();
    TypePath(b.box, b.typed);
    STRICT_TEST_DIALOG(Key(b.box, WXK_RETURN), ExpectMessage(b.message, wxICON_EXCLAMATION));
    EXPECT_EQ(dialog_->PaneOf(b.box == kBdfPath ? kBdfList : kFonList).directory(), before);
  }
}

// Typing in a tree goes to the item whose name begins with what was typed,
// "-" and capitals included.
TEST_F(MainWindowLayoutTest, TreeTypeAheadTakesWholeNames) {
  for (const char* name : {"ttf", "ttf-a", "ttf-Bold", "ttfz"})
    ASSERT_EQ(mkdir((source / name).c_str(), 0755), 0);
  Open();
  DirectoryTree& tree = dialog_->sources().tree();
  ASSERT_TRUE(tree.SelectPath(NoSlash(source.path()), true));
  tree.ctrl()->SetFocus();
  PumpEvents();
  Type(kSourceTree, "ttf-B");
  EXPECT_EQ(dialog_->sources().directory(), source / "ttf-Bold");
}

// A new folder's list starts at its top; a filter carried over from the
// last folder says what it hides; the File column fits the names until the
// user sets its width, which is kept in text units, so a larger font
// widens it.
TEST_F(MainWindowLayoutTest, ListsStartAtTheTopAndSayWhatTheFilterHides) {
  ScratchDir other;
  for (int i = 0; i < 120; ++i) {
    WriteFile(source / ("f" + std::to_string(100 + i) + ".bdf"), "");
    WriteFile(other / ("g" + std::to_string(100 + i) + ".bdf"), "");
  }
  const std::string longName = "helvBO18-ISO8859-15-extra.fon";
  WriteFile(destination / longName, "");
  Open();
  FileListBox* list = List(kBdfList);
  list->ScrollToRow(100);
  PumpEvents();
  ASSERT_GT(list->GetVisibleRowsBegin(), 0u);
  ASSERT_TRUE(dialog_->PaneOf(kSourceTree).DropPaths({other.path()}));
  EXPECT_EQ(list->GetVisibleRowsBegin(), 0u);

  dialog_->Item<wxTextCtrl>(kBdfFilter)->SetValue("g11");
  EXPECT_EQ(Text(kBdfStatus), "0 of 10 selected, 110 hidden by the filter");
  ASSERT_TRUE(dialog_->PaneOf(kSourceTree).DropPaths({source.path()}));
  EXPECT_EQ(Text(kBdfStatus), "0 of 0 selected, 120 hidden by the filter");
  EXPECT_FALSE(dialog_->IsDlgItemEnabled(kConvert));

  auto* header = dialog_->Item<ListHeader>(kFonHeader);
  // Fitted up to two thirds of the list's width.
  dialog_->SetClientSize(1200, 800);
  PumpEvents();
  dialog_->destination().FillList();
  EXPECT_GT(header->Widths()[0], List(kFonList)->GetTextExtent(longName).x);
  std::vector<int> widths = header->Widths();
  widths[0] = 150;
  header->SetWidths(widths);
  wxHeaderCtrlEvent done(wxEVT_HEADER_END_RESIZE, kFonHeader);
  done.SetEventObject(header);
  done.SetColumn(0);
  done.SetWidth(150);
  header->GetEventHandler()->ProcessEvent(done);
  dialog_->SaveSettings();
  UseFontSize(*dialog_, 20);
  dialog_->destination().RestoreColumns(UserSettings::Load());
  EXPECT_GE(header->Widths()[0], 200);
}

}  // namespace
