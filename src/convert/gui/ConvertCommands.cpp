// The Convert and Delete commands of the main window.
#include <wx/utils.h>

#include <string>
#include <vector>

#include "app/CMainDlg.h"
#include "convert/FontFileType.h"
#include "convert/gui/CConfirmDlg.h"
#include "fontdb/FontsDir.h"
#include "convert/gui/SourceAliasOffer.h"
#include "operations/FontOperations.h"
#include "platform/posix/Files.h"
#include "res/StringTable.h"

using namespace main_ids;

namespace {

// The last answer of Convert's confirmation dialog. One value for the whole
// program, set back to Yes at the first file of every Convert command.
int g_convertAnswer = IDYES;

void ShowMessage(wxWindow* owner, const std::string& text, unsigned icon) {
  AppMessageBox(owner, text, StringText(ids::kTitle), MB_OK | icon);
}

}  // namespace

int CMainDlg::AskConfirmation(const std::string& prompt, const std::string& path, bool several,
                              wxWindow* parent) {
  CConfirmDlg dialog(prompt, path, several, parent);
  const int answer = dialog.DoModal();
  // A dialog that could not be made asks nothing: nothing is replaced or
  // deleted without a yes.
  if (answer != IDYES && answer != IDNO && answer != IDOK) return IDCANCEL;
  return answer;
}

// A conversion of hundreds of fonts holds the user-interface thread for a
// long time: the window is let repaint itself between files, while the
// batch's window disabler keeps every other command out.
void CMainDlg::RepaintDuringBatch() {
  Update();
  wxYieldIfNeeded();
}

void CMainDlg::OnConvert() {
  FileListBox* sources = List(kBdfList);
  FileListBox* fonts = List(kFonList);
  if (!sources || !fonts) return;
  const std::vector<int> selected = sources->SelectedIndexes();
  const ConvertDestination state = CheckConvertDestination(destination_directory_);
  if (state == ConvertDestination::kReadOnlyDirectory) {
    ShowMessage(this, FormatString(ids::kConvertReadOnlyDir, destination_directory_.c_str()),
                MB_ICONINFORMATION);
    return;
  }
  if (selected.empty()) return;
  const bool several = selected.size() > 1;
  const std::string source = platform::WithSlash(source_directory_);
  const std::string destination = platform::WithSlash(destination_directory_);
  if (state == ConvertDestination::kReadOnlyIndex) {
    ShowMessage(this, IndexRefusalText(destination, ids::kConvertReadOnlyFontsDir), MB_ICONWARNING);
    return;
  }

  MainContext& job = *context_;
  std::vector<std::string> names, convertedNames;
  for (int index : selected) names.push_back(sources->Name(index));
  int converted = 0;
  int result = kConvertSkipped;
  {
    wxWindowDisabler batch;
    if (state == ConvertDestination::kNeedsIndex) {
      // Every conversion adds its line to the index, so it must exist first.
      ShowMessage(this, FormatString(ids::kFontsDirCreated, destination.c_str()),
                  MB_ICONINFORMATION);
      RepaintDuringBatch();
      BuildFontsDir();
    }
    job.workingPath = destination;
    for (size_t i = 0; i < names.size(); ++i) {
      CWaitCursor wait;
      job.sourcePath = source + names[i];
      job.fontFileType = FontFileType(names[i]);
      job.resultNames.clear();
      result = ConvertOne(i == 0, several);
      // The faces of a Windows raster font converted before one failed
      // stay, so the list shows them too.
      for (const std::string& name : job.resultNames) {
        ++converted;
        convertedNames.push_back(name);
        if (fonts->FindNoCase(name) == FileListBox::kNoItem)
          fonts->SetSelected(fonts->InsertSorted(name));
      }
      if (result == kConvertCancelled || result == kConvertFailed) break;
      RepaintDuringBatch();
    }
  }
  RepaintDuringBatch();
  if (result == kConvertFailed)
    ShowMessage(this, StringText(ids::kConvertDiskError), MB_ICONINFORMATION);
  else
    ShowMessage(this, FormatString(ids::kConvertedCount, converted), MB_ICONINFORMATION);
  OfferSourceAliases(this, source, destination, convertedNames);
  OnFonSelChange();
}

int CMainDlg::ConvertOne(bool first, bool several) {
  if (first) g_convertAnswer = IDYES;
  if (g_convertAnswer == IDCANCEL) return kConvertCancelled;

  MainContext& job = *context_;
  // Asked once the source is ready, so that a damaged compressed file is
  // reported without a question first.
  const ReplacePolicy ask = [&](const std::string& output) {
    if (g_convertAnswer == IDOK) return true;
    g_convertAnswer =
        AskConfirmation(StringText(ids::kReplacePrompt), output, several, job.mainWindow);
    RepaintDuringBatch();
    return g_convertAnswer == IDYES || g_convertAnswer == IDOK;
  };
  // Cancel for one face of a Windows raster font leaves its later faces.
  const StopRequest cancelled = [] { return g_convertAnswer == IDCANCEL; };
  const ConvertedSource done =
      ConvertSourceFile(job.workingPath, job.sourcePath, job.fontFileType, ask, cancelled);
  job.resultNames = done.resultNames;
  switch (done.result) {
    case SourceResult::kConverted:
      job.resultName = done.resultName;
      return kConvertDone;
    case SourceResult::kKept:
      return kConvertSkipped;
    default:
      return kConvertFailed;
  }
}

void CMainDlg::OnDelete() {
  FileListBox* fonts = List(kFonList);
  if (!fonts) return;
  const std::vector<int> selected = fonts->SelectedIndexes();
  if (selected.empty()) return;
  int answer = IDYES;
  const std::string destination = platform::WithSlash(destination_directory_);
  if (IndexRefusesWrites(destination)) {
    ShowMessage(this, IndexRefusalText(destination, ids::kDeleteReadOnlyFontsDir), MB_ICONWARNING);
    return;
  }
  const bool several = selected.size() >= 2;

  int deleted = 0;
  bool diskError = false;
  {
    wxWindowDisabler batch;
    // From the last to the first, so that the indexes still to come stay
    // valid as items leave the list.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
      CWaitCursor wait;
      const std::string name = fonts->Name(*it);
      context_->resultName = name;
      if (answer != IDOK) {
        answer = AskConfirmation(StringText(ids::kDeletePrompt), destination + name, several, this);
        RepaintDuringBatch();
        if (answer == IDCANCEL) break;
        if (answer == IDNO) continue;
      }
      const DeleteResult result = DeleteFontFile(destination, name);
      // The file is gone, so its item goes too, even when its line stays.
      if (result != DeleteResult::kFileKept) fonts->Delete(*it);
      if (result != DeleteResult::kDeleted) {
        diskError = true;
        break;
      }
      ++deleted;
      RepaintDuringBatch();
    }
  }
  if (diskError)
    ShowMessage(this, StringText(ids::kDeleteDiskError), MB_ICONINFORMATION);
  else
    ShowMessage(this, FormatString(ids::kDeletedCount, deleted), MB_ICONINFORMATION);
  OnFonSelChange();
}
