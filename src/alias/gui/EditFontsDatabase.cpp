// SPDX-License-Identifier: MIT
// The main window's Edit Fonts Database command.
#include "alias/gui/CFontsDatabaseDlg.h"
#include "app/CMainDlg.h"

// The working path is set here as well as when the Actions menu opens, so
// that the command works on the destination however it was sent.
void CMainDlg::OnEditFontsDatabase(wxCommandEvent&) {
  context_->workingPath = destination_directory_;
  CFontsDatabaseDlg dialog(context_.get(), this);
  dialog.DoModal();
}
