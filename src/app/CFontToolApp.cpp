// SPDX-License-Identifier: MIT
#include "app/CFontToolApp.h"

#include <wx/log.h>

#include "app/CMainDlg.h"
#include "platform/wx/LockWaitNotice.h"
#include "res/StringTable.h"

CFontToolApp::CFontToolApp() {
  // Errors of the toolkit itself go to the standard error stream, never
  // into message boxes of their own.
  wxLog::SetActiveTarget(new wxLogStderr);
}

bool CFontToolApp::InitInstance() {
  if (AcquireRunningFlag()) {
    // A copy whose window this display does not show would otherwise
    // leave the user with nothing at all.
    const bool activated = ActivateRunningCopy();
    if (!activated && running_flag_held_elsewhere_)
      AppMessageBox(nullptr, StringText(ids::kRunningElsewhere), StringText(ids::kTitle),
                    MB_ICONINFORMATION);
    return false;
  }
  SetPlatformId(2);
  // A command that waits for another program's lock on a directory says so.
  InstallLockWaitNotice();
  {
    CMainDlg dialog;
    SetTopWindow(&dialog);
    dialog.DoModal();
    running_flag_.Release();
    SetTopWindow(nullptr);
  }
  return false;
}

bool CFontToolApp::AcquireRunningFlag() {
  const std::string caption = StringText(ids::kTitle);
  switch (running_flag_.Acquire()) {
    case platform::RunningFlag::Result::kAcquired:
      return false;
    case platform::RunningFlag::Result::kAlreadyRunning:
      running_flag_held_elsewhere_ = true;
      return true;
    case platform::RunningFlag::Result::kCannotCreate:
      AppMessageBox(nullptr, StringText(ids::kCannotCreateShared), caption, MB_ICONWARNING);
      return true;
    case platform::RunningFlag::Result::kCannotMap:
      AppMessageBox(nullptr, StringText(ids::kCannotMapShared), caption, MB_ICONWARNING);
      return true;
  }
  return true;
}

bool CFontToolApp::ActivateRunningCopy() {
  // The main window's title goes on with the folder it shows.
  platform::WindowId window = platform::FindTopLevelWindow(CMainDlg::TitleFor("/"), "", true);
  return window && platform::ActivateWindow(window);
}
