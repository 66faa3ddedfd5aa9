// The Build FONTS.DIR command of the main window.
#include <optional>
#include <string>
#include <vector>

#include "app/CMainDlg.h"
#include "fontdb/FontsDir.h"
#include "operations/FontOperations.h"
#include "platform/posix/Files.h"
#include "res/StringTable.h"

using namespace main_ids;

void CMainDlg::BuildFontsDir() {
  // FontsDirExists and the dialogs opened afterwards read the directory
  // from here.
  context_->workingPath = destination_directory_;
  FileListBox* fonts = List(kFonList);
  if (!fonts) return;
  context_->workingPath = platform::WithSlash(context_->workingPath);
  const std::string& directory = context_->workingPath;

  // Every item, not only the selected ones: the index is rebuilt whole.
  std::vector<std::string> names;
  for (unsigned i = 0; i < fonts->GetCount(); ++i) names.push_back(fonts->Name(int(i)));
  std::optional<CWaitCursor> wait;
  if (!names.empty()) wait.emplace();

  const BuildOutcome outcome = BuildIndex(directory, names);
  if (!outcome.built) {
    AppMessageBox(this, outcome.failureText, StringText(ids::kTitle), MB_OK | MB_ICONWARNING);
    return;
  }
  if (outcome.unusableText.empty()) return;
  AppMessageBox(this, outcome.unusableText, StringText(ids::kTitle), MB_OK | MB_ICONINFORMATION);
}
