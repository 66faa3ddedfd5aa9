// SPDX-License-Identifier: MIT
#include "platform/posix/Directory.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <vector>

namespace platform {
namespace {

// As many links as the kernel follows in one lookup.
constexpr int kMaxLinks = 40;

void CloseKeepingErrno(int fd) {
  const int error = errno;
  if (fd >= 0) close(fd);
  errno = error;
}

// The components of path, in order; "" and "." left out.
void PushComponents(const std::string& path, std::deque<std::string>& into) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    const std::string part = path.substr(start, slash - start);
    if (!part.empty() && part != ".") parts.push_back(part);
    start = slash + 1;
  }
  into.insert(into.begin(), parts.begin(), parts.end());
}

// The text of the link open as fd (an O_PATH descriptor of the link
// itself, so that the text read is that of the entry whose owner was
// checked).
bool ReadLinkText(int fd, std::string& text) {
  char buffer[PATH_MAX];
  const ssize_t n = readlinkat(fd, "", buffer, sizeof buffer);
  if (n < 0 || size_t(n) >= sizeof buffer) return false;
  text.assign(buffer, size_t(n));
  return true;
}

// Follows path from the directory open as from, a component at a time, by
// the link rule: an O_PATH descriptor of the directory it leads to, or -1
// with errno set.
// last, when given, gets the status of the last entry walked to, when the
// path has any (st_nlink 0 otherwise).
int Walk(int from, const std::string& path, struct stat* last = nullptr) {
  if (last) last->st_nlink = 0;
  int fd = path.compare(0, 1, "/") == 0 ? open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)
                                         : openat(from, ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  std::deque<std::string> rest;
  PushComponents(path, rest);
  int links = 0;
  while (!rest.empty()) {
    const std::string part = rest.front();
    rest.pop_front();
    // The entry itself, a link not followed: its type and owner are read
    // from the descriptor the walk goes on from.
    const int next = openat(fd, part.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
      CloseKeepingErrno(fd);
      return -1;
    }
    struct stat st;
    if (fstat(next, &st) != 0) {
      CloseKeepingErrno(next);
      CloseKeepingErrno(fd);
      return -1;
    }
    if (S_ISDIR(st.st_mode)) {
      close(fd);
      fd = next;
      if (last) *last = st;
      continue;
    }
    int error = ENOTDIR;
    std::string text;
    if (S_ISLNK(st.st_mode)) {
      error = !IsTrustedLinkOwner(st.st_uid) ? EPERM
              : ++links > kMaxLinks          ? ELOOP
              : !ReadLinkText(next, text)    ? EIO
                                             : 0;
    }
    close(next);
    if (error) {
      close(fd);
      errno = error;
      return -1;
    }
    if (text.compare(0, 1, "/") == 0) {
      const int root = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
      close(fd);
      if (root < 0) return -1;
      fd = root;
    }
    // The link's text is followed from the link's own directory, as the
    // kernel would, but by this walk.
    PushComponents(text, rest);
    if (last) last->st_nlink = 0;
  }
  return fd;
}

}  // namespace

bool IsTrustedLinkOwner(uid_t owner) { return owner == geteuid() || owner == 0; }

Directory Directory::OpenFrom(int from, const std::string& walked, const std::string& path) {
  Directory dir;
  const int place = Walk(from, walked.empty() ? "." : walked);
  if (place < 0) return dir;
  // Opened for reading where it may be read: its entries can then be
  // listed and the directory flushed to disk.
  int fd = openat(place, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) close(place);
  else fd = place;
  if (fstat(fd, &dir.status_) != 0) {
    CloseKeepingErrno(fd);
    return dir;
  }
  dir.fd_ = fd;
  dir.path_ = path.empty() || path.back() == '/' ? path : path + "/";
  return dir;
}

Directory::Directory(const std::string& path) { *this = OpenFrom(AT_FDCWD, path, path); }

Directory::~Directory() {
  if (fd_ >= 0) close(fd_);
}

Directory::Directory(Directory&& other) noexcept
    : fd_(other.fd_), path_(std::move(other.path_)), status_(other.status_) {
  other.fd_ = -1;
}

Directory& Directory::operator=(Directory&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    status_ = other.status_;
    other.fd_ = -1;
  }
  return *this;
}

Directory Directory::Duplicate() const {
  Directory copy;
  if (!ok()) return copy;
  copy.fd_ = fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (copy.fd_ < 0) return copy;
  copy.path_ = path_;
  copy.status_ = status_;
  return copy;
}

bool Directory::AtItsPath() const {
  if (!ok()) return false;
  const int error = errno;
  // The kernel's own resolution of the path: whatever links lead there,
  // it names this directory or it does not. The walk's rule is for what is
  // opened; nothing is opened here. One call, as a batch asks before every
  // font.
  struct stat st;
  const bool same = stat(path_.empty() ? "." : path_.c_str(), &st) == 0 &&
                    st.st_dev == status_.st_dev && st.st_ino == status_.st_ino;
  errno = error;
  return same;
}

}  // namespace platform
