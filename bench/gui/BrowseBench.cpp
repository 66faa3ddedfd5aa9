// SPDX-License-Identifier: MIT
// How long the main window takes to fill a file list of 10,000 names, the
// FON list of 10,000 .fon files that fonts.dir lists, and to expand a
// directory of 2,000 subdirectories. Run under an X server:
//
//   xvfb-run -a build/browse_bench
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>

#include <wx/app.h>
#include <wx/init.h>

#include "app/CMainDlg.h"
#include "platform/posix/Files.h"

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

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv) {
  if (!wxEntryStart(argc, argv)) {
    fprintf(stderr, "no display\n");
    return 1;
  }
  wxTheApp->CallOnInit();
  platform::PrivateTempDir space;
  const std::string files = space.path() + "files", dirs = space.path() + "dirs";
  const std::string fons = space.path() + "fons";
  mkdir(files.c_str(), 0755);
  mkdir(dirs.c_str(), 0755);
  mkdir(fons.c_str(), 0755);
  for (int i = 0; i < 10000; ++i) Touch(files + "/font" + std::to_string(i) + ".pcf");
  // Empty files: the list must never open them for their names.
  std::string index = "10000 \r\n";
  for (int i = 0; i < 10000; ++i) {
    const std::string name = "font" + std::to_string(i) + ".fon";
    Touch(fons + "/" + name);
    index += name + "\t-bench-family" + std::to_string(9999 - i) +
             "-medium-r-normal--13-120-75-75-c-60-iso8859-1\r\n";
  }
  if (FILE* f = fopen((fons + "/fonts.dir").c_str(), "w")) {
    fwrite(index.data(), 1, index.size(), f);
    fclose(f);
  }
  for (int i = 0; i < 2000; ++i) {
    const std::string d = dirs + "/dir" + std::to_string(i);
    mkdir(d.c_str(), 0755);
    if (i % 2) mkdir((d + "/sub").c_str(), 0755);
  }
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
