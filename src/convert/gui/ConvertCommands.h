// SPDX-License-Identifier: MIT
// The Convert and Delete commands of the main window.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "browse/MainParts.h"
#include "operations/ConvertRun.h"
#include "platform/wx/Framework.h"

class BuildFontsDirCommand;

// The replace question's No to All: every existing file of the batch is
// kept without asking again.
constexpr int kNoToAllAnswer = 1012;

class ConvertCommand {
 public:
  // build: the Build FONTS.DIR command, which makes a missing index first.
  ConvertCommand(const MainParts& parts, BuildFontsDirCommand& build)
      : parts_(parts), build_(build) {}

  // As the source pane offers it (FilePane::offersCommand).
  bool Enabled() const;
  // Converts the selected files of the BDF/PCF list, and those selected in
  // the source folders left before (SourcePane::KeptSources), into the
  // destination directory.
  void OnConvert();

 private:
  // Converts paths, sources of any folders, into destination with one run
  // (ConvertSources): the replace question, the unusable source's
  // question, progress and Cancel are this command's; the fonts put in
  // place join the FON list as they come.
  ConvertRunOutcome ConvertBatch(const std::string& destination, const std::vector<std::string>& paths);
  bool PrepareIndex(const std::string& destination);

  MainParts parts_;
  BuildFontsDirCommand& build_;
};

class DeleteCommand {
 public:
  explicit DeleteCommand(const MainParts& parts) : parts_(parts) {}
  // As the destination pane offers it (FilePane::offersCommand).
  bool Enabled() const;
  // Deletes the selected files of the FON list from the destination
  // directory, asking about each, and their FONTS.DIR lines.
  void OnDelete();

 private:
  MainParts parts_;
};
