// SPDX-License-Identifier: MIT
// The main window for tests of the window and its parts: made over test
// drives, with an installation directory of its own (no support library,
// no guide but what a test puts there), created from its template and
// shown; the current directory, where both trees start, is given back at
// the end.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>

#include "app/CMainDlg.h"
#include "support/TestFiles.h"
#include "support/gui/GuiTest.h"
#include "support/gui/TestDrives.h"

namespace testing_support {

class MainWindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    old_cwd_ = getcwd(nullptr, 0);
    WriteFile(install / "suite.ini", "[Suite]\nInstalledPath=" + install.path() + "\n");
    setenv("QZVCFG_INI", (install / "suite.ini").c_str(), 1);
  }
  void TearDown() override {
    dialog_.reset();
    if (old_cwd_ && chdir(old_cwd_) != 0) ADD_FAILURE() << "cannot go back to " << old_cwd_;
    free(old_cwd_);
    old_cwd_ = nullptr;
    unsetenv("QZVCFG_INI");
  }

  // The window made with cwd as the current directory (kept as it is when
  // empty) over drives, created and shown.
  CMainDlg& OpenWindow(const std::string& cwd, platform::Drives* drives = &OneFixedDisk()) {
    if (!cwd.empty()) {
      EXPECT_EQ(chdir(cwd.c_str()), 0) << cwd;
    }
    dialog_ = std::make_unique<CMainDlg>(nullptr, drives);
    EXPECT_TRUE(dialog_->CreateFromTemplate());
    dialog_->Show();
    PumpEvents();
    return *dialog_;
  }
  // The window idle until it asks for no more idle time: the source list
  // reads its fonts then.
  void LetIdle() {
    for (int turn = 0; turn < 100000 && wxTheApp->ProcessIdle(); ++turn) {
    }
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

  ScratchDir install;
  std::unique_ptr<CMainDlg> dialog_;

 private:
  char* old_cwd_ = nullptr;
};

}  // namespace testing_support
