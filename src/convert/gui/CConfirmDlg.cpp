// SPDX-License-Identifier: MIT
#include "convert/gui/CConfirmDlg.h"

#include "platform/posix/Files.h"

using namespace confirm_ids;

// Yes to All (IDOK) and Cancel end the dialog through the base's OK and
// Cancel, as the close box and Escape do for Cancel.
wxBEGIN_EVENT_TABLE(CConfirmDlg, CDialog)
  EVT_BUTTON(kYes, CConfirmDlg::OnYes)
  EVT_BUTTON(kNo, CConfirmDlg::OnNo)
wxEND_EVENT_TABLE()

CConfirmDlg::CConfirmDlg(const std::string& prompt, const std::string& path, bool several,
                         wxWindow* parent)
    : CDialog(res::kConfirmDialog, parent), prompt_(prompt), path_(path), several_(several) {}

bool CConfirmDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  EnableDlgItem(kYesToAll, several_);
  EnableDlgItem(kNo, several_);
  SetDlgItemText(kPrompt, prompt_);
  // The file as it is on disk: a name asked for in other letter case
  // (FONTS.DIR holds lowered names) names the file it would replace.
  SetDlgItemText(kPath, platform::ResolveCase(path_));
  return true;
}

int AskConfirmation(const std::string& prompt, const std::string& path, bool several,
                    wxWindow* parent) {
  CConfirmDlg dialog(prompt, path, several, parent);
  const int answer = dialog.DoModal();
  // A dialog that could not be made asks nothing: nothing is replaced or
  // deleted without a yes.
  if (answer != IDYES && answer != IDNO && answer != IDOK) return IDCANCEL;
  return answer;
}
