// SPDX-License-Identifier: MIT
// The application: one running copy per user, whose whole life is the main
// window's modal loop.
#pragma once

#include "platform/Desktop.h"
#include "platform/wx/Framework.h"

class CFontToolApp : public CWinApp {
 public:
  CFontToolApp();
  // Start-up. Returns false on every path: the program ends when the main
  // window closes, or at once for a second copy.
  bool InitInstance() override;

  // True when this copy must not run (another copy runs, or the flag
  // cannot be set up, which has been reported); false when this copy owns
  // the running flag now.
  bool AcquireRunningFlag();
  // Brings the window of the running copy forward; true when one was found.
  bool ActivateRunningCopy();

 private:
  platform::RunningFlag running_flag_;
  // Set when another live copy holds the flag.
  bool running_flag_held_elsewhere_ = false;
};
