// SPDX-License-Identifier: MIT
// Processes, the running flag and the suite's configuration. The X11 half
// of Desktop.h lives in x11/Desktop.cpp.
#include "platform/Desktop.h"

#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

extern char** environ;

namespace platform {
namespace {

std::string Env(const char* name) {
  const char* value = getenv(name);
  return value ? value : "";
}

std::string WithSlash(std::string directory) {
  if (!directory.empty() && directory.back() != '/') directory += '/';
  return directory;
}

// ---------------------------------------------------------------------------
// Starting programs

// The candidate files for argv[0] in the order execvp would try them. Built
// before fork, because between fork and exec only async-signal-safe calls
// are allowed (the GUI process has other threads) and a PATH search
// allocates.
std::vector<std::string> ExecCandidates(const std::string& program) {
  if (program.find('/') != std::string::npos) return {program};
  const char* pathEnv = getenv("PATH");
  std::string path = pathEnv ? pathEnv : "/bin:/usr/bin";
  std::vector<std::string> candidates;
  size_t start = 0;
  while (true) {
    size_t colon = path.find(':', start);
    std::string dir = path.substr(start, colon == std::string::npos ? colon : colon - start);
    candidates.push_back(WithSlash(dir.empty() ? "." : dir) + program);
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return candidates;
}

void WriteErrno(int fd, int error) {
  ssize_t ignored = write(fd, &error, sizeof error);
  (void)ignored;
}

// Runs in the grandchild: only async-signal-safe calls from here on.
[[noreturn]] void ExecDetached(const std::vector<const char*>& candidates, char* const* argv,
                               int errorPipe) {
  // The started program must not inherit what this process did to signals
  // (ignored SIGPIPE, a blocked mask), nor our controlling terminal's
  // hang-up when the user closes it.
  sigset_t all;
  sigemptyset(&all);
  sigprocmask(SIG_SETMASK, &all, nullptr);
  struct sigaction dfl;
  memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  for (int sig = 1; sig < NSIG; ++sig) sigaction(sig, &dfl, nullptr);
  setsid();
  for (const char* file : candidates) execve(file, argv, environ);
  WriteErrno(errorPipe, errno);
  _exit(127);
}

// ---------------------------------------------------------------------------
// The running flag

// Whether the flag file is ours: a regular file (no FIFO or device someone
// planted to make us block or write elsewhere) owned by this user.
bool IsOwnRegularFile(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  return S_ISREG(st.st_mode) && st.st_uid == geteuid();
}

// ---------------------------------------------------------------------------
// Configuration

std::string Trim(const std::string& text) {
  const char* space = " \t\r\n\f\v";
  size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return "";
  size_t last = text.find_last_not_of(space);
  return text.substr(first, last - first + 1);
}

bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]);
    unsigned char y = static_cast<unsigned char>(b[i]);
    if (x != y && !(x < 128 && y < 128 && tolower(x) == tolower(y))) return false;
  }
  return true;
}

// The value part of "key = value": a quoted value is taken literally (the
// way to keep " ;" in it); otherwise an inline comment is cut off where a
// comment character follows whitespace, so that paths with ';' or '#' in
// them survive.
std::string ParseValue(const std::string& raw) {
  std::string value = Trim(raw);
  if (value.size() >= 2 && value.front() == '"') {
    size_t close = value.find('"', 1);
    if (close != std::string::npos) return value.substr(1, close - 1);
  }
  for (size_t i = 1; i < value.size(); ++i) {
    if ((value[i] == ';' || value[i] == '#') && (value[i - 1] == ' ' || value[i - 1] == '\t'))
      return Trim(value.substr(0, i));
  }
  return value;
}

std::string ConfigPath() {
  std::string explicitPath = Env("QZVCFG_INI");
  if (!explicitPath.empty()) return explicitPath;
  std::string base = Env("XDG_CONFIG_HOME");
  // The base directory convention ignores a relative value.
  if (base.empty() || base[0] != '/') {
    std::string home = Env("HOME");
    if (home.empty()) {
      if (passwd* pw = getpwuid(geteuid())) home = pw->pw_dir ? pw->pw_dir : "";
    }
    if (home.empty()) return "";
    base = WithSlash(home) + ".config";
  }
  return WithSlash(base) + "tarnwick/qzvcfg.ini";
}

// The value of key in section of the configuration file; empty when the
// file, the section or the key is missing.
std::string ConfigValue(const std::string& section, const std::string& key) {
  std::string path = ConfigPath();
  if (path.empty()) return "";
  std::ifstream in(path);
  if (!in) return "";
  std::string line;
  std::string current;
  bool first = true;
  // A directory opens but reads nothing, which gives the defaults as wanted.
  while (std::getline(in, line)) {
    if (first && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    first = false;
    std::string text = Trim(line);
    if (text.empty() || text[0] == ';' || text[0] == '#') continue;
    if (text[0] == '[') {
      size_t close = text.find(']');
      if (close != std::string::npos) current = Trim(text.substr(1, close - 1));
      continue;
    }
    size_t equals = text.find('=');
    if (equals == std::string::npos) continue;
    if (!EqualsIgnoringCase(current, section)) continue;
    if (!EqualsIgnoringCase(Trim(text.substr(0, equals)), key)) continue;
    return ParseValue(text.substr(equals + 1));
  }
  return "";
}

const char kSupportKeyDefault[] = "QZV_VezeDizager";

}  // namespace

bool StartProgram(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return false;
  std::vector<std::string> files = ExecCandidates(argv[0]);
  std::vector<const char*> candidates;
  for (const std::string& file : files) candidates.push_back(file.c_str());
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  // The grandchild reports a failed exec through this pipe; a successful
  // exec closes it (close-on-exec), so end of file means "started".
  int errorPipe[2];
  if (pipe2(errorPipe, O_CLOEXEC) != 0) return false;

  // Double fork: the intermediate child exits at once and is reaped here,
  // so the program itself is adopted by init and never left as our zombie,
  // whatever the toolkit does with SIGCHLD.
  pid_t child = fork();
  if (child < 0) {
    close(errorPipe[0]);
    close(errorPipe[1]);
    return false;
  }
  if (child == 0) {
    close(errorPipe[0]);
    pid_t grandchild = fork();
    if (grandchild == 0) ExecDetached(candidates, args.data(), errorPipe[1]);
    if (grandchild < 0) WriteErrno(errorPipe[1], errno);
    _exit(0);
  }
  close(errorPipe[1]);
  // ECHILD means a SIGCHLD handler elsewhere reaped it already; the pipe
  // alone decides the answer.
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  int error = 0;
  ssize_t n;
  do {
    n = read(errorPipe[0], &error, sizeof error);
  } while (n < 0 && errno == EINTR);
  close(errorPipe[0]);
  return n == 0;
}

bool OpenDocument(const std::string& path) {
  const std::string viewer = Env("GLYPHDESK_HELP_VIEWER");
  return StartProgram({viewer.empty() ? "xdg-open" : viewer, path});
}

bool CanStartProgram(const std::string& program) {
  if (program.empty()) return false;
  for (const std::string& file : ExecCandidates(program)) {
    struct stat st;
    if (stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(file.c_str(), X_OK) == 0)
      return true;
  }
  return false;
}

bool CanOpenDocuments() {
  return !Env("GLYPHDESK_HELP_VIEWER").empty() || CanStartProgram("xdg-open");
}

RunningFlag::~RunningFlag() { Release(); }

namespace {

// The user's own directory for the flag where the session has no runtime
// directory: $XDG_CACHE_HOME/tarnwick, else ~/.cache/tarnwick. Never a
// shared temporary directory, where another user could make the entry
// first and so stop the program from starting. Empty without a home.
std::string PrivateFlagDirectory() {
  std::string base = Env("XDG_CACHE_HOME");
  if (base.empty() || base[0] != '/') {
    std::string home = Env("HOME");
    if (home.empty()) {
      if (passwd* pw = getpwuid(geteuid())) home = pw->pw_dir ? pw->pw_dir : "";
    }
    if (home.empty()) return "";
    base = WithSlash(home) + ".cache";
  }
  return WithSlash(base) + "tarnwick";
}

// Makes directory (and its parent) as this user's alone where missing; true
// when it is then a directory of this user's that nobody else may write.
bool IsOwnPrivateDirectory(const std::string& directory) {
  const size_t slash = directory.rfind('/');
  if (slash != std::string::npos && slash > 0) mkdir(directory.substr(0, slash).c_str(), 0700);
  mkdir(directory.c_str(), 0700);
  struct stat st;
  return lstat(directory.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() &&
         (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

std::string RunningFlag::FlagPath() {
  std::string runtime = Env("XDG_RUNTIME_DIR");
  if (!runtime.empty()) return WithSlash(runtime) + "QZVGLYPHDESK";
  const std::string directory = PrivateFlagDirectory();
  return directory.empty() ? std::string() : WithSlash(directory) + "QZVGLYPHDESK";
}

RunningFlag::Result RunningFlag::Acquire() {
  if (view_) return Result::kAcquired;
  std::string path = FlagPath();
  if (path.empty()) return Result::kCannotCreate;
  if (Env("XDG_RUNTIME_DIR").empty() && !IsOwnPrivateDirectory(PrivateFlagDirectory()))
    return Result::kCannotCreate;
  // O_NOFOLLOW: a planted symbolic link would otherwise make us truncate
  // a file of someone else's choosing.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Result::kCannotCreate;
  if (!IsOwnRegularFile(fd)) {
    close(fd);
    return Result::kCannotCreate;
  }
  // The kernel drops this lock when the process dies, however it dies;
  // that is what makes a crashed copy harmless. Close-on-exec keeps the
  // programs we start from inheriting it.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int error = errno;
    close(fd);
    return error == EWOULDBLOCK ? Result::kAlreadyRunning : Result::kCannotCreate;
  }
  // Under the lock, so a file of another size left behind is ours to fix.
  if (ftruncate(fd, sizeof(uint32_t)) != 0) {
    close(fd);
    return Result::kCannotMap;
  }
  void* view = mmap(nullptr, sizeof(uint32_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (view == MAP_FAILED) {
    close(fd);
    return Result::kCannotMap;
  }
  fd_ = fd;
  view_ = static_cast<volatile uint32_t*>(view);
  // Whatever the file held was left by a copy whose lock is gone: that copy
  // is not running, so the old value is not consulted.
  __atomic_store_n(view_, 1u, __ATOMIC_SEQ_CST);
  return Result::kAcquired;
}

void RunningFlag::Release() {
  if (view_) {
    __atomic_store_n(view_, 0u, __ATOMIC_SEQ_CST);
    munmap(const_cast<uint32_t*>(view_), sizeof(uint32_t));
    view_ = nullptr;
  }
  // The file stays: removing it would let a copy starting now lock a new
  // file while another still waits on the old one.
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
}

uint32_t RunningFlag::Value() const {
  return view_ ? __atomic_load_n(view_, __ATOMIC_SEQ_CST) : 0;
}

std::string GetInstalledPath() {
  std::string configured = ConfigValue("Suite", "InstalledPath");
  // Callers append a file name directly, so the slash is not optional.
  if (!configured.empty()) return WithSlash(configured);
  return DefaultInstalledPath(ExecutableDirectory());
}

std::string DefaultInstalledPath(const std::string& executableDirectory) {
  if (executableDirectory.empty()) return "";
  const std::string directory = WithSlash(executableDirectory);
  // The install rules put the programs in <prefix>/bin/ and their data in
  // <prefix>/share/glyphdesk/; the build tree keeps the data beside the
  // programs. The data directory must exist, so that a build tree that
  // happens to be called bin/ still finds its own files.
  const std::string bin = "/bin/";
  if (directory.size() >= bin.size() &&
      directory.compare(directory.size() - bin.size(), bin.size(), bin) == 0) {
    const std::string data =
        directory.substr(0, directory.size() - bin.size() + 1) + "share/glyphdesk/";
    struct stat st;
    if (stat(data.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return data;
  }
  return directory;
}

std::string GetInstalledLibraryPath() {
  std::string configured = ConfigValue("Suite", "InstalledPath");
  if (!configured.empty()) return WithSlash(configured);
  return DefaultLibraryPath(ExecutableDirectory());
}

std::string DefaultLibraryPath(const std::string& executableDirectory) {
  const std::string data = DefaultInstalledPath(executableDirectory);
  const std::string share = "share/glyphdesk/";
  if (data.empty() || WithSlash(executableDirectory) == data) return data;
  const std::string prefix = data.substr(0, data.size() - share.size());
  // The build system's multiarch triplet (x86_64-linux-gnu), as Debian
  // names its library directories.
  const std::string triplet = GLYPHDESK_LIBRARY_ARCHITECTURE;
  const std::string library = prefix + "lib/" + (triplet.empty() ? "" : triplet + "/") + "glyphdesk/";
  const std::string libexec = prefix + "libexec/glyphdesk/";
  struct stat st;
  if (stat(library.c_str(), &st) != 0 && stat(libexec.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    return libexec;
  return library;
}

std::string GetQuilString(int id) { return ConfigValue("Strings", std::to_string(id)); }

std::string SupportLibraryKey() {
  std::string configured = ConfigValue("Suite", "SupportKey");
  return configured.empty() ? kSupportKeyDefault : configured;
}

std::string ExecutableDirectory() {
  std::string target(PATH_MAX, '\0');
  while (true) {
    ssize_t n = readlink("/proc/self/exe", &target[0], target.size());
    if (n < 0) return "";
    if (static_cast<size_t>(n) < target.size()) {
      target.resize(static_cast<size_t>(n));
      break;
    }
    target.resize(target.size() * 2);
  }
  size_t slash = target.rfind('/');
  if (slash == std::string::npos) return "";
  return target.substr(0, slash + 1);
}

}  // namespace platform
