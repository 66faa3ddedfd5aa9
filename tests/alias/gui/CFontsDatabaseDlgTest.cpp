// SPDX-License-Identifier: MIT
// The fonts database dialog and the alias dialog, driven as a user drives
// them, on a directory converted by the command-line tool.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "alias/FontsDatabase.h"
#include "alias/gui/FontsDatabaseFixture.h"
#include "res/StringTable.h"
#include "support/gui/ControlsInView.h"

namespace alias_gui_test {
namespace {

using namespace fontsdb_ids;

const std::string kBetaFile = kKeywordLine + "beta\t" + kMono + "\r\n";

void PressEscape(CFontsDatabaseDlg& dialog) {
  wxKeyEvent key(wxEVT_CHAR_HOOK);
  key.m_keyCode = WXK_ESCAPE;
  key.SetEventObject(&dialog);
  dialog.GetEventHandler()->ProcessEvent(key);
}

TEST_F(FontsDatabaseTest, OpenAndCloseWithoutEditsWritesOnlyTheKeywordLine) {
  wxTEST_DIALOG(Open(), NoOtherDialog());
  EXPECT_EQ(dialog->GetDlgItemText(kDirectory), dest.path());
  EXPECT_EQ(Entries(kFontFiles), (std::vector<std::string>{"mono.fon", "sans.fon"}));
  EXPECT_GT(dialog->HorizontalExtent(kNames), 0);
  wxTEST_DIALOG(Click(IDOK), NoOtherDialog());
  EXPECT_TRUE(dialog->ended());
  EXPECT_EQ(dialog->GetReturnCode(), IDOK);
  EXPECT_EQ(Aliases(), kKeywordLine);
}

// Escape and the close box ask about unsaved edits as Close does; No
// writes nothing. Without edits they close at once.
TEST_F(FontsDatabaseTest, EscapeOrTheCloseBoxAfterEditsAsksAsCloseDoes) {
  struct Case {
    const char* label;
    void (*close)(CFontsDatabaseDlg&);
  };
  const Case cases[] = {
      {"Escape", PressEscape},
      {"close box", [](CFontsDatabaseDlg& d) { d.Close(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WriteFile(dest / "fonts.ali", kBetaFile);
    wxTEST_DIALOG(Open(), NoOtherDialog());
    wxTEST_DIALOG(c.close(*dialog), NoOtherDialog());
    EXPECT_TRUE(dialog->ended());
    EXPECT_EQ(dialog->GetReturnCode(), IDCANCEL);

    Open();
    Select(kNames, "beta");
    DeleteSelectedAlias();
    wxTEST_DIALOG(Click(kAddAlias),
                  ExpectDialog<CAliasDlg>(wxID_OK, [](CAliasDlg* a) { TypeAndOk(a, "gamma"); }),
                  NoOtherDialog());
    ASSERT_TRUE(dialog->database().modified);
    wxTEST_DIALOG(c.close(*dialog), ExpectMessage(wxID_NO, StringText(ids::kSaveChanges)),
                  NoOtherDialog());
    EXPECT_TRUE(dialog->ended());
    EXPECT_EQ(Aliases(), kBetaFile);
  }
}

// Cancel in the save question goes back to the edits: the dialog stays,
// the change is kept unsaved, and a later Close asks again.
TEST_F(FontsDatabaseTest, CancelInTheSaveQuestionGoesBackToEditing) {
  WriteFile(dest / "fonts.ali", kBetaFile);
  Open();
  Select(kNames, "beta");
  DeleteSelectedAlias();
  wxTEST_DIALOG(Click(IDOK), ExpectMessage(wxID_CANCEL, StringText(ids::kSaveChanges)),
                NoOtherDialog());
  EXPECT_FALSE(dialog->ended());
  EXPECT_TRUE(dialog->database().modified);
  EXPECT_EQ(Aliases(), kBetaFile);
  EXPECT_EQ(std::string(StringText(ids::kSaveChanges)).find("  "), std::string::npos);
  wxTEST_DIALOG(Click(IDOK), ExpectMessage(wxID_YES, StringText(ids::kSaveChanges)),
                NoOtherDialog());
  EXPECT_TRUE(dialog->ended());
  EXPECT_EQ(Aliases(), kKeywordLine);
}

TEST_F(FontsDatabaseTest, CancelledAddAfterADeleteStillAsksToSave) {
  WriteFile(dest / "fonts.ali", kBetaFile);
  Open();
  Select(kNames, "beta");
  DeleteSelectedAlias();
  wxTEST_DIALOG(Click(kAddAlias), ExpectDialog<CAliasDlg>(wxID_CANCEL), NoOtherDialog());
  wxTEST_DIALOG(Click(IDOK), ExpectMessage(wxID_NO, StringText(ids::kSaveChanges)),
                NoOtherDialog());
  EXPECT_EQ(Aliases(), kBetaFile);
}

TEST_F(FontsDatabaseTest, LabelAndEditDeleteFollowTheSelectedName) {
  WriteFile(dest / "fonts.ali", kKeywordLine + "monospace\t" + kMono + "\r\n");
  Open();
  ASSERT_EQ(dialog->SelectedName(kFontFiles), "mono.fon");
  EXPECT_EQ(dialog->SelectedName(kNames), kMono);
  struct Case {
    std::string file, name;
    int label;
    bool editable;
  };
  const Case cases[] = {
      {"mono.fon", "mono", ids::kFileNameAlias, false},
      {"mono.fon", kMono, ids::kXlfdLabel, false},
      {"mono.fon", "monospace", ids::kUserAlias, true},
      {"sans.fon", "sans", ids::kFileNameAlias, false},
      {"sans.fon", std::string("\"") + kSans + "\"", ids::kXlfdLabel, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + " " + c.name);
    Select(kFontFiles, c.file);
    Select(kNames, c.name);
    EXPECT_EQ(Label(), StringText(c.label));
    EXPECT_EQ(dialog->IsDlgItemEnabled(kEditAlias), c.editable);
    EXPECT_EQ(dialog->IsDlgItemEnabled(kDeleteAlias), c.editable);
  }
}

// Edit shows the selected alias; OK on it unchanged changes nothing, an
// emptied field is refused with 132, and a new name takes its place in the
// same line.
TEST_F(FontsDatabaseTest, EditRenamesTheSelectedAliasInItsLine) {
  WriteFile(dest / "fonts.ali", kKeywordLine + "monospace\t" + kMono + "\r\n");
  Open();
  Select(kNames, "monospace");
  wxTEST_DIALOG(Click(kEditAlias), ExpectDialog<CAliasDlg>(wxID_OK, [](CAliasDlg* a) {
                  EXPECT_EQ(a->GetTitle(), "Tarnwick Font Manager: Edit");
                  EXPECT_EQ(a->GetDlgItemText(alias_ids::kAliasName), "monospace");
                  TypeAndOk(a, " monospace ");
                  EXPECT_TRUE(a->ended());
                }),
                NoOtherDialog());
  EXPECT_FALSE(dialog->database().modified);

  wxTEST_DIALOG(Click(kEditAlias), ExpectDialog<CAliasDlg>(wxID_OK, [](CAliasDlg* a) {
                  TypeAndOk(a, "   ");
                  EXPECT_FALSE(a->ended());
                  TypeAndOk(a, "mono space");
                  EXPECT_TRUE(a->ended());
                }),
                ExpectMessage(wxID_OK, StringText(ids::kAliasEmpty)), NoOtherDialog());
  EXPECT_EQ(dialog->SelectedName(kNames), "\"mono space\"");
  EXPECT_EQ(dialog->database().aliasText, kKeywordLine + "\"mono space\"\t" + kMono + "\r\n");
}

TEST_F(FontsDatabaseTest, DeleteAliasSelectsTheLastEntry) {
  WriteFile(dest / "fonts.ali", kKeywordLine + "alpha\t" + kMono + "\r\nzulu\t" + kMono + "\r\n");
  Open();
  Select(kNames, "alpha");
  // No answers No and keeps the alias.
  wxTEST_DIALOG(Click(kDeleteAlias),
                ExpectMessage(wxID_NO, FormatString(ids::kDeleteAliasPrompt, "alpha")),
                NoOtherDialog());
  EXPECT_EQ(Entries(kNames).size(), 4u);
  EXPECT_FALSE(dialog->database().modified);
  DeleteSelectedAlias();
  const std::vector<std::string> left = Entries(kNames);
  EXPECT_EQ(left.size(), 3u);
  EXPECT_EQ(std::count(left.begin(), left.end(), "alpha"), 0);
  EXPECT_EQ(List(kNames)->GetSelection(), int(left.size()) - 1);
  const std::string last = left.back();
  const int label = last == "mono" ? ids::kFileNameAlias
                    : last == kMono ? ids::kXlfdLabel
                                    : ids::kUserAlias;
  EXPECT_EQ(Label(), StringText(label)) << last;
  EXPECT_EQ(dialog->database().aliasText, kKeywordLine + "zulu\t" + kMono + "\r\n");
}

// Taken, as the X server compares names: also in another letter case, since
// the server would then know one name for two fonts.
TEST_F(FontsDatabaseTest, TakenNameIsRefusedInAnyLetterCase) {
  WriteFile(dest / "fonts.ali", kBetaFile);
  Open();
  const std::string taken = StringText(ids::kAliasTaken);
  wxTEST_DIALOG(Click(kAddAlias), ExpectDialog<CAliasDlg>(wxID_OK, [](CAliasDlg* a) {
                  EXPECT_EQ(a->GetTitle(), "Tarnwick Font Manager: Add");
                  TypeAndOk(a, "beta");  // an alias of the file
                  EXPECT_FALSE(a->ended());
                  TypeAndOk(a, "mono");  // the file-name alias
                  EXPECT_FALSE(a->ended());
                  TypeAndOk(a, "Mono");  // the same names for the server
                  EXPECT_FALSE(a->ended());
                  TypeAndOk(a, "BETA");
                  EXPECT_FALSE(a->ended());
                  TypeAndOk(a, "Monospace");
                  EXPECT_TRUE(a->ended());
                }),
                ExpectMessage(wxID_OK, taken), ExpectMessage(wxID_OK, taken),
                ExpectMessage(wxID_OK, taken), ExpectMessage(wxID_OK, taken), NoOtherDialog());
  EXPECT_EQ(dialog->SelectedName(kNames), "Monospace");
  EXPECT_EQ(Label(), StringText(ids::kUserAlias));
  wxTEST_DIALOG(Click(IDOK), ExpectMessage(wxID_YES, StringText(ids::kSaveChanges)),
                NoOtherDialog());
  EXPECT_EQ(Aliases(), kBetaFile + "Monospace\t" + kMono);
}

// A message box whose text begins with prefix, answered with OK.
auto ExpectMessageStarting(const std::string& prefix) {
  return ExpectDialog<wxMessageDialog>(wxID_OK, [prefix](wxMessageDialog* box) {
    EXPECT_EQ(box->GetMessage().ToStdString().substr(0, prefix.size()), prefix);
  });
}

TEST_F(FontsDatabaseTest, NamesThatWouldMakeTheServerRefuseTheDirectoryAreRefused) {
  std::string upperMono = kMono;
  for (char& c : upperMono) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  const std::string refused[] = {upperMono, std::string(1024, 'a'), "a\"b", "a\\b"};
  Open();
  const std::string prefix = "The alias name you just entered ";
  wxTEST_DIALOG(Click(kAddAlias), ExpectDialog<CAliasDlg>(wxID_OK, [&](CAliasDlg* a) {
                  for (const std::string& name : refused) {
                    TypeAndOk(a, name);
                    EXPECT_FALSE(a->ended()) << name.substr(0, 40);
                    EXPECT_EQ(a->GetDlgItemText(alias_ids::kAliasName), name);
                  }
                  TypeAndOk(a, "mono-bold");
                  EXPECT_TRUE(a->ended());
                }),
                ExpectMessageStarting(prefix), ExpectMessageStarting(prefix),
                ExpectMessageStarting(prefix), ExpectMessageStarting(prefix), NoOtherDialog());
  EXPECT_EQ(dialog->database().aliasText, "mono-bold\t" + std::string(kMono));
}

TEST_F(FontsDatabaseTest, AnAliasFileTheServerRefusesIsReportedOnceAndStillOpens) {
  struct Case {
    const char* label;
    std::string text;
    int badLine;  // 0: the server takes the file
  };
  const Case cases[] = {
      {"keyword without a line end", "beta\t" + std::string(kMono) + "\r\nFILE_NAMES_ALIASES", 2},
      {"a lone name", kKeywordLine + "beta\t" + kMono + "\r\nlonely\r\n", 3},
      {"an alias of itself", kKeywordLine + "\"" + kMono + "\" " + kMono + "\r\n", 2},
      {"a final pair without a line end", kKeywordLine + "beta " + kMono, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    WriteFile(dest / "fonts.ali", c.text);
    if (c.badLine) {
      const std::string where = "Line " + std::to_string(c.badLine) + " of " + (dest / "fonts.ali");
      wxTEST_DIALOG(Open(), ExpectMessageStarting(where), NoOtherDialog());
    } else {
      wxTEST_DIALOG(Open(), NoOtherDialog());
    }
    EXPECT_FALSE(dialog->ended());
    EXPECT_EQ(Entries(kFontFiles), (std::vector<std::string>{"mono.fon", "sans.fon"}));
    EXPECT_EQ(Aliases(), c.text);
  }
}

TEST_F(FontsDatabaseTest, DirectoryWithoutFontsShowsMessage130AndCloses) {
  struct Case {
    const char* label;
    const char* fontsDir;  // null: no FONTS.DIR at all
  };
  const Case cases[] = {
      {"count 0", "0\r\n"},
      {"a count but no lines", "2\r\n"},
      {"no FONTS.DIR", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    if (c.fontsDir)
      WriteFile(dest / "fonts.dir", c.fontsDir);
    else
      unlink((dest / "fonts.dir").c_str());
    const std::string noFonts = StringText(ids::kNoFonts);
    if (c.fontsDir) {
      wxTEST_DIALOG(Open(), ExpectMessage(wxID_OK, noFonts), NoOtherDialog());
    } else {
      wxTEST_DIALOG(Open(),
                    ExpectMessage(wxID_OK, FormatString(ids::kFileNotFound,
                                                        (dest / "fonts.dir").c_str())),
                    ExpectMessage(wxID_OK, noFonts), NoOtherDialog());
    }
    EXPECT_TRUE(dialog->ended());
    EXPECT_FALSE(dialog->IsShown());
    EXPECT_EQ(dialog->GetReturnCode(), IDCANCEL);
    EXPECT_FALSE(testing_support::Exists(dest / "fonts.ali"));
  }
}

TEST_F(FontsDatabaseTest, ReadOnlyAliasFileIsReportedAndNeverWritten) {
  WriteFile(dest / "fonts.ali", kBetaFile);
  chmod((dest / "fonts.ali").c_str(), 0444);
  wxTEST_DIALOG(Open(), ExpectMessage(wxID_OK, FormatString(ids::kAliasReadOnly,
                                                            (dest / "fonts.ali").c_str())),
                NoOtherDialog());
  Select(kNames, "beta");
  // Said at opening, and nothing that could not be saved is offered.
  EXPECT_FALSE(dialog->IsDlgItemEnabled(kAddAlias));
  EXPECT_FALSE(dialog->IsDlgItemEnabled(kEditAlias));
  EXPECT_FALSE(dialog->IsDlgItemEnabled(kDeleteAlias));
  wxTEST_DIALOG(Click(kDeleteAlias), NoOtherDialog());
  EXPECT_FALSE(dialog->database().modified);
  wxTEST_DIALOG(Click(IDOK), NoOtherDialog());
  EXPECT_EQ(dialog->GetReturnCode(), IDOK);
  EXPECT_EQ(Aliases(), kBetaFile);
}

// A save that the disk cuts short part way (a file size limit below the
// file's size) loses the edits, not the file.
TEST_F(FontsDatabaseTest, ASaveCutShortLeavesTheAliasFileAsItWas) {
  std::string aliases = kBetaFile;
  while (aliases.size() < 8192) aliases += "! padding of the alias file\r\n";
  WriteFile(dest / "fonts.ali", aliases);
  Open();
  Select(kNames, "beta");
  DeleteSelectedAlias();
  testing_support::FileSizeLimit cut(4096);
  wxTEST_DIALOG(Click(IDOK), ExpectMessage(wxID_YES, StringText(ids::kSaveChanges)),
                ExpectMessage(wxID_OK, StringText(ids::kAliasSaveError)), NoOtherDialog());
  EXPECT_TRUE(dialog->ended());
  EXPECT_EQ(Aliases(), aliases);
}

// Another program's edit of the alias file while the dialog is open.
void AddWithTheTool(const std::string& directory, const std::string& name, const std::string& file) {
  std::string output;
  ASSERT_EQ(testing_support::RunProgram(
                {GLYPHDESK_CLI_PATH, "aliases", directory, "add", name, file}, &output, true),
            0)
      << output;
}

// The save makes the dialog's edits again on the file as it is then: the
// other writer's alias stays beside them.
TEST_F(FontsDatabaseTest, ASaveKeepsWhatAnotherWriterAddedMeanwhile) {
  WriteFile(dest / "fonts.ali", kBetaFile);
  Open();
  Select(kNames, "beta");
  DeleteSelectedAlias();
  wxTEST_DIALOG(Click(kAddAlias), ExpectDialog<CAliasDlg>(wxID_OK, [](CAliasDlg* a) {
                  TypeAndOk(a, "gamma");
                }),
                NoOtherDialog());
  AddWithTheTool(dest.path(), "delta", "sans.fon");
  wxTEST_DIALOG(Click(IDOK), ExpectMessage(wxID_YES, StringText(ids::kSaveChanges)),
                NoOtherDialog());
  EXPECT_EQ(Aliases(), kKeywordLine + "delta\t\"" + kSans + "\"\r\ngamma\t" + kMono);
}

// An edit the changed file no longer takes saves nothing and says why.
TEST_F(FontsDatabaseTest, AnEditTheChangedFileRefusesSavesNothing) {
  WriteFile(dest / "fonts.ali", kBetaFile);
  Open();
  wxTEST_DIALOG(Click(kAddAlias), ExpectDialog<CAliasDlg>(wxID_OK, [](CAliasDlg* a) {
                  TypeAndOk(a, "gamma");
                }),
                NoOtherDialog());
  AddWithTheTool(dest.path(), "gamma", "sans.fon");
  const std::string changed = Aliases();
  const std::string message =
      FormatString(ids::kAliasFileChanged, (dest / "fonts.ali").c_str(), "gamma",
                   StringText(ids::kAliasNowTaken));
  wxTEST_DIALOG(Click(IDOK), ExpectMessage(wxID_YES, StringText(ids::kSaveChanges)),
                ExpectMessage(wxID_OK, message), NoOtherDialog());
  EXPECT_TRUE(dialog->ended());
  EXPECT_EQ(Aliases(), changed);
}

}  // namespace
}  // namespace alias_gui_test

namespace alias_gui_test {
namespace {

// The dialog opens as wide as its names need, so the XLFD is not cut, and
// lays itself out for the room it has: on 800x600 at the default font and
// on 1024x768 at a 16 pt font every control is in view and reachable.
TEST_F(FontsDatabaseTest, ResizesAndKeepsEveryControlInView) {
  Open();
  EXPECT_TRUE(dialog->GetWindowStyleFlag() & wxRESIZE_BORDER);
  EXPECT_GE(List(kNames)->GetClientSize().GetWidth(), dialog->HorizontalExtent(kNames));
  struct Case {
    wxSize room;
    int points;
  };
  for (const Case& c : {Case{testing_support::RoomOn(800, 600), 0},
                        Case{testing_support::RoomOn(1024, 768), 16},
                        Case{wxSize(360, 260), 0}}) {
    SCOPED_TRACE(std::to_string(c.room.GetWidth()) + "x" + std::to_string(c.room.GetHeight()) +
                 " at " + std::to_string(c.points));
    if (c.points) testing_support::UseFontSize(*dialog, c.points);
    dialog->SetClientSize(c.room);
    PumpEvents();
    testing_support::ExpectControlsInView(*dialog);
    EXPECT_GE(List(kNames)->GetSize().GetHeight(), 3 * List(kNames)->GetCharHeight());
  }
}

}  // namespace
}  // namespace alias_gui_test

namespace alias_gui_test {
namespace {

// The alias dialog fits an 800x600 screen with every control in view.
TEST_F(FontsDatabaseTest, AliasDialogHasEveryControlInView) {
  Open();
  wxTEST_DIALOG(Click(kAddAlias), ExpectDialog<CAliasDlg>(wxID_CANCEL, [](CAliasDlg* a) {
                  EXPECT_LE(a->GetSize().GetWidth(), testing_support::RoomOn(800, 600).GetWidth());
                  testing_support::ExpectControlsInView(*a);
                }),
                NoOtherDialog());
}

}  // namespace
}  // namespace alias_gui_test
