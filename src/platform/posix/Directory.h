// SPDX-License-Identifier: MIT
// A directory held open, and the rule by which a path is followed to it.
//
// A font directory is often writable by more users than the one who runs
// the program, root among them. Its path is therefore followed once, a
// component at a time, without the kernel resolving any link on the way,
// and everything in it is then reached relative to the directory's
// descriptor: a component renamed or replaced by a link afterwards moves
// nothing that is read or written.
//
// The link rule: a symbolic link, on the path or in the directory, is
// followed only when the user running the program owns it, or root does
// (root follows root's own alone): the rule the kernel's protected_symlinks
// applies in shared directories, made the rule of every directory. Its text
// is then followed as a path by the same walk, never by the kernel, so that
// a link of /proc (whose text names a place in another process's view of
// the file system) leads nowhere its text would not lead here.
#pragma once

#include <sys/stat.h>

#include <string>

namespace platform {

class Directory {
 public:
  // Not open: ok() false.
  Directory() = default;
  // Opens the directory at path (the current directory when empty) by the
  // walk above. ok() false, errno telling why, when a component is missing
  // (ENOENT), no directory (ENOTDIR), a link the rule refuses (EPERM), or
  // the walk meets more than 40 links (ELOOP).
  explicit Directory(const std::string& path);
  ~Directory();
  Directory(Directory&& other) noexcept;
  Directory& operator=(Directory&& other) noexcept;
  Directory(const Directory&) = delete;
  Directory& operator=(const Directory&) = delete;

  bool ok() const { return fd_ >= 0; }
  // The descriptor, for the platform's own file services: opened for
  // reading where this user may read the directory, else only as a place
  // (O_PATH) to reach entries from. Owned by this object.
  int fd() const { return fd_; }
  // The path it was opened by, with a final '/' (empty for the current
  // directory): what messages name, and a prefix for an entry's path.
  const std::string& path() const { return path_; }
  // The directory's identity when it was opened.
  const struct stat& status() const { return status_; }
  // Whether its path still leads to this very directory: false once it was
  // renamed, removed, or a component of its path changed to lead elsewhere.
  bool AtItsPath() const;

  // A directory found by the walk from the directory open as from
  // (AT_FDCWD: the current one), path naming it in messages; as the
  // constructor otherwise. For the file services, which follow a link's
  // text from the link's own directory.
  // Another descriptor of the same open directory, for an object that
  // outlives this one; not ok() when none can be had.
  Directory Duplicate() const;

  static Directory OpenFrom(int from, const std::string& walked, const std::string& path);

 private:
  int fd_ = -1;
  std::string path_;
  struct stat status_ = {};
};

// Whether a link of this owner may be followed (the rule above).
bool IsTrustedLinkOwner(uid_t owner);

}  // namespace platform
