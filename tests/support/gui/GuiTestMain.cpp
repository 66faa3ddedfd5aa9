// SPDX-License-Identifier: MIT
// main of the GUI tests: the toolkit is started once, with a display, for
// every test of the run.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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

// The machine the tests see is the same everywhere: a home of their own, so
// that neither the user's settings nor the desktop's theme, fonts or scale
// reach the toolkit, and none of the user's files is touched; one locale,
// so that the toolkit's own texts and the number formats are the same
// whatever the user's language; and an X server of their own, of one
// screen size, without a window manager.
class TestMachine {
 public:
  TestMachine() {
    char pattern[] = "/tmp/glyphdesk-gui-home-XXXXXX";
    if (mkdtemp(pattern)) home_ = pattern;
    const std::string config = home_ + "/.config";
    for (const char* dir : {"/.config/gtk-3.0", "/.local/share", "/.local/state", "/.cache", "/run"})
      std::filesystem::create_directories(home_ + dir);
    std::filesystem::permissions(home_ + "/run", std::filesystem::perms::owner_all);
    setenv("HOME", home_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    setenv("XDG_DATA_HOME", (home_ + "/.local/share").c_str(), 1);
    setenv("XDG_STATE_HOME", (home_ + "/.local/state").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home_ + "/.cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home_ + "/run").c_str(), 1);
    // The theme built into the toolkit, its settings from this file alone.
    std::ofstream(config + "/gtk-3.0/settings.ini")
        << "[Settings]\ngtk-theme-name=Adwaita\ngtk-icon-theme-name=hicolor\n"
           "gtk-font-name=DejaVu Sans 10\ngtk-enable-animations=false\n";
    setenv("GTK_THEME", "Adwaita", 1);
    setenv("GSETTINGS_BACKEND", "memory", 1);
    setenv("GDK_BACKEND", "x11", 1);
    setenv("GDK_SCALE", "1", 1);
    setenv("GDK_DPI_SCALE", "1", 1);
    setenv("NO_AT_BRIDGE", "1", 1);
    // The toolkit takes the locale from these as it starts; C.UTF-8 is
    // on every machine, and gives file names their UTF-8.
    for (const char* name : {"LANGUAGE", "LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_COLLATE", "LC_MONETARY",
                             "LC_MESSAGES", "LC_PAPER", "LC_NAME", "LC_ADDRESS", "LC_TELEPHONE",
                             "LC_MEASUREMENT", "LC_IDENTIFICATION"})
      unsetenv(name);
    setenv("LANG", "C.UTF-8", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("XAUTHORITY");
    unsetenv("SESSION_MANAGER");
  }
  ~TestMachine() {
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
    std::error_code ignored;
    if (!home_.empty()) std::filesystem::remove_all(home_, ignored);
  }

  // Starts Xvfb with a 1280 x 1024 screen and points DISPLAY at it; false,
  // with the reason on stderr, when it cannot be started.
  bool StartServer() {
    int ready[2];
    if (pipe(ready) != 0) return false;
    server_ = fork();
    if (server_ == 0) {
      // The server ends with the tests, however they end.
      prctl(PR_SET_PDEATHSIG, SIGTERM);
      close(ready[0]);
      freopen("/dev/null", "w", stdout);
      freopen("/dev/null", "w", stderr);
      const std::string fd = std::to_string(ready[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
             "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(ready[1]);
    std::string number;
    char c = 0;
    while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (server_ < 0 || number.empty()) {
      fprintf(stderr, "cannot start Xvfb, the X server the tests run on (is it installed?)\n");
      return false;
    }
    setenv("DISPLAY", (":" + number).c_str(), 1);
    return true;
  }
  std::string configDir() const { return home_ + "/.config"; }

 private:
  std::string home_;
  pid_t server_ = -1;
};

// Every test starts without the settings a run of the program keeps.
class FreshSettings : public ::testing::EmptyTestEventListener {
 public:
  explicit FreshSettings(std::string dir) : dir_(std::move(dir)) {}
  void OnTestStart(const ::testing::TestInfo&) override {
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    unlink((dir_ + "/tarnwick/glyphdesk.ini").c_str());
  }

 private:
  std::string dir_;
};

int main(int argc, char** argv) {
  // Listing the tests needs no display.
  const bool listing = ListingOnly(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  if (listing) return RUN_ALL_TESTS();
  TestMachine machine;
  if (!machine.StartServer()) return 1;
  if (!wxEntryStart(argc, argv)) {
    fprintf(stderr, "cannot start the toolkit (no display?)\n");
    return 1;
  }
  wxTheApp->CallOnInit();
  wxSetAssertHandler(ReportAssert);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshSettings(machine.configDir()));
  int status;
  {
    UnansweredDialogHook unanswered;
    status = RUN_ALL_TESTS();
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  return status;
}
