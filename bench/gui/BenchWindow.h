// SPDX-License-Identifier: MIT
// What a benchmark of the window needs of the toolkit: an application that
// opens nothing itself, and modal dialogs answered without being shown.
#pragma once

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>

namespace bench {

class BenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

// Answers every modal dialog with OK without showing it.
class AnswerEverything : public wxModalDialogHook {
 public:
  AnswerEverything() { Register(); }

 protected:
  int Enter(wxDialog*) override { return wxID_OK; }
  void Exit(wxDialog*) override {}
};

}  // namespace bench
