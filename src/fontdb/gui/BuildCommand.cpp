// SPDX-License-Identifier: MIT
// The Build FONTS.DIR command of the main window.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/CMainDlg.h"
#include "fontdb/FontsDir.h"
#include "operations/FontOperations.h"
#include "platform/posix/Files.h"
#include "res/StringTable.h"

using namespace main_ids;

namespace {

// The count on the first line of directory's index; -1 when it cannot be
// read.
int ListedFontCount(const std::string& directory) {
  std::string text;
  if (!platform::ReadWholeFile(fontdb::FontsDirPath(directory), text)) return -1;
  return atoi(text.c_str());
}

}  // namespace

bool CMainDlg::BuildIndexQuietly() {
  // FontsDirExists and the dialogs opened afterwards read the directory
  // from here.
  context_->workingPath = platform::WithSlash(destination_directory_);
  FileListBox* fonts = List(kFonList);
  if (!fonts) return false;
  // Every name, not only the selected or shown ones: the index is rebuilt
  // whole.
  const std::vector<std::string>& names = fonts->AllNames();
  std::optional<CWaitCursor> wait;
  if (!names.empty()) wait.emplace();
  last_build_ = BuildIndex(context_->workingPath, names);
  return last_build_.built;
}

void CMainDlg::BuildFontsDir() {
  if (!List(kFonList)) return;
  const bool built = BuildIndexQuietly();
  const std::string& directory = context_->workingPath;
  if (!built) {
    AppMessageBox(this, last_build_.failureText, StringText(ids::kTitle), MB_OK | MB_ICONWARNING);
    return;
  }
  std::string text = FormatString(ids::kFontsDirBuilt, directory.c_str(), ListedFontCount(directory));
  if (!last_build_.unusableText.empty()) text = last_build_.unusableText + "\n\n" + text;
  AppMessageBox(this, text, StringText(ids::kTitle), MB_OK | MB_ICONINFORMATION);
}
