// SPDX-License-Identifier: MIT
// The confirmation dialog that Convert asks before it replaces a file and
// Delete before it removes one.
#pragma once

#include <string>

#include "platform/wx/Framework.h"

// Control ids of the confirmation dialog. The answers are the buttons' own
// ids: Yes to All and Cancel are the dialog's standard OK and Cancel.
namespace confirm_ids {
constexpr int kYes = IDYES;
constexpr int kYesToAll = IDOK;
constexpr int kNo = IDNO;
constexpr int kCancel = IDCANCEL;
constexpr int kPrompt = 1011;
constexpr int kPath = 1039;
}  // namespace confirm_ids

class CConfirmDlg : public CDialog {
 public:
  // prompt is shown as given, path with the letter case of the file on
  // disk where only that differs. Yes to All and No are offered only
  // when several files are concerned; for one file the choice is Yes or
  // Cancel.
  CConfirmDlg(const std::string& prompt, const std::string& path, bool several,
              wxWindow* parent);

  bool OnInitDialog() override;

 private:
  void OnYes(wxCommandEvent&) { EndDialog(IDYES); }
  void OnNo(wxCommandEvent&) { EndDialog(IDNO); }

  std::string prompt_;
  std::string path_;
  bool several_;

  wxDECLARE_EVENT_TABLE();
};

// Shows the confirmation dialog modally over parent; returns IDYES, IDNO,
// IDOK (Yes to All) or IDCANCEL.
int AskConfirmation(const std::string& prompt, const std::string& path, bool several,
                    wxWindow* parent);
