// SPDX-License-Identifier: MIT
#include "platform/posix/CaseIndex.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {

// What changes the names of a directory's entries, and what ends a watch.
constexpr uint32_t kNameEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO;
constexpr uint32_t kWatchEnds = IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT | IN_IGNORED;
// The directories indexed at once: a batch writes into one, a window shows
// a few; each costs a watch of the user's limited number.
constexpr size_t kMaxIndexes = 8;

// File systems whose every change the kernel notifies, made on this
// machine as they all are: local disks and memory. A network file system
// changed from another machine notifies nothing, and a user-space one
// need not.
bool NotifiesEveryChange(int fd) {
  struct statfs fs;
  if (fstatfs(fd, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53UL:      // ext2, ext3, ext4
    case 0x58465342UL:  // xfs
    case 0x9123683EUL:  // btrfs
    case 0x01021994UL:  // tmpfs
    case 0x858458F6UL:  // ramfs
    case 0xF2F52010UL:  // f2fs
    case 0x794C7630UL:  // overlayfs (its upper layer takes every change)
    case 0x2FC12FC1UL:  // zfs
    case 0xCA451A4EUL:  // bcachefs
    case 0x3153464AUL:  // jfs
    case 0x52654973UL:  // reiserfs
      return true;
    default:
      return false;
  }
}

// The entries of one directory by folded name, each group in the
// directory's order as far as it is known.
struct DirectoryIndex {
  struct Group {
    std::vector<std::string> names;
    // False once an entry joined a group after the reading: where the
    // directory puts it among the others is not known.
    bool orderKnown = true;
  };
  int watch = -1;
  dev_t device = 0;
  ino_t inode = 0;
  unsigned long lastUse = 0;
  std::unordered_map<std::string, Group> groups;

  // Both are idempotent, so that a change the reading already saw and
  // whose notification follows it leaves the index as it is.
  void Add(const std::string& name, bool inOrder) {
    Group& group = groups[CaseFolded(name)];
    for (const std::string& known : group.names)
      if (known == name) return;
    if (!group.names.empty() && !inOrder) group.orderKnown = false;
    group.names.push_back(name);
  }

  void Remove(const std::string& name) {
    const auto found = groups.find(CaseFolded(name));
    if (found == groups.end()) return;
    std::vector<std::string>& names = found->second.names;
    for (size_t i = 0; i < names.size(); ++i)
      if (names[i] == name) {
        names.erase(names.begin() + long(i));
        break;
      }
    if (names.empty()) groups.erase(found);
    else if (names.size() == 1) found->second.orderKnown = true;
  }
};

class CaseIndexes {
 public:
  CaseLookup LookUp(const std::string& directory, const std::string& folded, std::string& match) {
    std::lock_guard<std::mutex> hold(mutex_);
    if (!Started()) return CaseLookup::kUnknown;
    TakeNotifications();
    const std::string path = directory.empty() ? std::string(".") : directory;
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return CaseLookup::kUnknown;
    DirectoryIndex* index = Find(st.st_dev, st.st_ino);
    if (!index) index = Read(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!index) return CaseLookup::kUnknown;
    const DirectoryIndex::Group* group = GroupOf(*index, folded);
    if (!group) return CaseLookup::kNone;
    if (group->names.size() > 1 && !group->orderKnown) return CaseLookup::kUnknown;
    match = group->names.front();
    return CaseLookup::kFound;
  }

  std::vector<CaseLookup> LookUpIn(const Directory& dir, const std::vector<std::string>& names,
                                   std::vector<std::string>& matches) {
    std::lock_guard<std::mutex> hold(mutex_);
    std::vector<CaseLookup> out(names.size(), CaseLookup::kUnknown);
    matches.assign(names.size(), std::string());
    if (!dir.ok() || !Started()) return out;
    TakeNotifications();
    DirectoryIndex* index = Find(dir.status().st_dev, dir.status().st_ino);
    if (!index) index = Read(openat(dir.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!index) return out;
    for (size_t i = 0; i < names.size(); ++i) out[i] = Resolve(*index, names[i], matches[i]);
    return out;
  }

  // A forked process holds none of the notifications' descriptors it was
  // not given (a worker closes them): it starts without indexes, and the
  // lock is held across the fork so that no other thread holds it then.
  void BeforeFork() { mutex_.lock(); }
  void AfterFork(bool child) {
    if (child) {
      notify_ = -1;
      indexes_.clear();
    }
    mutex_.unlock();
  }

 private:
  bool Started() {
    if (notify_ == -1) notify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (notify_ == -1) notify_ = -2;  // not tried again
    return notify_ >= 0;
  }

  DirectoryIndex* Find(dev_t device, ino_t inode) {
    for (const auto& index : indexes_)
      if (index->device == device && index->inode == inode) return index.get();
    return nullptr;
  }

  DirectoryIndex* FindWatch(int watch) {
    for (const auto& index : indexes_)
      if (index->watch == watch) return index.get();
    return nullptr;
  }

  void Drop(DirectoryIndex* index, bool removeWatch) {
    for (size_t i = 0; i < indexes_.size(); ++i)
      if (indexes_[i].get() == index) {
        if (removeWatch) inotify_rm_watch(notify_, index->watch);
        indexes_.erase(indexes_.begin() + long(i));
        return;
      }
  }

  // Applies every notification queued so far, the changes of this process
  // included: the kernel queues them before the call that made the change
  // returns.
  void TakeNotifications() {
    alignas(inotify_event) char buffer[16384];
    for (;;) {
      const ssize_t n = read(notify_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += ssize_t(sizeof(inotify_event) + event->len);
        Apply(*event);
      }
      // A read fills the buffer with every event queued that fits: one
      // that left room for the longest event has taken them all.
      if (size_t(n) <= sizeof buffer - (sizeof(inotify_event) + NAME_MAX + 1)) return;
    }
  }

  void Apply(const inotify_event& event) {
    if (event.mask & IN_Q_OVERFLOW) {
      // Changes were lost: every index is read again when next asked.
      while (!indexes_.empty()) Drop(indexes_.back().get(), true);
      return;
    }
    DirectoryIndex* index = FindWatch(event.wd);
    if (!index) return;
    if (event.mask & kWatchEnds) {
      Drop(index, !(event.mask & IN_IGNORED));
      return;
    }
    if (event.len == 0) return;
    const std::string name(event.name);  // padded with NULs to len
    if (event.mask & (IN_CREATE | IN_MOVED_TO)) index->Add(name, false);
    if (event.mask & (IN_DELETE | IN_MOVED_FROM)) index->Remove(name);
  }

  // Watches the directory open as fd (taken over) and reads it. The watch
  // comes first, so that a change made while it is read is notified too.
  DirectoryIndex* Read(int fd) {
    if (fd < 0) return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !NotifiesEveryChange(fd)) {
      close(fd);
      return nullptr;
    }
    // Through the descriptor, the watch is on the directory just opened,
    // whatever path names meanwhile.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    const int watch = inotify_add_watch(notify_, self.c_str(), kNameEvents | kWatchEnds | IN_ONLYDIR);
    DIR* dir = watch >= 0 ? fdopendir(fd) : nullptr;
    if (!dir) {
      close(fd);
      return nullptr;
    }
    // The same directory under another path shares the watch.
    if (DirectoryIndex* same = FindWatch(watch)) Drop(same, false);
    if (indexes_.size() == kMaxIndexes) DropLeastUsed();
    auto index = std::make_unique<DirectoryIndex>();
    index->watch = watch;
    index->device = st.st_dev;
    index->inode = st.st_ino;
    bool read = true;
    errno = 0;
    while (dirent* entry = readdir(dir)) {
      if (!strcmp(entry->d_name, ".") || !strcmp(entry->d_name, "..")) continue;
      index->Add(entry->d_name, true);
    }
    if (errno != 0) read = false;
    closedir(dir);
    if (!read) {
      inotify_rm_watch(notify_, watch);
      return nullptr;
    }
    indexes_.push_back(std::move(index));
    DirectoryIndex* made = indexes_.back().get();
    TakeNotifications();
    return FindWatch(watch) == made ? made : nullptr;
  }

  // ResolveCase's rule for name in index.
  CaseLookup Resolve(DirectoryIndex& index, const std::string& name, std::string& match) {
    const std::string folded = CaseFolded(name);
    const DirectoryIndex::Group* group = GroupOf(index, folded);
    if (!group) return CaseLookup::kNone;
    for (const std::string* wanted : {&name, &folded})
      for (const std::string& known : group->names)
        if (known == *wanted) {
          match = known;
          return CaseLookup::kFound;
        }
    if (group->names.size() > 1 && !group->orderKnown) return CaseLookup::kUnknown;
    match = group->names.front();
    return CaseLookup::kFound;
  }

  const DirectoryIndex::Group* GroupOf(DirectoryIndex& index, const std::string& folded) {
    index.lastUse = ++uses_;
    const auto found = index.groups.find(folded);
    return found == index.groups.end() ? nullptr : &found->second;
  }

  void DropLeastUsed() {
    DirectoryIndex* oldest = indexes_.front().get();
    for (const auto& index : indexes_)
      if (index->lastUse < oldest->lastUse) oldest = index.get();
    Drop(oldest, true);
  }

  std::mutex mutex_;
  int notify_ = -1;
  unsigned long uses_ = 0;
  std::vector<std::unique_ptr<DirectoryIndex>> indexes_;
};

CaseIndexes& Indexes() {
  // Never destroyed: a lookup may come from a static destructor.
  static CaseIndexes* indexes = [] {
    auto* made = new CaseIndexes;
    pthread_atfork([] { Indexes().BeforeFork(); }, [] { Indexes().AfterFork(false); },
                   [] { Indexes().AfterFork(true); });
    return made;
  }();
  return *indexes;
}

}  // namespace

std::string CaseFolded(const std::string& name) {
  std::string folded = name;
  for (char& c : folded) c = static_cast<char>(FoldedByte(static_cast<unsigned char>(c)));
  return folded;
}

bool DirectoryListing::Read(const std::string& directory) {
  entries_.clear();
  exact_.clear();
  firstFolded_.clear();
  const std::string path = directory.empty() ? std::string(".") : directory;
  DIR* dir = opendir(path.c_str());
  if (!dir) return false;
  const std::string prefix = path.back() == '/' ? path : path + "/";
  while (dirent* found = readdir(dir)) {
    if (!strcmp(found->d_name, ".") || !strcmp(found->d_name, "..")) continue;
    Entry entry;
    entry.name = found->d_name;
    entry.directory = found->d_type == DT_DIR;
    if (found->d_type == DT_UNKNOWN || found->d_type == DT_LNK) {
      struct stat st;
      entry.exists = stat((prefix + entry.name).c_str(), &st) == 0;
      entry.directory = entry.exists && S_ISDIR(st.st_mode);
    }
    exact_.emplace(entry.name, entries_.size());
    firstFolded_.emplace(CaseFolded(entry.name), entries_.size());
    entries_.push_back(std::move(entry));
  }
  closedir(dir);
  return true;
}

const DirectoryListing::Entry* DirectoryListing::Resolve(const std::string& name) const {
  const std::string folded = CaseFolded(name);
  for (const auto& [map, key] : {std::pair{&exact_, &name}, std::pair{&exact_, &folded},
                                 std::pair{&firstFolded_, &folded}}) {
    const auto found = map->find(*key);
    if (found != map->end()) return &entries_[found->second];
  }
  return nullptr;
}

CaseLookup LookUpFoldedName(const std::string& directory, const std::string& folded,
                            std::string& match) {
  return Indexes().LookUp(directory, folded, match);
}

CaseLookup LookUpNameIn(const Directory& dir, const std::string& name, std::string& match) {
  std::vector<std::string> matches;
  const CaseLookup found = Indexes().LookUpIn(dir, {name}, matches)[0];
  match = std::move(matches[0]);
  return found;
}

std::vector<CaseLookup> LookUpNamesIn(const Directory& dir, const std::vector<std::string>& names,
                                      std::vector<std::string>& matches) {
  return Indexes().LookUpIn(dir, names, matches);
}

}  // namespace platform
