// SPDX-License-Identifier: MIT
// The advisory lock that serialises every read-modify-write of a font
// directory's FONTS.DIR, across the GUI, the command-line tool and any
// number of copies of either.
//
// The lock is on the directory, not on FONTS.DIR: a rebuild or a removal
// renames a new file over the index, so a lock on the old file's inode would
// not stop a writer that opened the new one, and a lock file beside the index
// would be one more file in a directory the X server, the file lists and the
// user read. Where the lock cannot be taken, the holder goes on unlocked, as
// every program did before.
#pragma once

#include "platform/posix/DirectoryLock.h"

namespace fontdb {

using FontsDirLock = platform::DirectoryLock;

}  // namespace fontdb
