#include "viewer/CShowFontDlg.h"

#include "platform/posix/Files.h"
#include "res/StringTable.h"

CShowFontDlg::CShowFontDlg(MainContext* context, wxWindow* parent)
    : CDialog(res::kShowFontDialog, parent), context_(context) {
  const std::string& path = context_->workingPath;
  file_name_ = platform::BaseName(path);
  directory_ = path.substr(0, path.size() - file_name_.size());
}

CShowFontDlg::~CShowFontDlg() = default;

// Placeholder until the glyph grid is in: every file is reported as one
// that cannot be shown.
bool CShowFontDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  AppMessageBox(this, StringText(ids::kShowFontFailed), StringText(ids::kTitle), MB_ICONERROR);
  EndDialog(IDCANCEL);
  return true;
}
