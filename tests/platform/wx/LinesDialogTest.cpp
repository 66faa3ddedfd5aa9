// SPDX-License-Identifier: MIT
// The list that takes what a message box would hold: hundreds of lines
// stay in a list that scrolls, and the text and OK stay in view on an
// 800x600 screen and at a 16 pt font on 1024x768.
#include <gtest/gtest.h>
#include <wx/display.h>

#include <string>
#include <vector>

#include "platform/wx/LinesDialog.h"
#include "support/gui/ControlsInView.h"
#include "support/gui/GuiTest.h"

namespace {

TEST(LinesDialogTest, ManyLinesStayInAListAndOkInView) {
  std::vector<std::string> lines;
  for (int i = 0; i < 300; ++i)
    lines.push_back("font" + std::to_string(i) + ".pcf: the X server refuses to open this font");
  struct Case {
    wxSize room;
    int points;
  };
  for (const Case& c : {Case{testing_support::RoomOn(800, 600), 0},
                        Case{testing_support::RoomOn(1024, 768), 16}}) {
    LinesDialog dialog(nullptr, "Tarnwick Font Manager", "Converted, with these notes:", lines);
    EXPECT_TRUE(dialog.GetWindowStyleFlag() & wxRESIZE_BORDER);
    EXPECT_EQ(dialog.Lines(), lines);
    EXPECT_EQ(dialog.Text(), "Converted, with these notes:");
    // Its first size is within the screen it opens on, whatever that is.
    const wxRect screen = wxDisplay(0u).GetClientArea();
    EXPECT_LE(dialog.GetSize().GetWidth(), screen.GetWidth());
    EXPECT_LE(dialog.GetSize().GetHeight(), screen.GetHeight());
    if (c.points) testing_support::UseFontSize(dialog, c.points);
    dialog.SetClientSize(c.room);
    dialog.Layout();
    testing_support::ExpectControlsInView(dialog);
    wxWindow* ok = dialog.FindWindow(wxID_OK);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->CanAcceptFocusFromKeyboard());
    EXPECT_EQ(dialog.GetEscapeId(), wxID_OK);
  }
}

}  // namespace
