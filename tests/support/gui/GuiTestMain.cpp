// SPDX-License-Identifier: MIT
// main of the GUI tests: the toolkit is started once, with a display, for
// every test of the run.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "support/gui/GuiTest.h"

namespace {

class TestApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

void ReportAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
  ADD_FAILURE() << file << ":" << line << " " << func << ": " << cond << " " << msg;
}

// Answers with Cancel, and fails the test, every modal dialog that nothing
// in the test answers (outside any wxTEST_DIALOG, or one its expectations
// do not match): shown for real it would wait for a user, and the test would
// hang until ctest's time ran out. Hooks registered later, as each
// wxTEST_DIALOG's is, are asked first.
class UnansweredDialogHook : public wxModalDialogHook {
 public:
  UnansweredDialogHook() { Register(); }

 protected:
  int Enter(wxDialog* dialog) override {
    std::string what = "\"" + dialog->GetTitle().ToStdString(wxConvUTF8) + "\"";
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
      what += " saying \"" + box->GetMessage().ToStdString(wxConvUTF8) + "\"";
    ADD_FAILURE() << "a modal dialog " << what
                  << " opened that the test does not answer; answered Cancel";
    return wxID_CANCEL;
  }
};

bool ListingOnly(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (strcmp(argv[i], "--gtest_list_tests") == 0) return true;
  return false;
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(TestApp);

void PumpEvents() {
  for (int i = 0; i < 3; ++i) {
    if (wxTheApp) wxTheApp->ProcessPendingEvents();
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
      while (loop->Pending()) loop->Dispatch();
    wxYield();
  }
}

// Every test starts without the settings a run of the program keeps, and
// none of them touches the user's own.
class FreshSettings : public ::testing::EmptyTestEventListener {
 public:
  FreshSettings() {
    char pattern[] = "/tmp/glyphdesk-settings-XXXXXX";
    if (mkdtemp(pattern)) dir_ = pattern;
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  }
  ~FreshSettings() override { Clear(); rmdir((dir_ + "/tarnwick").c_str()); rmdir(dir_.c_str()); }
  void OnTestStart(const ::testing::TestInfo&) override {
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    Clear();
  }

 private:
  void Clear() { unlink((dir_ + "/tarnwick/glyphdesk.ini").c_str()); }
  std::string dir_;
};

int main(int argc, char** argv) {
  // Listing the tests needs no display.
  const bool listing = ListingOnly(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  if (listing) return RUN_ALL_TESTS();
  if (!wxEntryStart(argc, argv)) {
    fprintf(stderr, "cannot start the toolkit (no display?)\n");
    return 1;
  }
  wxTheApp->CallOnInit();
  wxSetAssertHandler(ReportAssert);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSettings);
  int status;
  {
    UnansweredDialogHook unanswered;
    status = RUN_ALL_TESTS();
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  return status;
}
