// SPDX-License-Identifier: MIT
// The Show Font dialog: the glyphs of one font, one row of its encoding
// per page, each placed by its X metrics, with the font's XLFD, the code
// of the selected glyph, a Go to box, an integer zoom, a detail of the
// selected glyph and a line of sample text. It shows a converted .FON file
// or, as a preview, a source font (BDF, PCF, also .Z and .gz, and Windows
// raster fonts); nothing is written and nothing converted.
#pragma once

#include <memory>
#include <string>

#include <wx/choice.h>
#include <wx/textctrl.h>

#include "browse/MainContext.h"
#include "platform/wx/Framework.h"
#include "viewer/ViewFont.h"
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
// The controls this dialog adds to its template.
constexpr int kGoToText = 1400;
constexpr int kGoTo = 1401;
constexpr int kZoom = 1402;
constexpr int kSampleText = 1403;
constexpr int kDetail = 1404;
constexpr int kSample = 1405;
constexpr int kRows = 1406;  // the rows that hold glyphs, of a two-byte font
}  // namespace show_font_ids

class GlyphDetailView;
class SampleTextView;

class CShowFontDlg : public CDialog {
 public:
  // The converted .FON file whose full path the caller has written into the
  // working path of context. A file that is no converted font is reported
  // with message 147 and the dialog ends without showing.
  CShowFontDlg(MainContext* context, wxWindow* parent);
  // The preview of a source font at sourcePath of font file type
  // sourceType (FontFileType); an outline font rendered at pixelSize, an
  // OpenType bitmap font's strike nearest it (LoadSourceFont). A font that
  // cannot be read is reported with a message naming the file and the
  // dialog ends without showing.
  CShowFontDlg(const std::string& sourcePath, int sourceType, wxWindow* parent, int pixelSize = 0);
  ~CShowFontDlg() override;

  bool OnInitDialog() override;

  // Steps to the next (previous) row.
  void NextPage() { ShowRow(grid_.currentRow + 1); }
  void PreviousPage() { ShowRow(grid_.currentRow - 1); }
  // Shows row (within the font's rows), keeping the selected column.
  void ShowRow(int row);
  // Goes to the code typed (as font_grid::ParseCode reads it): opens its
  // row and selects it. False, with a message, for a code not in the font.
  bool GoTo(const std::string& text);
  // Selects column of the current row (-1 for none) and shows its code.
  void SelectColumn(int column);
  // Sets the zoom, 1 to 8.
  void SetZoom(int zoom);
  // Sets the sample text.
  void SetSampleText(const std::string& text);
  // The rows of the font that hold a glyph of their own, as Rows lists them.
  const std::vector<int>& rowsWithGlyphs() const { return rows_with_glyphs_; }
  // A navigation key as the dialog handles it; false for other keys.
  bool HandleKey(int keyCode, bool control);

  // What the dialog shows, for tests and for the grid.
  CFontView& grid() { return grid_; }
  const view_font::ViewFont& font() const { return font_; }
  // The file shown.
  std::string fontPath() const { return path_; }
  bool isSource() const { return source_type_ >= 0; }
  GlyphDetailView* detail() const { return detail_; }
  SampleTextView* sample() const { return sample_; }

 protected:
  bool PreTranslateKey(const wxKeyEvent& event) override;

 private:
  bool Open();
  void BuildExtraControls();
  void LayOut();
  void SizeToFont();
  void UpdatePageControls();
  void ReportFailure(SourceOutcome result);

  void OnNextPage(wxCommandEvent&) { NextPage(); }
  void OnPreviousPage(wxCommandEvent&) { PreviousPage(); }
  void OnCloseButton(wxCommandEvent&) { OnCancel(); }
  void OnGoTo(wxCommandEvent&);
  void OnZoom(wxCommandEvent&);
  void OnSampleText(wxCommandEvent&);
  void OnSizeChange(wxSizeEvent& event);
  void OnRowChosen(wxCommandEvent&);
  void UpdateRowChoice();

  std::string path_;
  int source_type_ = -1;  // -1 for a converted file
  int source_pixel_size_ = 0;
  std::string title_;
  view_font::ViewFont font_;
  CFontView grid_;
  std::string name_text_;  // the XLFD shown
  int top_of_grid_ = 0;    // client y where the grid starts
  wxTextCtrl* go_to_ = nullptr;
  wxWindow* go_to_button_ = nullptr;
  wxChoice* zoom_ = nullptr;
  wxChoice* rows_ = nullptr;  // null for a one-byte font
  std::vector<int> rows_with_glyphs_;
  wxTextCtrl* sample_text_ = nullptr;
  GlyphDetailView* detail_ = nullptr;
  SampleTextView* sample_ = nullptr;
  bool opened_ = false;

  wxDECLARE_EVENT_TABLE();
};

// The enlarged bitmap of the selected glyph, with its cell and baseline,
// and its code, metrics and (for a Unicode font) character name.
class GlyphDetailView : public wxWindow {
 public:
  GlyphDetailView(wxWindow* parent, int id);
  void Show(const view_font::ViewFont* font, int code);
  // The text lines shown under the bitmap.
  const std::vector<std::string>& lines() const { return lines_; }
  int code() const { return code_; }
  int scale() const;
  wxImage Render(const wxSize& size) const;
  // Drawn only: no keys, no focus to show, so Tab passes it by.
  bool AcceptsFocus() const override { return false; }

 private:
  void OnPaint(wxPaintEvent&);
  const view_font::ViewFont* font_ = nullptr;
  int code_ = -1;
  std::vector<std::string> lines_;
  wxDECLARE_EVENT_TABLE();
};

// The sample text drawn in the font at the grid's zoom, each glyph at its
// origin, the origin advancing by its width.
class SampleTextView : public wxWindow {
 public:
  SampleTextView(wxWindow* parent, int id);
  void Show(const view_font::ViewFont* font, const std::vector<int>& codes, int zoom);
  const std::vector<int>& codes() const { return codes_; }
  wxImage Render(const wxSize& size) const;
  bool AcceptsFocus() const override { return false; }  // drawn only, as the detail
  static constexpr int kInset = 4;

 private:
  void OnPaint(wxPaintEvent&);
  const view_font::ViewFont* font_ = nullptr;
  std::vector<int> codes_;
  int zoom_ = 1;
  wxDECLARE_EVENT_TABLE();
};

// The Unicode name of code point code, as ICU gives it; empty for none.
std::string UnicodeCharName(int code);
