// SPDX-License-Identifier: MIT
#include "alias/gui/CAliasDlg.h"

#include <wx/textctrl.h>

#include "operations/AliasImport.h"
#include "res/StringTable.h"

using namespace alias_ids;

// No message map of its own: the framework's sends button 1 to OnOK, and
// button 2, Escape and the close box to OnCancel.

CAliasDlg::CAliasDlg(wxWindow* parent, const FontsDatabase& db, AliasExchange* exchange, Mode mode)
    : CDialog(res::kAliasDialog, parent), db_(db), exchange_(exchange), mode_(mode) {}

CAliasDlg::~CAliasDlg() = default;

bool CAliasDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const int modeWord = mode_ == kEdit ? ids::kEditSuffix : ids::kAddSuffix;
  SetTitle(GetTitle() + ": " + wxString::FromUTF8(StringText(modeWord)));
  if (auto* logical = Item<wxTextCtrl>(kLogicalName)) logical->SetEditable(false);
  SetDlgItemText(kFileName, exchange_->fileName);
  SetDlgItemText(kLogicalName, exchange_->logicalName);
  SetDlgItemText(kAliasName, mode_ == kEdit ? exchange_->name : std::string());
  // The name is the one thing to type here; in Edit mode, typing replaces it.
  if (auto* name = Item<wxTextCtrl>(kAliasName)) {
    name->SetFocus();
    name->SelectAll();
  }
  return true;
}

void CAliasDlg::Refuse(const std::string& text) {
  AppMessageBox(this, text, StringText(ids::kTitle), MB_OK);
}

void CAliasDlg::OnOK() {
  const std::string name = NormalizeAliasName(GetDlgItemText(kAliasName));
  // An empty name is refused before the unchanged-name rule, so that an
  // Add started with nothing selected cannot end as "nothing to do".
  AliasResult result = CheckAliasName(db_, name, exchange_->fileName, exchange_->logicalName);
  const std::string renamed = mode_ == kEdit ? exchange_->name : std::string();
  if (result == AliasResult::kDone && ServerTakesName(db_, name, renamed))
    result = AliasResult::kNameTaken;
  if (result != AliasResult::kEmptyName && name == exchange_->name) {
    exchange_->accepted = 0;
    EndDialog(IDOK);
    return;
  }
  if (result != AliasResult::kDone) {
    if (int id = AliasMessageId(result))
      Refuse(StringText(id));
    else
      Refuse(FormatString(ids::kEnteredAliasProblem, AliasProblemText(result)));
    return;
  }
  exchange_->accepted = 1;
  exchange_->name = name;
  EndDialog(IDOK);
}

void CAliasDlg::OnCancel() {
  exchange_->accepted = 0;
  EndDialog(IDCANCEL);
}
