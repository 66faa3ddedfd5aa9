// SPDX-License-Identifier: MIT
#include "platform/posix/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

DirectoryLock::DirectoryLock(const std::string& directory) {
  const std::string path = directory.empty() ? std::string(".") : directory;
  fd_ = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ == -1) return;
  int result;
  do {
    result = flock(fd_, LOCK_EX);
  } while (result == -1 && errno == EINTR);
  if (result == -1) {
    close(fd_);
    fd_ = -1;
  }
}

DirectoryLock::~DirectoryLock() {
  // Closing the last descriptor of the open file releases the flock.
  if (fd_ != -1) close(fd_);
}

}  // namespace platform
