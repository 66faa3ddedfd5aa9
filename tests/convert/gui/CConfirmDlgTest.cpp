// SPDX-License-Identifier: MIT
// The confirmation dialog names the file it concerns as it is on disk.
#include "convert/gui/CConfirmDlg.h"

#include <gtest/gtest.h>

#include "convert/gui/SourceAliasOffer.h"
#include "support/TestFiles.h"
#include "support/gui/ControlsInView.h"
#include "support/gui/GuiTest.h"

namespace {

using testing_support::ScratchDir;
using testing_support::WriteFile;

TEST(ConfirmDialogTest, NamesTheFileAsItIsOnDisk) {
  ScratchDir dir;
  WriteFile(dir / "Helvetica-Bold.FON", "old");
  struct Case {
    std::string asked, shown;
  };
  for (const Case& c : {Case{dir / "helvetica-bold.fon", dir / "Helvetica-Bold.FON"},
                        Case{dir / "new.fon", dir / "new.fon"}}) {
    CConfirmDlg dialog("Replace File :", c.asked, true, nullptr);
    ASSERT_TRUE(dialog.CreateFromTemplate());
    EXPECT_EQ(dialog.GetDlgItemText(confirm_ids::kPath), c.shown);
  }
}

}  // namespace

namespace {

// The alias offer of a source directory with many aliases (misc has some
// sixty) lists them in a list, not a message, and keeps its question and
// its Yes and No in view on an 800x600 screen and at a 16 pt font on
// 1024x768.
TEST(AliasOfferDialogTest, ManyAliasesStayInAListAndTheButtonsInView) {
  std::vector<std::string> lines;
  for (int i = 0; i < 80; ++i)
    lines.push_back("alias" + std::to_string(i) +
                    "    -misc-fixed-medium-r-normal--13-120-75-75-c-80-iso10646-1");
  struct Case {
    wxSize room;
    int points;
  };
  for (const Case& c : {Case{testing_support::RoomOn(800, 600), 0},
                        Case{testing_support::RoomOn(1024, 768), 16}}) {
    AliasOfferDialog offer(nullptr, "80 aliases?", lines, "Left out:", {"bad one"});
    EXPECT_TRUE(offer.GetWindowStyleFlag() & wxRESIZE_BORDER);
    EXPECT_EQ(offer.OfferedLines(), lines);
    if (c.points) testing_support::UseFontSize(offer, c.points);
    offer.SetClientSize(c.room);
    offer.Layout();
    testing_support::ExpectControlsInView(offer);
    wxWindow* yes = offer.FindWindow(wxID_YES);
    ASSERT_TRUE(yes);
    EXPECT_TRUE(yes->CanAcceptFocusFromKeyboard());
  }
}

}  // namespace

namespace {

// The confirmation is small enough for any screen: its prompt, path and
// four buttons inside it, none over another, each reachable with Tab.
TEST(ConfirmDialogTest, EveryControlInView) {
  CConfirmDlg dialog("Replace File :", "/usr/share/fonts/X11/glyphdesk/helvB14-ISO8859-1.fon", true,
                     nullptr);
  ASSERT_TRUE(dialog.CreateFromTemplate());
  EXPECT_LE(dialog.GetSize().GetWidth(), testing_support::RoomOn(800, 600).GetWidth());
  EXPECT_LE(dialog.GetSize().GetHeight(), testing_support::RoomOn(800, 600).GetHeight());
  testing_support::ExpectControlsInView(dialog);
}

}  // namespace
