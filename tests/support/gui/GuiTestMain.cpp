// main of the GUI tests: the toolkit is started once, with a display, for
// every test of the run.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include <cstring>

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
  int status = RUN_ALL_TESTS();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return status;
}
