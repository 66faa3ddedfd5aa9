// SPDX-License-Identifier: MIT
// The dialog that asks which source to convert for each file two sources
// would give: on a small screen with many such files and long paths.
#include "platform/wx/ChoiceGroupsDialog.h"

#include <gtest/gtest.h>

#include <wx/choice.h>

#include <string>
#include <vector>

#include "support/gui/ControlsInView.h"
#include "support/gui/GuiTest.h"

namespace {

// Forty files, each from a 75 dpi and a 100 dpi source of a deep folder:
// the dialog fits 800x600, its groups scroll, and each drop-down list, OK
// and Cancel are reachable with Tab.
TEST(ChoiceGroupsDialogTest, ManyGroupsOfLongPathsFitASmallScreen) {
  std::vector<ChoiceGroupsDialog::Group> groups;
  for (int i = 0; i < 40; ++i) {
    const std::string name = "helvBO" + std::to_string(10 + i) + "-ISO8859-1";
    groups.push_back({name + ".fon from",
                      {"/usr/share/fonts/X11/75dpi/" + name + ".pcf.gz (75 dpi)",
                       "/usr/share/fonts/X11/100dpi/" + name + ".pcf.gz (100 dpi)"}});
  }
  ChoiceGroupsDialog dialog(nullptr, "Tarnwick Font Manager",
                            "Some fonts of the selection would be written to the same file. "
                            "Choose the font to convert for each file; the others are left out.",
                            groups);
  const wxSize room = testing_support::RoomOn(800, 600);
  EXPECT_LE(dialog.GetSize().GetWidth(), room.GetWidth());
  EXPECT_LE(dialog.GetSize().GetHeight(), room.GetHeight());
  PumpEvents();
  testing_support::ExpectControlsInView(dialog);
  ASSERT_EQ(dialog.GroupCount(), 40u);
  for (wxWindow* button : {dialog.FindWindow(wxID_OK), dialog.FindWindow(wxID_CANCEL)}) {
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->CanAcceptFocusFromKeyboard());
  }
  int lists = 0;
  for (wxWindow* child : dialog.GetChildren())
    for (wxWindow* inner : child->GetChildren())
      if (auto* list = dynamic_cast<wxChoice*>(inner)) {
        ++lists;
        EXPECT_TRUE(list->CanAcceptFocusFromKeyboard());
      }
  EXPECT_EQ(lists, 40);
}

}  // namespace
