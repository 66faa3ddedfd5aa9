// SPDX-License-Identifier: MIT
// How the command-line tool's cost grows with the font directory: 10,000
// fonts converted into one directory in batches of 1000, then check,
// aliases list and delete at 1,000 and at 10,000 entries. Each batch should
// cost per font what the first did. Under an X server the main window's
// Convert takes each batch too, into a directory of its own that grows the
// same way, and each batch's window time is set against the tool's:
//
//   xvfb-run -a build/scale_bench [GLYPHDESK_CLI]   (default: glyphdesk-cli
//                                                    beside the benchmark)
//
// The sources are the system's misc, 75dpi and 100dpi X fonts under names
// of their own (links in a scratch directory, a folder a batch), as many
// rounds as it takes.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/modalhook.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BenchFonts.h"
#include "app/CMainDlg.h"
#include "platform/posix/Files.h"
#include "BenchFiles.h"
#include "BenchTool.h"
#include "gui/BenchWindow.h"

namespace {

constexpr size_t kFonts = 10000;
constexpr size_t kBatch = 1000;

std::string g_cli;

using bench::AnswerEverything;
using bench::BenchApp;

// The main window's Convert of every font of source into destination, as
// a user presses it with all of them selected; its wall time in seconds.
double ConvertWithWindow(const std::string& source, const std::string& destination) {
  CMainDlg dialog;
  dialog.CreateFromTemplate();
  dialog.Show();
  dialog.sources().SetDirectory(source);
  dialog.destination().SetDirectory(destination);
  dialog.sources().FillList();
  dialog.destination().FillList();
  dialog.Item<FileListBox>(main_ids::kBdfList)->SelectAll(true);
  wxCommandEvent press(wxEVT_BUTTON, main_ids::kConvert);
  press.SetEventObject(dialog.GetDlgItem(main_ids::kConvert));
  const auto start = std::chrono::steady_clock::now();
  dialog.GetEventHandler()->ProcessEvent(press);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  dialog.Destroy();
  wxTheApp->ProcessPendingEvents();
  return seconds;
}

// The tool with args, timed; check's exit 1 (a refused directory) is no failure.
double Run(const std::vector<std::string>& args) { return bench::TimeTool(g_cli, args, 1); }

// The fonts of the index, file name and XLFD, in its order.
std::vector<std::pair<std::string, std::string>> IndexEntries(const std::string& directory) {
  std::vector<std::pair<std::string, std::string>> entries;
  std::ifstream in(directory + "fonts.dir");
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t tab = line.find('\t');
    if (tab != std::string::npos) entries.emplace_back(line.substr(0, tab), line.substr(tab + 1));
  }
  return entries;
}

// An alias file with aliases aliases of the index's fonts, the first ones.
void WriteAliases(const std::string& directory, size_t aliases) {
  std::ofstream out(directory + "fonts.ali", std::ios::binary);
  out << "FILE_NAMES_ALIASES\r\n";
  const auto entries = IndexEntries(directory);
  for (size_t i = 0; i < aliases && i < entries.size(); ++i) {
    // A target holding a blank is quoted, as the alias editor writes it.
    const std::string& xlfd = entries[i].second;
    const bool blank = xlfd.find(' ') != std::string::npos;
    out << "alias-" << i << "\t" << (blank ? "\"" + xlfd + "\"" : xlfd) << "\r\n";
  }
}

// The folder of batch batch's sources.
std::string BatchFolder(const std::string& dir, size_t batch) {
  return dir + "batch" + std::to_string(batch) + "/";
}

std::vector<std::string> Sources(const std::string& dir, size_t from, size_t count) {
  std::vector<std::string> names;
  for (size_t i = from; i < from + count; ++i) {
    char name[32];
    snprintf(name, sizeof name, "f%05zu.pcf.gz", i);
    names.push_back(BatchFolder(dir, i / kBatch) + name);
  }
  return names;
}

// check, aliases list (fonts and 60% as many aliases) and delete of a
// tenth of the fonts, in a directory of fonts entries.
void MeasureCommands(const std::string& directory, size_t fonts) {
  const size_t aliases = fonts * 6 / 10;
  WriteAliases(directory, aliases);
  const double check = Run({"check", directory});
  const double list = Run({"aliases", directory, "list"});
  std::vector<std::string> args{"delete", directory};
  const auto entries = IndexEntries(directory);
  for (size_t i = entries.size() - fonts / 10; i < entries.size(); ++i) args.push_back(entries[i].first);
  const double remove = Run(args);
  printf("%6zu fonts: check %.3f s, aliases list (%zu entries) %.3f s, delete of %zu %.3f s (%.2f ms/font)\n",
         fonts, check, fonts + aliases, list, fonts / 10, remove, remove * 1000 / double(fonts / 10));
}

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv) {
  setvbuf(stdout, nullptr, _IOLBF, 0);
  if (argc > 1) {
    g_cli = argv[1];
  } else {
    const std::string self = bench::ResolveLinks("/proc/self/exe");
    g_cli = self.substr(0, self.rfind('/') + 1) + "glyphdesk-cli";
  }
  const std::vector<std::string> fonts = bench::FontFiles(bench::SystemFontDirectories());
  if (fonts.empty()) {
    fprintf(stderr, "no .pcf.gz fonts found\n");
    return 1;
  }
  bench::TempDir sources, small, large, window;
  // The window's settings of a user are neither read nor written.
  setenv("XDG_CONFIG_HOME", sources.path().c_str(), 1);
  for (size_t i = 0; i < kFonts; ++i) {
    if (i % kBatch == 0) mkdir(BatchFolder(sources.path(), i / kBatch).c_str(), 0755);
    if (symlink(fonts[i % fonts.size()].c_str(), Sources(sources.path(), i, 1).front().c_str()) != 0) {
      perror("symlink");
      return 1;
    }
  }
  int wxArgc = 1;
  char* wxArgv[] = {argv[0], nullptr};
  const bool display = wxEntryStart(wxArgc, wxArgv);
  if (display) wxTheApp->CallOnInit();
  AnswerEverything answers;
  printf("%zu fonts into one directory, %zu a batch:\n", kFonts, kBatch);
  double first = 0, last = 0, firstWindow = 0, lastWindow = 0, worstRatio = 0;
  for (size_t batch = 0; batch < kFonts / kBatch; ++batch) {
    std::vector<std::string> args{"convert", large.path()};
    for (std::string& source : Sources(sources.path(), batch * kBatch, kBatch)) args.push_back(source);
    const double perFont = Run(args) * 1000 / double(kBatch);
    printf("  batch %2zu: tool %.3f ms/font", batch + 1, perFont);
    if (batch == 0) first = perFont;
    last = perFont;
    if (display) {
      const double windowPerFont =
          ConvertWithWindow(BatchFolder(sources.path(), batch), window.path()) * 1000 / double(kBatch);
      printf(", window %.3f ms/font (%.2fx the tool)", windowPerFont, windowPerFont / perFont);
      if (batch == 0) firstWindow = windowPerFont;
      lastWindow = windowPerFont;
      worstRatio = std::max(worstRatio, windowPerFont / perFont);
    }
    printf("\n");
  }
  printf("last/first batch per font, tool: %.2f (target at most 1.3)\n", last / first);
  if (display) {
    printf("last/first batch per font, window: %.2f (target at most 1.3)\n", lastWindow / firstWindow);
    printf("window/tool, worst batch: %.2f (target at most 1.5)\n", worstRatio);
    wxEntryCleanup();
  } else {
    printf("no X server: the window's batches were not run\n");
  }
  std::vector<std::string> args{"convert", small.path()};
  for (std::string& source : Sources(sources.path(), 0, kBatch)) args.push_back(source);
  Run(args);
  MeasureCommands(small.path(), kBatch);
  MeasureCommands(large.path(), kFonts);
  return 0;
}
