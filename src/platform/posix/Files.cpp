// SPDX-License-Identifier: MIT
#include "platform/posix/Files.h"

#include "platform/posix/CaseIndex.h"
#include "platform/posix/Directory.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <cstring>

namespace platform {
namespace {

// The names of the files being written for a later rename.
const std::string kTemporaryPrefix = ".glyphdesk-";
// A temporary file untouched for this many seconds, and unlocked, was left
// by a process that stopped: no conversion writes that slowly.
constexpr time_t kStaleTemporaryAge = 600;

bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Whether name folds to folded, without building its folded copy: a
// directory scan compares every entry.
bool FoldsTo(const char* name, const std::string& folded) {
  size_t i = 0;
  for (; name[i]; ++i)
    if (i == folded.size() || FoldedByte(static_cast<unsigned char>(name[i])) !=
                                  static_cast<unsigned char>(folded[i]))
      return false;
  return i == folded.size();
}

// Gives the file open as fd the owner and group of old, as far as this user
// may: root always, others only a group they are in.
void KeepOwner(int fd, const struct stat& old) {
  // Compared with what the new file got, which in a set-group-ID directory
  // is the directory's group, not this user's.
  struct stat now;
  if (fstat(fd, &now) == 0 && now.st_uid == old.st_uid && now.st_gid == old.st_gid) return;
  if (fchown(fd, old.st_uid, old.st_gid) != 0 && fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
    return;  // theirs, then, as a file they wrote anew would be
}

// The directory part of path and its last component, as a walk takes them.
void SplitPath(const std::string& path, std::string& directory, std::string& name) {
  const size_t slash = path.rfind('/');
  directory = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  name = path.substr(directory.size());
}

// The case rule of ResolveCase for name in the directory open as dir.
// nameIsAbsent: the caller has just found no entry of name's own case.
// absent, when given, is set when the name is known to have no entry in
// any letter case.
std::string ResolveCaseAfter(const Directory& dir, const std::string& name, CaseLookup lookup,
                             const std::string& indexed, bool nameIsAbsent, bool* absent);

std::string ResolveCaseIn(const Directory& dir, const std::string& name, bool nameIsAbsent = false,
                          bool* absent = nullptr) {
  if (absent) *absent = false;
  if (name.empty()) return name;
  // The index of this very directory answers first: most names asked
  // for are new ones, which it tells without a look at the disk.
  std::string indexed;
  const CaseLookup lookup = LookUpNameIn(dir, name, indexed);
  return ResolveCaseAfter(dir, name, lookup, indexed, nameIsAbsent, absent);
}

// ResolveCaseIn once the index was asked (lookup, its match indexed).
std::string ResolveCaseAfter(const Directory& dir, const std::string& name, CaseLookup lookup,
                             const std::string& indexed, bool nameIsAbsent, bool* absent) {
  if (absent) *absent = false;
  struct stat st;
  switch (lookup) {
    case CaseLookup::kFound: return indexed;
    case CaseLookup::kNone:
      if (absent) *absent = true;
      return name;
    case CaseLookup::kUnknown: break;
  }
  if (!nameIsAbsent && fstatat(dir.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return name;
  const std::string lowered = CaseFolded(name);
  if (lowered != name && fstatat(dir.fd(), lowered.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
    return lowered;
  std::string found;
  switch (LookUpFoldedName(dir.path(), lowered, found)) {
    // The index answers by the path; the entry is checked where it counts.
    case CaseLookup::kFound:
      if (fstatat(dir.fd(), found.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return found;
      break;
    case CaseLookup::kNone: return name;
    case CaseLookup::kUnknown: break;
  }
  found.clear();
  const int fd = openat(dir.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* listing = fd >= 0 ? fdopendir(fd) : nullptr;
  if (!listing) {
    if (fd >= 0) close(fd);
    return name;
  }
  while (dirent* entry = readdir(listing)) {
    if (FoldsTo(entry->d_name, lowered)) {
      found = entry->d_name;
      break;
    }
  }
  closedir(listing);
  return found.empty() ? name : found;
}

// Where an entry of a directory is, its links followed by the link rule:
// the directory that holds what it leads to, held open, and its name there.
struct Located {
  Directory dir;
  std::string name;
  bool present = false;      // the entry exists (a link: what it leads to does)
  bool throughLink = false;  // reached through a link
  bool refused = false;      // a link the rule refuses, or that leads nowhere
  uid_t linkOwner = 0;       // the first link's owner
  struct stat st = {};       // what is there, no link followed
};

// Follows name (no '/' in it; case resolved already) of dir. A trusted
// link's text is walked from the link's own directory; the file it leads
// to must be a regular file of the link's owner.
Located Locate(const Directory& dir, const std::string& name) {
  Located out;
  out.dir = dir.Duplicate();
  out.name = name;
  for (int links = 0;; ++links) {
    if (!out.dir.ok() || links > 40) {
      out.refused = true;
      return out;
    }
    // The entry itself, not followed: its type and owner are read from the
    // descriptor whose link text is then read.
    const int fd = openat(out.dir.fd(), out.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || fstat(fd, &out.st) != 0) {
      if (fd >= 0) close(fd);
      out.refused = out.throughLink;  // a dangling link
      return out;
    }
    if (!S_ISLNK(out.st.st_mode)) {
      close(fd);
      out.present = true;
      if (out.throughLink && (!S_ISREG(out.st.st_mode) || out.st.st_uid != out.linkOwner))
        out.refused = true;
      return out;
    }
    if (!out.throughLink) out.linkOwner = out.st.st_uid;
    out.throughLink = true;
    char text[PATH_MAX];
    const ssize_t n = readlinkat(fd, "", text, sizeof text);
    close(fd);
    if (!IsTrustedLinkOwner(out.st.st_uid) || n <= 0 || size_t(n) >= sizeof text) {
      out.refused = true;
      return out;
    }
    std::string directory, last;
    SplitPath(std::string(text, size_t(n)), directory, last);
    if (last.empty() || last == "." || last == "..") {
      out.refused = true;
      return out;
    }
    out.dir = Directory::OpenFrom(out.dir.fd(), directory, directory);
    out.name = last;
  }
}

// LocatePath for name (the last component of a path) in dir, which was
// opened for the path's directory part.
Located LocateIn(const Directory& dir, const std::string& name, bool resolveCase) {
  if (!dir.ok()) {
    Located out;
    out.refused = errno == EPERM || errno == ELOOP;
    return out;
  }
  // A path that ends in '/' names the directory itself.
  if (name.empty()) return Locate(dir, ".");
  return Locate(dir, resolveCase ? ResolveCaseIn(dir, name) : name);
}

Located LocatePath(const std::string& path, bool resolveCase = true) {
  std::string directory, name;
  SplitPath(path, directory, name);
  const Directory dir(directory);
  return LocateIn(dir, name, resolveCase);
}

AdminFile KindOf(const Located& found) {
  if (found.refused) return AdminFile::kRefused;
  if (!found.present) return AdminFile::kMissing;
  if (!S_ISREG(found.st.st_mode)) return AdminFile::kRefused;
  return found.throughLink ? AdminFile::kTrustedLink : AdminFile::kRegular;
}

int OpenFlags(const char* mode) {
  const bool plus = strchr(mode, '+') != nullptr;
  switch (mode[0]) {
    case 'w': return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a': return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default: return plus ? O_RDWR : O_RDONLY;
  }
}

// Opens what was located with flags: never blocking, never onto a link
// (the one checked could have been replaced by one since), only onto a
// regular file, and through a link only onto a file of the link's owner,
// as checked on the descriptor itself. -1 with errno set.
int OpenLocated(const Located& found, int flags) {
  if (found.refused) {
    // A link that leads nowhere has nothing to read; nothing is made
    // through it.
    errno = found.throughLink && !found.present && !(flags & O_CREAT) ? ENOENT : EPERM;
    return -1;
  }
  if (!found.present && !(flags & O_CREAT)) {
    errno = ENOENT;
    return -1;
  }
  const int fd = openat(found.dir.fd(), found.name.c_str(),
                        flags | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return -1;
  struct stat st;
  int error = 0;
  if (fstat(fd, &st) != 0) error = errno;
  else if (!S_ISREG(st.st_mode)) error = EINVAL;
  else if (found.throughLink && st.st_uid != found.linkOwner) error = EPERM;
  if (error) {
    close(fd);
    errno = error;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

FILE* StreamOf(int fd, const char* mode) {
  if (fd < 0) return nullptr;
  FILE* file = fdopen(fd, mode);
  if (!file) close(fd);
  return file;
}

// The kernel's random bytes for temporary names, taken a few dozen names
// at a time: a batch makes a name per font. Each thread draws from its own;
// a forked process starts with none, never drawing its parent's next names.
struct RandomPool {
  unsigned char bytes[240];
  size_t used = sizeof bytes;
};
thread_local RandomPool g_randomPool;
void EmptyRandomPool() { g_randomPool.used = sizeof g_randomPool.bytes; }
const bool g_poolEmptiedOnFork = pthread_atfork(nullptr, nullptr, EmptyRandomPool) == 0;

void RandomBytes(unsigned char* out, size_t count) {
  RandomPool& pool = g_randomPool;
  if (pool.used + count > sizeof pool.bytes) {
    if (getrandom(pool.bytes, sizeof pool.bytes, 0) != ssize_t(sizeof pool.bytes)) {
      const unsigned long long seed =
          static_cast<unsigned long long>(time(nullptr)) * 2654435761u ^ getpid() ^ clock();
      for (size_t i = 0; i < sizeof pool.bytes; ++i)
        pool.bytes[i] = static_cast<unsigned char>((seed >> (i % 8 * 7)) + i * 131);
    }
    pool.used = 0;
  }
  memcpy(out, pool.bytes + pool.used, count);
  pool.used += count;
}

// Six characters for a temporary name, as mkstemp would make them.
std::string RandomSuffix() {
  static const char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  unsigned char bytes[6];
  RandomBytes(bytes, sizeof bytes);
  std::string out;
  for (unsigned char b : bytes) out += kLetters[b % (sizeof kLetters - 1)];
  return out;
}

// Creates a new temporary file in the directory open as dirfd, held
// locked, as mkstemp does in a path: its name in name (tried first when
// given, another one made when that is taken), its descriptor returned, -1
// with errno set. It gets the mode a new file gets there (0666 less the
// umask), which a replaced file's own then overrides.
int CreateTemporaryAt(int dirfd, std::string& name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (attempt > 0 || name.empty()) name = kTemporaryPrefix + RandomSuffix();
    const int fd = openat(dirfd, name.c_str(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      // Held while the file is being written: what RemoveStaleTemporaryFiles
      // can lock is nobody's work in progress.
      flock(fd, LOCK_EX | LOCK_NB);
      return fd;
    }
    if (errno != EEXIST) break;
  }
  name.clear();
  return -1;
}

// Whether this user may not write the existing entry name of dirfd.
bool UnwritableAt(int dirfd, const std::string& name) {
  return faccessat(dirfd, name.c_str(), W_OK, AT_EACCESS | AT_SYMLINK_NOFOLLOW) != 0 &&
         errno != ENOENT;
}

// The steps every replacement of a file takes once its new bytes are
// written to a temporary file fd in the directory dirfd of the target name.
// A target this user may not write is refused (the rename needs only the
// directory's permission, an update in place would need the file's). An
// existing target's owner, group and permission bits go to the new file; a
// new one gets 0666 less the umask. With flush, the bytes reach the disk
// before the rename, so that a crash leaves the old file or the new one,
// never an empty one; a caller that flushes a group of files at once
// passes false. False, with errno telling why, when a step failed.
bool PrepareReplacement(int fd, int dirfd, const std::string& target, bool flush,
                        bool knownAbsent = false) {
  struct stat st;
  const bool present = !knownAbsent && fstatat(dirfd, target.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
  // A device, FIFO or directory is never replaced. A link in the target's
  // place (only a new font's name can be one here) is replaced itself, as
  // a new file: nothing it leads to is touched or copied from.
  if (present && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
    errno = EPERM;
    return false;
  }
  const bool exists = present && S_ISREG(st.st_mode);
  if (exists && UnwritableAt(dirfd, target)) {
    errno = EACCES;
    return false;
  }
  if (exists) KeepOwner(fd, st);
  // A new file keeps the mode it was made with.
  return (!exists || fchmod(fd, st.st_mode & 07777) == 0) && (!flush || fdatasync(fd) == 0);
}

// Renames the closed temporary file over target, both in dirfd, when ok,
// and removes it when not (or when the rename fails). errno is that of the
// first failure.
bool FinishReplacement(bool ok, int error, int dirfd, const std::string& temp,
                       const std::string& target) {
  if (ok && renameat(dirfd, temp.c_str(), dirfd, target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    unlinkat(dirfd, temp.c_str(), 0);
    errno = error;
  }
  return ok;
}

// Replaces name of the directory dirfd by data, the new name flushed with
// the directory.
bool ReplaceIn(int dirfd, const std::string& name, const std::string& data) {
  std::string temp;
  const int fd = CreateTemporaryAt(dirfd, temp);
  if (fd < 0) return false;
  bool ok = WriteAll(fd, data.data(), data.size()) && PrepareReplacement(fd, dirfd, name, true);
  int error = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (!FinishReplacement(ok, error, dirfd, temp, name)) return false;
  // The rename reaches the disk before the caller reports success.
  if (fsync(dirfd) != 0 && errno != EINVAL && errno != EBADF) return false;
  return true;
}

ReadResult ReadFd(int fd, size_t limit, std::string& bytes, off_t sizeHint = 0) {
  // A regular file of the size its status gave is read in one call: a
  // shorter read than asked is its end.
  if (sizeHint > 0 && size_t(sizeHint) < limit) {
    const size_t want = size_t(sizeHint) + 1;
    bytes.resize(want);
    size_t have = 0;
    for (;;) {
      const ssize_t n = read(fd, &bytes[have], want - have);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return ReadResult::kFailed;
      have += size_t(n);
      if (n == 0 || have < want) break;
      bytes.resize(have);
      return ReadFd(fd, limit, bytes);  // grown since: read on
    }
    bytes.resize(have);
    return ReadResult::kRead;
  }
  char buffer[65536];
  ReadResult result = ReadResult::kRead;
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) result = ReadResult::kFailed;
    if (n <= 0) break;
    if (size_t(n) > limit - bytes.size()) {
      result = ReadResult::kTooLarge;
      break;
    }
    bytes.append(buffer, size_t(n));
  }
  return result;
}

}  // namespace

std::string ResolveCase(const std::string& path) {
  struct stat st;
  if (path.empty() || lstat(path.c_str(), &st) == 0) return path;
  std::string directory, name;
  SplitPath(path, directory, name);
  if (name.empty()) return path;
  const Directory dir(directory);
  if (!dir.ok()) return path;
  return directory + ResolveCaseIn(dir, name);
}

std::string ResolveCaseAt(const Directory& dir, const std::string& name) {
  return dir.ok() ? ResolveCaseIn(dir, name) : name;
}

bool PathExists(const std::string& path) {
  struct stat st;
  return stat(ResolveCase(path).c_str(), &st) == 0;
}

bool ExistsAt(const Directory& dir, const std::string& name) {
  struct stat st;
  if (!dir.ok()) return false;
  std::string indexed;
  switch (LookUpNameIn(dir, name, indexed)) {
    case CaseLookup::kFound: return true;
    case CaseLookup::kNone: return false;
    case CaseLookup::kUnknown: break;
  }
  if (fstatat(dir.fd(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return true;
  // Not in this letter case: another case found is looked at again, the
  // name itself not.
  const std::string found = ResolveCaseIn(dir, name, true);
  return found != name && fstatat(dir.fd(), found.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

bool IsDirectory(const std::string& path) {
  struct stat st;
  return stat(ResolveCase(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

EntryKind EntryAt(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return EntryKind::kNone;
  if (S_ISREG(st.st_mode)) return EntryKind::kFile;
  if (S_ISDIR(st.st_mode)) return EntryKind::kDirectory;
  if (S_ISLNK(st.st_mode)) return EntryKind::kLink;
  return EntryKind::kOther;
}

void RemoveIfRegularFile(const std::string& path) {
  if (EntryAt(path) == EntryKind::kFile) unlink(path.c_str());
}

namespace {

// The in-place writes still to succeed before they fail; negative: all.
std::atomic<int> g_inPlaceWritesLeft{-1};

// Whether the in-place write about to be made is to fail, counting it.
bool InPlaceWriteFails() {
  int left = g_inPlaceWritesLeft.load();
  while (left > 0 && !g_inPlaceWritesLeft.compare_exchange_weak(left, left - 1)) {
  }
  if (left != 0) return false;
  errno = EIO;
  return true;
}

}  // namespace

void FailInPlaceWritesAfter(int after) { g_inPlaceWritesLeft = after; }

bool WriteAt(FILE* file, const std::string& data, long long offset) {
  if (InPlaceWriteFails()) return false;
  const int fd = fileno(file);
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = pwrite(fd, data.data() + done, data.size() - done,
                             static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool TruncateFile(FILE* file, long long size) {
  if (InPlaceWriteFails()) return false;
  return ftruncate(fileno(file), static_cast<off_t>(size)) == 0;
}

bool ReadOpenFile(FILE* file, std::string& image) {
  image.clear();
  const int fd = fileno(file);
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  // One byte more than the size, so that the end shows in the same read.
  size_t want = static_cast<size_t>(st.st_size > 0 ? st.st_size : 0) + 1;
  for (;;) {
    const size_t done = image.size();
    image.resize(done + want);
    const ssize_t n = pread(fd, &image[done], want, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) {
      image.resize(done);
      continue;
    }
    if (n < 0) return false;
    image.resize(done + static_cast<size_t>(n));
    if (static_cast<size_t>(n) < want) return true;
    want = 65536;
  }
}

unsigned long long StreamSize(FILE* file) {
  struct stat st;
  return fstat(fileno(file), &st) == 0 ? static_cast<unsigned long long>(st.st_size) : 0;
}

bool FlushFile(FILE* file) { return fflush(file) == 0 && fdatasync(fileno(file)) == 0; }

int IsReadOnlyFile(const std::string& path) {
  std::string resolved = path;
  // A directory given with its trailing slash is still that directory.
  while (resolved.size() > 1 && resolved.back() == '/') resolved.pop_back();
  struct stat st;
  if (stat(ResolveCase(resolved).c_str(), &st) != 0) return -1;
  return (st.st_mode & S_IWUSR) ? -1 : 1;
}

bool IsUnwritableFile(const std::string& path) {
  const Located found = LocatePath(path);
  if (!found.present || !found.dir.ok()) return false;
  return UnwritableAt(found.dir.fd(), found.name);
}

std::string DirectoryStamp(const std::string& path) {
  struct stat st;
  if (stat(path.empty() ? "." : path.c_str(), &st) != 0) return std::string();
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" +
         std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + ":" +
         std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec);
}

unsigned long long FileSize(const std::string& path) {
  const Located found = LocatePath(path);
  return found.present && !found.refused ? static_cast<unsigned long long>(found.st.st_size) : 0;
}

AdminFile CheckAdminFile(const std::string& path) { return KindOf(LocatePath(path)); }

AdminFile CheckAdminFileAt(const Directory& dir, const std::string& name) {
  if (!dir.ok()) return AdminFile::kRefused;
  return KindOf(Locate(dir, ResolveCaseIn(dir, name)));
}

FILE* OpenFile(const std::string& path, const char* mode) {
  return StreamOf(OpenLocated(LocatePath(path), OpenFlags(mode)), mode);
}

FILE* OpenExactFile(const std::string& path) {
  const Located found = LocatePath(path, false);
  if (found.present && !found.refused && S_ISDIR(found.st.st_mode)) {
    errno = EISDIR;
    return nullptr;
  }
  return StreamOf(OpenLocated(found, O_RDONLY), "rb");
}

FILE* OpenFileAt(const Directory& dir, const std::string& name, const char* mode) {
  if (!dir.ok()) {
    errno = EBADF;
    return nullptr;
  }
  return StreamOf(OpenLocated(Locate(dir, ResolveCaseIn(dir, name)), OpenFlags(mode)), mode);
}

bool RemoveFile(const std::string& path) {
  std::string directory, name;
  SplitPath(path, directory, name);
  const Directory dir(directory);
  return RemoveFileAt(dir, name);
}

bool RemoveFileAt(const Directory& dir, const std::string& name) {
  return dir.ok() && unlinkat(dir.fd(), ResolveCaseIn(dir, name).c_str(), 0) == 0;
}

bool ReadWholeFile(const std::string& path, std::string& data) {
  switch (ReadRegularFile(path, kMaxAdminFileBytes, data)) {
    case ReadResult::kRead: return true;
    case ReadResult::kTooLarge: errno = EFBIG; return false;
    case ReadResult::kNotRegular: errno = EINVAL; return false;
    default: return false;
  }
}

namespace {
ReadResult ReadLocated(const Located& found, size_t limit, std::string& bytes);
}  // namespace

ReadResult ReadRegularFile(const std::string& path, size_t limit, std::string& bytes) {
  return ReadLocated(LocatePath(path), limit, bytes);
}

ReadResult SourceDirectories::Read(const std::string& path, size_t limit, std::string& bytes) {
  std::string directory, name;
  SplitPath(path, directory, name);
  if (!directory_ || directory != path_) {
    directory_ = std::make_unique<Directory>(directory);
    path_ = directory;
  }
  // The common case in four calls: a regular file under its own name,
  // opened without following anything. A link, another letter case or
  // anything else takes the whole rule.
  if (directory_->ok() && !name.empty()) {
    const int fd = openat(directory_->fd(), name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && fstat(fd, &st) == 0) {
      bytes.clear();
      const ReadResult result =
          S_ISREG(st.st_mode) ? ReadFd(fd, limit, bytes, st.st_size) : ReadResult::kNotRegular;
      close(fd);
      if (result != ReadResult::kRead) bytes.clear();
      return result;
    }
    if (fd >= 0) close(fd);
  }
  const Located found = LocateIn(*directory_, name, true);
  // A directory that could not be opened is tried again next time.
  if (!directory_->ok()) directory_.reset();
  return ReadLocated(found, limit, bytes);
}

namespace {

ReadResult ReadLocated(const Located& found, size_t limit, std::string& bytes) {
  bytes.clear();
  if (!found.refused && !found.present) return ReadResult::kMissing;
  const int fd = OpenLocated(found, O_RDONLY);
  if (fd < 0 && errno == ENOENT) return ReadResult::kMissing;
  if (fd < 0) return errno == EINVAL ? ReadResult::kNotRegular : ReadResult::kFailed;
  const ReadResult result = ReadFd(fd, limit, bytes, S_ISREG(found.st.st_mode) ? found.st.st_size : 0);
  close(fd);
  if (result != ReadResult::kRead) bytes.clear();
  return result;
}

}  // namespace

bool ReplaceFile(const std::string& path, const std::string& data) {
  std::string directory, name;
  SplitPath(path, directory, name);
  const Directory dir(directory);
  if (!dir.ok()) {
    if (errno == ELOOP) errno = EPERM;
    return false;
  }
  return ReplaceFileAt(dir, name, data);
}

bool ReplaceFileAt(const Directory& dir, const std::string& name, const std::string& data) {
  if (!dir.ok()) {
    errno = EBADF;
    return false;
  }
  const Located found = Locate(dir, ResolveCaseIn(dir, name));
  // A trusted link is written through, as an update in place would be: the
  // file it leads to is replaced in its own directory, and the link stays.
  if (KindOf(found) == AdminFile::kRefused) {
    errno = EPERM;
    return false;
  }
  return ReplaceIn(found.dir.fd(), found.name, data);
}

UpdateFile::~UpdateFile() { Close(); }

void UpdateFile::Close() {
  if (stream_) fclose(stream_);
  stream_ = nullptr;
}

bool UpdateFile::Open(const Directory& dir, const std::string& name) {
  Close();
  if (!dir.ok()) {
    errno = EBADF;
    return false;
  }
  Located found = Locate(dir, ResolveCaseIn(dir, name));
  const int fd = OpenLocated(found, O_RDWR);
  if (fd < 0) return false;
  struct stat st;
  links_ = fstat(fd, &st) == 0 ? st.st_nlink : 1;
  stream_ = StreamOf(fd, "r+b");
  if (!stream_) return false;
  place_ = std::move(found.dir);
  name_ = found.name;
  return true;
}

bool UpdateFile::HasOtherNames() const { return links_ > 1; }

bool UpdateFile::Replace(const std::string& data) {
  Close();
  if (!place_.ok()) {
    errno = EBADF;
    return false;
  }
  return ReplaceIn(place_.fd(), name_, data);
}

bool UpdateFile::Flush() { return stream_ && FlushFile(stream_); }

int RemoveStaleTemporaryFiles(const std::string& directory) {
  const Directory dir(directory);
  if (!dir.ok()) return 0;
  std::vector<std::string> names;
  const int listFd = openat(dir.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (DIR* d = listFd >= 0 ? fdopendir(listFd) : nullptr) {
    while (dirent* entry = readdir(d)) {
      const std::string name = entry->d_name;
      if (name.size() == kTemporaryPrefix.size() + 6 && name.compare(0, kTemporaryPrefix.size(), kTemporaryPrefix) == 0)
        names.push_back(name);
    }
    closedir(d);
  } else if (listFd >= 0) {
    close(listFd);
  }
  int removed = 0;
  const time_t now = time(nullptr);
  for (const std::string& name : names) {
    const int fd = openat(dir.fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    // A lock held is a writer still at work; one that can be taken is not.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime >= kStaleTemporaryAge &&
        flock(fd, LOCK_EX | LOCK_NB) == 0 && unlinkat(dir.fd(), name.c_str(), 0) == 0)
      ++removed;
    close(fd);
  }
  return removed;
}

PendingFile::PendingFile(const std::string& directory) : PendingFile(Directory(directory)) {}

PendingFile::PendingFile(const Directory& directory) {
  dir_ = directory.Duplicate();
  if (!dir_.ok()) return;
  const int fd = CreateTemporaryAt(dir_.fd(), temp_name_);
  if (fd < 0) return;
  stream_ = fdopen(fd, "w+b");
  if (!stream_) {
    close(fd);
    unlinkat(dir_.fd(), temp_name_.c_str(), 0);
    temp_name_.clear();
  }
}

PendingFile::PendingFile(const Directory& directory, int fd, const std::string& name)
    : borrowed_(&directory), temp_name_(name), fd_(fd) {}

PendingFile::~PendingFile() { Discard(); }

bool PendingFile::Commit(const std::string& name) {
  if (!Seal(name, true) || !Place()) return false;
  if (fsync(directory().fd()) != 0 && errno != EINVAL && errno != EBADF) return false;
  return true;
}

bool PendingFile::StartWriting() {
  if (!stream_ || fflush(stream_) != 0 || ferror(stream_)) return false;
  // Writeback only begins: the wait comes when the group is flushed, for
  // many files at once.
  sync_file_range(fileno(stream_), 0, 0, SYNC_FILE_RANGE_WRITE);
  return true;
}

bool PendingFile::Close() {
  bool ok = true;
  if (stream_) ok = fclose(stream_) == 0;
  else if (fd_ >= 0) ok = close(fd_) == 0;
  stream_ = nullptr;
  fd_ = -1;
  return ok;
}

bool PendingFile::Seal(const std::string& name, bool flush) {
  if (Descriptor() < 0) return false;
  bool absent = false;
  const std::string target = ResolveCaseIn(directory(), BaseName(name), false, &absent);
  return SealAs(target, absent, flush);
}

bool PendingFile::SealAs(const std::string& target, bool absent, bool flush) {
  if (Descriptor() < 0) return false;
  const Directory& dir = directory();
  target_ = target;
  bool ok = (!stream_ || (fflush(stream_) == 0 && !ferror(stream_))) &&
            PrepareReplacement(Descriptor(), dir.fd(), target_, flush, absent);
  int error = errno;
  if (!Close() && ok) {
    ok = false;
    error = errno;
  }
  if (ok) return true;
  unlinkat(dir.fd(), temp_name_.c_str(), 0);
  temp_name_.clear();
  errno = error;
  return false;
}

bool PendingFile::Place() {
  if (Descriptor() >= 0 || temp_name_.empty()) return false;
  const std::string temp = temp_name_;
  temp_name_.clear();
  return FinishReplacement(true, 0, directory().fd(), temp, target_);
}

namespace {
bool SameDirectory(const Directory& a, const Directory& b) {
  return a.status().st_dev == b.status().st_dev && a.status().st_ino == b.status().st_ino;
}
}  // namespace

std::vector<int> CommitAll(const std::vector<PendingFile*>& files,
                            const std::vector<std::string>& names) {
  std::vector<int> errors(files.size(), 0);
  std::vector<bool> placed(files.size(), false);
  // errno of the step that failed file i, read before anything else runs.
  const auto note = [&](size_t i, bool ok) {
    placed[i] = ok;
    errors[i] = ok ? 0 : (errno != 0 ? errno : EIO);
  };
  // The letter case of every name of the first file's directory looked up
  // at once; the files of any other directory one by one.
  std::vector<std::string> asked, matches;
  for (size_t i = 0; i < files.size(); ++i)
    if (SameDirectory(files[i]->directory(), files[0]->directory())) asked.push_back(BaseName(names[i]));
  const std::vector<CaseLookup> lookups =
      files.empty() ? std::vector<CaseLookup>() : LookUpNamesIn(files[0]->directory(), asked, matches);
  for (size_t i = 0, at = 0; i < files.size(); ++i) {
    if (!SameDirectory(files[i]->directory(), files[0]->directory())) {
      note(i, files[i]->Seal(names[i], false));
      continue;
    }
    bool absent = false;
    const std::string target = ResolveCaseAfter(files[i]->directory(), asked[at], lookups[at],
                                                matches[at], false, &absent);
    ++at;
    note(i, files[i]->SealAs(target, absent, false));
  }
  // One flush of the file system for the group's data: a flush of each file
  // would wait for the journal once per file.
  bool flushed = true;
  int flushError = 0;
  std::vector<std::pair<dev_t, int>> flushedDevices;
  for (size_t i = 0; i < files.size(); ++i) {
    if (!placed[i]) continue;
    const Directory& dir = files[i]->directory();
    bool seen = false;
    for (const auto& device : flushedDevices) seen = seen || device.first == dir.status().st_dev;
    if (seen) continue;
    const bool ok = syncfs(dir.fd()) == 0;
    if (!ok && flushError == 0) flushError = errno;
    flushedDevices.emplace_back(dir.status().st_dev, ok);
    flushed = flushed && ok;
  }
  for (size_t i = 0; i < files.size(); ++i) {
    if (!placed[i]) continue;
    if (!flushed) {
      files[i]->Discard();
      placed[i] = false;
      errors[i] = flushError != 0 ? flushError : EIO;
      continue;
    }
    note(i, files[i]->Place());
  }
  // The new names reach the disk before the caller lists them. The files
  // are in place whatever this says: a directory that cannot be flushed
  // fails its next write, which the caller reports.
  std::vector<std::pair<dev_t, ino_t>> synced;
  for (size_t i = 0; i < files.size(); ++i) {
    if (!placed[i]) continue;
    const Directory& dir = files[i]->directory();
    const std::pair<dev_t, ino_t> id(dir.status().st_dev, dir.status().st_ino);
    if (std::find(synced.begin(), synced.end(), id) != synced.end()) continue;
    synced.push_back(id);
    fsync(dir.fd());
  }
  return errors;
}

void PendingFile::Discard() {
  Close();
  if (!temp_name_.empty()) {
    unlinkat(directory().fd(), temp_name_.c_str(), 0);
    temp_name_.clear();
  }
}

std::string NewTemporaryName() { return kTemporaryPrefix + RandomSuffix(); }

int WriteTemporaryFile(const Directory& dir, std::string& name, const std::string& data,
                       bool* made) {
  if (made) *made = false;
  if (!dir.ok()) {
    errno = EBADF;
    return -1;
  }
  const int fd = CreateTemporaryAt(dir.fd(), name);
  if (fd < 0) return -1;
  if (made) *made = true;
  if (!WriteAll(fd, data.data(), data.size())) {
    const int error = errno;
    close(fd);
    unlinkat(dir.fd(), name.c_str(), 0);
    errno = error;
    return -1;
  }
  // Writeback only begins, as for StartWriting.
  sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
  return fd;
}

void RemoveAbandonedTemporary(const Directory& dir, const std::string& name) {
  if (!dir.ok() || name.compare(0, kTemporaryPrefix.size(), kTemporaryPrefix) != 0 ||
      name.find('/') != std::string::npos)
    return;
  const int fd = openat(dir.fd(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st;
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0)
    unlinkat(dir.fd(), name.c_str(), 0);
  close(fd);
}

bool ListFiles(const std::string& directory, std::vector<std::string>& names) {
  names.clear();
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return false;
  std::string prefix = WithSlash(directory);
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    if (entry->d_type == DT_DIR) continue;
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      struct stat st;
      if (stat((prefix + entry->d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
    }
    names.emplace_back(entry->d_name);
  }
  closedir(dir);
  return true;
}

namespace {

bool IsSubdirectory(const std::string& prefix, const dirent* entry) {
  if (!strcmp(entry->d_name, ".") || !strcmp(entry->d_name, "..")) return false;
  if (entry->d_type == DT_DIR) return true;
  if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK) return false;
  struct stat st;
  return stat((prefix + entry->d_name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool ListSubdirectories(const std::string& directory, std::vector<std::string>& names) {
  names.clear();
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return false;
  const std::string prefix = WithSlash(directory);
  while (dirent* entry = readdir(dir))
    if (IsSubdirectory(prefix, entry)) names.emplace_back(entry->d_name);
  closedir(dir);
  return true;
}

bool HasSubdirectory(const std::string& directory) {
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return false;
  const std::string prefix = WithSlash(directory);
  bool found = false;
  while (dirent* entry = readdir(dir))
    if ((found = IsSubdirectory(prefix, entry))) break;
  closedir(dir);
  return found;
}

std::string CurrentDirectory() {
  char buffer[PATH_MAX];
  return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

std::string WithSlash(const std::string& directory) {
  if (directory.empty() || directory.back() == '/') return directory;
  return directory + "/";
}

std::string BaseName(const std::string& path) {
  const size_t cut = path.rfind('/');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string AbsolutePath(const std::string& path, const std::string& base) {
  const std::string whole = !path.empty() && path.front() == '/' ? path : WithSlash(base) + path;
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= whole.size()) {
    size_t end = whole.find('/', start);
    if (end == std::string::npos) end = whole.size();
    const std::string part = whole.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  return out.empty() ? "/" : out;
}

}  // namespace platform
