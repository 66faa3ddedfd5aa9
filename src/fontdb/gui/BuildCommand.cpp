// SPDX-License-Identifier: MIT
#include "fontdb/gui/BuildCommand.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "browse/FilePane.h"
#include "browse/MainContext.h"
#include "fontdb/FontsDir.h"
#include "platform/posix/Files.h"
#include "platform/wx/Framework.h"
#include "res/StringTable.h"

namespace {

// The count on the first line of directory's index; -1 when it cannot be
// read.
int ListedFontCount(const std::string& directory) {
  std::string text;
  if (!platform::ReadWholeFile(fontdb::FontsDirPath(directory), text)) return -1;
  return atoi(text.c_str());
}

}  // namespace

bool BuildFontsDirCommand::Enabled() const {
  const FileListBox* fonts = parts_.destination.list();
  return fonts && fonts->GetCount() > 0;
}

bool BuildFontsDirCommand::BuildIndexQuietly() {
  // FontsDirExists and the dialogs opened afterwards read the directory
  // from here.
  parts_.context.workingPath = platform::WithSlash(parts_.destination.directory());
  FileListBox* fonts = parts_.destination.list();
  if (!fonts) return false;
  // Every name, not only the selected or shown ones: the index is rebuilt
  // whole.
  const std::vector<std::string>& names = fonts->AllNames();
  std::optional<CWaitCursor> wait;
  if (!names.empty()) wait.emplace();
  last_build_ = BuildIndex(parts_.context.workingPath, names);
  return last_build_.built;
}

void BuildFontsDirCommand::BuildFontsDir() {
  if (!parts_.destination.list()) return;
  const bool built = BuildIndexQuietly();
  const std::string& directory = parts_.context.workingPath;
  if (!built) {
    AppMessageBox(&parts_.owner, last_build_.failureText, StringText(ids::kTitle),
                  MB_OK | MB_ICONWARNING);
    return;
  }
  std::string text = FormatString(ids::kFontsDirBuilt, directory.c_str(), ListedFontCount(directory));
  if (!last_build_.unusableText.empty()) text = last_build_.unusableText + "\n\n" + text;
  AppMessageBox(&parts_.owner, text, StringText(ids::kTitle), MB_OK | MB_ICONINFORMATION);
}
