// SPDX-License-Identifier: MIT
#include "app/CMainDlg.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

#include <wx/stattext.h>

#include "platform/wx/HelpWindow.h"
#include "support/TestFiles.h"
#include "support/gui/GuiTest.h"
#include "support/gui/MainWindowFixture.h"

namespace {

using namespace main_ids;
using testing_support::ScratchDir;
using testing_support::WriteFile;

const std::string kTestPrograms = std::string(GLYPHDESK_TEST_BINARY_DIR) + "/test-programs/";

// Runs the main window in a scratch directory, which is the process's
// current directory while the window is made (both trees start there).
class MainWindowTest : public testing_support::MainWindowFixture {
 protected:
  CMainDlg& Open() { return OpenWindow(work.path()); }
  bool MenuEnabled(size_t popup, int id) {
    wxMenu* menu = dialog_->MenuPopup(popup);
    dialog_->OnInitMenuPopup(menu);
    return CDialog::IsMenuCommandEnabled(menu, id);
  }

  ScratchDir work;
};

TEST_F(MainWindowTest, StartsWithItsTitleListsAndButtons) {
  for (const char* name : {"a.pcf", "b.BDF", "c.pcf.Z", "readme.txt", "x.fon", "Y.FON", ".hidden.pcf",
                           "d.pcf.gz", "E.BDF.GZ", "x.gz"})
    WriteFile(work / name, "");
  mkdir((work / "sub.bdf").c_str(), 0755);
  CMainDlg& dialog = Open();
  // The title names the destination.
  EXPECT_EQ(dialog.GetTitle().utf8_string(),
            "Tarnwick Font Manager \u2014 " + work.path().substr(0, work.path().size() - 1));
  EXPECT_EQ(Names(kBdfList),
            (std::vector<std::string>{"a.pcf", "b.BDF", "c.pcf.Z", "d.pcf.gz", "E.BDF.GZ"}));
  EXPECT_EQ(Names(kFonList), (std::vector<std::string>{"x.fon", "Y.FON"}));
  EXPECT_EQ(dialog.GetDlgItemText(kSelectAllBdf), "&Select All");
  EXPECT_EQ(dialog.GetDlgItemText(kSelectAllFon), "S&elect All ");
  EXPECT_TRUE(dialog.IsDlgItemEnabled(kSelectAllBdf));
  EXPECT_TRUE(dialog.IsDlgItemEnabled(kSelectAllFon));
  EXPECT_FALSE(dialog.IsDlgItemEnabled(kConvert));
  EXPECT_FALSE(dialog.IsDlgItemEnabled(kDelete));
  EXPECT_EQ(dialog.context().mainWindow, &dialog);
  EXPECT_EQ(dialog.context().sourcePath, work.path().substr(0, work.path().size() - 1));
}

TEST_F(MainWindowTest, EscapeLeavesTheWindowOpen) {
  CMainDlg& dialog = Open();
  dialog.SetReturnCode(0);
  wxKeyEvent key(wxEVT_CHAR_HOOK);
  key.m_keyCode = WXK_ESCAPE;
  key.SetEventObject(&dialog);
  dialog.GetEventHandler()->ProcessEvent(key);
  EXPECT_EQ(dialog.GetReturnCode(), 0);
  EXPECT_TRUE(dialog.IsShown());
}

TEST_F(MainWindowTest, ActionsMenuFollowsTheDestination) {
  CMainDlg& dialog = Open();
  // An empty FON list, no fonts.dir.
  EXPECT_FALSE(MenuEnabled(1, res::kCmdBuildFontsDir));
  EXPECT_FALSE(MenuEnabled(1, res::kCmdShowFont));
  EXPECT_FALSE(MenuEnabled(1, res::kCmdEditFontsDatabase));

  WriteFile(work / "a.fon", "");
  WriteFile(work / "b.fon", "");
  WriteFile(work / "fonts.dir", "0     \r\n");
  dialog.destination().FillList();
  EXPECT_TRUE(MenuEnabled(1, res::kCmdBuildFontsDir));
  EXPECT_TRUE(MenuEnabled(1, res::kCmdEditFontsDatabase));
  FileListBox* fon = dialog.Item<FileListBox>(kFonList);
  fon->SetSelected(0);
  EXPECT_TRUE(MenuEnabled(1, res::kCmdShowFont));
  fon->SetSelected(1);
  EXPECT_FALSE(MenuEnabled(1, res::kCmdShowFont));
  EXPECT_EQ(dialog.context().workingPath, dialog.destination().directory());
}

TEST_F(MainWindowTest, SelectAllFollowsTheSelection) {
  for (const char* name : {"a.bdf", "b.bdf", "c.bdf"}) WriteFile(work / name, "");
  CMainDlg& dialog = Open();
  FileListBox* bdf = dialog.Item<FileListBox>(kBdfList);

  dialog.sources().ToggleSelect();
  EXPECT_EQ(bdf->SelectedCount(), 3);
  EXPECT_EQ(dialog.GetDlgItemText(kSelectAllBdf), "De&select All");
  EXPECT_TRUE(dialog.IsDlgItemEnabled(kConvert));
  // Every name selected by hand while the flag is already set offers
  // selection again.
  dialog.sources().OnSelChange();
  EXPECT_EQ(dialog.GetDlgItemText(kSelectAllBdf), "&Select All");
  EXPECT_EQ(dialog.sources().allSelected(), 0);

  bdf->SelectAll(false);
  bdf->SetSelected(1);
  dialog.sources().OnSelChange();
  EXPECT_EQ(dialog.GetDlgItemText(kSelectAllBdf), "&Select All");
  bdf->SelectAll(true);
  dialog.sources().OnSelChange();
  EXPECT_EQ(dialog.GetDlgItemText(kSelectAllBdf), "De&select All");
  EXPECT_EQ(dialog.sources().allSelected(), 1);

  // An empty list whose flag is 0 turns to the deselect caption, but
  // offers no Delete: there is nothing to delete.
  dialog.destination().FillList();
  dialog.destination().OnSelChange();
  EXPECT_EQ(dialog.GetDlgItemText(kSelectAllFon), "D&eselect All ");
  EXPECT_FALSE(dialog.IsDlgItemEnabled(kDelete));
  EXPECT_FALSE(dialog.IsDlgItemEnabled(kSelectAllFon));
}

TEST_F(MainWindowTest, SupportLibraryGetsItsCommands) {
  const std::string library = kTestPrograms + "libkrsuphn.so";
  ASSERT_TRUE(testing_support::Exists(library)) << library;
  setenv("KRSUPHN_LOG", (work / "calls.log").c_str(), 1);
  // A copy in the current directory must never be loaded.
  WriteFile(work / "libkrsuphn.so", testing_support::ReadFile(library));
  Open();
  for (int id = kFirstSupportCommand; id <= kLastSupportCommand; ++id) Command(id);
  EXPECT_EQ(testing_support::ReadFile(work / "calls.log"), "");
  dialog_.reset();

  WriteFile(install / "libkrsuphn.so", testing_support::ReadFile(library));
  Open();
  Command(2000);
  Command(2006);
  dialog_->Close();
  std::string calls = testing_support::ReadFile(work / "calls.log");
  unsetenv("KRSUPHN_LOG");
  EXPECT_NE(calls.find("KRSuppAttach"), std::string::npos) << calls;
  EXPECT_NE(calls.find("QZV_VezeDizager"), std::string::npos) << calls;
  char instance[32];
  snprintf(instance, sizeof instance, "instance=0x%lx\n",
           static_cast<unsigned long>(reinterpret_cast<uintptr_t>(wxTheApp)));
  ASSERT_NE(wxTheApp, nullptr);
  EXPECT_NE(calls.find(instance), std::string::npos) << calls;
  EXPECT_NE(calls.find("2000"), std::string::npos) << calls;
  EXPECT_NE(calls.find("2006"), std::string::npos) << calls;
  EXPECT_NE(calls.find("KRSuppDetach"), std::string::npos) << calls;
}

// The version the build was configured with, as CMake recorded it.
std::string ProjectVersion() {
  const std::string cache =
      testing_support::ReadFile(std::string(GLYPHDESK_TEST_BINARY_DIR) + "/CMakeCache.txt");
  const std::string key = "CMAKE_PROJECT_VERSION:STATIC=";
  const size_t at = cache.find(key);
  if (at == std::string::npos) return std::string();
  const size_t start = at + key.size();
  return cache.substr(start, cache.find('\n', start) - start);
}

// Help > Help and F1 show the installed guide in the program's own window;
// no program is started for it, even where a viewer is there to start.
TEST_F(MainWindowTest, HelpShowsTheInstalledGuideAndAboutShowsItsBox) {
  const std::string docs = std::string(GLYPHDESK_SOURCE_DIR) + "/docs/";
  WriteFile(install / "glyphdesk.html", testing_support::ReadFile(docs + "glyphdesk.html"));
  setenv("GLYPHDESK_HELP_VIEWER", (kTestPrograms + "help_viewer_test").c_str(), 1);
  setenv("GLYPHDESK_TEST_VIEWER_LOG", (work / "viewer.log").c_str(), 1);
  CMainDlg& dialog = Open();
  const std::function<void()> ways[] = {
      [&] { Command(res::kCmdHelp); },
      [&] {
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_F1;
        key.SetEventObject(&dialog);
        dialog.GetEventHandler()->ProcessEvent(key);
      },
  };
  for (const auto& way : ways) {
    bool shown = false;
    wxTEST_DIALOG(way(), ExpectDialog<HelpWindow>(wxID_CANCEL, [&](HelpWindow* help) {
                    shown = true;
                    EXPECT_EQ(help->guidePath(), install.path() + "glyphdesk.html");
                    EXPECT_TRUE(help->guideLoaded());
                    EXPECT_EQ(help->GetTitle().utf8_string(),
                              "Tarnwick Font Manager \u2014 User Guide");
                  }));
    EXPECT_TRUE(shown);
  }
  // The menu item names its key, as a menu does.
  wxMenu* helpMenu = dialog.MenuPopup(2);
  ASSERT_NE(helpMenu, nullptr);
  const wxMenuItem* help = helpMenu->FindItem(ToolkitMenuId(res::kCmdHelp));
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->GetItemLabel().AfterFirst('\t'), "F1");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(testing_support::Exists(work / "viewer.log")) << "a viewer was started";
  unsetenv("GLYPHDESK_HELP_VIEWER");
  unsetenv("GLYPHDESK_TEST_VIEWER_LOG");

  std::string title;
  std::vector<std::string> texts;
  wxTEST_DIALOG(Command(res::kCmdAbout), ExpectDialog<wxDialog>(wxID_OK, [&](wxDialog* box) {
                  title = box->GetTitle().ToStdString(wxConvUTF8);
                  for (wxWindow* child : box->GetChildren())
                    if (auto* text = dynamic_cast<wxStaticText*>(child))
                      texts.push_back(text->GetLabel().ToStdString(wxConvUTF8));
                }));
  EXPECT_EQ(title, "About Tarnwick Font Manager");
  EXPECT_EQ(texts, (std::vector<std::string>{"Tarnwick Font Manager", "Version " + ProjectVersion(),
                                             "Part of the Tarnwick X server suite"}));
}

}  // namespace
