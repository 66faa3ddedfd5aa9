// SPDX-License-Identifier: MIT
#include "viewer/gui/ShowFontCommand.h"

#include <vector>

#include "browse/FilePane.h"
#include "convert/FontFileType.h"
#include "platform/posix/Files.h"
#include "viewer/gui/CShowFontDlg.h"

namespace {

bool OneSelected(const FilePane& pane) {
  const FileListBox* list = pane.list();
  return list && list->SelectedCount() == 1;
}

}  // namespace

bool ShowFontCommand::Enabled() const { return OneSelected(parts_.destination); }

void ShowFontCommand::Run() {
  parts_.destination.OnSelChange();
  FileListBox* fon = parts_.destination.list();
  const int anchor = fon ? fon->Anchor() : FileListBox::kNoItem;
  if (anchor == FileListBox::kNoItem) return;
  parts_.context.workingPath = platform::WithSlash(parts_.destination.directory()) + fon->Name(anchor);
  CShowFontDlg dialog(&parts_.context, &parts_.owner);
  dialog.DoModal();
}

bool ShowSourceFontCommand::Enabled() const { return OneSelected(parts_.sources); }

void ShowSourceFontCommand::Run() {
  FileListBox* sources = parts_.sources.list();
  const int anchor = sources ? sources->Anchor() : FileListBox::kNoItem;
  if (anchor == FileListBox::kNoItem) return;
  const std::string name = sources->Name(anchor);
  // An outline font is shown at the smallest of the sizes it would be
  // converted at.
  std::vector<int> sizes;
  const int pixelSize = parts_.sources.OutlineSizes(sizes) && !sizes.empty() ? sizes.front() : 0;
  CShowFontDlg dialog(platform::WithSlash(parts_.sources.directory()) + name, FontFileType(name),
                      &parts_.owner, pixelSize);
  dialog.DoModal();
}
