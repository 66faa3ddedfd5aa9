// SPDX-License-Identifier: MIT
// The main window's Convert of N fonts against the command-line tool's
// convert of the same fonts into a fresh directory, each the fastest of a
// few interleaved rounds, and their ratio. Run under an X server:
//
//   xvfb-run -a build/batch_bench [FONT_DIRECTORY [N]]
//
// The fonts are the .pcf.gz files of FONT_DIRECTORY (the system's misc
// fonts by default), the first N of them (all by default). Every message
// box of the batch is answered at once, as a user pressing Enter would.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/modalhook.h>

#include "app/CMainDlg.h"
#include "fontdb/FontsDir.h"
#include "platform/posix/Files.h"
#include "../BenchFiles.h"
#include "BenchWindow.h"

namespace {

using bench::AnswerEverything;
using bench::BenchApp;

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// An empty destination with its index, as both front ends start from.
std::string FreshDestination(const std::string& base, int round, const char* who) {
  const std::string dir = base + who + std::to_string(round);
  mkdir(dir.c_str(), 0755);
  platform::ReplaceFile(fontdb::FontsDirPath(platform::WithSlash(dir)), FontsDirHeader(0));
  return dir;
}

double ConvertWithWindow(const std::string& source, const std::string& destination) {
  CMainDlg dialog;
  dialog.CreateFromTemplate();
  dialog.Show();
  dialog.sources().SetDirectory(source);
  dialog.destination().SetDirectory(destination);
  dialog.sources().FillList();
  dialog.destination().FillList();
  dialog.Item<FileListBox>(main_ids::kBdfList)->SelectAll(true);
  // The Convert button pressed, as a user presses it.
  wxCommandEvent press(wxEVT_BUTTON, main_ids::kConvert);
  press.SetEventObject(dialog.GetDlgItem(main_ids::kConvert));
  const auto start = std::chrono::steady_clock::now();
  dialog.GetEventHandler()->ProcessEvent(press);
  const double seconds = Seconds(start);
  dialog.Destroy();
  wxTheApp->ProcessPendingEvents();
  return seconds;
}

double ConvertWithTool(const std::vector<std::string>& sources, const std::string& destination) {
  std::vector<std::string> args = {GLYPHDESK_CLI_PATH, "convert", destination};
  args.insert(args.end(), sources.begin(), sources.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = fork();
  if (child == 0) {
    freopen("/dev/null", "w", stdout);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return Seconds(start);
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv) {
  const std::string fonts = argc > 1 ? argv[1] : "/usr/share/fonts/X11/misc";
  std::vector<std::string> names;
  platform::ListFiles(fonts, names);
  names.erase(std::remove_if(names.begin(), names.end(),
                             [](const std::string& n) {
                               return n.size() < 7 || n.compare(n.size() - 7, 7, ".pcf.gz") != 0;
                             }),
              names.end());
  std::sort(names.begin(), names.end());
  if (argc > 2) names.resize(std::min(names.size(), size_t(atol(argv[2]))));
  if (names.empty()) {
    fprintf(stderr, "no .pcf.gz fonts in %s\n", fonts.c_str());
    return 1;
  }
  bench::TempDir space;
  // The window's settings of a user are neither read nor written.
  setenv("XDG_CONFIG_HOME", space.path().c_str(), 1);
  if (!wxEntryStart(argc, argv)) {
    fprintf(stderr, "no display\n");
    return 1;
  }
  wxTheApp->CallOnInit();
  const std::string source = space.path() + "source";
  mkdir(source.c_str(), 0755);
  std::vector<std::string> sources;
  for (const std::string& name : names) {
    std::string bytes;
    platform::ReadWholeFile(platform::WithSlash(fonts) + name, bytes);
    platform::ReplaceFile(source + "/" + name, bytes);
    sources.push_back(source + "/" + name);
  }
  AnswerEverything answers;
  constexpr int kRounds = 3;
  double window = 1e9, tool = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    tool = std::min(tool, ConvertWithTool(sources, FreshDestination(space.path(), round, "tool")));
    window = std::min(window, ConvertWithWindow(source, FreshDestination(space.path(), round, "window")));
  }
  printf("fonts:                       %zu (%s)\n", names.size(), fonts.c_str());
  printf("command-line tool convert:   %.3f s\n", tool);
  printf("main window Convert:         %.3f s\n", window);
  printf("main window / tool:          %.2f\n", window / tool);
  wxEntryCleanup();
  return 0;
}
