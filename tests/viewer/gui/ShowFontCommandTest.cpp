// SPDX-License-Identifier: MIT
// Show Font from the main window: the menu command and the double click on
// the FON list open the dialog for the list's anchor item.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "app/CMainDlg.h"
#include "operations/ConvertFont.h"
#include "support/TestFiles.h"
#include "support/gui/GuiTest.h"
#include "support/gui/MainWindowFixture.h"
#include "viewer/gui/CShowFontDlg.h"

namespace {

using namespace main_ids;
using testing_support::ScratchDir;
using testing_support::WriteFile;

class ShowFontCommandTest : public testing_support::MainWindowFixture {
 protected:
  void SetUp() override {
    MainWindowFixture::SetUp();
    WriteFile(work / "fonts.dir", "0     \r\n");
    for (const char* name : {"alpha", "beta", "gamma"}) {
      const std::string bdf = sources / (std::string(name) + ".bdf");
      WriteFile(bdf, testing_support::SimpleBdf(std::string("-Test-") + name +
                                                    "-Medium-R-Normal--10-100-75-75-C-80-ISO8859-1",
                                                32, 126));
      std::string resultName;
      ASSERT_EQ(ConvertFont(work.path(), bdf, resultName, kTypeBdf), Successful);
    }
    OpenWindow(work.path());
  }
  void Send(wxEventType type, int id) {
    wxCommandEvent event(type, id);
    event.SetEventObject(dialog_.get());
    dialog_->GetEventHandler()->ProcessEvent(event);
  }
  // Runs send and expects the Show Font dialog of file, answered with Close.
  void ExpectShown(const std::function<void()>& send, const std::string& file) {
    bool seen = false;
    wxTEST_DIALOG(send(), ExpectDialog<CShowFontDlg>(IDCANCEL, [&](CShowFontDlg* shown) {
                    seen = true;
                    EXPECT_EQ(shown->fontPath(), work / file);
                    EXPECT_EQ(shown->GetDlgItemText(show_font_ids::kPage), "Row 0x00 (1 of 1)");
                  }));
    EXPECT_TRUE(seen) << file;
    EXPECT_EQ(dialog_->context().workingPath, work / file);
  }

  ScratchDir work, sources;
};

TEST_F(ShowFontCommandTest, MenuCommandShowsTheAnchorItem) {
  FileListBox* fon = dialog_->Item<FileListBox>(kFonList);
  ASSERT_EQ(fon->GetCount(), 3u);
  fon->SetSelected(1);
  fon->SetAnchor(1);
  ExpectShown([this] { Send(wxEVT_MENU, ToolkitMenuId(res::kCmdShowFont)); }, "beta.fon");
  // The FON list's state was refreshed first: one name selected of three.
  EXPECT_TRUE(dialog_->IsDlgItemEnabled(kDelete));
  EXPECT_EQ(dialog_->GetDlgItemText(kSelectAllFon), "S&elect All ");
}

TEST_F(ShowFontCommandTest, DoubleClickShowsTheAnchorItem) {
  FileListBox* fon = dialog_->Item<FileListBox>(kFonList);
  // A selection from gamma up to alpha is anchored on gamma.
  fon->SetSelected(0);
  fon->SetSelected(1);
  fon->SetSelected(2);
  fon->SetAnchor(2);
  ExpectShown([this] { Send(wxEVT_LISTBOX_DCLICK, kFonList); }, "gamma.fon");
}

TEST_F(ShowFontCommandTest, NothingWithoutAnAnchorItem) {
  // Show Font writes the file's path into the working path before it makes
  // the dialog; an unchanged one says no dialog was made.
  const std::string before = dialog_->context().workingPath;
  Send(wxEVT_LISTBOX_DCLICK, kFonList);
  EXPECT_EQ(dialog_->context().workingPath, before);
}

}  // namespace
