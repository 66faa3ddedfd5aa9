// SPDX-License-Identifier: MIT
#include "alias/gui/EditFontsDatabase.h"

#include "alias/gui/CFontsDatabaseDlg.h"
#include "browse/FilePane.h"
#include "fontdb/FontsDir.h"

bool EditFontsDatabaseCommand::Enabled() const {
  return FontsDirExists(parts_.destination.directory());
}

// The working path is set here as well as when the Actions menu opens, so
// that the command works on the destination however it was sent.
void EditFontsDatabaseCommand::Run() {
  parts_.context.workingPath = parts_.destination.directory();
  CFontsDatabaseDlg dialog(&parts_.context, &parts_.owner);
  dialog.DoModal();
}
