// SPDX-License-Identifier: MIT
// The FON Files list's font name column: what the destination's fonts.dir
// lists for each file, kept current by the commands, and the header that
// sorts by either column and whose widths and order come back at the next
// start.
#include <sys/stat.h>
#include <unistd.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>

#include <algorithm>
#include <cctype>

#include "platform/wx/ListHeader.h"
#include "platform/wx/UserSettings.h"
#include "support/gui/CommandWindow.h"

namespace {

using namespace main_ids;
using namespace testing_support;

const std::string kConverted = "Total Number of BDF/PCF Files Converted : ";
const std::string kEmptyIndex = "0     \r\n";

class FonListColumnsTest : public CommandWindowTest {
 protected:
  void AddSource(const std::string& name, const std::string& family) {
    WriteFile(source / name, SimpleBdf(Xlfd(family), 32, 126));
  }
  ListHeader* Header() { return dialog_->Item<ListHeader>(kFonHeader); }
  void Click(int column) {
    wxHeaderCtrlEvent click(wxEVT_HEADER_CLICK, kFonHeader);
    click.SetEventObject(Header());
    click.SetColumn(column);
    Header()->GetEventHandler()->ProcessEvent(click);
  }
  void Drag(int column, int width) {
    wxHeaderCtrlEvent drag(wxEVT_HEADER_RESIZING, kFonHeader);
    drag.SetEventObject(Header());
    drag.SetColumn(column);
    drag.SetWidth(width);
    Header()->GetEventHandler()->ProcessEvent(drag);
  }
  // The second column of every row, as drawn: "(dim)" marks a stand-in.
  std::vector<std::string> Column() {
    std::vector<std::string> out;
    for (unsigned i = 0; i < List(kFonList)->GetCount(); ++i) {
      const FileListBox::Detail detail = List(kFonList)->DetailAt(int(i));
      out.push_back(detail.dim ? "(dim) " + detail.text : detail.text);
    }
    return out;
  }
  // The row the keyboard moves from, set as a click on it sets it.
  void Focus(const std::string& name) {
    wxCommandEvent click(wxEVT_LISTBOX, kFonList);
    click.SetEventObject(List(kFonList));
    click.SetInt(List(kFonList)->FindNoCase(name));
    List(kFonList)->GetEventHandler()->ProcessEvent(click);
  }
  std::string FocusedName() { return List(kFonList)->Name(List(kFonList)->Current()); }
  std::string AnchorName() { return List(kFonList)->Name(List(kFonList)->Anchor()); }
  // The header's sort arrow: column and direction, "none" without one.
  std::string Arrow() {
    unsigned column = 0;
    bool ascending = true;
    if (!Header()->SortedBy(column, ascending)) return "none";
    return std::to_string(column) + (ascending ? " up" : " down");
  }
  void ConvertAll(int count) {
    Press(kSelectAllBdf);
    STRICT_TEST_DIALOG(Press(kConvert),
                       ExpectMessage(kConverted + std::to_string(count), wxICON_INFORMATION));
  }
};

// The file names and the families sort differently: a.fon holds zeta,
// b.fon alpha, c.fon mid; stray.fon is no font and has no line.
TEST_F(FonListColumnsTest, ShowsTheIndexAndSortsByEitherColumnKeepingTheSelection) {
  AddSource("a.bdf", "zeta");
  AddSource("b.bdf", "alpha");
  AddSource("c.bdf", "mid");
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  WriteFile(destination / "stray.fon", "not a font");
  Open();
  const std::string missing = "(dim) not in fonts.dir";
  EXPECT_EQ(Column(), std::vector<std::string>{missing});
  EXPECT_EQ(Arrow(), "0 up");

  // The lines Convert writes show at once.
  ConvertAll(3);
  EXPECT_EQ(Names(kFonList), (std::vector<std::string>{"a.fon", "b.fon", "c.fon", "stray.fon"}));
  EXPECT_EQ(Column(), (std::vector<std::string>{Xlfd("zeta"), Xlfd("alpha"), Xlfd("mid"), missing}));

  Select(kFonList, {"b.fon", "stray.fon"});
  List(kFonList)->SetAnchor(List(kFonList)->FindNoCase("stray.fon"));
  Focus("b.fon");
  // A click on a title, or the View menu's item of that column (the
  // keyboard's way: the header takes no focus).
  struct Case {
    int column;
    bool byMenu;
    std::string arrow;
    std::vector<std::string> names;
  };
  const Case clicks[] = {
      {kFonNameColumn, false, "1 up", {"b.fon", "c.fon", "a.fon", "stray.fon"}},
      {kFonNameColumn, false, "1 down", {"stray.fon", "a.fon", "c.fon", "b.fon"}},
      {kFonFileColumn, false, "0 up", {"a.fon", "b.fon", "c.fon", "stray.fon"}},
      {kFonFileColumn, true, "0 down", {"stray.fon", "c.fon", "b.fon", "a.fon"}},
      {kFonNameColumn, true, "1 up", {"b.fon", "c.fon", "a.fon", "stray.fon"}},
      {kFonNameColumn, true, "1 down", {"stray.fon", "a.fon", "c.fon", "b.fon"}},
      {kFonNameColumn, false, "1 up", {"b.fon", "c.fon", "a.fon", "stray.fon"}},
  };
  for (const Case& c : clicks) {
    SCOPED_TRACE(c.arrow + (c.byMenu ? " by menu" : " by click"));
    if (c.byMenu)
      Command(c.column == kFonNameColumn ? res::kCmdSortByFontName : res::kCmdSortByFile);
    else
      Click(c.column);
    EXPECT_EQ(Arrow(), c.arrow);
    EXPECT_EQ(Names(kFonList), c.names);
    std::vector<std::string> selected = SelectedNames(kFonList);
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected, (std::vector<std::string>{"b.fon", "stray.fon"}));
    EXPECT_EQ(AnchorName(), "stray.fon");
    EXPECT_EQ(FocusedName(), "b.fon");
    EXPECT_EQ(dialog_->GetDlgItemText(kFontNameStatus), Xlfd("alpha"));
  }

  // The filter's patterns match the same names.
  dialog_->Item<wxTextCtrl>(kFonFilter)->SetValue("*-zeta-*");
  EXPECT_EQ(Names(kFonList), std::vector<std::string>{"a.fon"});
  dialog_->Item<wxTextCtrl>(kFonFilter)->SetValue("");

  // A new font takes its place by its name.
  AddSource("d.bdf", "beta");
  dialog_->sources().FillList();
  Select(kBdfList, {"d.bdf"});
  STRICT_TEST_DIALOG(Press(kConvert), ExpectMessage(kConverted + "1", wxICON_INFORMATION));
  EXPECT_EQ(Names(kFonList),
            (std::vector<std::string>{"b.fon", "d.fon", "c.fon", "a.fon", "stray.fon"}));

  // An index another program emptied shows so when the window is used
  // again; Build FONTS.DIR brings the lines back, and the order with them.
  usleep(20000);
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  dialog_->destination().OnSelChange();
  EXPECT_EQ(Column(), std::vector<std::string>(5, missing));
  STRICT_TEST_DIALOG(Command(res::kCmdBuildFontsDir),
                     ExpectMessage(std::string(StringText(ids::kUnusableFonts)) + "stray.fon \n\nFONTS.DIR of " + destination.path() +
                                       " now lists 4 font(s).",
                                   wxICON_INFORMATION));
  EXPECT_EQ(Names(kFonList),
            (std::vector<std::string>{"b.fon", "d.fon", "c.fon", "a.fon", "stray.fon"}));
  EXPECT_EQ(Column()[0], Xlfd("alpha"));

  // Delete takes the file and its line.
  Select(kFonList, {"d.fon"});
  STRICT_TEST_DIALOG(Press(kDelete), ExpectDialog<CDialog>(IDYES),
                     ExpectMessage("Total Number of FON Files Deleted : 1", wxICON_INFORMATION));
  EXPECT_EQ(Names(kFonList), (std::vector<std::string>{"b.fon", "c.fon", "a.fon", "stray.fon"}));
}

// A divider dragged moves the second column; the widths and the order are
// there again at the next start, the names in that order.
TEST_F(FonListColumnsTest, WidthsAndOrderComeBackAtTheNextStart) {
  AddSource("a.bdf", "zeta");
  AddSource("b.bdf", "alpha");
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  Open();
  ConvertAll(2);
  // The last column fills the header, so that its sort arrow shows.
  const auto filled = [&] {
    const std::vector<int> widths = Header()->Widths();
    EXPECT_EQ(widths[0] + widths[1], Header()->GetClientSize().x);
  };
  filled();
  Drag(kFonFileColumn, 151);
  wxHeaderCtrlEvent done(wxEVT_HEADER_END_RESIZE, kFonHeader);
  done.SetEventObject(Header());
  done.SetColumn(kFonFileColumn);
  done.SetWidth(151);
  Header()->GetEventHandler()->ProcessEvent(done);
  PumpEvents();
  EXPECT_EQ(Header()->Widths()[0], 151);
  filled();
  Click(kFonNameColumn);
  Click(kFonNameColumn);
  EXPECT_EQ(Names(kFonList), (std::vector<std::string>{"a.fon", "b.fon"}));
  Command(res::kCmdExit);

  Open();
  // Kept in dialog units: back within the rounding of one.
  EXPECT_NEAR(Header()->Widths()[0], 151, 2);
  filled();
  EXPECT_EQ(Arrow(), "1 down");
  EXPECT_EQ(Names(kFonList), (std::vector<std::string>{"a.fon", "b.fon"}));
  Click(kFonNameColumn);
  EXPECT_EQ(Names(kFonList), (std::vector<std::string>{"b.fon", "a.fon"}));
}

// A row whose columns show it cut gets the whole of it as a tooltip when
// the mouse is over it; a row shown whole gets none.
TEST_F(FonListColumnsTest, ARowShownCutHasItsWholeTextAsATooltip) {
  AddSource("a.bdf", "zeta");
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  Open();
  ConvertAll(1);
  FileListBox* list = List(kFonList);
  const auto tipOverFirstRow = [&] {
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    list->GetEventHandler()->ProcessEvent(leave);
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition(wxPoint(10, 3));
    list->GetEventHandler()->ProcessEvent(motion);
    wxToolTip* tip = list->GetToolTip();
    return tip ? tip->GetTip().ToStdString() : std::string("none");
  };
  Drag(kFonFileColumn, 40);  // the file name cut
  PumpEvents();
  std::string xlfd = Xlfd("zeta");
  std::transform(xlfd.begin(), xlfd.end(), xlfd.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  EXPECT_EQ(tipOverFirstRow(), "a.fon\n" + xlfd);
  dialog_->SetSize(wxSize(2000, 700));
  Drag(kFonFileColumn, 120);
  PumpEvents();
  EXPECT_EQ(tipOverFirstRow(), "none");
}

// A list of names the index does not know sorts by file name alone, and an
// index that is no file of the program's gives no names at all.
TEST_F(FonListColumnsTest, AnIndexThatIsNoFileOfTheProgramsGivesNoNames) {
  WriteFile(destination / "x.fon", "");
  WriteFile(destination / "y.fon", "");
  ASSERT_EQ(mkfifo((destination / "fonts.dir").c_str(), 0644), 0);
  EXPECT_NO_DIALOG(Open());
  EXPECT_EQ(Column(), std::vector<std::string>(2, "(dim) not in fonts.dir"));
  Click(kFonNameColumn);
  EXPECT_EQ(Names(kFonList), (std::vector<std::string>{"x.fon", "y.fon"}));
}

}  // namespace

namespace {

// Selecting a batch's new fonts: exactly those rows, however they lie,
// the first the anchor and the current row.
TEST_F(FonListColumnsTest, SelectOnlySelectsTheNamedRowsWhereverTheyLie) {
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  Open();
  FileListBox* list = List(kFonList);
  list->SetNames({"a.fon", "b.fon", "c.fon", "d.fon", "e.fon", "f.fon"});
  list->SetSelected(0);
  list->SelectOnly({"e.fon", "b.fon", "c.fon", "missing.fon"});
  EXPECT_EQ(list->SelectedIndexes(), (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(list->Anchor(), 1);
  EXPECT_EQ(list->Current(), 1);
  list->SelectOnly({});
  EXPECT_TRUE(list->SelectedIndexes().empty());
}

}  // namespace
