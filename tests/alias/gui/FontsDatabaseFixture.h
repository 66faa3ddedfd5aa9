// SPDX-License-Identifier: MIT
// A converted font directory and the fonts database dialog opened on it,
// driven by control ids, for the tests of the alias dialogs.
#pragma once

#include "res/StringTable.h"

#include <gtest/gtest.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "alias/gui/CAliasDlg.h"
#include "alias/gui/CFontsDatabaseDlg.h"
#include "support/TestFiles.h"
#include "support/gui/GuiTest.h"

namespace alias_gui_test {

using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::WriteFile;

// Both font names hold no blank but the first, which is then quoted.
inline const char kSans[] = "-test-glyph sans-medium-r-normal--10-100-75-75-c-80-iso8859-1";
inline const char kMono[] = "-test-mono-bold-r-normal--10-100-75-75-c-80-iso8859-1";
inline const std::string kKeywordLine = "FILE_NAMES_ALIASES\r\n";

// A message box the test did not expect fails the test instead of waiting
// for a user; put it last in a wxTEST_DIALOG.
inline auto NoOtherDialog() {
  return ExpectDialog<wxDialog>(wxID_CANCEL, [](wxDialog* dialog) {
           std::string text = dialog->GetTitle().ToStdString();
           if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
             text = box->GetMessage().ToStdString();
           ADD_FAILURE() << "unexpected dialog: " << text;
         })
      .Optional();
}

// A message box expected to show text, answered with answer.
inline auto ExpectMessage(int answer, const std::string& text) {
  return ExpectDialog<wxMessageDialog>(answer, [text](wxMessageDialog* box) {
    EXPECT_EQ(box->GetMessage().ToStdString(), text);
  });
}

class FontsDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(config / "qzvcfg.ini", "[Suite]\nInstalledPath=" + config.path() + "\n");
    setenv("QZVCFG_INI", (config / "qzvcfg.ini").c_str(), 1);
    ScratchDir source;
    WriteFile(source / "sans.bdf", testing_support::SimpleBdf(kSans, 32, 40));
    WriteFile(source / "mono.bdf", testing_support::SimpleBdf(kMono, 32, 40));
    std::string output;
    ASSERT_EQ(testing_support::RunProgram({GLYPHDESK_CLI_PATH, "convert", dest.path(),
                                           source / "sans.bdf", source / "mono.bdf"},
                                          &output, true),
              0)
        << output;
  }
  void TearDown() override {
    dialog.reset();
    unsetenv("QZVCFG_INI");
  }

  // The dialog on dest, as the main window opens it (the working path
  // without its '/'). Expectations for message boxes at opening go around
  // this call.
  CFontsDatabaseDlg& Open() {
    context.workingPath = dest.path().substr(0, dest.path().size() - 1);
    dialog = std::make_unique<CFontsDatabaseDlg>(&context, nullptr);
    EXPECT_TRUE(dialog->CreateFromTemplate());
    if (!dialog->ended()) dialog->Show();
    PumpEvents();
    return *dialog;
  }
  // Delete Alias on the selected name, confirmed.
  void DeleteSelectedAlias() {
    const std::string name = dialog->SelectedName(fontsdb_ids::kNames);
    wxTEST_DIALOG(Click(fontsdb_ids::kDeleteAlias),
                  ExpectMessage(wxID_YES, FormatString(ids::kDeleteAliasPrompt, name.c_str())));
  }
  void Click(int id) {
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(dialog->GetDlgItem(id));
    dialog->GetEventHandler()->ProcessEvent(event);
  }
  wxListBox* List(int id) { return dialog->Item<wxListBox>(id); }
  std::vector<std::string> Entries(int list) {
    std::vector<std::string> out;
    for (unsigned i = 0; i < List(list)->GetCount(); ++i)
      out.push_back(List(list)->GetString(i).ToStdString());
    return out;
  }
  // Selects the entry text of list as a click does.
  void Select(int list, const std::string& text) {
    const int index = List(list)->FindString(text, true);
    ASSERT_NE(index, wxNOT_FOUND) << text;
    List(list)->SetSelection(index);
    wxCommandEvent event(wxEVT_LISTBOX, list);
    event.SetEventObject(List(list));
    event.SetInt(index);
    dialog->GetEventHandler()->ProcessEvent(event);
  }
  std::string Label() { return dialog->GetDlgItemText(fontsdb_ids::kNameKind); }
  std::string Aliases() { return ReadFile(dest / "fonts.ali"); }

  // Types name into an alias dialog and presses its OK.
  static void TypeAndOk(CAliasDlg* alias, const std::string& name) {
    alias->SetDlgItemText(alias_ids::kAliasName, name);
    alias->OnOK();
  }

  ScratchDir config, dest;
  MainContext context;
  std::unique_ptr<CFontsDatabaseDlg> dialog;
};

}  // namespace alias_gui_test
