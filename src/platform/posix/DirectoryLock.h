// SPDX-License-Identifier: MIT
// An advisory lock on a directory, shared by every process that takes it.
#pragma once

#include <string>

namespace platform {

// Holds an exclusive flock on directory itself (the current directory when
// empty) from construction to destruction; waits while another process
// holds it. The directory's inode stays the same whatever is renamed inside
// it, and it can be opened for reading where it cannot be written.
//
// Where the lock cannot be taken (no such directory, no read permission, a
// file system without flock) the holder goes on unlocked: the lock only
// orders the writers that take it, it guards nothing.
class DirectoryLock {
 public:
  explicit DirectoryLock(const std::string& directory);
  ~DirectoryLock();
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;

  bool locked() const { return fd_ != -1; }

 private:
  int fd_ = -1;
};

}  // namespace platform
