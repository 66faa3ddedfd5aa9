// SPDX-License-Identifier: MIT
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

extern char** environ;

namespace testing_support {
namespace {

void RemoveTree(const std::string& path) {
  DIR* dir = opendir(path.c_str());
  if (dir) {
    while (dirent* entry = readdir(dir)) {
      if (!strcmp(entry->d_name, ".") || !strcmp(entry->d_name, "..")) continue;
      std::string child = path + "/" + entry->d_name;
      struct stat st;
      if (lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        chmod(child.c_str(), 0700);
        RemoveTree(child);
      } else {
        unlink(child.c_str());
      }
    }
    closedir(dir);
  }
  rmdir(path.c_str());
}

}  // namespace

ScratchDir::ScratchDir() {
  const char* base = getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/glyphdesk-test-XXXXXX";
  if (!mkdtemp(&pattern[0])) throw std::runtime_error("mkdtemp failed");
  path_ = pattern + "/";
}

ScratchDir::~ScratchDir() {
  chmod(path_.c_str(), 0700);
  RemoveTree(path_.substr(0, path_.size() - 1));
}

void WriteFile(const std::string& path, const std::string& data) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) throw std::runtime_error("cannot write " + path);
  fwrite(data.data(), 1, data.size(), f);
  fclose(f);
}

std::string ReadFile(const std::string& path) {
  std::string data;
  FILE* f = fopen(path.c_str(), "rb");
  if (!f) return data;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, f)) > 0) data.append(buffer, n);
  fclose(f);
  return data;
}

bool Exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> DirectoryNames(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = opendir(directory.c_str());
  if (!dir) return names;
  while (dirent* entry = readdir(dir))
    if (strcmp(entry->d_name, ".") && strcmp(entry->d_name, "..") &&
        strcmp(entry->d_name, kDirectoryLockFile))
      names.push_back(entry->d_name);
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

std::string MakeBdf(const std::string& xlfd, const std::vector<BdfGlyph>& glyphs,
                    const std::vector<std::string>& properties, int ascent, int descent) {
  int minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (const BdfGlyph& g : glyphs) {
    minX = std::min(minX, g.bbxX);
    minY = std::min(minY, g.bbxY);
    maxX = std::max(maxX, g.bbxX + g.bbxWidth);
    maxY = std::max(maxY, g.bbxY + g.bbxHeight);
  }
  std::string out = "STARTFONT 2.1\nFONT " + xlfd + "\nSIZE 10 75 75\n";
  out += "FONTBOUNDINGBOX " + std::to_string(maxX - minX) + " " + std::to_string(maxY - minY) +
         " " + std::to_string(minX) + " " + std::to_string(minY) + "\n";
  out += "STARTPROPERTIES " + std::to_string(properties.size() + 2) + "\n";
  for (const std::string& p : properties) out += p + "\n";
  out += "FONT_ASCENT " + std::to_string(ascent) + "\nFONT_DESCENT " + std::to_string(descent) +
         "\nENDPROPERTIES\n";
  out += "CHARS " + std::to_string(glyphs.size()) + "\n";
  for (const BdfGlyph& g : glyphs) {
    out += "STARTCHAR c" + std::to_string(g.encoding) + "\nENCODING " +
           std::to_string(g.encoding) + "\nSWIDTH 500 0\nDWIDTH " + std::to_string(g.width) +
           " 0\nBBX " + std::to_string(g.bbxWidth) + " " + std::to_string(g.bbxHeight) + " " +
           std::to_string(g.bbxX) + " " + std::to_string(g.bbxY) + "\nBITMAP\n";
    for (const std::string& row : g.rows) out += row + "\n";
    out += "ENDCHAR\n";
  }
  out += "ENDFONT\n";
  return out;
}

std::string SimpleBdf(const std::string& xlfd, int first, int last,
                      const std::vector<std::string>& properties) {
  std::vector<BdfGlyph> glyphs;
  for (int code = first; code <= last; ++code) {
    BdfGlyph g{code, 8, 8, 10, 0, -2, {}};
    char row[3];
    for (int y = 0; y < 10; ++y) {
      int bits = (y == 0 || y == 9) ? 0xFF : (0x81 | ((code >> (y % 8)) & 1 ? 0x18 : 0));
      snprintf(row, sizeof row, "%02X", bits & 0xFF);
      g.rows.push_back(row);
    }
    glyphs.push_back(g);
  }
  return MakeBdf(xlfd, glyphs, properties);
}

int RunProgram(const std::vector<std::string>& argv, std::string* output, bool merge_errors) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  if (merge_errors) posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 2);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  pid_t pid;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  if (rc != 0) {
    close(pipe_fds[0]);
    return -1;
  }
  std::string captured;
  char buffer[4096];
  ssize_t n;
  while ((n = read(pipe_fds[0], buffer, sizeof buffer)) > 0) captured.append(buffer, n);
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (output) *output = captured;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

FileSizeLimit::FileSizeLimit(unsigned long long limit) {
  struct rlimit old = {};
  if (getrlimit(RLIMIT_FSIZE, &old) != 0) throw std::runtime_error("getrlimit");
  oldSoft_ = old.rlim_cur;
  oldHard_ = old.rlim_max;
  oldHandler_ = signal(SIGXFSZ, SIG_IGN);
  struct rlimit lowered = {static_cast<rlim_t>(limit), old.rlim_max};
  if (setrlimit(RLIMIT_FSIZE, &lowered) != 0) throw std::runtime_error("setrlimit");
}

FileSizeLimit::~FileSizeLimit() {
  struct rlimit old = {static_cast<rlim_t>(oldSoft_), static_cast<rlim_t>(oldHard_)};
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, oldHandler_);
}

FilesSnapshot::FilesSnapshot(std::string directory, std::vector<std::string> names)
    : directory_(std::move(directory)), names_(std::move(names)) {}

void FilesSnapshot::Take() {
  before_.clear();
  for (const std::string& name : names_) before_.push_back(ReadFile(directory_ + name));
}

const std::string& FilesSnapshot::Before(const std::string& name) const {
  const auto at = std::find(names_.begin(), names_.end(), name);
  if (at == names_.end() || before_.size() != names_.size())
    throw std::logic_error("not in the snapshot: " + name);
  return before_[size_t(at - names_.begin())];
}

void FilesSnapshot::ExpectUnchanged(const std::string& label, std::vector<std::string> names) const {
  if (names.empty()) names = names_;
  for (const std::string& name : names) {
    ASSERT_FALSE(Before(name).empty()) << label << ": " << name;
    EXPECT_EQ(ReadFile(directory_ + name), Before(name)) << label << ": " << name << " changed";
  }
}

void PadIndex(const std::string& directory, size_t size) {
  std::string index = ReadFile(directory + "fonts.dir");
  while (index.size() < size) index += "! padding of the index\r\n";
  WriteFile(directory + "fonts.dir", index);
}

bool PermissionsApply() {
  ScratchDir probe;
  const std::string locked = probe / "locked";
  mkdir(locked.c_str(), 0500);
  const std::string file = locked + "/probe";
  FILE* f = fopen(file.c_str(), "w");
  if (!f) return true;
  fclose(f);
  unlink(file.c_str());
  return false;
}

unsigned ModeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

CliResult Cli(std::vector<std::string> args, bool merge_errors) {
  args.insert(args.begin(), GLYPHDESK_CLI_PATH);
  CliResult r;
  r.status = RunProgram(args, &r.output, merge_errors);
  return r;
}

}  // namespace testing_support
