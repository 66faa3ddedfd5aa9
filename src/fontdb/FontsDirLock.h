// SPDX-License-Identifier: MIT
// The advisory lock that serialises every read-modify-write of a font
// directory's FONTS.DIR, across the GUI, the command-line tool and any
// number of copies of either.
//
// The lock is on the directory's lock file (platform::DirectoryLock), not
// on FONTS.DIR: a rebuild or a removal renames a new file over the index,
// so a lock on the old file's inode would not stop a writer that opened the
// new one. Only a writer of the directory can open the lock file, so a
// reader cannot hold it. A wait for another holder is bounded; past it the
// lock's busy() is set and the caller writes nothing.
#pragma once

#include "platform/posix/DirectoryLock.h"

namespace fontdb {

using FontsDirLock = platform::DirectoryLock;

}  // namespace fontdb
