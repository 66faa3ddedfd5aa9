// The Convert and Delete commands of the main window.
#include <wx/utils.h>

#include <optional>
#include <string>
#include <vector>

#include "app/CMainDlg.h"
#include "convert/gui/CConfirmDlg.h"
#include "operations/ConvertFont.h"
#include "convert/FontFileType.h"
#include "convert/UncompressedSource.h"
#include "fontdb/FontsDir.h"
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
  if (IsReadOnlyFile(destination_directory_) == 1) {
    ShowMessage(this, FormatString(ids::kConvertReadOnlyDir, destination_directory_.c_str()),
                MB_ICONINFORMATION);
    return;
  }
  if (selected.empty()) return;
  const bool several = selected.size() > 1;
  const std::string source = platform::WithSlash(source_directory_);
  const std::string destination = platform::WithSlash(destination_directory_);

  const std::string fontsDir = FormatString(ids::kFontsDirFormat, destination.c_str());
  const bool indexed = platform::PathExists(fontsDir);
  // Another user's index refuses the writes as a read-only one does.
  if (indexed && (IsReadOnlyFile(fontsDir) == 1 || platform::IsUnwritableFile(fontsDir))) {
    ShowMessage(this,
                FormatString(ids::kConvertReadOnlyFontsDir, destination.c_str(), fontsDir.c_str()),
                MB_ICONWARNING);
    return;
  }

  MainContext& job = *context_;
  std::vector<std::string> names;
  for (int index : selected) names.push_back(sources->Name(index));
  int converted = 0;
  int result = 0;
  {
    wxWindowDisabler batch;
    if (!indexed) {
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
      result = ConvertOne(i == 0, several);
      if (result < 0) break;
      if (result == 1) {
        ++converted;
        if (fonts->FindNoCase(job.resultName) < 0)
          fonts->SetSelected(fonts->InsertSorted(job.resultName));
      }
      RepaintDuringBatch();
    }
  }
  RepaintDuringBatch();
  if (result == -2)
    ShowMessage(this, StringText(ids::kConvertDiskError), MB_ICONINFORMATION);
  else
    ShowMessage(this, FormatString(ids::kConvertedCount, converted), MB_ICONINFORMATION);
  OnFonSelChange();
}

int CMainDlg::ConvertOne(bool first, bool several) {
  if (first) g_convertAnswer = IDYES;
  if (g_convertAnswer == IDCANCEL) return -1;

  MainContext& job = *context_;
  const std::string givenPath = job.sourcePath;
  const int givenType = job.fontFileType;
  // A compressed source is converted from its decompressed copy, which also
  // gives the output its name (fixed.pcf.Z makes fixed.fon).
  std::optional<UncompressedSource> copy;
  if (IsCompressedType(givenType)) {
    copy.emplace(givenPath, givenType);
    job.sourcePath = copy->path();
    job.fontFileType = copy->type();
  }

  int result = -2;
  if (!copy || copy->ok()) {
    const std::string output = job.workingPath + ConvertedFileName(job.sourcePath);
    bool go = true;
    if (platform::PathExists(output) && g_convertAnswer != IDOK) {
      g_convertAnswer =
          AskConfirmation(StringText(ids::kReplacePrompt), output, several, job.mainWindow);
      RepaintDuringBatch();
      go = g_convertAnswer == IDYES || g_convertAnswer == IDOK;
      if (!go) result = 0;
    }
    // The old file is not deleted beforehand: ConvertFont puts the new one
    // in its place only once it is complete, so a conversion that fails
    // leaves the user the font they had.
    if (go)
      result = ConvertFont(job.workingPath, job.sourcePath, job.resultName, job.fontFileType) ==
                       Successful
                   ? 1
                   : -2;
  }

  job.sourcePath = givenPath;
  job.fontFileType = givenType;
  return result;
}

void CMainDlg::OnDelete() {
  FileListBox* fonts = List(kFonList);
  if (!fonts) return;
  const std::vector<int> selected = fonts->SelectedIndexes();
  if (selected.empty()) return;
  int answer = IDYES;
  const std::string destination = platform::WithSlash(destination_directory_);
  const std::string fontsDir = FormatString(ids::kFontsDirFormat, destination.c_str());
  if (IsReadOnlyFile(fontsDir) == 1 || platform::IsUnwritableFile(fontsDir)) {
    ShowMessage(this,
                FormatString(ids::kDeleteReadOnlyFontsDir, destination.c_str(), fontsDir.c_str()),
                MB_ICONWARNING);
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
      const std::string path = destination + name;
      context_->resultName = name;
      if (answer != IDOK) {
        answer = AskConfirmation(StringText(ids::kDeletePrompt), path, several, this);
        RepaintDuringBatch();
        if (answer == IDCANCEL) break;
        if (answer == IDNO) continue;
      }
      if (!platform::RemoveFile(path)) {
        diskError = true;
        break;
      }
      // The file is gone, so its item goes too, even when its line stays.
      fonts->Delete(*it);
      if (RemoveFontsDirEntry(destination, name) == 0) {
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
