// SPDX-License-Identifier: MIT
#include "viewer/gui/CShowFontDlg.h"

#include <algorithm>

#include <unicode/uchar.h>
#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include "convert/FontFileType.h"
#include "convert/XFontLib.h"
#include "res/StringTable.h"
#include "viewer/FontGrid.h"

using namespace show_font_ids;

namespace {

// Pixels between controls and from the dialog's edges.
constexpr int kGap = 7;
// Width of the detail panel at least, and the largest bitmap it shows.
constexpr int kDetailWidth = 190;
constexpr int kDetailBitmap = 170;
// The room the window manager's frame takes around the client area.
constexpr int kFrameAllowance = 64;

// A scroll bar's width; the toolkit may answer -1 for a metric it cannot tell.
int BarSize(wxSystemMetric which) {
  const int size = wxSystemSettings::GetMetric(which);
  return size > 0 ? size : 16;
}

// line broken at blanks into parts no wider than room (a word longer than
// room stands alone).
std::vector<wxString> WrappedLine(wxDC& dc, const wxString& line, int room) {
  std::vector<wxString> parts;
  wxString current;
  for (const wxString& word : wxSplit(line, ' ', '\0')) {
    const wxString tried = current.empty() ? word : current + " " + word;
    if (!current.empty() && dc.GetTextExtent(tried).GetWidth() > room) {
      parts.push_back(current);
      current = word;
    } else {
      current = tried;
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

std::string Hex4(int code) {
  char text[16];
  snprintf(text, sizeof text, "%04X", unsigned(code));
  return text;
}

}  // namespace

std::string UnicodeCharName(int code) {
  char name[256];
  UErrorCode error = U_ZERO_ERROR;
  const int32_t length = u_charName(UChar32(code), U_UNICODE_CHAR_NAME, name, sizeof name, &error);
  if (U_FAILURE(error) || length <= 0) return std::string();
  return std::string(name, size_t(length));
}

wxBEGIN_EVENT_TABLE(CShowFontDlg, CDialog)
  EVT_BUTTON(kClose, CShowFontDlg::OnCloseButton)
  EVT_BUTTON(kNextPage, CShowFontDlg::OnNextPage)
  EVT_BUTTON(kPreviousPage, CShowFontDlg::OnPreviousPage)
  EVT_BUTTON(kGoTo, CShowFontDlg::OnGoTo)
  EVT_TEXT_ENTER(kGoToText, CShowFontDlg::OnGoTo)
  EVT_CHOICE(kZoom, CShowFontDlg::OnZoom)
  EVT_CHOICE(kRows, CShowFontDlg::OnRowChosen)
  EVT_TEXT(kSampleText, CShowFontDlg::OnSampleText)
  EVT_SIZE(CShowFontDlg::OnSizeChange)
wxEND_EVENT_TABLE()

CShowFontDlg::CShowFontDlg(MainContext* context, wxWindow* parent)
    : CDialog(res::kShowFontDialog, parent),
      path_(context->workingPath),
      title_(StringText(ids::kTitle)) {}

CShowFontDlg::CShowFontDlg(const std::string& sourcePath, int sourceType, wxWindow* parent,
                           int pixelSize)
    : CDialog(res::kShowFontDialog, parent),
      path_(sourcePath),
      source_type_(sourceType),
      source_pixel_size_(pixelSize),
      title_(StringText(ids::kTitle)) {}

CShowFontDlg::~CShowFontDlg() { grid_.SetFont(nullptr); }

bool CShowFontDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  const SourceOutcome result = isSource()
                                           ? view_font::LoadSourceFont(path_, source_type_, font_, source_pixel_size_)
                                           : view_font::LoadConvertedFont(path_, font_);
  if (result != SourceOutcome::kDone || !Open()) {
    ReportFailure(result);
    EndDialog(IDCANCEL);
  }
  return true;
}

void CShowFontDlg::ReportFailure(SourceOutcome result) {
  std::string text = StringText(ids::kShowFontFailed);
  if (isSource())
    text = FormatString(ids::kShowSourceFailed, path_.c_str(),
                        view_font::LoadResultText(result).c_str());
  AppMessageBox(this, text, title_, MB_ICONERROR);
}

bool CShowFontDlg::Open() {
  const size_t slash = path_.rfind('/');
  const std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  const std::string folder = slash == std::string::npos ? "." : path_.substr(0, std::max<size_t>(slash, 1));
  SetTitle(wxString::FromUTF8(FormatString(ids::kShowFontTitle, GetTitle().utf8_str().data(),
                                           name.c_str(), folder.c_str())));
  name_text_ = xfont::Lowered(font_.xlfd);
  SetDlgItemText(kName, name_text_);
  grid_.firstColumn = font_.firstColumn;
  grid_.lastColumn = font_.lastColumn;
  grid_.firstRow = font_.firstRow;
  grid_.lastRow = font_.lastRow;
  grid_.currentRow = font_.firstRow;
  grid_.SetMargins(font_grid::kMargin, font_grid::kMargin);
  grid_.SetGridColumns(font_grid::kGridColumns);
  grid_.SetGridRows(font_grid::GridRows(font_.firstRow, font_.lastColumn));
  grid_.SetFont(&font_);
  if (wxWindow* placeholder = GetDlgItem(kGrid)) placeholder->Hide();
  if (!grid_.Create(this, wxRect(kGap, 0, 10, 10), kGrid)) return false;
  grid_.onSelect = [this](int column) { SelectColumn(column); };
  BuildExtraControls();
  SetWindowStyleFlag(GetWindowStyleFlag() | wxRESIZE_BORDER | wxMAXIMIZE_BOX);
  opened_ = true;
  SizeToFont();
  UpdatePageControls();
  SelectColumn(-1);
  grid_.SetFocus();
  return true;
}

void CShowFontDlg::BuildExtraControls() {
  go_to_ = new wxTextCtrl(this, kGoToText, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                          wxTE_PROCESS_ENTER);
  go_to_->SetHint("0x3042");
  go_to_button_ = new wxButton(this, kGoTo, wxString::FromUTF8(StringText(ids::kGoTo)));
  new wxStaticText(this, wxID_ANY, wxString::FromUTF8(StringText(ids::kZoomLabel)));
  zoom_ = new wxChoice(this, kZoom);
  for (int z = font_grid::kMinZoom; z <= font_grid::kMaxZoom; ++z)
    zoom_->Append(wxString::Format("%dx", z));
  zoom_->SetSelection(0);
  if (font_.twoByte()) {
    for (int row = font_.firstRow; row <= font_.lastRow; ++row)
      for (int column = font_.firstColumn; column <= font_.lastColumn; ++column)
        if (!font_.Lacks(row * 256 + column)) {
          rows_with_glyphs_.push_back(row);
          break;
        }
    rows_ = new wxChoice(this, kRows);
    rows_->SetToolTip(wxString::FromUTF8(StringText(ids::kRowsWithGlyphs)));
    for (int row : rows_with_glyphs_) rows_->Append(wxString::Format("Row 0x%02X", row));
  }
  new wxStaticText(this, wxID_ANY, wxString::FromUTF8(StringText(ids::kSampleLabel)));
  sample_text_ = new wxTextCtrl(this, kSampleText);
  detail_ = new GlyphDetailView(this, kDetail);
  sample_ = new SampleTextView(this, kSample);
}

// Controls are placed by their own best sizes, so that larger desktop
// fonts never cut a label.
void CShowFontDlg::LayOut() {
  if (!opened_) return;
  const wxSize client = GetClientSize();
  int x = kGap, rowTop = kGap, rowHeight = 0;
  // A control that would reach past the right edge starts a new line, so
  // a large desktop font or a narrow screen never pushes one out of view.
  auto place = [&](wxWindow* w, int width = -1) {
    if (!w) return;
    wxSize best = w->GetBestSize();
    if (width > 0) best.SetWidth(width);
    if (x > kGap && x + best.GetWidth() > client.GetWidth() - kGap) {
      rowTop += rowHeight + kGap;
      x = kGap;
      rowHeight = 0;
    }
    w->SetSize(x, rowTop, best.GetWidth(), best.GetHeight());
    x += best.GetWidth() + kGap;
    rowHeight = std::max(rowHeight, best.GetHeight());
  };
  // A label starts a new line together with its field.
  auto keepRoom = [&](int width) {
    if (x > kGap && x + width > client.GetWidth() - kGap) {
      rowTop += rowHeight + kGap;
      x = kGap;
      rowHeight = 0;
    }
  };
  auto labelStarting = [&](const char* start) -> wxWindow* {
    for (wxWindow* child : GetChildren()) {
      auto* label = dynamic_cast<wxStaticText*>(child);
      if (label && label->GetId() != kName && label->GetId() != kPage &&
          label->GetLabel().ToStdString().rfind(start, 0) == 0)
        return label;
    }
    return nullptr;
  };
  for (int id : {kClose, kPreviousPage, kNextPage}) place(GetDlgItem(id));
  wxWindow* pageLabel = labelStarting("Page");
  if (wxWindow* page = GetDlgItem(kPage)) {
    page->SetLabel("Row 0xFF (256 of 256)");
    const int pageWidth = page->GetBestSize().GetWidth();
    keepRoom((pageLabel ? pageLabel->GetBestSize().GetWidth() + kGap : 0) + pageWidth);
    place(pageLabel);
    place(page, pageWidth);
    page->SetLabel(wxString::FromUTF8(
        font_grid::RowText(grid_.currentRow, font_.firstRow, font_.lastRow)));
  }
  wxWindow* characterLabel = labelStarting("Character");
  const int characterWidth = GetTextExtent("0xFFFF (65535)  ").GetWidth();
  keepRoom((characterLabel ? characterLabel->GetBestSize().GetWidth() + kGap : 0) + characterWidth);
  place(characterLabel);
  place(GetDlgItem(kCharacter), characterWidth);

  rowTop += rowHeight + kGap;
  x = kGap;
  rowHeight = 0;
  if (wxWindow* name = GetDlgItem(kName)) place(name, client.GetWidth() - 2 * kGap);

  rowTop += rowHeight + kGap;
  x = kGap;
  rowHeight = 0;
  place(go_to_, GetTextExtent("U+00000000").GetWidth() + 16);
  place(go_to_button_);
  for (wxWindow* child : GetChildren()) {
    auto* label = dynamic_cast<wxStaticText*>(child);
    if (label && label->GetLabel().ToStdString() == StringText(ids::kZoomLabel)) place(label);
  }
  place(zoom_);
  place(rows_);
  for (wxWindow* child : GetChildren()) {
    auto* label = dynamic_cast<wxStaticText*>(child);
    if (label && label->GetLabel().ToStdString() == StringText(ids::kSampleLabel)) place(label);
  }
  const int sampleLeft = x;
  place(sample_text_, std::max(160, client.GetWidth() - sampleLeft - kGap));
  if (sample_text_ && sample_text_->GetPosition().x != sampleLeft)
    sample_text_->SetSize(client.GetWidth() - 2 * kGap - sample_text_->GetPosition().x + kGap, -1);
  top_of_grid_ = rowTop + rowHeight + kGap;

  const int sampleHeight = grid_.zoom() * font_.cell.height() + 2 * SampleTextView::kInset + 2;
  const int detailWidth = std::max(kDetailWidth, detail_->scale() * font_.cell.width() + 24);
  const int gridWidth = std::max(40, client.GetWidth() - 3 * kGap - detailWidth);
  const int gridHeight = std::max(40, client.GetHeight() - top_of_grid_ - sampleHeight - 2 * kGap);
  // The grid window is as wide as its whole cells and its bar.
  const wxSize frame = grid_.GetSize() - grid_.GetClientSize();
  const int columns = grid_.ColumnsFitting(gridWidth - frame.GetWidth());
  const int rows = grid_.RowsFitting(gridHeight - frame.GetHeight());
  // The view puts its bars beside the cells asked for.
  grid_.Move(kGap, top_of_grid_);
  grid_.SetClientSize(columns * grid_.cellWidth, rows * grid_.cellHeight);
  const int width = std::min(gridWidth, grid_.GetSize().GetWidth());
  const int height = std::min(gridHeight, grid_.GetSize().GetHeight());
  if (grid_.GetSize() != wxSize(width, height)) grid_.SetSize(width, height);
  // The detail takes the grid's whole band, however short the zoomed grid's
  // whole cells leave the grid, so its metrics and names stay in view.
  detail_->SetSize(kGap + width + kGap, top_of_grid_, client.GetWidth() - width - 3 * kGap,
                   std::max(height, gridHeight));

  const int band = std::max(height, gridHeight);
  sample_->SetSize(kGap, top_of_grid_ + band + kGap, client.GetWidth() - 2 * kGap, sampleHeight);
}

// As large as the font needs, within the screen the dialog opens on.
void CShowFontDlg::SizeToFont() {
  LayOut();
  const wxRect screen = wxDisplay(wxDisplay::GetFromWindow(this) == wxNOT_FOUND
                                      ? 0u
                                      : unsigned(wxDisplay::GetFromWindow(this)))
                            .GetClientArea();
  const int bar = BarSize(wxSYS_VSCROLL_X);
  const int detailWidth = std::max(kDetailWidth, detail_->scale() * font_.cell.width() + 24);
  const int sampleHeight = grid_.zoom() * font_.cell.height() + 2 * SampleTextView::kInset + 2;
  int width = 4 * kGap + grid_.gridColumns() * grid_.cellWidth + 2 + bar + detailWidth;
  int height = top_of_grid_ + grid_.gridRows() * grid_.cellHeight + 2 + bar + sampleHeight + 3 * kGap;
  width = std::max(width, GetClientSize().GetWidth());
  width = std::min(width, screen.GetWidth() - kFrameAllowance);
  height = std::min(height, screen.GetHeight() - kFrameAllowance);
  SetClientSize(width, height);
  SetMinClientSize(wxSize(std::min(width, 400), std::min(height, 300)));
  LayOut();
}

void CShowFontDlg::OnSizeChange(wxSizeEvent& event) {
  event.Skip();
  LayOut();
}

void CShowFontDlg::UpdatePageControls() {
  const font_grid::PageButtons b =
      font_grid::PageControls(grid_.firstRow, grid_.lastRow, grid_.currentRow);
  EnableDlgItem(kNextPage, b.next);
  EnableDlgItem(kPreviousPage, b.previous);
  SetDlgItemText(kPage, font_grid::RowText(grid_.currentRow, grid_.lastRow >= grid_.firstRow
                                                                 ? grid_.firstRow
                                                                 : 0,
                                           grid_.lastRow));
  UpdateRowChoice();
  // A button disabled under the focus would take the keys with it,
  // Escape too.
  wxWindow* focus = FindFocus();
  if (!focus || !focus->IsEnabled()) grid_.SetFocus();
}

void CShowFontDlg::ShowRow(int row) {
  row = std::max(grid_.firstRow, std::min(row, grid_.lastRow));
  if (row == grid_.currentRow && opened_) return;
  grid_.currentRow = row;
  UpdatePageControls();
  SelectColumn(grid_.selected());
  grid_.Refresh(false);
}

void CShowFontDlg::SelectColumn(int column) {
  grid_.Select(column);
  const int selected = grid_.selected();
  SetDlgItemText(kCharacter, font_grid::CodeText(grid_.Geometry(), selected));
  if (detail_) detail_->Show(&font_, selected < 0 ? -1 : grid_.currentRow * 256 + selected);
}

bool CShowFontDlg::GoTo(const std::string& text) {
  int code = 0;
  if (!font_grid::ParseCode(text, code) || !font_.InFont(font_.twoByte() ? code : code & 0xFF) ||
      (!font_.twoByte() && code > 0xFF)) {
    AppMessageBox(this, FormatString(ids::kCodeNotInFont, text.c_str()), title_, MB_ICONINFORMATION);
    return false;
  }
  ShowRow(code >> 8);
  SelectColumn(code & 0xFF);
  return true;
}

void CShowFontDlg::SetZoom(int zoom) {
  grid_.SetZoom(zoom);
  if (zoom_) zoom_->SetSelection(grid_.zoom() - font_grid::kMinZoom);
  SetSampleText(sample_text_ ? sample_text_->GetValue().ToStdString(wxConvUTF8) : std::string());
  // The dialog grows (within the screen) for the larger cells; past the
  // screen the grid scrolls. It never shrinks: the user's size stays.
  if (opened_) SizeToFont();
  grid_.Select(grid_.selected());
}

void CShowFontDlg::SetSampleText(const std::string& text) {
  if (sample_text_ && sample_text_->GetValue().ToStdString(wxConvUTF8) != text)
    sample_text_->ChangeValue(wxString::FromUTF8(text));
  if (sample_) sample_->Show(&font_, font_grid::SampleCodes(text, font_), grid_.zoom());
}

void CShowFontDlg::OnGoTo(wxCommandEvent&) {
  if (go_to_) GoTo(go_to_->GetValue().ToStdString());
}

void CShowFontDlg::OnRowChosen(wxCommandEvent&) {
  const int chosen = rows_ ? rows_->GetSelection() : wxNOT_FOUND;
  if (chosen == wxNOT_FOUND || size_t(chosen) >= rows_with_glyphs_.size()) return;
  ShowRow(rows_with_glyphs_[size_t(chosen)]);
}

void CShowFontDlg::UpdateRowChoice() {
  if (!rows_) return;
  const auto at =
      std::find(rows_with_glyphs_.begin(), rows_with_glyphs_.end(), grid_.currentRow);
  rows_->SetSelection(at == rows_with_glyphs_.end() ? wxNOT_FOUND
                                                    : int(at - rows_with_glyphs_.begin()));
}

void CShowFontDlg::OnZoom(wxCommandEvent&) {
  if (zoom_) SetZoom(zoom_->GetSelection() + font_grid::kMinZoom);
}

void CShowFontDlg::OnSampleText(wxCommandEvent&) {
  if (sample_text_) SetSampleText(sample_text_->GetValue().ToStdString(wxConvUTF8));
}

bool CShowFontDlg::HandleKey(int keyCode, bool control) {
  using font_grid::Key;
  if (control && (keyCode == '+' || keyCode == '=' || keyCode == WXK_NUMPAD_ADD)) {
    SetZoom(grid_.zoom() + 1);
    return true;
  }
  if (control && (keyCode == '-' || keyCode == WXK_NUMPAD_SUBTRACT)) {
    SetZoom(grid_.zoom() - 1);
    return true;
  }
  Key key;
  switch (keyCode) {
    case WXK_LEFT: key = Key::kLeft; break;
    case WXK_RIGHT: key = Key::kRight; break;
    case WXK_UP: key = Key::kUp; break;
    case WXK_DOWN: key = Key::kDown; break;
    case WXK_PAGEUP: key = Key::kPageUp; break;
    case WXK_PAGEDOWN: key = Key::kPageDown; break;
    case WXK_HOME: key = Key::kHome; break;
    case WXK_END: key = Key::kEnd; break;
    default: return false;
  }
  const font_grid::Selection next = font_grid::MoveSelection(
      {grid_.currentRow, grid_.selected()}, key, grid_.firstRow, grid_.lastRow, grid_.firstColumn,
      grid_.lastColumn);
  ShowRow(next.row);
  SelectColumn(next.column);
  return true;
}

// In the text boxes the arrows, Home and End edit the text; everywhere
// else they move the selection. Escape is left to the dialog, which closes.
bool CShowFontDlg::PreTranslateKey(const wxKeyEvent& event) {
  if (!opened_) return true;
  const int key = event.GetKeyCode();
  wxWindow* focus = FindFocus();
  const bool inText = focus && (focus == go_to_ || focus == sample_text_);
  const bool editing = key == WXK_LEFT || key == WXK_RIGHT || key == WXK_HOME || key == WXK_END ||
                       key == WXK_UP || key == WXK_DOWN;
  if (inText && editing && !event.ControlDown()) return true;
  if (inText && !event.ControlDown() && key != WXK_PAGEUP && key != WXK_PAGEDOWN) return true;
  return !HandleKey(key, event.ControlDown());
}

wxBEGIN_EVENT_TABLE(GlyphDetailView, wxWindow)
  EVT_PAINT(GlyphDetailView::OnPaint)
wxEND_EVENT_TABLE()

GlyphDetailView::GlyphDetailView(wxWindow* parent, int id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
}

int GlyphDetailView::scale() const {
  if (!font_) return 4;
  const int side = std::max({1, font_->cell.width(), font_->cell.height()});
  return std::max(1, std::min(16, kDetailBitmap / side));
}

void GlyphDetailView::Show(const view_font::ViewFont* font, int code) {
  font_ = font;
  code_ = code;
  lines_.clear();
  if (!font || code < 0 || !font->InFont(code)) {
    Refresh(false);
    return;
  }
  const view_font::Glyph* glyph = font->At(code);
  lines_.push_back((font->unicode() ? "U+" : "0x") + Hex4(code) + " (" + std::to_string(code) +
                   ")");
  if (font->unicode()) {
    const std::string name = UnicodeCharName(code);
    if (!name.empty()) lines_.push_back(name);
  }
  // The default glyph is the server's stand-in, not this code's glyph: its
  // metrics are said to be the default character's.
  if (font->Lacks(code)) {
    lines_.push_back(StringText(ids::kLacksGlyph));
    lines_.push_back(StringText(glyph ? ids::kDrawsDefault : ids::kDrawsNothing));
  }
  if (glyph) {
    const view_font::Metrics& m = glyph->metrics;
    lines_.push_back("width " + std::to_string(m.width));
    lines_.push_back("left bearing " + std::to_string(m.leftBearing));
    lines_.push_back("right bearing " + std::to_string(m.rightBearing));
    lines_.push_back("ascent " + std::to_string(m.ascent));
    lines_.push_back("descent " + std::to_string(m.descent));
  }
  Refresh(false);
}

// The cell's box in grey, the baseline in red, the origin and the advance
// as blue marks on it, the ink in black, each font pixel scale() pixels.
wxImage GlyphDetailView::Render(const wxSize& size) const {
  wxImage image(std::max(1, size.GetWidth()), std::max(1, size.GetHeight()), false);
  image.SetRGB(wxRect(0, 0, image.GetWidth(), image.GetHeight()), 255, 255, 255);
  const view_font::Glyph* glyph = font_ && code_ >= 0 ? font_->At(code_) : nullptr;
  if (!glyph) return image;
  const int s = scale();
  const view_font::CellBox& box = font_->cell;
  const int left = 8, top = 8;
  auto clip = [&](wxRect r) { return r.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight())); };
  image.SetRGB(clip(wxRect(left, top, box.width() * s, box.height() * s)), 0xEE, 0xEE, 0xEE);
  const int originX = left + (0 - box.left) * s, baseline = top + box.ascent * s;
  PaintGlyph(image, *glyph, left + (glyph->metrics.leftBearing - box.left) * s,
             top + (box.ascent - glyph->metrics.ascent) * s, s);
  image.SetRGB(clip(wxRect(left, baseline, box.width() * s, 1)), 0xE0, 0x20, 0x20);
  image.SetRGB(clip(wxRect(originX, baseline - 3, 1, 7)), 0x20, 0x40, 0xE0);
  image.SetRGB(clip(wxRect(originX + glyph->metrics.width * s, baseline - 3, 1, 7)), 0x20, 0x40,
               0xE0);
  return image;
}

void GlyphDetailView::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  const wxSize size = GetClientSize();
  dc.DrawBitmap(wxBitmap(Render(size)), 0, 0, false);
  if (!font_) return;
  dc.SetTextForeground(*wxBLACK);
  dc.SetFont(GetParent()->GetFont());
  int y = 8 + font_->cell.height() * scale() + 10;
  const int room = std::max(40, size.GetWidth() - 16);
  for (const std::string& line : lines_)
    for (const wxString& part : WrappedLine(dc, wxString::FromUTF8(line), room)) {
      dc.DrawText(part, 8, y);
      y += dc.GetCharHeight() + 2;
    }
}

wxBEGIN_EVENT_TABLE(SampleTextView, wxWindow)
  EVT_PAINT(SampleTextView::OnPaint)
wxEND_EVENT_TABLE()

SampleTextView::SampleTextView(wxWindow* parent, int id)
    : wxWindow(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
}

void SampleTextView::Show(const view_font::ViewFont* font, const std::vector<int>& codes,
                          int zoom) {
  font_ = font;
  codes_ = codes;
  zoom_ = zoom;
  Refresh(false);
}

wxImage SampleTextView::Render(const wxSize& size) const {
  wxImage image(std::max(1, size.GetWidth()), std::max(1, size.GetHeight()), false);
  image.SetRGB(wxRect(0, 0, image.GetWidth(), image.GetHeight()), 255, 255, 255);
  if (!font_) return image;
  int originX = kInset - font_->cell.left * zoom_;
  const int baseline = kInset + font_->cell.ascent * zoom_;
  for (int code : codes_) {
    const view_font::Glyph* glyph = font_->At(code);
    if (!glyph) continue;
    PaintGlyph(image, *glyph, originX + glyph->metrics.leftBearing * zoom_,
               baseline - glyph->metrics.ascent * zoom_, zoom_);
    originX += glyph->metrics.width * zoom_;
    if (originX > image.GetWidth()) break;
  }
  return image;
}

void SampleTextView::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  dc.DrawBitmap(wxBitmap(Render(GetClientSize())), 0, 0, false);
}
