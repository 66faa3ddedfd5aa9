#include "viewer/gui/CShowFontDlg.h"

#include "convert/ConvertedFontInfo.h"
#include "convert/FonNames.h"
#include "platform/posix/Files.h"
#include "res/StringTable.h"
#include "viewer/FontGrid.h"

using namespace show_font_ids;

wxBEGIN_EVENT_TABLE(CShowFontDlg, CDialog)
  EVT_BUTTON(kClose, CShowFontDlg::OnCloseButton)
  EVT_BUTTON(kNextPage, CShowFontDlg::OnNextPage)
  EVT_BUTTON(kPreviousPage, CShowFontDlg::OnPreviousPage)
wxEND_EVENT_TABLE()

CShowFontDlg::CShowFontDlg(MainContext* context, wxWindow* parent)
    : CDialog(res::kShowFontDialog, parent), context_(context), title_(StringText(ids::kTitle)) {
  const std::string& path = context_->workingPath;
  file_name_ = platform::BaseName(path);
  directory_ = path.substr(0, path.size() - file_name_.size());
}

// The resource goes by the path kept at construction: the caller may have
// put another path into the working path since.
CShowFontDlg::~CShowFontDlg() {
  grid_.SetFont(nullptr);
  grid_.SetFontDescription(nullptr);
  if (fonts_added_ > 0) platform::RemoveFontResource(fontPath());
  page_font_.reset();
}

bool CShowFontDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  if (!Open()) {
    ReportFailure();
    EndDialog(IDCANCEL);
  }
  return true;
}

void CShowFontDlg::ReportFailure() {
  AppMessageBox(this, StringText(ids::kShowFontFailed), title_, MB_ICONERROR);
}

bool CShowFontDlg::Open() {
  // A bare file name lies in the current directory, not in the root.
  std::string directory = directory_.empty() ? std::string("./") : directory_;
  std::string name;
  int firstColumn = 0, lastColumn = 0, firstRow = 0, lastRow = 0;
  if (ConvertedFontSummary(directory, file_name_, name, firstColumn, lastColumn, firstRow,
                           lastRow) != Successful)
    return false;
  name_text_ = name;
  SetDlgItemText(kName, name_text_);
  grid_.firstColumn = firstColumn;
  grid_.lastColumn = lastColumn;
  grid_.firstRow = firstRow;
  grid_.lastRow = lastRow;
  grid_.currentRow = firstRow;

  fonts_added_ = platform::AddFontResource(fontPath());
  if (fonts_added_ <= 0) return false;
  std::unique_ptr<platform::FonFace> font = CreatePageFont(grid_.currentRow);
  if (!font) return false;
  InstallPageFont(std::move(font));

  grid_.SetMargins(font_grid::kMargin, font_grid::kMargin);
  grid_.cellWidth = 2 * grid_.marginX() + page_font_->MaxWidth();
  grid_.cellHeight = 2 * grid_.marginY() + page_font_->PixelHeight();
  grid_.SetGridColumns(font_grid::kGridColumns);
  grid_.SetGridRows(font_grid::GridRows(firstRow, lastColumn));

  wxWindow* placeholder = GetDlgItem(kGrid);
  if (!placeholder) return false;
  placeholder_ = placeholder->GetRect();  // child rectangles are in client coordinates
  const font_grid::Rect area{placeholder_.GetLeft(), placeholder_.GetTop(),
                             placeholder_.GetLeft() + placeholder_.GetWidth(),
                             placeholder_.GetTop() + placeholder_.GetHeight()};
  const font_grid::Fit fit =
      font_grid::FitGrid(area, grid_.verticalBarWidth(), grid_.horizontalBarHeight(),
                         grid_.cellWidth, grid_.cellHeight, grid_.gridColumns(), grid_.gridRows());
  grid_.SetColumnsShown(fit.columnsShown);
  grid_.SetRowsShown(fit.rowsShown);
  if (fit.shrink > 0) {
    const wxSize client = GetClientSize();
    SetClientSize(client.GetWidth(), client.GetHeight() - fit.shrink);
  }
  if (!grid_.Create(this, wxRect(fit.rect.left, fit.rect.top, fit.rect.width(), fit.rect.height()),
                    kGrid))
    return false;
  UpdatePageControls();
  return true;
}

std::unique_ptr<platform::FonFace> CShowFontDlg::CreatePageFont(int row) {
  const std::string text = fon::FaceName(fon::ModuleName(file_name_), row);
  for (const platform::FontFaceDescription& face : platform::EnumFontFaces(fontPath())) {
    if (face.familyName.find(text) == std::string::npos) continue;
    std::unique_ptr<platform::FonFace> font = platform::FonFace::Create(face);
    if (font) description_ = face;
    return font;
  }
  // Without a face of its own the row is not drawn in another row's font.
  return nullptr;
}

void CShowFontDlg::InstallPageFont(std::unique_ptr<platform::FonFace> font) {
  page_font_ = std::move(font);
  grid_.SetFont(page_font_.get());
  grid_.SetFontDescription(&description_);
}

void CShowFontDlg::UpdatePageControls() {
  const font_grid::PageButtons b =
      font_grid::PageControls(grid_.firstRow, grid_.lastRow, grid_.currentRow);
  EnableDlgItem(kNextPage, b.next);
  EnableDlgItem(kPreviousPage, b.previous);
  SetDlgItemText(kPage, font_grid::PageText(grid_.currentRow, grid_.lastRow));
}

// The new row's font is made before the old one goes, so that a failure
// leaves the page shown intact.
void CShowFontDlg::ChangePage(int step) {
  const int row = grid_.currentRow + step;
  if (row < grid_.firstRow || row > grid_.lastRow || !page_font_) return;
  std::unique_ptr<platform::FonFace> font = CreatePageFont(row);
  if (!font) {
    ReportFailure();
    return;
  }
  grid_.currentRow = row;
  InstallPageFont(std::move(font));
  UpdatePageControls();
  Refresh(true);
  grid_.Refresh(true);
}
