// SPDX-License-Identifier: MIT
// An advisory lock on a directory, shared by every process that takes it,
// that only a writer of the directory can take.
#pragma once

#include <functional>
#include <string>

#include "platform/posix/Directory.h"

namespace platform {

// Holds an exclusive flock on the directory's lock file, ".glyphdesk.lock",
// from construction to destruction. The lock file is made by the first
// writer with write permission alone (for its owner, and for its group
// where the directory is the group's to write), and opened only for
// writing, relative to the directory's descriptor, never through a link:
// who may only read the directory cannot open it, so cannot hold the lock
// and stop its writers. The directory's inode stays the same whatever is
// renamed inside it, and so does the lock file's.
//
// A lock this thread holds already on the same directory is held again at
// no cost, so that an operation that takes it can call others that take it.
// Another process's lock is waited for, at most kLockWaitSeconds; whoever
// set a notice (SetLockWaitNotice) is told who holds it as the wait begins,
// and when the wait is over.
// A wait that ends without the lock leaves busy() true: the caller writes
// nothing then.
//
// Where no lock file can be made or opened (a directory this user may not
// write, a file system without flock) the holder goes on unlocked: it will
// not be able to write there either, or the lock only orders the writers
// that can take it.
class DirectoryLock {
 public:
  static constexpr int kLockWaitSeconds = 30;

  explicit DirectoryLock(const std::string& directory);
  explicit DirectoryLock(const Directory& directory, int waitSeconds = kLockWaitSeconds);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  // Whether this object, or an enclosing lock of this thread, holds the lock.
  bool locked() const { return locked_; }
  // Whether another process held it for the whole wait.
  bool busy() const { return busy_; }
  // Who held it then: "process PID (NAME)", or "another process" when the
  // system does not tell.
  const std::string& holder() const { return holder_; }

 private:
  void Take(const Directory& directory, int waitSeconds);

  int fd_ = -1;
  bool locked_ = false;
  bool busy_ = false;
  unsigned long long device_ = 0, inode_ = 0;
  std::string holder_;
};

// What a front end shows while a lock is waited for: notice gets the
// directory's path and the holder (DirectoryLock::holder) as a wait
// begins, waitOver (when given) nothing as that wait ends, with the lock
// or without it. Both are called on the waiting thread, once per wait;
// none by default.
using LockWaitNotice = std::function<void(const std::string& directory, const std::string& holder)>;
using LockWaitOver = std::function<void()>;
void SetLockWaitNotice(LockWaitNotice notice, LockWaitOver waitOver = nullptr);

}  // namespace platform
