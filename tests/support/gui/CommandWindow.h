// SPDX-License-Identifier: MIT
// The main window on two scratch directories, source and destination, for
// tests of its commands; the message boxes and dialogs the commands open are
// answered with wxTEST_DIALOG.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <wx/msgdlg.h>

#include <memory>
#include <string>
#include <vector>

#include "app/CMainDlg.h"
#include "res/StringTable.h"
#include "support/TestFiles.h"
#include "support/gui/GuiTest.h"
#include "support/gui/TestDrives.h"

namespace testing_support {

// The XLFD of a test font of the given family, as the command tests' BDF
// sources carry it.
inline std::string Xlfd(const std::string& family) {
  return "-test-" + family + "-medium-r-normal--10-100-75-75-c-80-iso8859-1";
}

// The window keeps its directories without a trailing '/'.
inline std::string NoSlash(const std::string& dir) { return dir.substr(0, dir.size() - 1); }

class CommandWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(config / "suite.ini", "[Suite]\nInstalledPath=" + config.path() + "\n");
    setenv("QZVCFG_INI", (config / "suite.ini").c_str(), 1);
    // Decompressed copies go here, where a test can see whether they stay.
    const char* tmp = getenv("TMPDIR");
    if (tmp) old_tmpdir_ = tmp;
    had_tmpdir_ = tmp != nullptr;
    setenv("TMPDIR", NoSlash(temp.path()).c_str(), 1);
  }
  void TearDown() override {
    dialog_.reset();
    unsetenv("QZVCFG_INI");
    if (had_tmpdir_)
      setenv("TMPDIR", old_tmpdir_.c_str(), 1);
    else
      unsetenv("TMPDIR");
  }

  // The window, showing source and destination in its lists.
  CMainDlg& Open() {
    dialog_ = std::make_unique<CMainDlg>(nullptr, &testing_support::OneFixedDisk());
    EXPECT_TRUE(dialog_->CreateFromTemplate());
    dialog_->Show();
    PumpEvents();
    dialog_->sources().SetDirectory(NoSlash(source.path()));
    dialog_->destination().SetDirectory(NoSlash(destination.path()));
    dialog_->sources().FillList();
    dialog_->destination().FillList();
    return *dialog_;
  }
  void Press(int button) {
    wxCommandEvent event(wxEVT_BUTTON, button);
    event.SetEventObject(dialog_->GetDlgItem(button));
    dialog_->GetEventHandler()->ProcessEvent(event);
  }
  void Command(int id) {
    wxCommandEvent event(wxEVT_MENU, ToolkitMenuId(id));
    event.SetEventObject(dialog_.get());
    dialog_->GetEventHandler()->ProcessEvent(event);
  }
  FileListBox* List(int id) { return dialog_->Item<FileListBox>(id); }
  std::vector<std::string> Names(int list) {
    std::vector<std::string> out;
    for (unsigned i = 0; i < List(list)->GetCount(); ++i) out.push_back(List(list)->Name(int(i)));
    return out;
  }
  std::vector<std::string> SelectedNames(int list) {
    std::vector<std::string> out;
    for (int i : List(list)->SelectedIndexes()) out.push_back(List(list)->Name(i));
    return out;
  }
  void Select(int list, const std::vector<std::string>& names) {
    List(list)->SelectAll(false);
    for (const std::string& name : names) {
      const int index = List(list)->FindNoCase(name);
      ASSERT_NE(index, FileListBox::kNoItem) << name;
      List(list)->SetSelected(index);
    }
  }

  ScratchDir source, destination, config, temp;
  std::unique_ptr<CMainDlg> dialog_;

 private:
  std::string old_tmpdir_;
  bool had_tmpdir_ = false;
};

// A message box of the program with text and icon (wxICON_INFORMATION or
// wxICON_EXCLAMATION), answered with OK.
inline ExpectDialog<wxMessageDialog> ExpectMessage(const std::string& text, long icon) {
  return ExpectDialog<wxMessageDialog>(wxID_OK, [text, icon](wxMessageDialog* box) {
    EXPECT_EQ(box->GetMessage().ToStdString(wxConvUTF8), text);
    EXPECT_EQ(box->GetCaption().ToStdString(wxConvUTF8), "Tarnwick Font Manager");
    EXPECT_TRUE(box->GetMessageDialogStyle() & icon) << text;
  });
}

// A dialog hook that never lets a dialog it did not expect open for real:
// it is reported and answered with Cancel, so a failing test fails rather
// than waits for a user.
class StrictModalHook : public GtestModalHook {
 public:
  using GtestModalHook::GtestModalHook;

 protected:
  int Enter(wxDialog* dialog) override {
    const int answer = GtestModalHook::Enter(dialog);
    return answer == wxID_NONE ? wxID_CANCEL : answer;
  }
};

// wxTEST_DIALOG with that hook.
#define STRICT_TEST_DIALOG(codeToRun, ...)                                             \
  {                                                                                    \
    testing_support::StrictModalHook wx_hook(__FILE__, __LINE__, __func__);            \
    wxCALL_FOR_EACH(WX_TEST_IMPL_ADD_EXPECTATION, __VA_ARGS__)                         \
    codeToRun;                                                                         \
    wx_hook.CheckUnmetExpectations();                                                  \
  }

// Runs code and fails the test if it opens any dialog or message box.
#define EXPECT_NO_DIALOG(codeToRun)                                                    \
  {                                                                                    \
    testing_support::StrictModalHook wx_hook(__FILE__, __LINE__, __func__);            \
    codeToRun;                                                                         \
  }

}  // namespace testing_support
