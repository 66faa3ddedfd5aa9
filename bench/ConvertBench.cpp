// SPDX-License-Identifier: MIT
// Converts the system's X fonts with the command-line tool, only loads them
// with libXfont, and only writes the bytes the conversion makes, and prints
// the time of each, their ratios and each one's peak memory: for the .pcf.gz
// fonts as installed, and for the same fonts as BDF (made from them first,
// outside the timing). The writer should cost little beyond the library's
// own loading, and the whole command little beyond loading and writing.
//
//   build/convert_bench [DIRECTORY...]   (default: the misc, 75dpi and
//                                         100dpi X font directories)
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "convert/BdfWriter.h"
#include "convert/FonExport.h"
#include "convert/FontFileType.h"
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
  long treePeakKiB = 0;  // the command's processes together (ConvertAll)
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
    const bool bdf = UncompressedType(FontFileType(platform::BaseName(path))) == kTypeBdfFile;
    int status = bdf ? bdfReadFont(font, file, 1, 1, 1, 1) : pcfReadFont(font, file, 1, 1, 1, 1);
    FontFileClose(file);
    if (status != Successful) {
      free(font);
      continue;
    }

    const Clock::time_point loaded = Clock::now();
    if (write) write(font);
    g_split.write += Since(loaded);
    // The BDF reader leaves the property kinds to its caller.
    if (bdf) {
      free(font->info.isStringProp);
      font->info.isStringProp = nullptr;
    }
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

// Where ConvertAll and WriteSameBytes write; made and removed by main,
// outside the timing.
std::string g_destination;

// The proportional set size in KiB of a process and of the processes it
// forked, read from /proc: pages they share count once in all; 0 once it
// has gone.
long TreeResidentKiB(pid_t pid) {
  long kib = 0;
  if (FILE* status = fopen(("/proc/" + std::to_string(pid) + "/smaps_rollup").c_str(), "r")) {
    char line[256];
    while (fgets(line, sizeof line, status))
      if (sscanf(line, "Pss: %ld", &kib) == 1) break;
    fclose(status);
  }
  const std::string children = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children";
  if (FILE* list = fopen(children.c_str(), "r")) {
    long child = 0;
    while (fscanf(list, "%ld", &child) == 1) kib += TreeResidentKiB(pid_t(child));
    fclose(list);
  }
  return kib;
}

// The jobs the command is given ("" for its default) and, when set, a
// command to run it under (strace).
std::string g_jobs;
std::vector<std::string> g_wrapper;

// The whole command a user runs: glyphdesk-cli convert DEST FILE...; the
// peak of its processes' resident memory together, sampled, goes into the
// split's tree figure.
void ConvertAll(const std::vector<std::string>& files) {
  FILE* index = fopen((g_destination + "fonts.dir").c_str(), "wb");
  fputs("0     \r\n", index);
  fclose(index);
  std::vector<const char*> argv;
  for (const std::string& word : g_wrapper) argv.push_back(word.c_str());
  // CONVERT_BENCH_CLI: another build of the tool to measure, an older one say.
  const char* cli = getenv("CONVERT_BENCH_CLI");
  argv.insert(argv.end(), {cli ? cli : GLYPHDESK_CLI_PATH, "convert"});
  if (!g_jobs.empty()) argv.insert(argv.end(), {"--jobs", g_jobs.c_str()});
  argv.push_back(g_destination.c_str());
  for (const std::string& path : files) argv.push_back(path.c_str());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet < 0 || dup2(quiet, 1) < 0) _exit(127);
    execvp(argv[0], const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0) {
    g_split.treePeakKiB = std::max(g_split.treePeakKiB, TreeResidentKiB(pid));
    usleep(2000);
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) fprintf(stderr, "convert failed\n");
}

// The files a conversion made, name and size, found before the timing.
std::vector<std::pair<std::string, size_t>> g_outputs;

// Writing as many bytes as the conversion writes, with the same care: each
// file under a temporary name, flushed to disk a group at a time and
// renamed; one write per file and no fonts.dir.
void WriteSameBytes(const std::vector<std::string>&) {
  std::vector<std::unique_ptr<platform::PendingFile>> group;
  std::vector<std::string> paths;
  const auto commit = [&] {
    std::vector<platform::PendingFile*> files;
    for (auto& file : group) files.push_back(file.get());
    platform::CommitAll(files, paths);
    group.clear();
    paths.clear();
  };
  size_t largest = 0;
  for (const auto& output : g_outputs) largest = std::max(largest, output.second);
  const std::string bytes(largest, 'x');
  for (const auto& [name, size] : g_outputs) {
    group.push_back(std::make_unique<platform::PendingFile>(g_destination));
    fwrite(bytes.data(), 1, size, group.back()->stream());
    group.back()->StartWriting();
    paths.push_back(g_destination + name);
    if (group.size() == 64) commit();
  }
  commit();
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

// The figures of one corpus.
struct Figures {
  Run load{1e9, 1e9, 0, {}}, write = load, sameBytes = load, convert = load, oneJob = load;
  std::pair<unsigned long long, size_t> written;
  // The largest and smallest of the rounds' convert/load ratios.
  double convertLoadLow = 1e9, convertLoadHigh = 0;
  long treePeakKiB = 0;
  long calls = 0;  // system calls of one conversion, all its processes (strace -c -f)
};

// The system calls of one conversion of files, counted by strace over all
// its processes; 0 when strace cannot run.
long CountSystemCalls(const std::vector<std::string>& files) {
  platform::PrivateTempDir destination;
  g_destination = destination.path();
  const std::string log = g_destination + "calls.txt";
  g_wrapper = {"strace", "-f", "-c", "-o", log};
  ConvertAll(files);
  g_wrapper.clear();
  long total = 0;
  if (FILE* in = fopen(log.c_str(), "r")) {
    char line[512];
    // The last line: "100.00  SECONDS  USECS/CALL  CALLS  ERRORS total".
    while (fgets(line, sizeof line, in)) {
      double percent, seconds;
      long usecs, calls;
      if (strstr(line, "total") && sscanf(line, " %lf %lf %ld %ld", &percent, &seconds, &usecs, &calls) == 4)
        total = calls;
    }
    fclose(in);
  }
  unlink(log.c_str());
  return total;
}

Figures MeasureCorpus(const std::vector<std::string>& files) {
  // Warm the page cache so that the first phase is not charged for it,
  // and keep what the conversion writes for the plain writer.
  LoadOnly(files);
  {
    platform::PrivateTempDir destination;
    g_destination = destination.path();
    ConvertAll(files);
    g_outputs.clear();
    std::vector<std::string> names;
    platform::ListFiles(g_destination, names);
    for (const std::string& name : names)
      if (name != "fonts.dir") g_outputs.emplace_back(name, platform::FileSize(g_destination + name));
  }
  // Each phase's fastest of a few rounds, the phases taking turns, so that
  // a passing load on the machine does not fall on one of them alone.
  constexpr int kRounds = 5;
  const auto fastest = [](const Run& a, const Run& b) { return b.seconds < a.seconds ? b : a; };
  Figures f;
  for (int round = 0; round < kRounds; ++round) {
    f.load = fastest(f.load, Measure(LoadOnly, files));
    f.write = fastest(f.write, Measure(LoadAndWrite, files));
    {
      platform::PrivateTempDir destination;
      g_destination = destination.path();
      f.sameBytes = fastest(f.sameBytes, Measure(WriteSameBytes, files));
    }
    platform::PrivateTempDir destination;
    g_destination = destination.path();
    const Run convert = Measure(ConvertAll, files);
    f.convert = fastest(f.convert, convert);
    f.treePeakKiB = std::max(f.treePeakKiB, convert.split.treePeakKiB);
    f.convertLoadLow = std::min(f.convertLoadLow, convert.seconds / f.load.seconds);
    f.convertLoadHigh = std::max(f.convertLoadHigh, convert.seconds / f.load.seconds);
    f.written = DirectoryContents(g_destination);
    {
      platform::PrivateTempDir one;
      g_destination = one.path();
      g_jobs = "1";
      f.oneJob = fastest(f.oneJob, Measure(ConvertAll, files));
      g_jobs.clear();
    }
  }
  f.calls = CountSystemCalls(files);
  return f;
}

void Print(const char* corpus, size_t count, const Figures& f) {
  printf("%s: %zu fonts\n", corpus, count);
  for (const auto& [label, run] : {std::pair<const char*, const Run&>{"load only:     ", f.load},
                                   {"load and write:", f.write},
                                   {"same bytes:    ", f.sameBytes},
                                   {"convert:       ", f.convert}})
    printf("  %s   %.3f s (cpu %.3f s), peak %ld KiB\n", label, run.seconds, run.cpuSeconds,
           run.peakKiB);
  printf("  convert --jobs 1: %.3f s (cpu %.3f s)\n", f.oneJob.seconds, f.oneJob.cpuSeconds);
  printf("  convert, all its processes together: peak %ld KiB (sampled, proportional set size)\n",
         f.treePeakKiB);
  printf("  converted:        %.1f MB in %zu files\n", double(f.written.first) / 1e6,
         f.written.second);
  if (f.calls > 0)
    printf("  system calls:     %ld in all, %.1f per font (strace -c -f)\n", f.calls,
           double(f.calls) / double(count));
  printf("  ratio write/load:   %.2f (cpu %.2f)\n", f.write.seconds / f.load.seconds,
         f.write.cpuSeconds / f.load.cpuSeconds);
  // The same within one run, loading and writing timed font by font: a
  // machine whose speed drifts between the phases does not sway this one.
  const Split& split = f.write.split;
  printf("    font by font:     %.2f (load %.3f s, write %.3f s in that run)\n",
         (split.load + split.write) / split.load, split.load, split.write);
  printf("  ratio convert/load: %.2f (cpu %.2f; the rounds %.2f-%.2f)\n",
         f.convert.seconds / f.load.seconds, f.convert.cpuSeconds / f.load.cpuSeconds,
         f.convertLoadLow, f.convertLoadHigh);
  printf("  ratio convert/same bytes: %.2f\n", f.convert.seconds / f.sameBytes.seconds);
  printf("  ratio convert --jobs 1/load: %.2f\n", f.oneJob.seconds / f.load.seconds);
  printf("  ratio convert/(load + same bytes): %.2f\n",
         f.convert.seconds / (f.load.seconds + f.sameBytes.seconds));
  fflush(stdout);  // before the next phase's processes are forked
}

// The fonts as BDF files in directory: each converted font exported back,
// which gives the same glyphs and properties.
std::vector<std::string> MakeBdfCorpus(const std::vector<std::string>& pcf, const std::string& directory) {
  g_destination = directory;
  ConvertAll(pcf);
  std::vector<std::string> names, files;
  platform::ListFiles(directory, names);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    if (name == "fonts.dir") continue;
    ExportedFont font;
    std::string text;
    if (ExportConvertedFont(directory + name, font) != Successful || WriteBdfText(font, text) != Successful)
      continue;
    const std::string path = directory + name.substr(0, name.size() - 4) + ".bdf";
    FILE* out = fopen(path.c_str(), "wb");
    fwrite(text.data(), 1, text.size(), out);
    fclose(out);
    unlink((directory + name).c_str());
    files.push_back(path);
  }
  unlink((directory + "fonts.dir").c_str());
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> directories = bench::FontDirectories(argc, argv);
  // Fonts of one name in two directories (75dpi and 100dpi share most)
  // are copied under names of their own, so that every one is written.
  platform::PrivateTempDir renamed;
  const std::vector<std::string> pcf =
      bench::DistinctFontFiles(bench::FontFiles(directories), renamed.path());
  if (pcf.empty()) {
    fprintf(stderr, "no .pcf.gz fonts found\n");
    return 1;
  }
  Print("PCF (.pcf.gz)", pcf.size(), MeasureCorpus(pcf));
  platform::PrivateTempDir bdfDirectory;
  const std::vector<std::string> bdf = MakeBdfCorpus(pcf, bdfDirectory.path());
  Print("BDF", bdf.size(), MeasureCorpus(bdf));
  printf("processors online: %ld\n", sysconf(_SC_NPROCESSORS_ONLN));
  printf("targets: BDF convert/load at most 0.7 (on 4 or more processors); PCF convert/load at "
         "most 1.0 and convert/same bytes at most 1.2; all processes' peak under 200 MB\n");
  return 0;
}
