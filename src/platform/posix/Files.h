// SPDX-License-Identifier: MIT
// File services of the platform, for the font code.
//
// The program was designed for a file system that ignores letter case: it
// opens FONTS.DIR and fonts.dir as one file and finds X.FON under x.fon.
// Every lookup here therefore resolves the last path component without
// regard to case when the exact name does not exist. Files that are created
// get exactly the name they are given.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/posix/Directory.h"

namespace platform {

// The path of the existing entry whose last component equals path's
// without regard to letter case (A-Z and the Latin-1 capitals, the rule the
// program lowers FONTS.DIR names by), when path itself does not exist and
// such an entry does (the all-lower-case name first, else the first in directory
// order when several match); path unchanged otherwise.
std::string ResolveCase(const std::string& path);

// The same for name (no '/' in it) of the directory open as dir, looked up
// relative to its descriptor.
std::string ResolveCaseAt(const Directory& dir, const std::string& name);

// Whether a file or directory exists at path (case resolved).
bool PathExists(const std::string& path);

// Whether dir holds an entry name (case resolved; a link counts, not
// followed).
bool ExistsAt(const Directory& dir, const std::string& name);

// Whether path (case resolved) is a directory.
bool IsDirectory(const std::string& path);

// What is at path itself: no letter case resolved, a symbolic link not
// followed.
enum class EntryKind { kNone, kFile, kDirectory, kLink, kOther };
EntryKind EntryAt(const std::string& path);

// Removes path itself when it is a regular file; anything else, a device
// given as a target among them, stays.
void RemoveIfRegularFile(const std::string& path);

// Writes data at offset of the open file, bypassing its stream buffer, so
// that a failure shows at once. False when not every byte was written.
bool WriteAt(FILE* file, const std::string& data, long long offset);

// Cuts the open file to size bytes.
bool TruncateFile(FILE* file, long long size);

// For tests of a disk that fails part way through an in-place change: of
// the calls of WriteAt and TruncateFile from now on, the first after
// succeed as they would, and every later one fails with EIO. A negative
// after (the state a program starts in) makes none fail.
void FailInPlaceWritesAfter(int after);

// Reads the whole open file from its start into image, in one read of its
// size (a second one only when it has grown meanwhile). False when a read
// failed; throws std::bad_alloc when the file does not fit in memory.
bool ReadOpenFile(FILE* file, std::string& image);

// The size of the open file; 0 when it cannot be had.
unsigned long long StreamSize(FILE* file);

// Writes the stream's buffer and waits until the file's bytes are on the
// disk. False when either failed.
bool FlushFile(FILE* file);

// IsReadOnlyFile's answers.
constexpr int kReadOnly = 1;
constexpr int kNotReadOnly = -1;

// kReadOnly when the file or directory exists and its owner has no write
// permission (the read-only attribute, whoever runs the program);
// kNotReadOnly otherwise, a missing file included.
int IsReadOnlyFile(const std::string& path);

// Whether the file (case resolved) exists and this user may not write it,
// whatever its read-only attribute says (another user's file, say).
bool IsUnwritableFile(const std::string& path);

// What is at path (case resolved), for a file that the program reads from
// a font directory and replaces there (fonts.dir, fonts.ali, an export's
// target). Such directories are often writable by more users than the one
// who runs the program: the path is followed by Directory's walk, a link
// in the directory only by its link rule (this user's own or root's) and
// only to a regular file of the link's own owner, and nothing but a
// regular file is ever read or replaced.
enum class AdminFile {
  kMissing,      // nothing of that name: it may be created
  kRegular,      // a regular file
  kTrustedLink,  // a trusted symbolic link to a regular file of its owner
  kRefused,      // a FIFO, device, directory or socket, a dangling link, a
                 // link of another user or to anything else or to another
                 // owner's file, or a path the walk refuses
};
AdminFile CheckAdminFile(const std::string& path);
// The same for name (case resolved) of the directory open as dir.
AdminFile CheckAdminFileAt(const Directory& dir, const std::string& name);

// Opens the case-resolved path as fopen does with mode, but without ever
// blocking (a FIFO, a device), only onto a regular file, and only through
// what CheckAdminFile allows (a trusted link replaced by its target, in
// whose directory the file is then opened without following anything).
// The type, and through a link the owner, are checked on the descriptor
// opened. Null, with errno set, on failure: ENOENT for nothing there,
// EINVAL for what is no regular file, EPERM for a link refused.
FILE* OpenFile(const std::string& path, const char* mode);
// Opens path for reading as OpenFile does, but as the X server finds a
// file: no letter case resolved. A directory is not opened (EISDIR).
FILE* OpenExactFile(const std::string& path);
// The same for name of the directory open as dir.
FILE* OpenFileAt(const Directory& dir, const std::string& name, const char* mode);

// An index or alias file opened to be read and then changed: in place, or
// by a replacement made in the directory where the file was found (that of
// a trusted link's target), whatever has become of the path meanwhile.
class UpdateFile {
 public:
  UpdateFile() = default;
  ~UpdateFile();
  UpdateFile(const UpdateFile&) = delete;
  UpdateFile& operator=(const UpdateFile&) = delete;

  // Opens name of dir (case resolved) for reading and writing as
  // OpenFileAt does. False, with errno set, when it cannot be.
  bool Open(const Directory& dir, const std::string& name);
  // The open file; null before Open succeeded and after Replace.
  FILE* stream() const { return stream_; }
  // Whether the file has other names (a hard link): such a file is
  // replaced, never changed in place, so that the other names keep what
  // they held.
  bool HasOtherNames() const;
  // Closes the stream and puts data in the file's place as ReplaceFile
  // does, in the directory where it was found. False, errno set, on failure;
  // the file is then as it was.
  bool Replace(const std::string& data);
  // What was written in place reaches the disk; false when it did not.
  bool Flush();

 private:
  void Close();
  FILE* stream_ = nullptr;
  Directory place_;
  std::string name_;
  unsigned long links_ = 1;
};

// What changes whenever a name is added to, removed from or renamed in the
// directory at path: its identity and its modification and change times;
// empty when it cannot be read. Two equal stamps mean no name changed, as
// far as the file system's clock can tell.
std::string DirectoryStamp(const std::string& path);

// The size of the file at path (case resolved, links followed); 0 when it
// cannot be read.
unsigned long long FileSize(const std::string& path);

// The largest fonts.dir or alias file read: far above the index of every
// font a machine could hold, far below what would hurt it.
constexpr size_t kMaxAdminFileBytes = size_t(64) << 20;

// Removes the file (case resolved). True when it is gone.
bool RemoveFile(const std::string& path);
// The same for name of the directory open as dir: the entry itself is
// removed, a link not followed.
bool RemoveFileAt(const Directory& dir, const std::string& name);

// Reads the whole file (case resolved) into data, as ReadRegularFile does:
// without blocking, only a regular file, at most kMaxAdminFileBytes. False
// when it cannot be opened or read, is no regular file or is larger (errno
// EFBIG); data is then empty.
bool ReadWholeFile(const std::string& path, std::string& data);

// How reading a whole file ended.
enum class ReadResult {
  kRead,
  kMissing,     // nothing of that name
  kNotRegular,  // a FIFO, device, directory or socket: not opened for reading
  kTooLarge,    // more than the limit
  kFailed,      // it could not be opened or read
};

// Reads the whole file at path (case resolved, links followed by the rule
// of OpenFile) into bytes,
// which is empty unless kRead. The file is opened without blocking and read
// only when it is a regular file, so that a FIFO given a font's name is
// refused instead of waited on. Its size is not trusted: reading stops as
// soon as more than limit bytes have come.
ReadResult ReadRegularFile(const std::string& path, size_t limit, std::string& bytes);

// ReadRegularFile for many paths of few directories: the directory of the
// last path read is kept open, and a path in it is found there, in the
// directory as it was first reached, without walking its path again.
class SourceDirectories {
 public:
  ReadResult Read(const std::string& path, size_t limit, std::string& bytes);

 private:
  std::string path_;
  std::unique_ptr<Directory> directory_;
};

// Replaces the file at path (case resolved) by data atomically: the bytes go
// to a new file in the same directory, which is flushed to disk and renamed
// over the target only when every write and the close succeeded. An
// existing target keeps its permission bits, and its owner and group as far
// as this user may give them; a new one gets 0666 less the umask. A target
// this user may not write is refused, as writing it in place would be, and
// so is whatever CheckAdminFile refuses (errno EPERM): a trusted link
// stays, the file it leads to replaced in that file's directory. The new
// name is flushed to disk with its directory before this returns. On
// failure the temporary file is removed and the target is as it was; errno
// tells why.
bool ReplaceFile(const std::string& path, const std::string& data);
// The same for name of the directory open as dir.
bool ReplaceFileAt(const Directory& dir, const std::string& name, const std::string& data);

// Removes the temporary files that a process which stopped mid-way (killed,
// or the machine down) left in directory: regular files named as
// PendingFile and ReplaceFile name theirs, untouched for ten minutes, that
// no process holds locked (a writer holds its file locked while it writes).
// Returns how many were removed.
int RemoveStaleTemporaryFiles(const std::string& directory);

// A name for a temporary file, as PendingFile and ReplaceFile name theirs
// (and RemoveStaleTemporaryFiles knows them); not yet made.
std::string NewTemporaryName();

// Writes data to a new temporary file of dir, under name when that is free
// (else under a name of its own, given back in name), held locked, its
// writeback started: the descriptor, for a PendingFile to adopt, in this
// process or another it is passed to. -1, errno telling why and nothing
// left behind, when it could not be made or written; made, when given,
// tells which (true: it was made, and writing it failed).
int WriteTemporaryFile(const Directory& dir, std::string& name, const std::string& data,
                       bool* made = nullptr);

// Removes the temporary file name of dir that a process which ended left
// there: only a regular file under such a name, and only when no process
// holds it locked.
void RemoveAbandonedTemporary(const Directory& dir, const std::string& name);

// A file being written under a temporary name in a directory, renamed to its
// final name by Commit and removed by the destructor when not committed.
class PendingFile {
 public:
  // Creates a unique hidden file in directory (which may or may not end
  // with '/'). stream() is null when that failed.
  explicit PendingFile(const std::string& directory);
  // The same in the directory open as directory; the file keeps a
  // descriptor of its own to it, so that its rename goes where it was made
  // whatever becomes of the directory's path.
  explicit PendingFile(const Directory& directory);
  // Takes over the written temporary file name of directory open as fd
  // (WriteTemporaryFile's); directory must outlive it.
  PendingFile(const Directory& directory, int fd, const std::string& name);
  ~PendingFile();
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Null for a file taken over (written already).
  FILE* stream() const { return stream_; }
  // The directory the file is made in.
  const Directory& directory() const { return borrowed_ ? *borrowed_ : dir_; }
  // Puts the file in the place of the entry name of its directory (case
  // resolved; of a path given, only the last component counts) as
  // ReplaceFile does: refused when this user may not write an existing
  // file there, which otherwise lends the new one its owner and permission
  // bits (a new one gets 0666 less the umask); an entry that is a link is
  // replaced itself. Flushed to disk, closed, renamed, the directory
  // flushed. False, with the temporary removed and errno telling why, when
  // any step failed. Seal and then Place.
  bool Commit(const std::string& name);
  // Closes and removes the temporary file.
  void Discard();

  // The bytes written so far start for the disk now, without waiting for
  // them: files written one after another and sealed later reach the disk
  // together. False, with errno telling why, when they cannot be written.
  bool StartWriting();
  // The steps of Commit before the rename, the flush to disk only with
  // flush (CommitAll flushes a group at once): false, with the temporary
  // removed and errno telling why, when one failed.
  bool Seal(const std::string& name, bool flush);
  // The rename of a sealed file into its place; false, with the temporary
  // removed and errno telling why, when it failed.
  bool Place();
  // The name it was put in place under, its letter case as the directory
  // has it; empty until it is sealed.
  const std::string& PlacedName() const { return target_; }

 private:
  friend std::vector<int> CommitAll(const std::vector<PendingFile*>& files,
                                     const std::vector<std::string>& names);
  // Seal under target, its letter case resolved already (absent: no entry
  // of it in any case).
  bool SealAs(const std::string& target, bool absent, bool flush);
  // The descriptor, of the stream or of a file taken over; -1 once closed.
  int Descriptor() const { return stream_ ? fileno(stream_) : fd_; }
  // Closes the file: false, errno set, when that failed.
  bool Close();

  Directory dir_;
  const Directory* borrowed_ = nullptr;  // instead of dir_, for a file taken over
  std::string temp_name_;
  std::string target_;  // the name Place puts the sealed file under
  FILE* stream_ = nullptr;
  int fd_ = -1;  // a file taken over
};

// Commits each of files under the name of the same index, as Commit does,
// with one flush for the group: every file is sealed, the file system
// holding them is flushed once (syncfs; their bytes already on the way
// since StartWriting), each file is renamed, and each directory is flushed
// once after the renames. One wait for the disk then serves the whole
// group, where a commit at a time waits once per file; the guarantee is
// Commit's: a crash leaves the old file or the complete new one in each
// place, and a name placed survives it. For each file 0 when it was put in
// place, else the errno of the step that failed it.
std::vector<int> CommitAll(const std::vector<PendingFile*>& files,
                            const std::vector<std::string>& names);

// The names of the regular files of a directory (no subdirectories, no
// names beginning with '.'), in directory order. False when the directory
// cannot be read.
bool ListFiles(const std::string& directory, std::vector<std::string>& names);

// The names of the subdirectories of a directory (not "." or ".."), in
// directory order. False when the directory cannot be read.
bool ListSubdirectories(const std::string& directory, std::vector<std::string>& names);

// Whether directory holds at least one subdirectory; false when it cannot
// be read. Stops at the first one found.
bool HasSubdirectory(const std::string& directory);

// The process's current directory; empty when it cannot be had.
std::string CurrentDirectory();

// directory with a '/' appended unless it already ends with one; an empty
// directory (the current one) stays empty, so that a name appended to it is
// relative.
std::string WithSlash(const std::string& directory);

// The text after the last '/' of path (a backslash is part of a name).
std::string BaseName(const std::string& path);

// path made absolute against base (itself absolute) when it is relative,
// its empty and "." components dropped and each ".." taking out the name
// before it, by name alone as the directory trees follow a path; no
// trailing '/' but for the root. "/.." is the root.
std::string AbsolutePath(const std::string& path, const std::string& base);

}  // namespace platform
