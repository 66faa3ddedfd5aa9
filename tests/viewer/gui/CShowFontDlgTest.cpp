// SPDX-License-Identifier: MIT
// The Show Font dialog and its glyph grid on the system's X fonts, converted
// and as source previews, under a real X server. The fonts' BDF text
// (pcf2bdf), read here on its own, is the independent account of what each
// glyph is and where it goes.
#include "viewer/gui/CShowFontDlg.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/display.h>
#include <wx/dcscreen.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>

#include <algorithm>
#include <cstdio>

#include "operations/ConvertFont.h"
#include "platform/posix/Files.h"
#include "convert/FontFileType.h"
#include "res/StringTable.h"
#include "support/BdfGlyphs.h"
#include "support/TestFiles.h"
#include "support/gui/ControlsInView.h"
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

const std::string k75dpi = "/usr/share/fonts/X11/75dpi/";

// The fonts every test looks at, converted once: a one-byte font of codes
// 32 to 126 made here, the proportional helvB14 and the two-byte jiskan24
// (rows 33 to 116).
struct Fonts {
  ScratchDir sources, dir;
  std::string ascii, latin, kanji;
  bool ok = true;

  Fonts() {
    WriteFile(dir / "fonts.dir", "0     \r\n");
    WriteFile(sources / "ascii.bdf", testing_support::SimpleBdf(kAsciiXlfd, 32, 126));
    ok = Convert(sources / "ascii.bdf", kTypeBdf, ascii) &&
         Gunzip(k75dpi + "helvB14-ISO8859-1.pcf.gz", sources / "helvB14-ISO8859-1.pcf") &&
         Convert(sources / "helvB14-ISO8859-1.pcf", kTypePcf, latin) &&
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

class ShowFontTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { fonts_ = new Fonts; }
  static void TearDownTestSuite() {
    delete fonts_;
    fonts_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(fonts_->ok) << "the test fonts cannot be converted"; }

  static std::unique_ptr<CShowFontDlg> Shown(std::unique_ptr<CShowFontDlg> dialog,
                                             const std::string& path) {
    EXPECT_TRUE(dialog->CreateFromTemplate());
    if (dialog->ended()) {
      ADD_FAILURE() << path << " was refused";
      return nullptr;
    }
    dialog->Show();
    PumpEvents();
    return dialog;
  }
  std::unique_ptr<CShowFontDlg> Open(const std::string& path) {
    context_.workingPath = path;
    return Shown(std::make_unique<CShowFontDlg>(&context_, nullptr), path);
  }
  static std::unique_ptr<CShowFontDlg> Preview(const std::string& path) {
    return Shown(std::make_unique<CShowFontDlg>(path, FontFileType(path), nullptr), path);
  }
  static wxImage Render(const CFontView& view) { return view.Render(view.GetClientSize()); }

  // Compares every cell in view with the BDF's glyph at the offsets the
  // BDF gives, pixel for pixel at the view's zoom; returns the ink pixels.
  static int ExpectPlacedAsInBdf(const CFontView& view, const testing_support::ParsedBdf& bdf) {
    const wxImage image = Render(view);
    const font_grid::Grid g = view.Geometry();
    const view_font::CellBox& box = view.font()->cell;
    const int zoom = view.zoom();
    int ink = 0;
    for (int r = 0; r < font_grid::RowsDrawn(g); ++r)
      for (int c = 0; c < font_grid::ColumnsDrawn(g); ++c) {
        const int code = font_grid::CellCode(g, r, c);
        const testing_support::ParsedBdfGlyph* glyph =
            font_grid::InColumnRange(g, code) ? bdf.Shown(view.currentRow * 256 + code) : nullptr;
        const font_grid::Point at = font_grid::CellOrigin(g, code);
        int mismatches = 0;
        for (int y = 0; y < box.height() * zoom; ++y)
          for (int x = 0; x < box.width() * zoom; ++x) {
            const int fx = x / zoom, fy = y / zoom;
            const bool want = glyph && glyph->Ink(fx - (glyph->offsetX - box.left),
                                                  fy - (box.ascent - glyph->ascent()));
            const bool black = image.GetRed(at.x + x, at.y + y) == 0;
            if (want != black) ++mismatches;
            ink += want;
          }
        EXPECT_EQ(mismatches, 0) << "code " << code << " of row " << view.currentRow;
      }
    return ink;
  }
  // The box every glyph of the BDF fits in.
  static view_font::CellBox BdfBox(const testing_support::ParsedBdf& bdf) {
    view_font::CellBox box{0, 0, bdf.fontAscent, bdf.fontDescent};
    for (const auto& [code, g] : bdf.glyphs) {
      box.left = std::min({box.left, g.offsetX, g.width});
      box.right = std::max({box.right, g.offsetX + g.boxWidth, g.width});
      box.ascent = std::max(box.ascent, g.ascent());
      box.descent = std::max(box.descent, -g.offsetY);
    }
    return box;
  }
  static void Click(CFontView& view, int x, int y) {
    wxMouseEvent event(wxEVT_LEFT_UP);
    event.m_x = x;
    event.m_y = y;
    event.SetEventObject(&view);
    view.GetEventHandler()->ProcessEvent(event);
  }
  static void Wheel(CFontView& view, int rotation) {
    wxMouseEvent event(wxEVT_MOUSEWHEEL);
    event.m_wheelRotation = rotation;
    event.m_wheelDelta = 120;
    event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
    event.SetEventObject(&view);
    view.GetEventHandler()->ProcessEvent(event);
    PumpEvents();
  }
  // A key as the dialog hears it first, whatever has the focus.
  static void Key(CShowFontDlg& dialog, int code, bool control = false) {
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = code;
    event.m_controlDown = control;
    event.SetEventObject(&dialog);
    dialog.GetEventHandler()->ProcessEvent(event);
    PumpEvents();
  }
  // Saves the dialog as the screen shows it, when the environment names a
  // folder for screenshots (docs/ is made so).
  static void Screenshot(CShowFontDlg& dialog, const std::string& name) {
    const char* dir = getenv("GLYPHDESK_SCREENSHOTS");
    if (!dir || !*dir) return;
    dialog.Raise();
    dialog.Refresh();
    dialog.Update();
    for (int i = 0; i < 40; ++i) {
      PumpEvents();
      wxMilliSleep(25);
    }
    const wxRect rect = dialog.GetScreenRect();
    wxBitmap bitmap(rect.GetWidth(), rect.GetHeight(), 24);
    {
      wxMemoryDC memory(bitmap);
      wxScreenDC screen;
      memory.Blit(0, 0, rect.GetWidth(), rect.GetHeight(), &screen, rect.GetX(), rect.GetY());
    }
    bitmap.SaveFile(std::string(dir) + "/" + name, wxBITMAP_TYPE_PNG);
  }
  void ExpectRefused(const std::string& path, const std::string& message, int sourceType = -1) {
    context_.workingPath = path;
    std::unique_ptr<CShowFontDlg> dialog =
        sourceType < 0 ? std::make_unique<CShowFontDlg>(&context_, nullptr)
                       : std::make_unique<CShowFontDlg>(path, sourceType, nullptr);
    int code = 0;
    wxTEST_DIALOG(code = dialog->DoModal(),
                  ExpectDialog<wxMessageDialog>(wxID_OK, [&](wxMessageDialog* box) {
                    EXPECT_EQ(box->GetMessage(), message);
                    EXPECT_EQ(box->GetTitle(), "Tarnwick Font Manager");
                  }));
    EXPECT_EQ(code, IDCANCEL) << path;
    EXPECT_FALSE(dialog->IsShown()) << path;
  }

  static Fonts* fonts_;
  MainContext context_;
};

Fonts* ShowFontTest::fonts_ = nullptr;

// A proportional 75dpi font's page, converted and as a preview of its
// .pcf.gz, matches its BDF glyph by glyph and position by position.
TEST_F(ShowFontTest, ProportionalFontIsPlacedByItsMetrics) {
  const std::string source = k75dpi + "helvB14-ISO8859-1.pcf.gz";
  const testing_support::ParsedBdf bdf =
      testing_support::ReadBdfGlyphs(testing_support::PcfToBdf(source));
  ASSERT_GT(bdf.glyphs.size(), 150u);
  const view_font::CellBox box = BdfBox(bdf);
  for (bool preview : {false, true}) {
    std::unique_ptr<CShowFontDlg> dialog = preview ? Preview(source) : Open(fonts_->latin);
    ASSERT_TRUE(dialog);
    CFontView& view = dialog->grid();
    EXPECT_EQ(dialog->GetDlgItemText(kName),
              "-adobe-helvetica-bold-r-normal--14-140-75-75-p-82-iso8859-1");
    EXPECT_EQ(dialog->GetDlgItemText(kPage), "Row 0x00 (1 of 1)");
    EXPECT_EQ(view.cellWidth, 2 * 4 + box.width());
    EXPECT_EQ(view.cellHeight, 2 * 4 + box.height());
    EXPECT_EQ(view.rowsShown(), view.gridRows()) << "the dialog opens as large as the font needs";
    EXPECT_EQ(view.columnsShown(), 16);
    EXPECT_GT(ExpectPlacedAsInBdf(view, bdf), 1000) << (preview ? "preview" : "converted");
    if (!preview) {
      dialog->GoTo("0x6A");
      dialog->SetSampleText("Bearings: Vj fj AV");
      Screenshot(*dialog, "show-font.png");
    }
  }
}

TEST_F(ShowFontTest, OneByteFontHasOneRow) {
  auto dialog = Open(fonts_->ascii);
  ASSERT_TRUE(dialog);
  CFontView& view = dialog->grid();
  const size_t slash = fonts_->ascii.rfind('/');
  EXPECT_EQ(dialog->GetTitle(), "Tarnwick Show Font - " + fonts_->ascii.substr(slash + 1) + " (" +
                                    fonts_->ascii.substr(0, slash) + ")");
  EXPECT_EQ(dialog->GetDlgItemText(kPage), "Row 0x00 (1 of 1)");
  EXPECT_FALSE(dialog->IsDlgItemEnabled(kNextPage));
  EXPECT_FALSE(dialog->IsDlgItemEnabled(kPreviousPage));
  EXPECT_EQ(view.GetClassInfo()->GetClassName(), wxString("CFontView"));
  EXPECT_EQ(view.GetId(), kGrid);
  EXPECT_EQ(view.gridRows(), 8);
  Click(view, 1 * view.cellWidth + 2, 4 * view.cellHeight + 2);
  EXPECT_EQ(dialog->GetDlgItemText(kCharacter), "0x0041 (65)");
  EXPECT_EQ(view.selected(), 65);
  Click(view, 2, 2);
  EXPECT_EQ(dialog->GetDlgItemText(kCharacter), "No Character");
  EXPECT_EQ(view.selected(), 65) << "an empty cell selects nothing";
}

// PgUp/PgDn, Home/End and the arrows, the Go to box, and Escape on the
// last page, on a two-byte font's source preview.
TEST_F(ShowFontTest, KeysAndGoToMoveThroughTheFont) {
  auto dialog = Preview(kMisc + "jiskan24.pcf.gz");
  ASSERT_TRUE(dialog);
  CFontView& view = dialog->grid();
  EXPECT_EQ(dialog->GetDlgItemText(kPage), "Row 0x21 (1 of 84)");
  Key(*dialog, WXK_PAGEDOWN);
  EXPECT_EQ(dialog->GetDlgItemText(kPage), "Row 0x22 (2 of 84)");
  EXPECT_EQ(view.currentRow, 0x22);
  Key(*dialog, WXK_RIGHT);
  EXPECT_EQ(dialog->GetDlgItemText(kCharacter), "0x2221 (33)") << "the first code selected";
  Key(*dialog, WXK_DOWN);
  Key(*dialog, WXK_RIGHT);
  EXPECT_EQ(dialog->GetDlgItemText(kCharacter), "0x2232 (50)");
  Key(*dialog, WXK_PAGEUP);
  EXPECT_EQ(dialog->GetDlgItemText(kCharacter), "0x2132 (50)") << "updated with the page";
  Key(*dialog, WXK_END);
  EXPECT_EQ(dialog->GetDlgItemText(kPage), "Row 0x74 (84 of 84)");
  EXPECT_FALSE(dialog->IsDlgItemEnabled(kNextPage));
  Key(*dialog, WXK_HOME);
  EXPECT_EQ(view.currentRow, 0x21);

  EXPECT_TRUE(dialog->GoTo("0x3042"));
  EXPECT_EQ(dialog->GetDlgItemText(kPage), "Row 0x30 (16 of 84)");
  EXPECT_EQ(dialog->GetDlgItemText(kCharacter), "0x3042 (66)");
  EXPECT_GE(0x42 / 16, view.verticalPosition());
  EXPECT_LT(0x42 / 16, view.verticalPosition() + view.rowsShown()) << "the code is in view";
  EXPECT_TRUE(dialog->GoTo("12414")) << "decimal 0x307E";
  EXPECT_EQ(dialog->GetDlgItemText(kCharacter), "0x307E (126)");
  bool refused = false;
  wxTEST_DIALOG(refused = !dialog->GoTo("U+4E00"),
                ExpectDialog<wxMessageDialog>(wxID_OK, [](wxMessageDialog* box) {
                  EXPECT_EQ(box->GetMessage(), "U+4E00 is no code of this font.");
                }));
  EXPECT_TRUE(refused) << "column 0 is outside the font's columns";

  // On the last page, with the focus where Next Page was, Escape closes.
  dialog->ShowRow(0x73);
  if (wxWindow* next = dialog->GetDlgItem(kNextPage)) next->SetFocus();
  dialog->NextPage();
  ASSERT_FALSE(dialog->IsDlgItemEnabled(kNextPage));
  wxWindow* focus = wxWindow::FindFocus();
  EXPECT_TRUE(!focus || focus->IsEnabled());
  Key(*dialog, WXK_ESCAPE);
  EXPECT_TRUE(dialog->ended());
  EXPECT_EQ(dialog->GetReturnCode(), IDCANCEL);
}

// The wheel moves one cell row a notch, and the end of the grid ends the
// view: no blank band.
TEST_F(ShowFontTest, ScrollingMovesByCellRows) {
  auto dialog = Open(fonts_->kanji);
  ASSERT_TRUE(dialog);
  CFontView& view = dialog->grid();
  // A view shorter than the font: the window's own height is the window
  // manager's to grant, the view's is the dialog's.
  view.SetClientSize(view.GetClientSize().GetWidth(), view.GetClientSize().GetHeight() / 2);
  for (int i = 0; i < 5; ++i) PumpEvents();
  ASSERT_LT(view.rowsShown(), 16);
  EXPECT_EQ(view.columnsShown(), 16) << "the bar takes the room of no column";
  Wheel(view, -120);
  EXPECT_EQ(view.verticalPosition(), 1);
  for (int i = 0; i < 20; ++i) Wheel(view, -120);
  EXPECT_EQ(view.verticalPosition(), 16 - view.rowsShown());
  EXPECT_EQ(font_grid::RowsDrawn(view.Geometry()), view.rowsShown());
  Wheel(view, 120);
  EXPECT_EQ(view.verticalPosition(), 15 - view.rowsShown());
  wxScrollWinEvent top(wxEVT_SCROLLWIN_TOP, 0, wxVERTICAL);
  view.GetEventHandler()->ProcessEvent(top);
  EXPECT_EQ(view.verticalPosition(), 0);
  wxScrollWinEvent thumb(wxEVT_SCROLLWIN_THUMBTRACK, 3, wxVERTICAL);
  view.GetEventHandler()->ProcessEvent(thumb);
  EXPECT_EQ(view.verticalPosition(), 3);
  const testing_support::ParsedBdf bdf =
      testing_support::ReadBdfGlyphs(testing_support::PcfToBdf(kMisc + "jiskan24.pcf.gz"));
  EXPECT_GT(ExpectPlacedAsInBdf(view, bdf), 1000);
}

// Integer zoom, pixel-exact: every font pixel a zoom x zoom block, the
// cells grown by as much.
TEST_F(ShowFontTest, ZoomEnlargesEveryPixel) {
  auto dialog = Open(fonts_->latin);
  ASSERT_TRUE(dialog);
  CFontView& view = dialog->grid();
  const view_font::CellBox box = view.font()->cell;
  Key(*dialog, '+', true);
  Key(*dialog, '+', true);
  EXPECT_EQ(view.zoom(), 3);
  EXPECT_EQ(view.cellWidth, 8 + 3 * box.width());
  EXPECT_EQ(view.cellHeight, 8 + 3 * box.height());
  const testing_support::ParsedBdf bdf = testing_support::ReadBdfGlyphs(
      testing_support::PcfToBdf(k75dpi + "helvB14-ISO8859-1.pcf.gz"));
  EXPECT_GT(ExpectPlacedAsInBdf(view, bdf), 1000);
  dialog->SetZoom(99);
  EXPECT_EQ(view.zoom(), 8);
  Key(*dialog, '-', true);
  EXPECT_EQ(view.zoom(), 7);
  dialog->SetZoom(0);
  EXPECT_EQ(view.zoom(), 1);
}

// The detail of a Unicode font's glyph names its character; the sample
// line draws the typed text in the font.
TEST_F(ShowFontTest, DetailAndSampleText) {
  auto dialog = Preview(kMisc + "6x13.pcf.gz");
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(dialog->font().unicode());
  EXPECT_TRUE(dialog->GoTo("U+00E9"));
  const std::vector<std::string>& lines = dialog->detail()->lines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "U+00E9 (233)");
  EXPECT_EQ(lines[1], "LATIN SMALL LETTER E WITH ACUTE");
  EXPECT_EQ(lines[2], "width 6");
  dialog->SetZoom(2);
  dialog->SetSampleText("Gr\xC3\xBC\xC3\x9F" "e \xE2\x86\x92 \xCE\xA9");
  EXPECT_EQ(dialog->sample()->codes(),
            (std::vector<int>{'G', 'r', 0xFC, 0xDF, 'e', ' ', 0x2192, ' ', 0x3A9}));
  const wxImage sample = dialog->sample()->Render(wxSize(400, 60));
  int ink = 0;
  for (int y = 0; y < sample.GetHeight(); ++y)
    for (int x = 0; x < sample.GetWidth(); ++x) ink += sample.GetRed(x, y) == 0;
  EXPECT_GT(ink, 100);
}

TEST_F(ShowFontTest, FontsThatCannotBeShownAreReported) {
  ScratchDir dir;
  WriteFile(dir / "text.fon", "no font");
  ExpectRefused(dir / "text.fon", "Failed to open Show Font dialog because an error occurred.");
  WriteFile(dir / "broken.pcf", "no font either");
  ExpectRefused(dir / "broken.pcf",
                dir / "broken.pcf" + " cannot be shown: not a font it can read, or damaged.",
                kTypePcfFile);
}

}  // namespace

// A code of the font without a glyph of its own: its cell is grey and the
// detail says the font lacks it, whatever stand-in the server draws; a
// glyph of its own has a white cell and no such line.
TEST_F(ShowFontTest, CodesTheFontLacksAreMarked) {
  struct Case {
    std::string label, path;
    bool preview;
    int lacking, own;
  };
  const std::vector<Case> cases = {
      {"converted helvB14", fonts_->latin, false, 0x01, 'A'},
      {"helvB14 source", k75dpi + "helvB14-ISO8859-1.pcf.gz", true, 0x01, 'A'},
      {"converted jiskan24", fonts_->kanji, false, 0x7429, 0x7421},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    auto dialog = c.preview ? Preview(c.path) : Open(c.path);
    ASSERT_TRUE(dialog);
    for (int code : {c.lacking, c.own}) {
      const bool lacks = code == c.lacking;
      ASSERT_TRUE(dialog->GoTo(std::to_string(code)));
      const std::vector<std::string>& lines = dialog->detail()->lines();
      const bool said =
          std::find(lines.begin(), lines.end(), StringText(ids::kLacksGlyph)) != lines.end();
      EXPECT_EQ(said, lacks) << "code " << code;
      const bool drawn = dialog->font().At(code) != nullptr;
      if (lacks)
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            StringText(drawn ? ids::kDrawsDefault : ids::kDrawsNothing)),
                  lines.end());
      dialog->SelectColumn(-1);
      const font_grid::Grid g = dialog->grid().Geometry();
      const font_grid::Point at = font_grid::CellOrigin(g, code & 0xFF);
      const wxImage image = Render(dialog->grid());
      EXPECT_EQ(image.GetRed(at.x - g.marginX + 1, at.y - g.marginY + 1), lacks ? 0xE0 : 0xFF)
          << "code " << code;
    }
  }
}

// 18x18ja has 256 rows, most of them empty: Rows lists exactly those that
// hold glyphs (as the font's own BDF text has them), and choosing one shows it.
TEST_F(ShowFontTest, RowsListTheRowsThatHoldGlyphs) {
  auto dialog = Preview(kMisc + "18x18ja.pcf.gz");
  ASSERT_TRUE(dialog);
  const testing_support::ParsedBdf bdf =
      testing_support::ReadBdfGlyphs(testing_support::PcfToBdf(kMisc + "18x18ja.pcf.gz"));
  std::vector<int> rows;
  for (const auto& [code, glyph] : bdf.glyphs)
    if (rows.empty() || rows.back() != code >> 8) rows.push_back(code >> 8);
  ASSERT_GT(rows.size(), 10u);
  EXPECT_EQ(dialog->rowsWithGlyphs(), rows);
  EXPECT_LT(rows.size(), size_t(dialog->font().lastRow - dialog->font().firstRow + 1));

  auto* choice = dynamic_cast<wxChoice*>(dialog->FindWindow(kRows));
  ASSERT_TRUE(choice);
  choice->SetSelection(int(rows.size()) - 1);
  wxCommandEvent chosen(wxEVT_CHOICE, kRows);
  chosen.SetEventObject(choice);
  choice->GetEventHandler()->ProcessEvent(chosen);
  EXPECT_EQ(dialog->grid().currentRow, rows.back());
  dialog->PreviousPage();
  EXPECT_EQ(choice->GetSelection() == wxNOT_FOUND,
            std::find(rows.begin(), rows.end(), rows.back() - 1) == rows.end());
}

// A larger zoom makes the dialog larger within the screen, not the grid
// smaller; the detail keeps the room for its lines.
TEST_F(ShowFontTest, ZoomGrowsTheDialogAndKeepsTheDetail) {
  auto dialog = Open(fonts_->latin);
  ASSERT_TRUE(dialog);
  const wxSize before = dialog->GetClientSize();
  dialog->SetZoom(8);
  for (int i = 0; i < 5; ++i) PumpEvents();
  CFontView& view = dialog->grid();
  EXPECT_GT(dialog->GetClientSize().GetWidth(), before.GetWidth());
  EXPECT_GE(view.columnsShown(), 6);
  const wxRect screen = wxDisplay(0u).GetClientArea();
  EXPECT_LE(dialog->GetSize().GetWidth(), screen.GetWidth());
  ASSERT_TRUE(dialog->GoTo("0x41"));
  wxClientDC dc(dialog.get());
  const int needed = 8 + view.font()->cell.height() * dialog->detail()->scale() + 10 +
                     int(dialog->detail()->lines().size()) * (dc.GetCharHeight() + 2);
  EXPECT_GE(dialog->detail()->GetClientSize().GetHeight(), needed);
}

// Laid out for the room it has: on 800x600 at the default font and on
// 1024x768 at a 16 pt font every control (Page and Character with their
// labels too) is in view and none over another.
TEST_F(ShowFontTest, EveryControlInViewOnSmallScreensAndLargeFonts) {
  struct Case {
    wxSize room;
    int points;
  };
  for (const Case& c : {Case{testing_support::RoomOn(800, 600), 0},
                        Case{testing_support::RoomOn(1024, 768), 16}}) {
    SCOPED_TRACE(std::to_string(c.room.GetWidth()) + " at " + std::to_string(c.points));
    auto dialog = Open(fonts_->kanji);
    ASSERT_TRUE(dialog);
    if (c.points) testing_support::UseFontSize(*dialog, c.points);
    dialog->SetClientSize(c.room);
    for (int i = 0; i < 5; ++i) PumpEvents();
    testing_support::ExpectControlsInView(*dialog);
    EXPECT_GE(dialog->grid().columnsShown(), 4);
  }
}

// Tab stops only where a key does something: the glyph's detail and the
// drawn sample take no keys and show no focus, so Tab passes them by.
TEST_F(ShowFontTest, TabPassesTheDrawnPanelsBy) {
  auto dialog = Open(fonts_->kanji);
  ASSERT_TRUE(dialog);
  for (int id : {kDetail, kSample}) {
    wxWindow* panel = dialog->FindWindow(id);
    ASSERT_TRUE(panel) << id;
    EXPECT_FALSE(panel->CanAcceptFocusFromKeyboard()) << id;
  }
  for (int id : {kClose, kGoToText, kGoTo, kZoom, kSampleText})
    EXPECT_TRUE(dialog->FindWindow(id)->CanAcceptFocusFromKeyboard()) << id;
  EXPECT_TRUE(dialog->grid().CanAcceptFocusFromKeyboard());
}
