// SPDX-License-Identifier: MIT
#include "fontdb/BuildFontsDir.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <set>

#include "convert/ConvertedFontInfo.h"
#include "fontdb/FontsDir.h"
#include "fontdb/FontsDirLock.h"
#include "fontdb/TextScan.h"
#include "platform/posix/Files.h"

bool HasFonExtension(const std::string& name) {
  const char kExtension[] = ".fon";
  const size_t length = sizeof kExtension - 1;
  return name.size() >= length &&
         strcasecmp(name.c_str() + name.size() - length, kExtension) == 0;
}

namespace {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Negative, zero or positive as a sorts before, with or after b when case
// is ignored.
int CompareIgnoringCase(const std::string& a, const std::string& b) {
  const size_t common = std::min(a.size(), b.size());
  for (size_t i = 0; i < common; ++i) {
    unsigned char x = static_cast<unsigned char>(AsciiLower(a[i]));
    unsigned char y = static_cast<unsigned char>(AsciiLower(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// The XLFD of a file lower-cased; empty when it is no usable converted font.
std::string LoweredFontName(const std::string& directory, const std::string& name) {
  std::string fontDirectory = directory;
  std::string xlfd;
  if (ConvertedFontName(fontDirectory, name, xlfd) != Successful) return std::string();
  xlfd = xfont::Lowered(xlfd);
  // A name that would make another line, or none, of the index.
  return IsIndexName(xlfd) ? xlfd : std::string();
}

// The .FON files of directory that the current index lists but names does
// not hold: fonts a concurrent conversion added after the caller took its
// list. Dropping them would lose entries the other writer already reported
// as made; a deleted font is not among them, its file being gone.
std::vector<std::string> FilesAddedSinceListing(const std::string& directory,
                                                const std::vector<std::string>& names) {
  std::vector<std::string> added;
  std::string image;
  if (!platform::ReadWholeFile(fontdb::FontsDirPath(directory), image)) return added;
  std::set<std::string> listed;
  for (const std::string& name : names) listed.insert(IndexFileName(name));
  std::set<std::string> indexed;
  // The first line is the count; a blank line has no first field.
  size_t position = 0;
  NextLine(image, position);
  while (position < image.size()) {
    std::string first, rest;
    SplitFirstField(NextLine(image, position), first, rest);
    if (!first.empty() && listed.count(first) == 0) indexed.insert(first);
  }
  if (indexed.empty()) return added;
  for (const std::string& file : ListFonFiles(directory)) {
    const std::string lowered = IndexFileName(file);
    if (indexed.erase(lowered) != 0 && listed.count(lowered) == 0) added.push_back(file);
  }
  return added;
}

}  // namespace

BuildResult BuildFontsDirFile(const std::string& directory, const std::vector<std::string>& names,
                              std::vector<std::string>& unusable) {
  unusable.clear();
  // Held from reading the old index to the rename, so that no entry added
  // meanwhile is written over.
  const platform::Directory dir(directory);
  const fontdb::FontsDirLock lock(dir);
  if (!dir.ok() || lock.busy()) return BuildResult::kNoPermission;
  const std::string path = fontdb::FontsDirPath(directory);
  if (platform::IsReadOnlyFile(path) == 1) return BuildResult::kNoPermission;

  std::string entries;
  int count = 0;
  for (const std::string& name : names) {
    // The file is read under its own name: on this file system the
    // lower-cased name need not exist.
    std::string lowered = IndexFileName(name);
    // A name with a line end or a TAB in it would write lines of its own.
    std::string xlfd = IsIndexName(lowered) ? LoweredFontName(directory, name) : std::string();
    if (xlfd.empty()) {
      unusable.push_back(lowered);
      continue;
    }
    entries += FontsDirEntryLine(lowered, xlfd);
    ++count;
  }
  for (const std::string& name : FilesAddedSinceListing(directory, names)) {
    if (!IsIndexName(IndexFileName(name))) continue;
    std::string xlfd = LoweredFontName(directory, name);
    if (xlfd.empty()) continue;
    entries += FontsDirEntryLine(IndexFileName(name), xlfd);
    ++count;
  }
  // Written whole or not at all: a build that stops half-way must not cost
  // the directory the index it had.
  if (!platform::ReplaceFileAt(dir, "fonts.dir", FontsDirHeader(count) + entries))
    return BuildResult::kNoPermission;
  return BuildResult::kBuilt;
}

std::vector<std::string> ListFonFiles(const std::string& directory) {
  std::vector<std::string> files;
  std::vector<std::string> names;
  if (!platform::ListFiles(directory, names)) return files;
  for (std::string& name : names)
    if (HasFonExtension(name)) files.push_back(std::move(name));
  std::sort(files.begin(), files.end(), FileListLess);
  return files;
}

bool FileListLess(const std::string& a, const std::string& b) {
  int order = CompareIgnoringCase(a, b);
  return order != 0 ? order < 0 : a < b;
}
