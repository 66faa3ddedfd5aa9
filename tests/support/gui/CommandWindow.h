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
#include "support/gui/MainWindowFixture.h"
#include "support/gui/TestDrives.h"

namespace testing_support {

// The XLFD of a test font of the given family, as the command tests' BDF
// sources carry it.
inline std::string Xlfd(const std::string& family) {
  return "-test-" + family + "-medium-r-normal--10-100-75-75-c-80-iso8859-1";
}

// The window keeps its directories without a trailing '/'.
inline std::string NoSlash(const std::string& dir) { return dir.substr(0, dir.size() - 1); }

class CommandWindowTest : public MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    // Nothing of a conversion goes here: a test can see that it stays empty.
    const char* tmp = getenv("TMPDIR");
    if (tmp) old_tmpdir_ = tmp;
    had_tmpdir_ = tmp != nullptr;
    setenv("TMPDIR", NoSlash(temp.path()).c_str(), 1);
  }
  // A key as the window's keyboard handling sees it first, with the focus
  // on the control focus.
  void Key(int focus, int code, int modifiers = wxMOD_NONE) {
    if (focus) dialog_->GetDlgItem(focus)->SetFocus();
    PumpEvents();
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = code;
    key.m_controlDown = (modifiers & wxMOD_CONTROL) != 0;
    key.SetEventObject(dialog_.get());
    dialog_->GetEventHandler()->ProcessEvent(key);
  }
  void TearDown() override {
    MainWindowFixture::TearDown();
    if (had_tmpdir_)
      setenv("TMPDIR", old_tmpdir_.c_str(), 1);
    else
      unsetenv("TMPDIR");
  }

  // The window, showing source and destination in its lists.
  CMainDlg& Open() {
    OpenWindow("");
    dialog_->sources().SetDirectory(NoSlash(source.path()));
    dialog_->destination().SetDirectory(NoSlash(destination.path()));
    dialog_->sources().FillList();
    dialog_->destination().FillList();
    return *dialog_;
  }

  ScratchDir source, destination, temp;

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
