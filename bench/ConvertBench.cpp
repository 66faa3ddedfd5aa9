// Converts the system's X fonts and only loads them with libXfont, and
// prints the time of each, their ratio and each one's peak memory. The
// writer should cost little beyond the library's own loading.
//
//   build/convert_bench [DIRECTORY...]   (default: the misc, 75dpi and
//                                         100dpi X font directories)
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "convert/FontFileType.h"
#include "operations/ConvertFont.h"
#include "convert/FonWriter.h"
#include "convert/XFontLib.h"
#include "platform/posix/Files.h"
#include "BenchFonts.h"

namespace {

using Clock = std::chrono::steady_clock;

// Time spent loading and writing within one run of a phase: measured font
// by font, so that a machine that slows down part way slows both alike.
struct Split {
  double load = 0, write = 0;
};
Split g_split;

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Loads every font and hands it to write, when given, before unloading it.
void LoadEach(const std::vector<std::string>& files, void (*write)(FontRec*)) {
  for (const std::string& path : files) {
    const Clock::time_point start = Clock::now();
    FontRec* font = static_cast<FontRec*>(calloc(1, sizeof(FontRec)));
    font->refcnt = 1;
    font->maxPrivate = -1;
    FontFilePtr file = FontFileOpen(path.c_str());
    if (!file) continue;
    int status = pcfReadFont(font, file, 1, 1, 1, 1);
    FontFileClose(file);
    if (status != Successful) {
      free(font);
      continue;
    }
    const Clock::time_point loaded = Clock::now();
    if (write) write(font);
    g_split.write += Since(loaded);
    font->unload_font(font);
    g_split.load += Since(start) - Since(loaded);
  }
}

void LoadOnly(const std::vector<std::string>& files) { LoadEach(files, nullptr); }

// Loading plus the writer into a scratch file, without the file system work
// of the conversion (temporary file, rename, fonts.dir).
void LoadAndWrite(const std::vector<std::string>& files) {
  static FILE* scratch = tmpfile();
  LoadEach(files, [](FontRec* font) {
    rewind(scratch);
    WriteFonFile("/bench/font.fon", font, scratch);
  });
}

// Where ConvertAll writes; made and removed by main, outside the timing.
std::string g_destination;

void ConvertAll(const std::vector<std::string>& files) {
  const std::string& destination = g_destination;
  FILE* index = fopen((destination + "fonts.dir").c_str(), "wb");
  fputs("0     \r\n", index);
  fclose(index);
  std::string resultName;
  int failed = 0;
  for (const std::string& path : files)
    if (ConvertFont(destination, path, resultName, FontFileType(platform::BaseName(path))) != Successful)
      ++failed;
  if (failed) fprintf(stderr, "%d fonts failed to convert\n", failed);
}

// The bytes and number of the files in a directory.
std::pair<unsigned long long, size_t> DirectoryContents(const std::string& directory) {
  std::vector<std::string> names;
  platform::ListFiles(directory, names);
  unsigned long long bytes = 0;
  for (const std::string& name : names) {
    struct stat st;
    if (stat((directory + name).c_str(), &st) == 0) bytes += static_cast<unsigned long long>(st.st_size);
  }
  return {bytes, names.size()};
}

struct Run {
  double seconds;
  double cpuSeconds;  // user and system time of the phase's process
  long peakKiB;
  Split split;
};

// Runs work in a child process, so that each phase has its own peak memory;
// the child sends its split back through a pipe.
Run Measure(void (*work)(const std::vector<std::string>&), const std::vector<std::string>& files) {
  int channel[2];
  if (pipe(channel) != 0) {
    perror("pipe");
    exit(1);
  }
  const Clock::time_point start = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    close(channel[0]);
    g_split = Split{};
    work(files);
    _exit(write(channel[1], &g_split, sizeof g_split) == ssize_t(sizeof g_split) ? 0 : 1);
  }
  close(channel[1]);
  Run run{};
  if (read(channel[0], &run.split, sizeof run.split) != ssize_t(sizeof run.split)) run.split = Split{};
  close(channel[0]);
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  run.seconds = Since(start);
  const auto cpu = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  run.cpuSeconds = cpu(usage.ru_utime) + cpu(usage.ru_stime);
  run.peakKiB = usage.ru_maxrss;
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> directories(argv + 1, argv + argc);
  if (directories.empty())
    directories = {"/usr/share/fonts/X11/misc", "/usr/share/fonts/X11/75dpi",
                   "/usr/share/fonts/X11/100dpi"};
  std::vector<std::string> files = bench::FontFiles(directories);
  if (files.empty()) {
    fprintf(stderr, "no .pcf.gz fonts found\n");
    return 1;
  }
  // Warm the page cache so that the first phase is not charged for it.
  LoadOnly(files);
  // Each phase's fastest of a few rounds, the phases taking turns, so that
  // a passing load on the machine does not fall on one of them alone.
  constexpr int kRounds = 5;
  const auto fastest = [](const Run& a, const Run& b) { return b.seconds < a.seconds ? b : a; };
  Run load{1e9, 1e9, 0, {}}, write = load, convert = load;
  std::pair<unsigned long long, size_t> written;
  for (int round = 0; round < kRounds; ++round) {
    load = fastest(load, Measure(LoadOnly, files));
    write = fastest(write, Measure(LoadAndWrite, files));
    platform::PrivateTempDir destination;
    g_destination = destination.path();
    convert = fastest(convert, Measure(ConvertAll, files));
    written = DirectoryContents(g_destination);
  }
  printf("fonts:            %zu\n", files.size());
  for (const auto& [label, run] : {std::pair<const char*, const Run&>{"load only:     ", load},
                                   {"load and write:", write},
                                   {"convert:       ", convert}})
    printf("%s   %.3f s (cpu %.3f s), peak %ld KiB\n", label, run.seconds, run.cpuSeconds,
           run.peakKiB);
  printf("converted:        %.1f MB in %zu files (fonts of the same name replace one another)\n",
         double(written.first) / 1e6, written.second);
  printf("ratio write/load:   %.2f (cpu %.2f; target at most 1.3)\n", write.seconds / load.seconds,
         write.cpuSeconds / load.cpuSeconds);
  // The same within one run, loading and writing timed font by font: a
  // machine whose speed drifts between the phases does not sway this one.
  const Split& split = write.split;
  printf("  font by font:     %.2f (load %.3f s, write %.3f s in that run)\n",
         (split.load + split.write) / split.load, split.load, split.write);
  printf("ratio convert/load: %.2f (cpu %.2f; adds temporary file, rename and fonts.dir per font)\n",
         convert.seconds / load.seconds, convert.cpuSeconds / load.cpuSeconds);
  return 0;
}
