// SPDX-License-Identifier: MIT
// The main window in daily work: batches over damaged and colliding
// sources, progress, the keyboard, the lists' filter, status and
// type-ahead, drops, its size and the settings it keeps between runs.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include <wx/choice.h>
#include <wx/progdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "convert/ConvertedFontInfo.h"
#include "platform/wx/ChoiceGroupsDialog.h"
#include "platform/wx/ScreenPlace.h"
#include "platform/wx/UserSettings.h"
#include "support/gui/CommandWindow.h"
#include "support/gui/TestDrives.h"
#include "viewer/gui/CShowFontDlg.h"

namespace {

using namespace main_ids;
using namespace testing_support;

const std::string kConverted = "Total Number of BDF/PCF Files Converted : ";
const std::string kEmptyIndex = "0     \r\n";
const std::string kMisc = "/usr/share/fonts/X11/misc/";

std::string NotUsable(const std::string& path, const std::string& why) {
  return path + " is not a usable BDF or PCF font: " + why +
         ".\n\nSkip it and go on with the other fonts, or stop the batch here?";
}

class MainWindowWorkTest : public CommandWindowTest {
 protected:
  void AddSource(const std::string& name, const std::string& family) {
    WriteFile(source / name, SimpleBdf(Xlfd(family), 32, 126));
  }
  std::string Text(int id) { return dialog_->GetDlgItemText(id); }
};

// The end message of a cancelled batch.
std::string Cancelled(int converted, int left) {
  return "The conversion was cancelled.\n\nFonts converted : " + std::to_string(converted) +
         "\nFiles left unconverted : " + std::to_string(left);
}

// Random bytes named .pcf and a PCF cut short are what users find in old
// font folders: each is named with what is wrong with it, Skip goes on,
// Stop ends the batch there, and the end message names what was left.
TEST_F(MainWindowWorkTest, UnusableSourcesAreNamedAndSkippedOrStopTheBatch) {
  AddSource("a.bdf", "a");
  AddSource("d.bdf", "d");
  std::string noise;
  for (int i = 0; i < 4096; ++i) noise += char((i * 7919) & 0xFF);
  WriteFile(source / "b-noise.pcf", noise);
  ASSERT_EQ(RunProgram({"sh", "-c",
                        "gzip -dc " + kMisc + "6x13-ISO8859-1.pcf.gz | head -c 3000 > " +
                            source / "c-cut.pcf"}),
            0);
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  Open();
  const std::vector<std::string> all = {"a.bdf", "b-noise.pcf", "c-cut.pcf", "d.bdf"};
  const std::string rejected = "the font reader does not accept its contents";

  Select(kBdfList, all);
  STRICT_TEST_DIALOG(
      Press(kConvert), ExpectMessage(NotUsable(source / "b-noise.pcf", rejected), wxICON_EXCLAMATION),
      ExpectMessage(NotUsable(source / "c-cut.pcf", rejected), wxICON_EXCLAMATION),
      ExpectMessage(kConverted + "2\n\nNot converted, as they are no usable fonts:\n"
                                 "b-noise.pcf\nc-cut.pcf",
                    wxICON_INFORMATION));
  EXPECT_EQ(DirectoryNames(destination.path()),
            (std::vector<std::string>{"a.fon", "d.fon", "fonts.dir"}));

  // Stop at the first bad one: nothing after it is converted.
  for (const char* name : {"a.fon", "d.fon", "fonts.dir"}) unlink((destination / name).c_str());
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  dialog_->destination().FillList();
  Select(kBdfList, all);
  STRICT_TEST_DIALOG(
      Press(kConvert),
      ExpectDialog<wxMessageDialog>(wxID_CANCEL,
                                    [&](wxMessageDialog* box) {
                                      EXPECT_EQ(box->GetMessage().ToStdString(wxConvUTF8),
                                                NotUsable(source / "b-noise.pcf", rejected));
                                    }),
      ExpectMessage(Cancelled(1, 2) + "\n\nNot converted, as they are no usable fonts:\nb-noise.pcf",
                    wxICON_INFORMATION));
  EXPECT_EQ(DirectoryNames(destination.path()), (std::vector<std::string>{"a.fon", "fonts.dir"}));
}

// 6x13B.bdf and 6x13B.pcf.gz both become 6x13B.fon, x.bdf and x.bdf.gz
// x.fon: the user chooses the source of each, the first by default, and
// only those are converted, so the index gets one line each and the count
// is the number of files made. Cancel converts nothing.
TEST_F(MainWindowWorkTest, TheUserChoosesWhichSourceOfOneOutputNameIsConverted) {
  ASSERT_EQ(RunProgram({"sh", "-c",
                        "gzip -dc " + kMisc + "6x13B-ISO8859-1.pcf.gz > " + source / "6x13B.pcf && "
                        "pcf2bdf -o " + source / "6x13B.bdf " + source / "6x13B.pcf && rm " +
                            source / "6x13B.pcf && cp " + kMisc + "6x13B-ISO8859-1.pcf.gz " +
                            source / "6x13B.pcf.gz"}),
            0);
  AddSource("other.bdf", "other");
  AddSource("x.bdf", "one");
  AddSource("x2.bdf", "two");
  ASSERT_EQ(RunProgram({"sh", "-c", "gzip -c " + source / "x2.bdf" + " > " + source / "x.bdf.gz && rm " +
                                        source / "x2.bdf"}),
            0);
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  Open();
  Select(kBdfList, {"6x13B.bdf", "6x13B.pcf.gz", "other.bdf", "x.bdf", "x.bdf.gz"});
  const auto labels = [](wxWindow* dialog) {
    std::vector<std::string> out;
    std::function<void(wxWindow*)> walk = [&](wxWindow* w) {
      for (wxWindow* child : w->GetChildren()) {
        if (auto* text = dynamic_cast<wxStaticText*>(child)) {
          // The text is wrapped to the dialog's width.
          std::string label = text->GetLabel().ToStdString(wxConvUTF8);
          std::replace(label.begin(), label.end(), '\n', ' ');
          out.push_back(label);
        }
        if (auto* choice = dynamic_cast<wxChoice*>(child))
          for (unsigned i = 0; i < choice->GetCount(); ++i)
            out.push_back("  " + choice->GetString(i).ToStdString(wxConvUTF8));
        walk(child);
      }
    };
    walk(dialog);
    return out;
  };
  const std::vector<std::string> shown = {
      StringText(ids::kChooseSameOutput), "6x13B.fon from", "  6x13B.bdf", "  6x13B.pcf.gz",
      "x.fon from", "  x.bdf", "  x.bdf.gz"};
  STRICT_TEST_DIALOG(Press(kConvert), ExpectDialog<ChoiceGroupsDialog>(wxID_CANCEL, [&](ChoiceGroupsDialog* d) {
                       EXPECT_EQ(d->GetTitle(), "Tarnwick Font Manager");
                       EXPECT_EQ(labels(d), shown);
                       EXPECT_EQ(d->Chosen(), (std::vector<int>{0, 0}));
                     }));
  EXPECT_EQ(ReadFile(destination / "fonts.dir"), kEmptyIndex);

  STRICT_TEST_DIALOG(Press(kConvert),
                     ExpectDialog<ChoiceGroupsDialog>(wxID_OK, [](ChoiceGroupsDialog* d) { d->Choose(1, 1); }),
                     ExpectMessage(kConverted + "3", wxICON_INFORMATION));
  const std::string index = ReadFile(destination / "fonts.dir");
  EXPECT_EQ(index.substr(0, 8), "3     \r\n");
  EXPECT_EQ(index.find("6x13b.fon"), index.rfind("6x13b.fon")) << index;
  EXPECT_NE(index.find("x.fon\t" + Xlfd("two")), std::string::npos) << index;
  EXPECT_EQ(index.find(Xlfd("one")), std::string::npos) << index;
  EXPECT_EQ(SelectedNames(kFonList), (std::vector<std::string>{"6x13B.fon", "other.fon", "x.fon"}));
}

// The choice dialog is answered Cancel by Escape, as by its Cancel button.
TEST_F(MainWindowWorkTest, EscapeCancelsTheChoiceOfSources) {
  ChoiceGroupsDialog dialog(nullptr, "caption", "text", {{"a.fon from", {"a.bdf", "a.pcf"}}});
  bool cancelled = false;
  dialog.Bind(wxEVT_BUTTON, [&](wxCommandEvent& click) {
    cancelled = click.GetId() == wxID_CANCEL;
    click.Skip();
  });
  dialog.Show();
  PumpEvents();
  wxKeyEvent escape(wxEVT_CHAR_HOOK);
  escape.m_keyCode = WXK_ESCAPE;
  escape.SetEventObject(&dialog);
  dialog.GetEventHandler()->ProcessEvent(escape);
  PumpEvents();
  EXPECT_TRUE(cancelled);
  EXPECT_FALSE(dialog.IsShown());
}

// The batch shows "n of m: name" in a progress dialog whose Cancel stops
// it after the file in hand; the dialog is as wide as the batch's longest
// line from the start, so no later name is cut.
TEST_F(MainWindowWorkTest, ProgressShowsTheBatchAndCancelStopsIt) {
  const std::string longest = "c-a-source-with-a-much-longer-name-than-the-first.bdf";
  for (const char* name : {"a", "b"}) AddSource(std::string(name) + ".bdf", name);
  AddSource(longest, "c");
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  WriteFile(destination / "a.fon", "old");
  Open();
  Select(kBdfList, {"a.bdf", "b.bdf", longest});
  STRICT_TEST_DIALOG(
      Press(kConvert),
      ExpectDialog<CDialog>(IDYES,
                            [&](CDialog*) {
                              wxProgressDialog* progress = nullptr;
                              for (wxWindow* w : wxTopLevelWindows)
                                if (auto* p = dynamic_cast<wxProgressDialog*>(w)) progress = p;
                              ASSERT_NE(progress, nullptr);
                              EXPECT_TRUE(progress->IsShown());
                              EXPECT_EQ(progress->GetMessage(), "0 of 3: a.bdf");
                              EXPECT_GE(progress->GetClientSize().x,
                                        progress->GetTextExtent("3 of 3: " + longest).x);
                              wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
                              progress->GetEventHandler()->ProcessEvent(cancel);
                            }),
      ExpectMessage(Cancelled(1, 2), wxICON_INFORMATION));
  EXPECT_EQ(DirectoryNames(destination.path()), (std::vector<std::string>{"a.fon", "fonts.dir"}));
}

// A destination whose index cannot be written (a read-only file system, a
// full disk) is said once, and nothing is converted.
TEST_F(MainWindowWorkTest, AnIndexThatCannotBeMadeIsOneMessage) {
  AddSource("a.bdf", "a");
  Open();
  Select(kBdfList, {"a.bdf"});
  FileSizeLimit nothing(0);
  STRICT_TEST_DIALOG(Press(kConvert),
                     ExpectMessage("Tarnwick Font Manager cannot build '" + destination.path() +
                                       "fonts.dir' file because it does not have write permission.",
                                   wxICON_EXCLAMATION));
  EXPECT_EQ(DirectoryNames(destination.path()), std::vector<std::string>{});
}

// Enter never starts Convert: in a tree it opens or closes the item, in a
// list it opens the font (the source preview, Show Font).
TEST_F(MainWindowWorkTest, EnterInATreeOrListNeverConverts) {
  AddSource("a.bdf", "a");
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  Open();
  List(kBdfList)->SelectAll(true);
  dialog_->sources().OnSelChange();
  ASSERT_TRUE(dialog_->IsDlgItemEnabled(kConvert));
  for (int focus : {kSourceTree, kDestinationTree, kBdfFilter}) {
    SCOPED_TRACE(focus);
    EXPECT_NO_DIALOG(Key(focus, WXK_RETURN));
    EXPECT_NO_DIALOG(Key(focus, WXK_NUMPAD_ENTER));
  }
  // Enter on a source shows it, as it would be converted; nothing is written.
  for (int key : {WXK_RETURN, WXK_NUMPAD_ENTER})
    STRICT_TEST_DIALOG(Key(kBdfList, key), ExpectDialog<CShowFontDlg>(IDCANCEL));
  // So does the Actions menu's Show Source Font.
  STRICT_TEST_DIALOG(Command(res::kCmdShowSourceFont), ExpectDialog<CShowFontDlg>(IDCANCEL));
  EXPECT_EQ(DirectoryNames(destination.path()), std::vector<std::string>{"fonts.dir"});
}

// A font another program put into the source or took out of the
// destination shows as soon as the window is used again, the selection
// kept; nothing is read when neither directory changed.
TEST_F(MainWindowWorkTest, ComingBackToTheWindowShowsWhatChanged) {
  AddSource("a.bdf", "a");
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  WriteFile(destination / "x.fon", "x");
  Open();
  Select(kBdfList, {"a.bdf"});
  const auto activate = [&] {
    wxActivateEvent event(wxEVT_ACTIVATE, true, dialog_->GetId());
    event.SetEventObject(dialog_.get());
    dialog_->GetEventHandler()->ProcessEvent(event);
  };
  activate();
  EXPECT_EQ(SelectedNames(kBdfList), std::vector<std::string>{"a.bdf"});
  // A tick of the file system's clock after the listing, as a person's
  // change would be.
  usleep(50000);
  AddSource("b.bdf", "b");
  unlink((destination / "x.fon").c_str());
  activate();
  EXPECT_EQ(Names(kBdfList), (std::vector<std::string>{"a.bdf", "b.bdf"}));
  EXPECT_EQ(SelectedNames(kBdfList), std::vector<std::string>{"a.bdf"});
  EXPECT_TRUE(Names(kFonList).empty());
}

TEST_F(MainWindowWorkTest, KeysDeleteSelectAllRereadAndQuit) {
  AddSource("a.bdf", "a");
  AddSource("b.bdf", "b");
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  Open();
  // Ctrl+A in a list selects every name of it, as Select All does.
  Key(kBdfList, 'A', wxMOD_CONTROL);
  EXPECT_EQ(SelectedNames(kBdfList), (std::vector<std::string>{"a.bdf", "b.bdf"}));
  EXPECT_EQ(Text(kSelectAllBdf), StringText(ids::kDeselectAllBdf));
  STRICT_TEST_DIALOG(Press(kConvert), ExpectMessage(kConverted + "2", wxICON_INFORMATION));

  // Delete on the FON list deletes the selection, after the usual question.
  Select(kFonList, {"b.fon"});
  STRICT_TEST_DIALOG(Key(kFonList, WXK_DELETE),
                     ExpectDialog<CDialog>(IDYES),
                     ExpectMessage("Total Number of FON Files Deleted : 1", wxICON_INFORMATION));
  EXPECT_EQ(Names(kFonList), (std::vector<std::string>{"a.fon"}));
  // Delete elsewhere deletes nothing.
  Select(kFonList, {"a.fon"});
  EXPECT_NO_DIALOG(Key(kBdfList, WXK_DELETE));

  // F5 reads both sides again, keeping the selection.
  AddSource("c.bdf", "c");
  WriteFile(destination / "z.fon", "");
  Select(kBdfList, {"b.bdf"});
  EXPECT_NO_DIALOG(Key(kSourceTree, WXK_F5));
  EXPECT_EQ(Names(kBdfList), (std::vector<std::string>{"a.bdf", "b.bdf", "c.bdf"}));
  EXPECT_EQ(Names(kFonList), (std::vector<std::string>{"a.fon", "z.fon"}));
  EXPECT_EQ(SelectedNames(kBdfList), (std::vector<std::string>{"b.bdf"}));
  EXPECT_EQ(SelectedNames(kFonList), (std::vector<std::string>{"a.fon"}));

  EXPECT_NO_DIALOG(Key(kBdfList, 'Q', wxMOD_CONTROL));
  EXPECT_TRUE(dialog_->ended());
  EXPECT_EQ(dialog_->GetReturnCode(), IDOK);
}

// "n of m selected" under each list, the focused font's XLFD under both.
TEST_F(MainWindowWorkTest, StatusLinesCountTheSelectionAndNameTheFocusedFont) {
  for (const char* name : {"a", "b", "c"}) AddSource(std::string(name) + ".bdf", name);
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  Open();
  EXPECT_EQ(Text(kBdfStatus), "0 of 3 selected");
  EXPECT_EQ(Text(kFonStatus), "0 of 0 selected");
  Select(kBdfList, {"a.bdf", "c.bdf"});
  dialog_->sources().OnSelChange();
  EXPECT_EQ(Text(kBdfStatus), "2 of 3 selected");
  STRICT_TEST_DIALOG(Press(kConvert), ExpectMessage(kConverted + "2", wxICON_INFORMATION));
  EXPECT_EQ(Text(kFonStatus), "2 of 2 selected");
  EXPECT_EQ(Text(kFontNameStatus), Xlfd("a"));
}

// The filter takes part of a file name, or an X font name pattern matched
// against the file name and, in the FON list, the XLFD. Commands act on
// the names shown; Build FONTS.DIR still lists every font.
TEST_F(MainWindowWorkTest, FilterBoxesTakeANamePartOrAPattern) {
  for (const char* name : {"fixed", "Bold", "serif"}) AddSource(std::string(name) + ".bdf", name);
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  Open();
  STRICT_TEST_DIALOG(Press(kSelectAllBdf); Press(kConvert),
                     ExpectMessage(kConverted + "3", wxICON_INFORMATION));
  struct Case {
    int filter, list;
    const char* text;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {kBdfFilter, kBdfList, "", {"Bold.bdf", "fixed.bdf", "serif.bdf"}},
      {kBdfFilter, kBdfList, "bold", {"Bold.bdf"}},
      {kBdfFilter, kBdfList, "*i*.bdf", {"fixed.bdf", "serif.bdf"}},
      {kFonFilter, kFonList, "ser", {"serif.fon"}},
      {kFonFilter, kFonList, "-test-bold-*", {"Bold.fon"}},
      {kFonFilter, kFonList, "*-FIXED-*", {"fixed.fon"}},
      {kFonFilter, kFonList, "-nobody-*", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    dialog_->Item<wxTextCtrl>(c.filter)->SetValue(c.text);
    EXPECT_EQ(Names(c.list), c.shown);
  }
  dialog_->Item<wxTextCtrl>(kFonFilter)->SetValue("ser");
  STRICT_TEST_DIALOG(Command(res::kCmdBuildFontsDir),
                     ExpectMessage("FONTS.DIR of " + destination.path() + " now lists 3 font(s).",
                                   wxICON_INFORMATION));
}

// Typed letters move to the first name that begins with them.
TEST_F(MainWindowWorkTest, TypeAheadFindsTheFirstNameWithThePrefix) {
  for (const char* name : {"apple", "banana", "bandit", "cherry"})
    AddSource(std::string(name) + ".bdf", name);
  Open();
  FileListBox* list = List(kBdfList);
  auto type = [&](const std::string& keys) {
    for (char k : keys) {
      wxKeyEvent key(wxEVT_CHAR);
      key.m_keyCode = k;
      key.m_uniChar = wxChar(k);
      key.SetEventObject(list);
      list->GetEventHandler()->ProcessEvent(key);
    }
  };
  type("BAND");
  EXPECT_EQ(SelectedNames(kBdfList), (std::vector<std::string>{"bandit.bdf"}));
  EXPECT_EQ(Text(kBdfStatus), "1 of 4 selected");
  // A capital is typed with Shift; a list filled anew starts a new prefix.
  AddSource("cherryB.bdf", "cherryB");
  dialog_->sources().FillList();
  wxKeyEvent shifted(wxEVT_CHAR);
  type("cherry");
  shifted.m_keyCode = 'B';
  shifted.m_uniChar = wxChar('B');
  shifted.m_shiftDown = true;
  shifted.SetEventObject(list);
  list->GetEventHandler()->ProcessEvent(shifted);
  EXPECT_EQ(SelectedNames(kBdfList), (std::vector<std::string>{"cherryB.bdf"}));
}

// Dropped font files select their folder and themselves on the source
// side; a dropped folder is selected on either side.
TEST_F(MainWindowWorkTest, DropsSelectFoldersAndFiles) {
  ScratchDir other;
  WriteFile(other / "x.bdf", SimpleBdf(Xlfd("x"), 32, 126));
  WriteFile(other / "y.bdf", SimpleBdf(Xlfd("y"), 32, 126));
  WriteFile(other / "z.bdf", SimpleBdf(Xlfd("z"), 32, 126));
  WriteFile(other / "w.fon", "");
  Open();
  ASSERT_TRUE(dialog_->PaneOf(kSourceTree).DropPaths({other / "x.bdf", other / "z.bdf"}));
  LetIdle();
  EXPECT_EQ(dialog_->sources().directory(), NoSlash(other.path()));
  EXPECT_EQ(Names(kBdfList), (std::vector<std::string>{"x.bdf", "y.bdf", "z.bdf"}));
  EXPECT_EQ(SelectedNames(kBdfList), (std::vector<std::string>{"x.bdf", "z.bdf"}));
  EXPECT_TRUE(dialog_->IsDlgItemEnabled(kConvert));

  ASSERT_TRUE(dialog_->PaneOf(kDestinationTree).DropPaths({other.path()}));
  EXPECT_EQ(dialog_->destination().directory(), NoSlash(other.path()));
  EXPECT_EQ(Names(kFonList), (std::vector<std::string>{"w.fon"}));
  // A file is no destination.
  EXPECT_FALSE(dialog_->PaneOf(kDestinationTree).DropPaths({other / "x.bdf"}));
  EXPECT_EQ(dialog_->destination().directory(), NoSlash(other.path()));
}

// The window resizes; the lists take the room. Size, place and both
// folders come back at the next start.
TEST_F(MainWindowWorkTest, ResizesAndRemembersItsSizeAndFolders) {
  Open();
  EXPECT_TRUE(dialog_->HasFlag(wxRESIZE_BORDER));
  const wxSize smallest = dialog_->GetSize();
  EXPECT_LE(dialog_->GetMinSize().x, smallest.x);
  EXPECT_LE(dialog_->GetMinSize().y, smallest.y);
  const wxSize list = dialog_->GetDlgItem(kFonList)->GetSize();
  dialog_->SetSize(smallest.x + 300, smallest.y + 200);
  PumpEvents();
  const wxSize wider = dialog_->GetDlgItem(kFonList)->GetSize();
  EXPECT_GE(wider.x, list.x + 140);
  EXPECT_GE(wider.y, list.y + 80);
  // The status lines follow the lists' bottom.
  EXPECT_GT(dialog_->GetDlgItem(kFonStatus)->GetPosition().y,
            dialog_->GetDlgItem(kFonList)->GetRect().GetBottom());

  const wxSize saved = dialog_->GetSize();
  wxCommandEvent exit(wxEVT_MENU, ToolkitMenuId(res::kCmdExit));
  dialog_->GetEventHandler()->ProcessEvent(exit);
  const UserSettings settings = UserSettings::Load();
  EXPECT_EQ(settings.Get("MainWindow/SourceFolder"), NoSlash(source.path()));
  EXPECT_EQ(settings.Get("MainWindow/DestinationFolder"), NoSlash(destination.path()));

  dialog_ = std::make_unique<CMainDlg>(nullptr, &testing_support::OneFixedDisk());
  ASSERT_TRUE(dialog_->CreateFromTemplate());
  EXPECT_EQ(dialog_->sources().directory(), NoSlash(source.path()));
  EXPECT_EQ(dialog_->destination().directory(), NoSlash(destination.path()));
  EXPECT_EQ(dialog_->GetSize(), saved);
}

// The place comes back where it was saved, and a place off the screen (a
// monitor gone, a smaller screen) comes back on it, the window whole.
TEST_F(MainWindowWorkTest, ComesBackWhereItWasOrOnTheScreen) {
  const std::vector<wxRect> areas = ScreenAreas();
  ASSERT_FALSE(areas.empty());
  const wxRect screen = areas.front();
  Open();
  const wxSize size = dialog_->GetSize();
  dialog_.reset();
  const struct {
    const char* what;
    long x, y;
    bool kept;
  } cases[] = {
      {"on the screen", screen.x + 37, screen.y + 41, true},
      {"past the bottom right corner", screen.GetRight() - 20, screen.GetBottom() - 20, false},
      {"far off", 90000, -90000, false},
  };
  for (const auto& c : cases) {
    UserSettings settings = UserSettings::Load();
    settings.SetNumber("MainWindow/X", c.x);
    settings.SetNumber("MainWindow/Y", c.y);
    settings.SetNumber("MainWindow/Width", size.x);
    settings.SetNumber("MainWindow/Height", size.y);
    ASSERT_TRUE(settings.Save());
    dialog_ = std::make_unique<CMainDlg>(nullptr, &testing_support::OneFixedDisk());
    ASSERT_TRUE(dialog_->CreateFromTemplate());
    dialog_->Show();
    PumpEvents();
    const wxRect place = dialog_->GetRect();
    EXPECT_TRUE(screen.Contains(place)) << c.what << ": " << place.x << "," << place.y;
    if (c.kept) EXPECT_EQ(place.GetPosition(), wxPoint(int(c.x), int(c.y))) << c.what;
    EXPECT_EQ(place.GetSize(), size) << c.what;
    dialog_.reset();
  }
}

TEST(UserSettingsTest, ReadsWhatItWroteAndIgnoresTheRest) {
  ScratchDir dir;
  const std::string path = dir / "deep/er/glyphdesk.ini";
  UserSettings settings;
  settings.Set("MainWindow/SourceFolder", "/fonts/with = sign");
  settings.SetNumber("MainWindow/Width", 812);
  settings.Set("Viewer/Zoom", "3");
  ASSERT_TRUE(settings.Save(path));
  const UserSettings back = UserSettings::Load(path);
  EXPECT_EQ(back.Get("MainWindow/SourceFolder"), "/fonts/with = sign");
  EXPECT_EQ(back.GetNumber("MainWindow/Width", 0), 812);
  EXPECT_EQ(back.GetNumber("Viewer/Zoom", 0), 3);
  EXPECT_EQ(back.GetNumber("Viewer/Missing", 7), 7);

  WriteFile(path, "stray=1\n[MainWindow]\nWidth=wide\nno equals\n=x\nHeight = 400 \n");
  const UserSettings odd = UserSettings::Load(path);
  EXPECT_EQ(odd.GetNumber("MainWindow/Width", -1), -1);
  EXPECT_EQ(odd.GetNumber("MainWindow/Height", -1), 400);
  EXPECT_EQ(odd.Get("/stray"), "");
  EXPECT_EQ(UserSettings::Load(dir / "missing.ini").Get("MainWindow/Width", "none"), "none");

  setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
  EXPECT_EQ(UserSettings::Path(), dir / "tarnwick/glyphdesk.ini");
}

}  // namespace
