// SPDX-License-Identifier: MIT
// The record the main window owns and hands to the dialogs it opens.
#pragma once

#include <string>

class wxIcon;
class wxWindow;

// Limits of the path fields, in characters.
constexpr size_t kMaxPath = 260;
constexpr size_t kMaxResultName = 520;

struct MainContext {
  // The source directory at first; while Convert works, the file it converts.
  std::string sourcePath;
  // The destination directory before Build FONTS.DIR and the Actions menu,
  // the full path of one .FON file before Show Font.
  std::string workingPath;
  // The font file type of the file being converted.
  int fontFileType = 0;
  // The program's icon (icon 128); owned by the main window.
  const wxIcon* icon = nullptr;
  // The main window, parent of the dialogs.
  wxWindow* mainWindow = nullptr;
  // The FONTS.DIR name of the last converted file, or the file Delete removes.
  std::string resultName;
};
