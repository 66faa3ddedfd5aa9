// SPDX-License-Identifier: MIT
// The alias dialog: asks for one alias name of a font, for a new alias or
// in place of an existing one, stores it quoted as the alias file needs and
// refuses names the alias file cannot take. It changes nothing but the
// exchange record; the fonts database dialog applies the result.
#pragma once

#include <string>

#include "alias/FontsDatabase.h"
#include "platform/wx/Framework.h"

// Control ids of the alias dialog.
namespace alias_ids {
constexpr int kAliasName = 1029;
constexpr int kLogicalName = 1030;
constexpr int kFileName = 1035;
}  // namespace alias_ids

// What the fonts database dialog hands over and gets back.
struct AliasExchange {
  std::string logicalName;  // quoted XLFD of the selected font file
  std::string fileName;     // the selected font file
  std::string name;         // the selected name on entry; the new alias on return
  int accepted = 0;         // 1 when a new name was accepted
};

class CAliasDlg : public CDialog {
 public:
  enum Mode { kAdd = 0, kEdit = 1 };

  // db is only read (its alias text, for the name checks); db and exchange
  // must outlive the dialog.
  CAliasDlg(wxWindow* parent, const FontsDatabase& db, AliasExchange* exchange, Mode mode);
  ~CAliasDlg() override;

  bool OnInitDialog() override;
  // Accepts the typed name, ends with an unchanged one, or refuses it with
  // a message and stays open.
  void OnOK() override;
  void OnCancel() override;

 private:
  void Refuse(const std::string& text);

  const FontsDatabase& db_;
  AliasExchange* exchange_;
  Mode mode_;
};
