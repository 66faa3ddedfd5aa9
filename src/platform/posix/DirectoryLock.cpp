// SPDX-License-Identifier: MIT
#include "platform/posix/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

namespace platform {
namespace {

const char kLockFileName[] = ".glyphdesk.lock";

// The directories whose lock this thread holds, by device and inode, with
// how many holders each.
thread_local std::vector<std::pair<std::pair<unsigned long long, unsigned long long>, int>> t_held;

std::mutex g_noticeMutex;
LockWaitNotice g_notice;
LockWaitOver g_waitOver;

// Opens the lock file of the directory open as dirfd for writing, making
// it when it is missing: -1 when it can be neither.
int OpenLockFile(int dirfd, const struct stat& dir) {
  const int flags = O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd = openat(dirfd, kLockFileName, flags | O_CREAT | O_EXCL, 0200);
  if (fd >= 0) {
    // Write permission alone: nobody can open it to read, so only those
    // who may write it can lock it.
    fchmod(fd, (dir.st_mode & S_IWGRP) ? 0220 : 0200);
  } else if (errno == EEXIST) {
    fd = openat(dirfd, kLockFileName, flags);
  }
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

// Who holds an flock on the file open as fd, from the kernel's table of
// locks.
std::string LockHolder(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0) return "another process";
  char id[64];
  snprintf(id, sizeof id, "%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
           static_cast<unsigned long long>(st.st_ino));
  std::ifstream locks("/proc/locks");
  std::string line;
  while (std::getline(locks, line)) {
    std::istringstream fields(line);
    // "1: FLOCK  ADVISORY  WRITE PID MAJOR:MINOR:INODE 0 EOF"; a waiter's
    // line has "->" before its kind.
    std::string number, kind, mode, access, pid, file;
    fields >> number >> kind >> mode >> access >> pid >> file;
    if (kind != "FLOCK" || file != id) continue;
    std::string name;
    std::ifstream comm("/proc/" + pid + "/comm");
    std::getline(comm, name);
    std::string text = "process " + pid;
    if (!name.empty()) {
      // The name is another program's: only its printable ASCII is shown.
      std::string shown;
      for (unsigned char c : name) shown += c >= 0x20 && c < 0x7F ? char(c) : '?';
      text += " (" + shown + ")";
    }
    return text;
  }
  return "another process";
}

}  // namespace

void SetLockWaitNotice(LockWaitNotice notice, LockWaitOver waitOver) {
  const std::lock_guard<std::mutex> lock(g_noticeMutex);
  g_notice = std::move(notice);
  g_waitOver = std::move(waitOver);
}

DirectoryLock::DirectoryLock(const std::string& directory) {
  const Directory dir(directory);
  Take(dir, kLockWaitSeconds);
}

DirectoryLock::DirectoryLock(const Directory& directory, int waitSeconds) {
  Take(directory, waitSeconds);
}

void DirectoryLock::Take(const Directory& directory, int waitSeconds) {
  if (!directory.ok()) return;
  device_ = directory.status().st_dev;
  inode_ = directory.status().st_ino;
  for (auto& held : t_held) {
    if (held.first == std::make_pair(device_, inode_)) {
      ++held.second;
      locked_ = true;
      return;
    }
  }
  fd_ = OpenLockFile(directory.fd(), directory.status());
  if (fd_ < 0) return;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(waitSeconds);
  auto pause = std::chrono::milliseconds(5);
  bool told = false;
  // Told as the wait ends, however it ends: the one set as it began.
  LockWaitOver waitOver;
  struct TellOver {
    LockWaitOver& over;
    ~TellOver() {
      if (over) over();
    }
  } tellOver{waitOver};
  for (;;) {
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0) break;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) {
      // No flock on this file system: unlocked, as everywhere before.
      close(fd_);
      fd_ = -1;
      return;
    }
    if (!told) {
      told = true;
      holder_ = LockHolder(fd_);
      LockWaitNotice notice;
      {
        const std::lock_guard<std::mutex> lock(g_noticeMutex);
        notice = g_notice;
        if (notice) waitOver = g_waitOver;
      }
      if (notice) notice(directory.path().empty() ? "./" : directory.path(), holder_);
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      if (holder_.empty()) holder_ = LockHolder(fd_);
      close(fd_);
      fd_ = -1;
      busy_ = true;
      return;
    }
    std::this_thread::sleep_for(pause);
    if (pause < std::chrono::milliseconds(100)) pause *= 2;
  }
  locked_ = true;
  t_held.push_back({{device_, inode_}, 1});
}

DirectoryLock::~DirectoryLock() {
  if (!locked_) return;
  for (auto it = t_held.begin(); it != t_held.end(); ++it) {
    if (it->first != std::make_pair(device_, inode_)) continue;
    if (--it->second == 0) t_held.erase(it);
    break;
  }
  // Closing the last descriptor of the open file releases the flock.
  if (fd_ != -1) close(fd_);
}

}  // namespace platform
