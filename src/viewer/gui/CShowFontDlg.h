// The Show Font dialog: the glyphs of one converted .FON file, one row of
// its encoding per page, with the font's XLFD and the code of the glyph
// clicked.
#pragma once

#include <memory>
#include <string>

#include "app/MainContext.h"
#include "platform/wx/FonFaces.h"
#include "platform/wx/Framework.h"
#include "viewer/gui/CFontView.h"

// Control ids of the Show Font dialog.
namespace show_font_ids {
constexpr int kClose = 8;
constexpr int kNextPage = 1045;
constexpr int kPreviousPage = 1046;
constexpr int kName = 1048;
constexpr int kCharacter = kCharacterTextId;
constexpr int kPage = 1050;
constexpr int kGrid = 1053;  // the placeholder, and the grid laid over it
}  // namespace show_font_ids

class CShowFontDlg : public CDialog {
 public:
  // The caller has written the full path of the .FON file into the working
  // path of context. The file is installed as a font resource from the
  // dialog's initialisation until its destruction; a file that is no
  // converted font, or whose fonts cannot be drawn, is reported with
  // message 147 and the dialog ends without showing.
  CShowFontDlg(MainContext* context, wxWindow* parent);
  ~CShowFontDlg() override;

  bool OnInitDialog() override;

  // Steps to the next (previous) row. A row whose font cannot be made is
  // reported with message 147 and the page stays as it was.
  void NextPage() { ChangePage(1); }
  void PreviousPage() { ChangePage(-1); }

  // What the dialog shows, for tests and for the grid.
  CFontView& grid() { return grid_; }
  const platform::FonFace* pageFont() const { return page_font_.get(); }
  int fontsAdded() const { return fonts_added_; }
  // The file shown: the working path as it was at construction.
  std::string fontPath() const { return directory_ + file_name_; }

 private:
  bool Open();
  // The face of row from the installed file: the first whose family name
  // holds the row's face text. Null when none does or it cannot be made;
  // the description is kept only on success.
  std::unique_ptr<platform::FonFace> CreatePageFont(int row);
  void InstallPageFont(std::unique_ptr<platform::FonFace> font);
  void UpdatePageControls();
  void ChangePage(int step);
  void ReportFailure();

  void OnNextPage(wxCommandEvent&) { NextPage(); }
  void OnPreviousPage(wxCommandEvent&) { PreviousPage(); }
  void OnCloseButton(wxCommandEvent&) { OnCancel(); }

  int fonts_added_ = 0;
  std::unique_ptr<platform::FonFace> page_font_;
  wxRect placeholder_;
  MainContext* context_;
  std::string file_name_;
  std::string directory_;  // up to and including the last '/'
  std::string title_;
  CFontView grid_;
  std::string name_text_;  // the XLFD shown
  // The description of the page font, which the grid points at.
  platform::FontFaceDescription description_;

  wxDECLARE_EVENT_TABLE();
};
