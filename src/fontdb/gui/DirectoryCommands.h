// SPDX-License-Identifier: MIT
// The main window's commands on the destination directory as the X server
// sees it: Check Directory (the tool's check, its verdicts in a list) and
// Find by Name (the tool's list PATTERN over the directory's font names,
// a name found selecting its file in the FON list).
#pragma once

#include <string>
#include <vector>

#include "browse/MainParts.h"
#include "operations/FontNames.h"

class ReportDialog;

class CheckDirectoryCommand {
 public:
  explicit CheckDirectoryCommand(const MainParts& parts) : parts_(parts) {}
  // The destination is a directory.
  bool Enabled() const;
  // The directory checked; a message when the server takes it as it is,
  // else a ReportDialog: the verdict above the problems, one row each with
  // its file and line and its reason.
  void Run();

 private:
  MainParts parts_;
};

class FindByNameCommand {
 public:
  explicit FindByNameCommand(const MainParts& parts) : parts_(parts) {}
  // The destination is a directory.
  bool Enabled() const;
  // A ReportDialog asking for an X font name pattern ("*" at first, found
  // at once): the names of the directory's fonts.dir and alias files that
  // match it, with each font's file or each alias's target. Selecting a
  // font's name, or an alias of a font of the directory, selects its file
  // in the FON list.
  void Run();

 private:
  // The names matching pattern into dialog.
  void Find(ReportDialog& dialog, const std::string& pattern);
  // The FON list's selection made the file of found_[row].
  void SelectFileOf(int row);

  MainParts parts_;
  DirectoryFontNames names_;
  std::vector<FontNameEntry> found_;
};
