// SPDX-License-Identifier: MIT
// Enter or a double click on a name of the BDF/PCF list: the font shown as
// it would be converted, nothing written.
#include <vector>

#include "app/CMainDlg.h"
#include "convert/FontFileType.h"
#include "platform/posix/Files.h"
#include "viewer/gui/CShowFontDlg.h"

using namespace main_ids;

void CMainDlg::ShowSourcePreview() {
  FileListBox* sources = List(kBdfList);
  const int anchor = sources ? sources->Anchor() : FileListBox::kNoItem;
  if (anchor == FileListBox::kNoItem) return;
  const std::string name = sources->Name(anchor);
  // An outline font is shown at the smallest of the sizes it would be
  // converted at.
  std::vector<int> sizes;
  const int pixelSize = OutlineSizes(sizes) && !sizes.empty() ? sizes.front() : 0;
  CShowFontDlg dialog(platform::WithSlash(source_directory_) + name, FontFileType(name), this,
                      pixelSize);
  dialog.DoModal();
}
