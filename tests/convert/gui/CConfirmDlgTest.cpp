// SPDX-License-Identifier: MIT
// The confirmation dialog names the file it concerns as it is on disk.
#include "convert/gui/CConfirmDlg.h"

#include <gtest/gtest.h>

#include "support/TestFiles.h"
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
