// SPDX-License-Identifier: MIT
#include "platform/posix/Files.h"

#include "platform/posix/CaseIndex.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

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

mode_t DefaultFileMode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

std::string DirectoryOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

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

void RemoveTree(const std::string& path) {
  DIR* dir = opendir(path.c_str());
  if (dir) {
    while (dirent* entry = readdir(dir)) {
      if (!strcmp(entry->d_name, ".") || !strcmp(entry->d_name, "..")) continue;
      std::string child = path + "/" + entry->d_name;
      struct stat st;
      if (lstat(child.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        RemoveTree(child);
      else
        unlink(child.c_str());
    }
    closedir(dir);
  }
  rmdir(path.c_str());
}

// The program's letter case rule, the one its names are lowered by before
// they go into FONTS.DIR: A-Z and the Latin-1 capitals (0xC0-0xDE but 0xD7)
// are one with their lower-case letters.
unsigned char FoldedByte(unsigned char u) {
  return (u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7) ? u + 0x20 : u;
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

}  // namespace

std::string ResolveCase(const std::string& path) {
  struct stat st;
  if (path.empty() || lstat(path.c_str(), &st) == 0) return path;
  const size_t slash = path.rfind('/');
  const std::string prefix = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = path.substr(prefix.size());
  if (name.empty()) return path;
  // Most names differ from the file's only by being upper case where it
  // is lower case (FONTS.DIR for fonts.dir); one probe spares reading the
  // whole directory.
  const std::string lowered = CaseFolded(name);
  if (lowered != name && lstat((prefix + lowered).c_str(), &st) == 0) return prefix + lowered;
  std::string found;
  switch (LookUpFoldedName(prefix, lowered, found)) {
    case CaseLookup::kFound: return prefix + found;
    case CaseLookup::kNone: return path;
    case CaseLookup::kUnknown: break;
  }
  DIR* dir = opendir(prefix.empty() ? "." : prefix.c_str());
  if (!dir) return path;
  while (dirent* entry = readdir(dir)) {
    if (FoldsTo(entry->d_name, lowered)) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found.empty() ? path : prefix + found;
}

bool PathExists(const std::string& path) {
  struct stat st;
  return stat(ResolveCase(path).c_str(), &st) == 0;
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

bool WriteAt(FILE* file, const std::string& data, long long offset) {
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
  return ftruncate(fileno(file), static_cast<off_t>(size)) == 0;
}

int IsReadOnlyFile(const std::string& path) {
  std::string resolved = path;
  // A directory given with its trailing slash is still that directory.
  while (resolved.size() > 1 && resolved.back() == '/') resolved.pop_back();
  struct stat st;
  if (stat(ResolveCase(resolved).c_str(), &st) != 0) return -1;
  return (st.st_mode & S_IWUSR) ? -1 : 1;
}

bool IsUnwritableFile(const std::string& path) {
  const std::string resolved = ResolveCase(path);
  return EntryAt(resolved) != EntryKind::kNone &&
         faccessat(AT_FDCWD, resolved.c_str(), W_OK, AT_EACCESS) != 0;
}

std::string DirectoryStamp(const std::string& path) {
  struct stat st;
  if (stat(path.empty() ? "." : path.c_str(), &st) != 0) return std::string();
  return std::to_string(st.st_dev) + ":" + std::to_string(st.st_ino) + ":" +
         std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec) + ":" +
         std::to_string(st.st_ctim.tv_sec) + "." + std::to_string(st.st_ctim.tv_nsec);
}

unsigned long long FileSize(const std::string& path) {
  struct stat st;
  return stat(ResolveCase(path).c_str(), &st) == 0 ? static_cast<unsigned long long>(st.st_size) : 0;
}

AdminFile CheckAdminFile(const std::string& path) {
  const std::string resolved = ResolveCase(path);
  struct stat entry, target;
  if (lstat(resolved.c_str(), &entry) != 0) return AdminFile::kMissing;
  if (S_ISREG(entry.st_mode)) return AdminFile::kRegular;
  if (!S_ISLNK(entry.st_mode) || stat(resolved.c_str(), &target) != 0) return AdminFile::kRefused;
  return S_ISREG(target.st_mode) && target.st_uid == entry.st_uid ? AdminFile::kTrustedLink
                                                                   : AdminFile::kRefused;
}

namespace {

int OpenFlags(const char* mode) {
  const bool plus = strchr(mode, '+') != nullptr;
  switch (mode[0]) {
    case 'w': return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
    case 'a': return (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    default: return plus ? O_RDWR : O_RDONLY;
  }
}

}  // namespace

FILE* OpenFile(const std::string& path, const char* mode) {
  std::string target = ResolveCase(path);
  int flags = OpenFlags(mode) | O_NONBLOCK | O_CLOEXEC;
  if ((flags & O_ACCMODE) != O_RDONLY) {
    switch (CheckAdminFile(target)) {
      case AdminFile::kRefused: errno = EPERM; return nullptr;
      case AdminFile::kTrustedLink: target = ResolveLinks(target); break;
      default: break;
    }
    // What was checked is what is opened: a link put there since is refused.
    flags |= O_NOFOLLOW;
  }
  const int fd = open(target.c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    errno = EINVAL;
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE* file = fdopen(fd, mode);
  if (!file) close(fd);
  return file;
}

bool RemoveFile(const std::string& path) {
  return unlink(ResolveCase(path).c_str()) == 0;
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

// The steps every replacement of a file takes once its new bytes are
// written to a temporary file fd in the target's directory. A target this
// user may not write is refused (the rename needs only the directory's
// permission, an update in place would need the file's). An existing
// target's owner, group and permission bits go to the new file; a new one
// gets 0666 less the umask. The bytes reach the disk before the rename, so
// that a crash leaves the old file or the new one, never an empty one.
// False, with errno telling why, when a step failed.
bool PrepareReplacement(int fd, const std::string& target) {
  struct stat st;
  const bool present = lstat(target.c_str(), &st) == 0;
  // A device, FIFO or directory is never replaced. A link in the target's
  // place (only a new font's name can be one here) is replaced itself, as
  // a new file: nothing it leads to is touched or copied from.
  if (present && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
    errno = EPERM;
    return false;
  }
  const bool exists = present && S_ISREG(st.st_mode);
  if (exists && IsUnwritableFile(target)) {
    errno = EACCES;
    return false;
  }
  if (exists) KeepOwner(fd, st);
  const mode_t mode = exists ? (st.st_mode & 07777) : DefaultFileMode();
  return fchmod(fd, mode) == 0 && fsync(fd) == 0;
}

// Renames the closed temporary file over target when ok, and removes it
// when not (or when the rename fails). errno is that of the first failure.
bool FinishReplacement(bool ok, int error, const std::string& temp, const std::string& target) {
  if (ok && rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    unlink(temp.c_str());
    errno = error;
  }
  return ok;
}

}  // namespace

ReadResult ReadRegularFile(const std::string& path, size_t limit, std::string& bytes) {
  bytes.clear();
  const int fd = open(ResolveCase(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? ReadResult::kMissing : ReadResult::kFailed;
  struct stat st;
  ReadResult result = ReadResult::kRead;
  if (fstat(fd, &st) != 0) result = ReadResult::kFailed;
  else if (!S_ISREG(st.st_mode)) result = ReadResult::kNotRegular;
  char buffer[65536];
  while (result == ReadResult::kRead) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) result = ReadResult::kFailed;
    if (n <= 0) break;
    if (size_t(n) > limit - bytes.size()) result = ReadResult::kTooLarge;
    else bytes.append(buffer, size_t(n));
  }
  close(fd);
  if (result != ReadResult::kRead) bytes.clear();
  return result;
}

bool ReplaceFile(const std::string& path, const std::string& data) {
  std::string target = ResolveCase(path);
  switch (CheckAdminFile(target)) {
    case AdminFile::kRefused: errno = EPERM; return false;
    // A trusted link is written through, as an update in place would be:
    // the file it leads to is replaced, and the link stays.
    case AdminFile::kTrustedLink: target = ResolveLinks(target); break;
    default: break;
  }
  std::string temp = DirectoryOf(target) + "/.glyphdesk-XXXXXX";
  const int fd = mkstemp(&temp[0]);
  if (fd < 0) return false;
  flock(fd, LOCK_EX | LOCK_NB);  // as PendingFile does
  bool ok = WriteAll(fd, data.data(), data.size()) && PrepareReplacement(fd, target);
  int error = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  return FinishReplacement(ok, error, temp, target);
}

int RemoveStaleTemporaryFiles(const std::string& directory) {
  const std::string dir = WithSlash(directory);
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.empty() ? "." : dir.c_str())) {
    while (dirent* entry = readdir(d)) {
      const std::string name = entry->d_name;
      if (name.size() == kTemporaryPrefix.size() + 6 && name.compare(0, kTemporaryPrefix.size(), kTemporaryPrefix) == 0)
        names.push_back(name);
    }
    closedir(d);
  }
  int removed = 0;
  const time_t now = time(nullptr);
  for (const std::string& name : names) {
    const std::string path = dir + name;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        now - st.st_mtime < kStaleTemporaryAge)
      continue;
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    // A lock held is a writer still at work; one that can be taken is not.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && unlink(path.c_str()) == 0) ++removed;
    close(fd);
  }
  return removed;
}

PendingFile::PendingFile(const std::string& directory) {
  temp_path_ = WithSlash(directory) + ".glyphdesk-XXXXXX";
  int fd = mkstemp(&temp_path_[0]);
  if (fd < 0) {
    temp_path_.clear();
    return;
  }
  // Held while the file is being written: what RemoveStaleTemporaryFiles
  // can lock is nobody's work in progress.
  flock(fd, LOCK_EX | LOCK_NB);
  stream_ = fdopen(fd, "w+b");
  if (!stream_) {
    close(fd);
    unlink(temp_path_.c_str());
    temp_path_.clear();
  }
}

PendingFile::~PendingFile() { Discard(); }

bool PendingFile::Commit(const std::string& path) { return Seal(path) && Place(); }

bool PendingFile::StartWriting() {
  if (!stream_ || fflush(stream_) != 0 || ferror(stream_)) return false;
  // Writeback only begins: the wait comes at Seal, for many files at once.
  sync_file_range(fileno(stream_), 0, 0, SYNC_FILE_RANGE_WRITE);
  return true;
}

bool PendingFile::Seal(const std::string& path) {
  if (!stream_) return false;
  target_ = ResolveCase(path);
  bool ok = fflush(stream_) == 0 && !ferror(stream_) &&
            PrepareReplacement(fileno(stream_), target_);
  int error = errno;
  if (fclose(stream_) != 0 && ok) {
    ok = false;
    error = errno;
  }
  stream_ = nullptr;
  if (ok) return true;
  unlink(temp_path_.c_str());
  temp_path_.clear();
  errno = error;
  return false;
}

bool PendingFile::Place() {
  if (stream_ || temp_path_.empty()) return false;
  const std::string temp = temp_path_;
  temp_path_.clear();
  return FinishReplacement(true, 0, temp, target_);
}

std::vector<bool> CommitAll(const std::vector<PendingFile*>& files,
                            const std::vector<std::string>& paths) {
  std::vector<bool> placed(files.size(), false);
  for (size_t i = 0; i < files.size(); ++i) placed[i] = files[i]->Seal(paths[i]);
  for (size_t i = 0; i < files.size(); ++i)
    if (placed[i]) placed[i] = files[i]->Place();
  return placed;
}

void PendingFile::Discard() {
  if (stream_) {
    fclose(stream_);
    stream_ = nullptr;
  }
  if (!temp_path_.empty()) {
    unlink(temp_path_.c_str());
    temp_path_.clear();
  }
}

PrivateTempDir::PrivateTempDir() {
  const char* base = getenv("TMPDIR");
  std::string pattern = WithSlash(base && *base ? base : "/tmp") + "glyphdesk-XXXXXX";
  if (mkdtemp(&pattern[0])) path_ = pattern + "/";
}

PrivateTempDir::~PrivateTempDir() {
  if (!path_.empty()) RemoveTree(path_.substr(0, path_.size() - 1));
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

std::string ResolveLinks(const std::string& path) {
  char* real = realpath(ResolveCase(path).c_str(), nullptr);
  if (!real) return path;
  std::string out(real);
  free(real);
  return out;
}

std::string WithSlash(const std::string& directory) {
  if (directory.empty() || directory.back() == '/') return directory;
  return directory + "/";
}

std::string BaseName(const std::string& path) {
  const size_t cut = path.rfind('/');
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

}  // namespace platform
