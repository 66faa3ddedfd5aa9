// SPDX-License-Identifier: MIT
// The record the main window owns and hands to the dialogs it opens.
#pragma once

#include <string>
#include <vector>

class BatchConversion;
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
  // While Convert works: the batch the file goes into, whose fonts are put
  // in place a group at a time. Null: the file is converted alone.
  BatchConversion* batch = nullptr;
  // The program's icon (icon 128); owned by the main window.
  const wxIcon* icon = nullptr;
  // The main window, parent of the dialogs.
  wxWindow* mainWindow = nullptr;
  // The FONTS.DIR name of the last converted file, or the file Delete removes.
  std::string resultName;
  // Every FONTS.DIR name the last Convert of one file made: one per face of
  // a Windows raster font, also when a later face failed.
  std::vector<std::string> resultNames;
  // When the last Convert of one file found its source unusable: the string
  // table id of what is wrong with it; 0 otherwise.
  int unusableReason = 0;
};
