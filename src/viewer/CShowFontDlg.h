// The Show Font dialog: the glyphs of one converted .FON file, one row of
// its encoding per page.
#pragma once

#include <string>

#include "app/MainContext.h"
#include "platform/wx/Framework.h"

class CShowFontDlg : public CDialog {
 public:
  // The caller has written the full path of the .FON file into the working
  // path of context.
  CShowFontDlg(MainContext* context, wxWindow* parent);
  ~CShowFontDlg() override;

  bool OnInitDialog() override;

 private:
  MainContext* context_;
  std::string directory_;  // up to and including the last '/'
  std::string file_name_;
};
