// The advisory lock that serialises every read-modify-write of a font
// directory's FONTS.DIR, across the GUI, the command-line tool and any
// number of copies of either.
#pragma once

#include <string>

namespace fontdb {

// Holds an exclusive flock on directory itself (the current directory when
// empty) from construction to destruction; waits while another process
// holds it.
//
// The lock is on the directory, not on FONTS.DIR: a rebuild or a removal
// renames a new file over the index, so a lock on the old file's inode would
// not stop a writer that opened the new one, and a lock file beside the index
// would be one more file in a directory the X server, the file lists and the
// user read. The directory's inode stays the same across those renames, and
// it can be opened for reading where it cannot be written.
//
// Where the lock cannot be taken (no such directory, no read permission, a
// file system without flock) the holder goes on unlocked, as every program
// did before: the lock only orders writers that take it, it guards nothing.
class FontsDirLock {
 public:
  explicit FontsDirLock(const std::string& directory);
  ~FontsDirLock();
  FontsDirLock(const FontsDirLock&) = delete;
  FontsDirLock& operator=(const FontsDirLock&) = delete;

  bool locked() const { return fd_ != -1; }

 private:
  int fd_ = -1;
};

}  // namespace fontdb
