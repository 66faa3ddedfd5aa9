// SPDX-License-Identifier: MIT
// Show Font from the main window: the FON list's anchor item, the item the
// last selection started from, which a double click has just made.
#include "app/CMainDlg.h"
#include "platform/posix/Files.h"
#include "viewer/gui/CShowFontDlg.h"

using namespace main_ids;

void CMainDlg::ShowFont() {
  OnFonSelChange();
  FileListBox* fon = List(kFonList);
  const int anchor = fon ? fon->Anchor() : FileListBox::kNoItem;
  if (anchor == FileListBox::kNoItem) return;
  context_->workingPath = platform::WithSlash(destination_directory_) + fon->Name(anchor);
  CShowFontDlg dialog(context_.get(), this);
  dialog.DoModal();
}
