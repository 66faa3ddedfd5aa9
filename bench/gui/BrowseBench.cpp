// SPDX-License-Identifier: MIT
// How long the main window takes to open in an empty folder and in a
// folder of 10,000 .fon files (the window starts in the current folder,
// both lists showing it), to fill a file list of 10,000 names, the FON list
// of those .fon files, and to expand a directory of 2,000 subdirectories.
// Run under an X server:
//
//   xvfb-run -a build/browse_bench
//
// The .fon files are real: the system's misc, 75dpi and 100dpi fonts
// converted by glyphdesk-cli under names of their own, as many rounds as
// it takes, with fonts.dir as convert leaves it; beside them the Windows
// raster fonts of fonts-wine, when it is installed, as sources.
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

#include "app/CMainDlg.h"
#include "platform/posix/Files.h"
#include "../BenchFiles.h"
#include "../BenchFonts.h"

namespace {

class BenchApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void Touch(const std::string& path) {
  if (FILE* f = fopen(path.c_str(), "w")) fclose(f);
}

constexpr size_t kFonFiles = 10000;
const char kWineFonts[] = "/usr/share/wine/fonts";

// Runs glyphdesk-cli with args, its output thrown away; false when it fails.
bool RunTool(std::vector<std::string> args) {
  args.insert(args.begin(), GLYPHDESK_CLI_PATH);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (!freopen("/dev/null", "w", stdout)) _exit(127);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Fills directory with kFonFiles .fon files, less the Windows raster fonts
// copied beside them: the system's fonts converted under names of their own
// (links in links), a thousand a run.
bool MakeFonFolder(const std::string& directory, const std::string& links) {
  const std::vector<std::string> fonts = bench::FontFiles(bench::SystemFontDirectories());
  std::vector<std::string> wine;
  platform::ListFiles(kWineFonts, wine);
  wine.erase(std::remove_if(wine.begin(), wine.end(),
                            [](const std::string& n) {
                              return n.size() < 4 || n.compare(n.size() - 4, 4, ".fon") != 0;
                            }),
             wine.end());
  if (fonts.empty()) return false;
  for (const std::string& name : wine) {
    std::string bytes;
    platform::ReadWholeFile(std::string(kWineFonts) + "/" + name, bytes);
    platform::ReplaceFile(directory + "/" + name, bytes);
  }
  const size_t converted = kFonFiles - wine.size();
  std::vector<std::string> batch{"convert", directory};
  for (size_t i = 0; i < converted; ++i) {
    char name[32];
    snprintf(name, sizeof name, "/f%05zu.pcf.gz", i);
    const std::string link = links + name;
    if (symlink(fonts[i % fonts.size()].c_str(), link.c_str()) != 0) return false;
    batch.push_back(link);
    if (batch.size() == 1002 || i + 1 == converted) {
      if (!RunTool(batch)) return false;
      batch.resize(2);
    }
  }
  printf("folder of %zu .fon files: %zu converted, %zu Windows raster fonts\n", kFonFiles,
         converted, wine.size());
  return true;
}

// The window made in folder, shown and drawn: what a user waits for before
// the first window.
double StartUp(const std::string& folder) {
  if (chdir(folder.c_str()) != 0) return 0;
  const auto start = std::chrono::steady_clock::now();
  double seconds;
  {
    CMainDlg dialog;
    dialog.CreateFromTemplate();
    dialog.Show();
    dialog.Update();
    seconds = Seconds(start);
  }
  wxTheApp->ProcessPendingEvents();
  return seconds;
}

// The window made in folder, and the time until its source list has read
// every source it knows only by name, the window idle meanwhile.
double UntilSourcesKnown(const std::string& folder) {
  if (chdir(folder.c_str()) != 0) return 0;
  CMainDlg dialog;
  dialog.CreateFromTemplate();
  dialog.Show();
  dialog.Update();
  const auto start = std::chrono::steady_clock::now();
  while (dialog.sources().LearnSome(std::chrono::milliseconds(15))) {
  }
  return Seconds(start);
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv) {
  if (!wxEntryStart(argc, argv)) {
    fprintf(stderr, "no display\n");
    return 1;
  }
  wxTheApp->CallOnInit();
  setvbuf(stdout, nullptr, _IOLBF, 0);
  bench::TempDir space;
  // The window's settings of a user are neither read nor written.
  setenv("XDG_CONFIG_HOME", space.path().c_str(), 1);
  const std::string files = space.path() + "files", dirs = space.path() + "dirs";
  const std::string fons = space.path() + "fons", links = space.path() + "links";
  const std::string empty = space.path() + "empty";
  for (const std::string& d : {files, dirs, fons, links, empty}) mkdir(d.c_str(), 0755);
  for (int i = 0; i < 10000; ++i) Touch(files + "/font" + std::to_string(i) + ".pcf");
  if (!MakeFonFolder(fons, links)) {
    fprintf(stderr, "could not make the folder of .fon files\n");
    return 1;
  }
  for (int i = 0; i < 2000; ++i) {
    const std::string d = dirs + "/dir" + std::to_string(i);
    mkdir(d.c_str(), 0755);
    if (i % 2) mkdir((d + "/sub").c_str(), 0755);
  }
  // The fastest of a few interleaved rounds: the machine is shared.
  double inEmpty = 1e9, inFons = 1e9;
  for (int round = 0; round < 5; ++round) {
    inEmpty = std::min(inEmpty, StartUp(empty));
    inFons = std::min(inFons, StartUp(fons));
  }
  printf("start-up in an empty folder:           %.3f s\n", inEmpty);
  printf("start-up in the folder of .fon files:  %.3f s\n", inFons);
  printf("start-up ratio, .fon folder / empty:   %.2f (target at most 2)\n", inFons / inEmpty);
  printf("then, idle, every source read:         %.3f s\n", UntilSourcesKnown(fons));
  {
    chdir(files.c_str());
    CMainDlg dialog;
    dialog.CreateFromTemplate();
    auto start = std::chrono::steady_clock::now();
    dialog.sources().FillList();
    printf("fill a list of 10000 files:            %.3f s\n", Seconds(start));
    start = std::chrono::steady_clock::now();
    dialog.sources().ToggleSelect();
    printf("select all 10000 names:                %.3f s\n", Seconds(start));

    dialog.destination().SetDirectory(fons);
    dialog.Show();
    start = std::chrono::steady_clock::now();
    dialog.destination().FillList();
    dialog.Update();
    printf("fill and draw the FON list of 10000 files: %.3f s\n", Seconds(start));
    start = std::chrono::steady_clock::now();
    dialog.destination().ToggleSelect();
    dialog.destination().Sort(DestinationPane::kNameColumn, true);
    dialog.Update();
    printf("sort all 10000 selected by font name:  %.3f s\n", Seconds(start));

    start = std::chrono::steady_clock::now();
    dialog.PaneOf(main_ids::kSourceTree).tree().SelectPath(dirs, false);
    printf("expand a directory of 2000 subdirectories: %.3f s\n", Seconds(start));
  }
  wxTheApp->OnExit();
  wxEntryCleanup();
  return 0;
}
