// SPDX-License-Identifier: MIT
// glyphdesk: the Tarnwick Font Manager.
#include <wx/app.h>
#include <wx/init.h>

#include <cstdio>
#include <cstring>

#include "app/CFontToolApp.h"
#include "res/Version.h"

wxIMPLEMENT_APP_NO_MAIN(CFontToolApp);

namespace {

const char kUsage[] =
    "Usage: glyphdesk [--help | --version]\n"
    "\n"
    "Starts the Tarnwick Font Manager in the current directory, which both\n"
    "directory trees show first. The program needs an X display ($DISPLAY).\n"
    "\n"
    "  -h, --help  show this text\n"
    "  --version   show the program's version\n";

// The program's own options, answered before the toolkit starts, so that
// they work without a display. -1 when argv asks for none of them (the
// toolkit's own options, such as --display, pass through), else the exit
// status.
int AnswerOwnOptions(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "--version") == 0) {
      printf("glyphdesk %s\n", res::kProgramVersion);
      return 0;
    }
    if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
      fputs(kUsage, stdout);
      return 0;
    }
  }
  return -1;
}

}  // namespace

// The toolkit would end a program whose start-up returns false with a
// failure status; this program's start-up always does, so the process
// status is set here: 0 after a normal close.
int main(int argc, char** argv) {
  const int answered = AnswerOwnOptions(argc, argv);
  if (answered >= 0) return answered;
  if (!wxEntryStart(argc, argv)) return 1;
  // Commands report their own exceptions (CWinApp::OnExceptionInMainLoop);
  // one out of the start-up or the end ends the program with a message.
  int status = 0;
  try {
    wxTheApp->CallOnInit();
    wxTheApp->OnExit();
  } catch (...) {
    fprintf(stderr, "glyphdesk: %s\n", CurrentExceptionText().c_str());
    status = 1;
  }
  wxEntryCleanup();
  return status;
}
