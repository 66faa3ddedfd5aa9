// glyphdesk: the Tarnwick Font Manager.
#include <wx/app.h>
#include <wx/init.h>

#include "app/CFontToolApp.h"

wxIMPLEMENT_APP_NO_MAIN(CFontToolApp);

// The toolkit would end a program whose start-up returns false with a
// failure status; this program's start-up always does, so the process
// status is set here: 0 after a normal close.
int main(int argc, char** argv) {
  if (!wxEntryStart(argc, argv)) return 1;
  wxTheApp->CallOnInit();
  wxTheApp->OnExit();
  wxEntryCleanup();
  return 0;
}
