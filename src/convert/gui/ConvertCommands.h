// SPDX-License-Identifier: MIT
// The Convert and Delete commands of the main window.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "browse/MainParts.h"
#include "platform/wx/Framework.h"

class BatchConversion;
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

  // Converts the file that the conversion job of the main context describes
  // (source path, font file type, destination in the working path) and
  // leaves its FONTS.DIR name in the result name. first: the command's first
  // file; several: more than one file is selected. 1 converted, 0 skipped
  // at the user's answer, -1 cancelled by an earlier answer, -2 failed to
  // write the destination, -3 the source is no usable font (its reason in
  // unusableReason()).
  enum ConvertOneResult {
    kConvertDone = 1,
    kConvertSkipped = 0,
    kConvertCancelled = -1,
    kConvertFailed = -2,
    kConvertUnusable = -3,
  };
  int ConvertOne(bool first, bool several);
  // When the last ConvertOne found its source unusable: the string table
  // id of what is wrong with it; 0 otherwise.
  int unusableReason() const { return unusable_reason_; }

 private:
  // What a Convert batch did.
  struct BatchOutcome {
    std::vector<std::string> indexNames;   // the index names of the fonts made, in order
    // The same by the folder of their sources (ending in '/'), folders in
    // the order of their first font.
    std::vector<std::pair<std::string, std::vector<std::string>>> indexNamesByFolder;
    std::vector<std::string> namesOnDisk;  // the same files as the directory names them
    std::vector<std::string> unusable;     // sources that are no usable font
    int stop = kConvertDone;  // kConvertCancelled or kConvertFailed when that ended it
    size_t left = 0;          // the sources not reached when the batch stopped
  };
  // paths: the sources, of any folders.
  BatchOutcome ConvertBatch(const std::string& destination, const std::vector<std::string>& paths);
  bool PrepareIndex(const std::string& destination);

  MainParts parts_;
  BuildFontsDirCommand& build_;
  // The last answer of the confirmation dialog, set back to Yes at the
  // first file of every Convert command; IDOK is Yes to All.
  int answer_ = IDYES;
  // While a batch runs: the batch the file goes into, whose fonts are put
  // in place a group at a time. Null: the file is converted alone.
  BatchConversion* batch_ = nullptr;
  // Every FONTS.DIR name the last ConvertOne made: one per face of a
  // Windows raster font, also when a later face failed.
  std::vector<std::string> result_names_;
  int unusable_reason_ = 0;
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
