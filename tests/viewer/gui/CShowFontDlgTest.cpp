// The Show Font dialog and its glyph grid on fonts converted from the
// system's X fonts, under a real X server. FreeType, opened here on its
// own, is the independent reader the drawn glyphs are compared with.
#include "viewer/gui/CShowFontDlg.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>

#include <cstdio>

#include "operations/ConvertFont.h"
#include "platform/posix/Files.h"
#include "support/TestFiles.h"
#include "support/gui/GuiTest.h"

namespace {

using namespace show_font_ids;
using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::WriteFile;

const std::string kMisc = "/usr/share/fonts/X11/misc/";
const char kAsciiXlfd[] = "-Test-Ascii-Medium-R-Normal--10-100-75-75-C-80-ISO8859-1";

bool Gunzip(const std::string& from, const std::string& to) {
  gzFile in = gzopen(from.c_str(), "rb");
  if (!in) return false;
  std::string data;
  char buffer[1 << 16];
  int n = 0;
  while ((n = gzread(in, buffer, sizeof buffer)) > 0) data.append(buffer, size_t(n));
  gzclose(in);
  if (n < 0) return false;
  WriteFile(to, data);
  return true;
}

// The fonts every test looks at, converted once: a one-byte font of codes
// 32 to 126 made here, the Latin-1 6x13 (a file name longer than 8
// characters) and the two-byte jiskan24 (rows 33 to 116), whose 16 grid
// rows of 32-pixel cells do not fit the placeholder.
struct Fonts {
  ScratchDir sources, dir;
  std::string ascii, latin, kanji;
  bool ok = true;

  Fonts() {
    WriteFile(dir / "fonts.dir", "0     \r\n");
    WriteFile(sources / "ascii.bdf", testing_support::SimpleBdf(kAsciiXlfd, 32, 126));
    ok = Convert(sources / "ascii.bdf", kTypeBdf, ascii) &&
         Gunzip(kMisc + "6x13-ISO8859-1.pcf.gz", sources / "6x13-ISO8859-1.pcf") &&
         Convert(sources / "6x13-ISO8859-1.pcf", kTypePcf, latin) &&
         Gunzip(kMisc + "jiskan24.pcf.gz", sources / "jiskan24.pcf") &&
         Convert(sources / "jiskan24.pcf", kTypePcf, kanji);
  }
  bool Convert(const std::string& source, int type, std::string& out) {
    std::string name;
    if (ConvertFont(dir.path(), source, name, type) != Successful) return false;
    // The name returned is the index's, lower-cased; the file keeps the
    // source's letters.
    out = platform::ResolveCase(dir / name);
    return true;
  }
};

// One face of a .FON file as FreeType reads it.
class FreeTypeFace {
 public:
  FreeTypeFace(const std::string& path, int index) {
    if (FT_Init_FreeType(&library_) != 0) return;
    ok_ = FT_New_Face(library_, path.c_str(), index, &face_) == 0 &&
          FT_Select_Size(face_, 0) == 0 && face_->num_charmaps > 0 &&
          FT_Set_Charmap(face_, face_->charmaps[0]) == 0;
  }
  ~FreeTypeFace() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
  }
  bool ok() const { return ok_; }
  std::string family() const { return face_->family_name ? face_->family_name : ""; }
  // Whether pixel (x, y) of code's bitmap is set; false outside it.
  bool Ink(unsigned code, int x, int y) {
    if (code != loaded_) {
      loaded_ = code;
      loaded_ok_ = FT_Load_Char(face_, code, FT_LOAD_RENDER | FT_LOAD_MONOCHROME) == 0;
    }
    const FT_Bitmap& b = face_->glyph->bitmap;
    if (!loaded_ok_ || x < 0 || y < 0 || x >= int(b.width) || y >= int(b.rows)) return false;
    return b.buffer[y * b.pitch + x / 8] & (0x80 >> (x % 8));
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  bool ok_ = false;
  unsigned loaded_ = ~0u;
  bool loaded_ok_ = false;
};

class ShowFontTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fonts_ = new Fonts; }
  static void TearDownTestSuite() {
    delete fonts_;
    fonts_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(fonts_->ok) << "the test fonts cannot be converted"; }

  // The dialog shown on path; null, after a failure is reported, when it
  // refused the file (its message box is answered by the test main's hook).
  std::unique_ptr<CShowFontDlg> Open(const std::string& path) {
    context_.workingPath = path;
    auto dialog = std::make_unique<CShowFontDlg>(&context_, nullptr);
    EXPECT_TRUE(dialog->CreateFromTemplate());
    if (dialog->ended()) {
      ADD_FAILURE() << path << " was refused";
      return nullptr;
    }
    dialog->Show();
    PumpEvents();
    return dialog;
  }
  // What the grid paints, as an image of its client area.
  static wxImage Render(const CFontView& view) {
    const wxSize client = view.GetClientSize();
    wxBitmap bitmap(client.GetWidth(), client.GetHeight(), 24);
    {
      wxMemoryDC dc(bitmap);
      view.Draw(dc, client);
    }
    return bitmap.ConvertToImage();
  }
  // Compares the glyph box of each code drawn in view with FreeType's
  // bitmap of it, pixel for pixel; returns the ink pixels seen.
  static int ExpectGlyphs(const CFontView& view, const std::string& path,
                          const std::vector<unsigned>& codes) {
    FreeTypeFace face(path, view.currentRow - view.firstRow);
    EXPECT_TRUE(face.ok());
    if (!face.ok()) return 0;
    const wxImage image = Render(view);
    const font_grid::Grid g = view.Geometry();
    int ink = 0;
    for (unsigned code : codes) {
      const font_grid::Point at = font_grid::CellOrigin(g, int(code));
      int mismatches = 0;
      for (int y = 0; y < view.cellHeight - 2 * g.marginY; ++y)
        for (int x = 0; x < view.cellWidth - 2 * g.marginX; ++x) {
          const bool want = face.Ink(code, x, y);
          const bool black = image.GetRed(at.x + x, at.y + y) == 0;
          const bool white = image.GetRed(at.x + x, at.y + y) == 255;
          if (want ? !black : !white) ++mismatches;
          ink += want;
        }
      EXPECT_EQ(mismatches, 0) << "code " << code << " of row " << view.currentRow;
    }
    return ink;
  }
  static void Click(CFontView& view, int x, int y) {
    wxMouseEvent event(wxEVT_LEFT_UP);
    event.m_x = x;
    event.m_y = y;
    event.SetEventObject(&view);
    view.GetEventHandler()->ProcessEvent(event);
  }
  // One notch of the mouse wheel: down when rotation is negative.
  static void Wheel(CFontView& view, int rotation) {
    wxMouseEvent event(wxEVT_MOUSEWHEEL);
    event.m_wheelRotation = rotation;
    event.m_wheelDelta = 120;
    event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
    event.SetEventObject(&view);
    view.GetEventHandler()->ProcessEvent(event);
    PumpEvents();
  }
  // A bar is there when its range exceeds its page.
  static bool BarShown(const CFontView& view, int orientation) {
    return view.GetScrollRange(orientation) > view.GetScrollThumb(orientation);
  }
  static void Scroll(CFontView& view, wxEventType type, int orientation, int thumb = 0) {
    wxScrollWinEvent event(type, thumb, orientation);
    event.SetEventObject(&view);
    view.GetEventHandler()->ProcessEvent(event);
    // What the toolkit does after a bar moved must not undo the band.
    PumpEvents();
  }
  // Opens path and expects message 147 instead of the dialog.
  void ExpectRefused(const std::string& path) {
    context_.workingPath = path;
    {
      CShowFontDlg dialog(&context_, nullptr);
      int code = 0;
      wxTEST_DIALOG(code = dialog.DoModal(),
                    ExpectDialog<wxMessageDialog>(wxID_OK, [](wxMessageDialog* box) {
                      EXPECT_EQ(box->GetMessage(),
                                "Failed to open Show Font dialog because an error occurred.");
                      EXPECT_EQ(box->GetTitle(), "Tarnwick Font Manager");
                    }));
      EXPECT_EQ(code, IDCANCEL) << path;
      EXPECT_FALSE(dialog.IsShown()) << path;
    }
    EXPECT_TRUE(platform::InstalledFontResources().empty()) << path;
  }

  static Fonts* fonts_;
  MainContext context_;
};

Fonts* ShowFontTest::fonts_ = nullptr;

TEST_F(ShowFontTest, OneByteFontFitsOnOnePage) {
  std::unique_ptr<CShowFontDlg> dialog = Open(fonts_->ascii);
  ASSERT_TRUE(dialog);
  CFontView& view = dialog->grid();
  EXPECT_EQ(dialog->GetTitle(), "Tarnwick Show Font");
  EXPECT_EQ(dialog->GetDlgItemText(kName),
            "-test-ascii-medium-r-normal--10-100-75-75-c-80-iso8859-1");
  EXPECT_EQ(dialog->GetDlgItemText(kPage), "0 of 0");
  EXPECT_FALSE(dialog->IsDlgItemEnabled(kNextPage));
  EXPECT_FALSE(dialog->IsDlgItemEnabled(kPreviousPage));
  EXPECT_EQ(view.GetClassInfo()->GetClassName(), wxString("CFontView"));
  EXPECT_EQ(view.GetId(), kGrid);

  // 8 x 10 glyphs in cells with margins of 4; 126 div 16 + 1 grid rows.
  EXPECT_EQ(view.cellWidth, 16);
  EXPECT_EQ(view.cellHeight, 18);
  EXPECT_EQ(view.gridColumns(), 16);
  EXPECT_EQ(view.gridRows(), 8);
  EXPECT_EQ(view.columnsShown(), 16);
  EXPECT_EQ(view.rowsShown(), 8);
  EXPECT_EQ(view.verticalPage(), 0);
  EXPECT_EQ(view.horizontalPage(), 0);
  EXPECT_FALSE(BarShown(view, wxVERTICAL));
  EXPECT_FALSE(BarShown(view, wxHORIZONTAL));

  // Centred in the placeholder; the dialog loses what the grid leaves of
  // the placeholder beyond 20 pixels.
  const wxRect placeholder = dialog->GetDlgItem(kGrid)->GetRect();
  const wxRect grid = view.GetRect();
  EXPECT_EQ(grid.GetLeft(), placeholder.GetLeft() + (placeholder.GetWidth() - 16 * 16) / 2);
  EXPECT_EQ(grid.GetTop(), placeholder.GetTop());
  EXPECT_EQ(grid.GetWidth(), 16 * 16 + 2);
  EXPECT_EQ(grid.GetHeight(), 8 * 18 + 2);
  EXPECT_EQ(dialog->GetClientSize().GetHeight(),
            dialog->DialogUnitsToPixels(0, 0, 405, 264).GetHeight() -
                (placeholder.GetHeight() - 8 * 18 - 20));
  EXPECT_EQ(view.GetClientSize(), wxSize(16 * 16, 8 * 18));

  EXPECT_GT(ExpectGlyphs(view, fonts_->ascii, {32, 33, 65, 97, 126}), 0);
  // Cells 0 to 31 and 127 stay empty.
  const wxImage image = Render(view);
  for (unsigned code : {0u, 31u, 127u}) {
    const font_grid::Point at = font_grid::CellOrigin(view.Geometry(), int(code));
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 8; ++x)
        ASSERT_EQ(image.GetRed(at.x + x, at.y + y), 255) << "code " << code;
  }

  Click(view, 1 * 16 + 3, 4 * 18 + 3);
  EXPECT_EQ(dialog->GetDlgItemText(kCharacter), "0x0041 (065)");
  Click(view, 3, 3);
  EXPECT_EQ(dialog->GetDlgItemText(kCharacter), "No Character");
}

TEST_F(ShowFontTest, LatinFontDrawsWhatFreeTypeReads) {
  // The viewer finds a row's face by this name; without it there is no page.
  ASSERT_EQ(FreeTypeFace(fonts_->latin, 0).family(), "6x13-iso_0");
  std::unique_ptr<CShowFontDlg> dialog = Open(fonts_->latin);
  ASSERT_TRUE(dialog);
  CFontView& view = dialog->grid();
  // The face of "6x13-ISO8859-1.fon" is found by its first 8 characters.
  ASSERT_NE(dialog->pageFont(), nullptr);
  EXPECT_EQ(dialog->pageFont()->description().familyName, "6x13-iso_0");
  EXPECT_EQ(view.cellWidth, 2 * 4 + 6);
  EXPECT_EQ(view.cellHeight, 2 * 4 + 13);
  EXPECT_EQ(view.gridRows(), view.lastColumn / 16 + 1);
  EXPECT_GT(ExpectGlyphs(view, fonts_->latin, {'A', 'g', '@', 0xE9, 0xFF}), 0);
}

TEST_F(ShowFontTest, TwoByteFontPagesThroughItsRows) {
  std::unique_ptr<CShowFontDlg> dialog = Open(fonts_->kanji);
  ASSERT_TRUE(dialog);
  CFontView& view = dialog->grid();
  EXPECT_EQ(view.firstRow, 33);
  EXPECT_EQ(view.lastRow, 116);
  EXPECT_EQ(dialog->GetDlgItemText(kPage), "33 of 116");
  EXPECT_FALSE(dialog->IsDlgItemEnabled(kPreviousPage));
  EXPECT_TRUE(dialog->IsDlgItemEnabled(kNextPage));
  EXPECT_EQ(view.gridRows(), 16);
  EXPECT_GT(ExpectGlyphs(view, fonts_->kanji, {0x22, 0x41, 0x7E}), 0);
  Click(view, 1 * view.cellWidth + 2, 4 * view.cellHeight + 2);
  EXPECT_EQ(dialog->GetDlgItemText(kCharacter), "0x2141 (065)");

  // 32-pixel cells do not fit 16 grid rows: a vertical bar, whose bands the
  // page change keeps.
  ASSERT_LT(view.rowsShown(), 16);
  EXPECT_EQ(view.columnsShown(), 16);
  EXPECT_TRUE(BarShown(view, wxVERTICAL));
  EXPECT_FALSE(BarShown(view, wxHORIZONTAL));
  EXPECT_EQ(view.GetClientSize().GetWidth(), 16 * view.cellWidth)
      << "the bar takes the room left for it, beside the cells";
  EXPECT_EQ(view.verticalPage(), view.GetClientSize().GetHeight());
  Scroll(view, wxEVT_SCROLLWIN_LINEDOWN, wxVERTICAL);
  EXPECT_EQ(view.verticalPosition(), 1);
  // A click relays the dialog's labels out, which the band survives.
  Click(view, 2, 2);
  PumpEvents();
  EXPECT_EQ(view.verticalPosition(), 1);
  EXPECT_EQ(dialog->GetDlgItemText(kCharacter), "No Character");
  Scroll(view, wxEVT_SCROLLWIN_PAGEDOWN, wxVERTICAL);
  EXPECT_EQ(view.verticalPosition(), 1) << "the band limit is 16 rows div the rows shown";
  EXPECT_EQ(font_grid::RowsDrawn(view.Geometry()), 16 - view.rowsShown());

  wxCommandEvent next(wxEVT_BUTTON, kNextPage);
  next.SetEventObject(dialog.get());
  dialog->GetEventHandler()->ProcessEvent(next);
  EXPECT_EQ(dialog->GetDlgItemText(kPage), "34 of 116");
  EXPECT_TRUE(dialog->IsDlgItemEnabled(kPreviousPage));
  EXPECT_TRUE(dialog->IsDlgItemEnabled(kNextPage));
  EXPECT_EQ(view.verticalPosition(), 1);
  EXPECT_EQ(dialog->pageFont()->description().familyName, "jiskan24_34");
  Scroll(view, wxEVT_SCROLLWIN_LINEUP, wxVERTICAL);
  EXPECT_EQ(view.verticalPosition(), 0);
  // The wheel steps as the arrows do. The thumb's track is far shorter
  // than a band here: its halves stand for the two bands.
  Wheel(view, -120);
  EXPECT_EQ(view.verticalPosition(), 1);
  Wheel(view, 120);
  EXPECT_EQ(view.verticalPosition(), 0);
  // A touchpad's small rotations step once they add up to a notch.
  Wheel(view, -60);
  EXPECT_EQ(view.verticalPosition(), 0);
  Wheel(view, -60);
  EXPECT_EQ(view.verticalPosition(), 1);
  Wheel(view, 120);
  const int track = view.GetScrollRange(wxVERTICAL) - view.GetScrollThumb(wxVERTICAL);
  ASSERT_LT(track, view.rowsShown() * view.cellHeight);
  Scroll(view, wxEVT_SCROLLWIN_THUMBTRACK, wxVERTICAL, track / 2 + 1);
  EXPECT_EQ(view.verticalPosition(), 1);
  Scroll(view, wxEVT_SCROLLWIN_THUMBRELEASE, wxVERTICAL, track / 2 - 1);
  EXPECT_EQ(view.verticalPosition(), 0);
  EXPECT_GT(ExpectGlyphs(view, fonts_->kanji, {0x21, 0x41, 0x7E}), 0);

  // Bounded: a page that cannot be made leaves the row where it was.
  for (int row = view.currentRow; row < 116; ++row) dialog->NextPage();
  EXPECT_EQ(dialog->GetDlgItemText(kPage), "116 of 116");
  EXPECT_FALSE(dialog->IsDlgItemEnabled(kNextPage));
  EXPECT_TRUE(dialog->IsDlgItemEnabled(kPreviousPage));
  dialog->NextPage();
  EXPECT_EQ(view.currentRow, 116);
  dialog->PreviousPage();
  EXPECT_EQ(dialog->GetDlgItemText(kPage), "115 of 116");
  EXPECT_GT(ExpectGlyphs(view, fonts_->kanji, {0x21, 0x30}), 0);
}

// Eight columns shown divide the 16 exactly: the last step right shows a
// band without cells.
TEST_F(ShowFontTest, ColumnsThatDivideSixteenEndInAnEmptyBand) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, "grid");
  // A frame stretches a lone child over itself; the view sits on a panel.
  auto* panel = new wxPanel(frame);
  auto* view = new CFontView;
  view->firstColumn = 0;
  view->lastColumn = 255;
  view->cellWidth = 22;
  view->cellHeight = 22;
  view->SetMargins(4, 4);
  view->SetGridColumns(16);
  view->SetGridRows(4);
  view->SetColumnsShown(8);
  view->SetRowsShown(4);
  ASSERT_TRUE(view->Create(
      panel, wxRect(0, 0, 8 * 22 + 2, 4 * 22 + 2 + view->horizontalBarHeight()), kGrid));
  frame->SetClientSize(400, 300);
  frame->Show();
  PumpEvents();
  EXPECT_EQ(view->GetClientSize().GetWidth(), 8 * 22);
  EXPECT_EQ(view->horizontalPage(), 8 * 22);
  EXPECT_EQ(view->GetScrollRange(wxHORIZONTAL), 16 * 22);
  for (int i = 0; i < 3; ++i) Scroll(*view, wxEVT_SCROLLWIN_LINEDOWN, wxHORIZONTAL);
  EXPECT_EQ(view->horizontalPosition(), 2);
  EXPECT_EQ(font_grid::ColumnsDrawn(view->Geometry()), 0);
  const wxImage image = Render(*view);
  int dark = 0;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x) dark += image.GetRed(x, y) != 255;
  EXPECT_EQ(dark, 0) << "the empty band is all white";
  Scroll(*view, wxEVT_SCROLLWIN_PAGEUP, wxHORIZONTAL);
  EXPECT_EQ(view->horizontalPosition(), 1);
  EXPECT_EQ(font_grid::ColumnsDrawn(view->Geometry()), 8);

  // A dragged thumb moves by bands too: to the nearest band start, and at
  // the end of its track to the last band.
  Scroll(*view, wxEVT_SCROLLWIN_THUMBTRACK, wxHORIZONTAL, 40);
  EXPECT_EQ(view->horizontalPosition(), 0);
  Scroll(*view, wxEVT_SCROLLWIN_THUMBRELEASE, wxHORIZONTAL, 8 * 22);
  EXPECT_EQ(view->horizontalPosition(), 2);
  EXPECT_EQ(view->GetScrollPos(wxHORIZONTAL), 8 * 22);
  frame->Destroy();
  PumpEvents();
}

TEST_F(ShowFontTest, ClosingRemovesTheResourceItInstalled) {
  std::unique_ptr<CShowFontDlg> dialog = Open(fonts_->ascii);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->fontsAdded(), 1);
  EXPECT_EQ(platform::InstalledFontResources(), std::vector<std::string>{fonts_->ascii});
  // The caller has moved on to another file meanwhile.
  context_.workingPath = fonts_->kanji;
  wxCommandEvent close(wxEVT_BUTTON, kClose);
  close.SetEventObject(dialog.get());
  dialog->GetEventHandler()->ProcessEvent(close);
  EXPECT_EQ(dialog->GetReturnCode(), IDCANCEL);
  dialog.reset();
  EXPECT_TRUE(platform::InstalledFontResources().empty());
}

TEST_F(ShowFontTest, FilesThatCannotBeShownGiveMessage147) {
  ScratchDir dir;
  WriteFile(dir / "garbage.fon", "MZ this is no font at all");
  ExpectRefused(dir / "garbage.fon");
  ExpectRefused(dir / "missing.fon");

  // A Windows .FON file: the same raster fonts, but no private resource.
  std::string bytes = ReadFile(fonts_->ascii);
  const size_t name = bytes.find("\4SNF2");
  ASSERT_NE(name, std::string::npos);
  bytes[name + 4] = '3';
  WriteFile(dir / "windows.fon", bytes);
  ExpectRefused(dir / "windows.fon");

  // A converted file under another name has no face of the name looked for.
  WriteFile(dir / "renamed.fon", ReadFile(fonts_->ascii));
  ExpectRefused(dir / "renamed.fon");
}

}  // namespace
