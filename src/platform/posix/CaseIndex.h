// SPDX-License-Identifier: MIT
// The letter-case lookups of a directory without reading it each time.
//
// ResolveCase finds a name's entry in another letter case by reading the
// whole directory; a batch that converts thousands of fonts into one
// directory would read it twice per font. The index here reads a directory
// once and is kept exact afterwards by the kernel's notifications
// (inotify) of every entry made, renamed or removed in it, by this process
// or any other, so that its answers are the ones a fresh reading would
// give. Where the kernel cannot notify (no inotify, a network file system
// whose changes on other machines it never sees, the watch limit reached),
// it answers nothing and the caller reads the directory as before.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/posix/Directory.h"

namespace platform {

// How the index answered a lookup.
enum class CaseLookup {
  kFound,    // match holds the name of the entry
  kNone,     // no entry of the directory folds to that name
  kUnknown,  // the index cannot tell: read the directory
};

// The first entry, in the directory's order, of directory (a path ending in
// '/', or empty for the current one) whose name folds to folded (already
// folded by the program's letter case rule) and that is neither "." nor
// "..". Several entries of one folded name whose order the index cannot
// know (some were made after it read the directory) give kUnknown.
// Thread safe.
CaseLookup LookUpFoldedName(const std::string& directory, const std::string& folded,
                            std::string& match);

// The entry ResolveCase finds for name (no '/' in it) in the directory
// held open as dir, from the index of that very directory (its identity,
// not its path): the exact name, else the all-lower-case one, else the first
// in directory order whose name folds to the same. kNone when no entry folds
// to it; kUnknown where the index cannot tell. No system call but the
// reading of the notifications once the directory is indexed. Thread safe.
CaseLookup LookUpNameIn(const Directory& dir, const std::string& name, std::string& match);
// The same for many names of one directory at once, the notifications
// read once for all: each one's answer, and its match in matches.
std::vector<CaseLookup> LookUpNamesIn(const Directory& dir, const std::vector<std::string>& names,
                                      std::vector<std::string>& matches);

// One reading of a directory, for a caller that looks up many names in it
// at once (the directory check): the entries in directory order, and the
// letter case rule of ResolveCase applied to them without further system
// calls.
class DirectoryListing {
 public:
  struct Entry {
    std::string name;
    bool directory = false;  // a subdirectory, links followed
    bool exists = true;      // false for a link that leads nowhere
  };

  // Reads directory (the current one when empty). False when it cannot be
  // read; the listing is then empty.
  bool Read(const std::string& directory);

  // Every entry but "." and "..", in directory order.
  const std::vector<Entry>& entries() const { return entries_; }

  // The entry ResolveCase finds for name (a name without '/'): the exact
  // name, else the all-lower-case one, else the first in directory order
  // that folds to the same; null when there is none.
  const Entry* Resolve(const std::string& name) const;

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, size_t> exact_;
  std::unordered_map<std::string, size_t> firstFolded_;
};

// The program's letter case rule, the one its names are lowered by before
// they go into FONTS.DIR: A-Z and the Latin-1 capitals (0xC0-0xDE but 0xD7)
// are one with their lower-case letters.
std::string CaseFolded(const std::string& name);
// The same rule for one byte.
inline unsigned char FoldedByte(unsigned char u) {
  return (u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7) ? u + 0x20 : u;
}

}  // namespace platform
