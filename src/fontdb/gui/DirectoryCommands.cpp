// SPDX-License-Identifier: MIT
#include "fontdb/gui/DirectoryCommands.h"

#include "browse/FilePane.h"
#include "fontdb/ServerReading.h"
#include "operations/DirectoryCheck.h"
#include "platform/posix/Files.h"
#include "platform/wx/Framework.h"
#include "platform/wx/ReportDialog.h"
#include "res/StringTable.h"

namespace {

bool DestinationIsDirectory(const MainParts& parts) {
  return platform::IsDirectory(parts.destination.directory());
}

std::vector<ReportDialog::Row> ProblemRows(const std::vector<DirectoryProblem>& problems) {
  std::vector<ReportDialog::Row> rows;
  for (const DirectoryProblem& problem : problems)
    rows.push_back({ProblemPlace(problem), ProblemReason(problem)});
  return rows;
}

// The file of the font that entry names: its own, or for an alias the file
// of a font of the directory its target names exactly; empty when none.
std::string FileOf(const FontNameEntry& entry, const std::vector<FontNameEntry>& names) {
  if (!entry.IsAlias()) return entry.file;
  for (const FontNameEntry& font : names)
    if (!font.IsAlias() && font.name == entry.target) return font.file;
  return std::string();
}

}  // namespace

bool CheckDirectoryCommand::Enabled() const { return DestinationIsDirectory(parts_); }

void CheckDirectoryCommand::Run() {
  const std::string directory = parts_.destination.directory();
  std::vector<DirectoryProblem> problems;
  {
    CWaitCursor wait;
    problems = CheckFontDirectory(directory);
  }
  if (problems.empty()) {
    AppMessageBox(&parts_.owner, FormatString(ids::kCheckClean, directory.c_str()),
                  StringText(ids::kTitle), MB_OK | MB_ICONINFORMATION);
    return;
  }
  const int verdict = RejectsDirectory(problems) ? ids::kCheckRefused : ids::kCheckWarnings;
  ReportDialog dialog(&parts_.owner, FormatString(ids::kCheckTitle, directory.c_str()),
                      {StringText(ids::kWhereColumn), StringText(ids::kReasonColumn)});
  dialog.SetReport(FormatString(verdict, directory.c_str()), ProblemRows(problems));
  dialog.FitToScreen();
  dialog.ShowModal();
}

bool FindByNameCommand::Enabled() const { return DestinationIsDirectory(parts_); }

void FindByNameCommand::Run() {
  const std::string directory = parts_.destination.directory();
  {
    CWaitCursor wait;
    names_ = ReadDirectoryFontNames(directory);
  }
  ReportDialog* shown = nullptr;
  ReportDialog::Query query{StringText(ids::kPatternLabel), StringText(ids::kFindButton),
                            StringText(ids::kPatternTip), "*",
                            [this, &shown](const std::string& pattern) { Find(*shown, pattern); }};
  ReportDialog dialog(&parts_.owner, FormatString(ids::kFindTitle, directory.c_str()),
                      {StringText(ids::kFontNameColumn), StringText(ids::kFileColumn)}, &query);
  shown = &dialog;
  dialog.SetSelectionHandler([this](int row) { SelectFileOf(row); });
  Find(dialog, "*");
  dialog.FitToScreen();
  dialog.ShowModal();
  found_.clear();
}

void FindByNameCommand::Find(ReportDialog& dialog, const std::string& pattern) {
  const std::string directory = parts_.destination.directory();
  std::vector<ReportDialog::Row> rows;
  found_.clear();
  if (!names_.anyFileRead) {
    dialog.SetReport(FormatString(ids::kNoNameFiles, directory.c_str()), rows);
    return;
  }
  found_ = MatchingFontNames(names_, pattern);
  for (const FontNameEntry& entry : found_)
    rows.push_back({entry.name, entry.IsAlias() ? FormatString(ids::kAliasOfTarget, entry.target.c_str())
                                                : entry.file});
  const std::string text =
      found_.empty() ? FormatString(ids::kNoNameFound, directory.c_str(), pattern.c_str())
                     : FormatString(ids::kNamesFound, int(found_.size()), directory.c_str(), pattern.c_str());
  dialog.SetReport(text, rows);
}

void FindByNameCommand::SelectFileOf(int row) {
  if (row < 0 || size_t(row) >= found_.size()) return;
  const std::string file = FileOf(found_[size_t(row)], names_.names);
  FileListBox* list = parts_.destination.list();
  if (file.empty() || !list) return;
  // fonts.dir gives names lowered; the list shows them as the disk does.
  int index = list->FindNoCase(file);
  if (index == FileListBox::kNoItem && !parts_.owner.GetDlgItemText(main_ids::kFonFilter).empty()) {
    // Hidden by the filter: the whole list shown again.
    parts_.owner.SetDlgItemText(main_ids::kFonFilter, std::string());
    parts_.destination.ApplyFilter();
    index = list->FindNoCase(file);
  }
  if (index == FileListBox::kNoItem) return;
  list->SelectOnly({list->Name(index)});
  parts_.destination.OnSelChange();
}
