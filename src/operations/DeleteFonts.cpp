// SPDX-License-Identifier: MIT
#include "operations/DeleteFonts.h"

#include <memory>

#include "fontdb/FontsDir.h"
#include "fontdb/FontsDirLock.h"
#include "platform/posix/Directory.h"
#include "platform/posix/Files.h"

DeleteOutcome DeleteFonts(const std::string& destination, const std::vector<std::string>& names,
                          const DeleteCallbacks& callbacks) {
  DeleteOutcome out;
  const platform::Directory dir(platform::WithSlash(destination));
  std::unique_ptr<fontdb::FontsDirLock> lock;
  // Takes the lock (again, after a question); false after setting out's
  // result when another process held it for the whole wait.
  const auto locked = [&] {
    lock = std::make_unique<fontdb::FontsDirLock>(dir);
    if (!lock->busy()) return true;
    out.result = DeleteResult::kFileKept;
    return false;
  };
  if (!dir.ok() || !locked()) {
    out.result = DeleteResult::kFileKept;
    return out;
  }
  bool askEach = bool(callbacks.ask);
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    if (callbacks.proceed && !callbacks.proceed(i, name)) break;
    if (askEach) {
      lock.reset();
      const DeleteAnswer answer = callbacks.ask(name);
      if (answer == DeleteAnswer::kStop) break;
      if (!locked()) break;
      if (answer == DeleteAnswer::kKeep) continue;
      askEach = answer != DeleteAnswer::kDeleteAll;
    }
    if (!platform::RemoveFileAt(dir, name)) {
      out.result = DeleteResult::kFileKept;
      break;
    }
    out.removed.push_back(name);
    if (callbacks.removed) callbacks.removed(name);
  }
  out.deleted = out.removed.size();
  if (out.removed.empty()) return out;
  if (!lock) lock = std::make_unique<fontdb::FontsDirLock>(dir);
  if (lock->busy() || RemoveFontsDirEntries(dir, out.removed) == 0)
    out.result = DeleteResult::kIndexNotFixed;
  return out;
}

DeleteOutcome DeleteFontFiles(const std::string& destination, const std::vector<std::string>& names) {
  return DeleteFonts(destination, std::vector<std::string>(names.rbegin(), names.rend()));
}

DeleteResult DeleteFontFile(const std::string& destination, const std::string& name) {
  return DeleteFontFiles(destination, {name}).result;
}
