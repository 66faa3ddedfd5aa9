// SPDX-License-Identifier: MIT
// Delete: .FON files of a font directory removed with their FONTS.DIR lines,
// one loop for the main window (a question per file, progress, Cancel) and
// the command-line tool (no questions).
#pragma once

#include <functional>
#include <string>
#include <vector>

// How the deletion of .FON files ended.
enum class DeleteResult {
  kDeleted,        // every file removed has its index line gone; none failed
  kFileKept,       // a file could not be removed; the deletion stopped there
  kIndexNotFixed,  // files are gone, but their index lines could not be removed
};

// What the deletion asks of each file before it is removed.
enum class DeleteAnswer {
  kDelete,     // this file
  kDeleteAll,  // this file and every one after it, without asking again
  kKeep,       // not this file; ask about the next
  kStop,       // neither this file nor any after it
};

// What a front end is told and asked while the deletion runs; any may be
// empty. proceed is asked before each file (its place in the names and its
// name): false stops there, as Cancel of a progress dialog does. ask
// decides about each file; none deletes every file. removed is told of each
// file once it is gone from the disk.
struct DeleteCallbacks {
  std::function<bool(size_t index, const std::string& name)> proceed;
  std::function<DeleteAnswer(const std::string& name)> ask;
  std::function<void(const std::string& name)> removed;
};

// What a deletion did.
struct DeleteOutcome {
  DeleteResult result = DeleteResult::kDeleted;
  // The files removed from the disk, in the order they went; their lines
  // left the index unless result is kIndexNotFixed.
  std::vector<std::string> removed;
  size_t deleted = 0;  // how many: removed's size
};

// Deletes names, .FON files of destination, in the order given, then
// removes the lines of the files removed in one rewrite of the index, also
// when the deletion stopped early: a file removed never keeps its line and
// one kept never loses it. When a file cannot be removed the deletion stops
// there (kFileKept). The directory's lock is held from before the first
// removal to the rewrite, but not while ask runs: a user's answer may take
// long, and the other writers of the directory wait at most a bounded time.
// kFileKept, nothing removed, when another process held the lock for the
// whole wait.
DeleteOutcome DeleteFonts(const std::string& destination, const std::vector<std::string>& names,
                          const DeleteCallbacks& callbacks = DeleteCallbacks());

// Deletes names from the last to the first, without questions.
DeleteOutcome DeleteFontFiles(const std::string& destination, const std::vector<std::string>& names);

// Deletes name, a .FON file of destination, and its line of the index.
DeleteResult DeleteFontFile(const std::string& destination, const std::string& name);
