// SPDX-License-Identifier: MIT
// The help window over the real user guide of docs/: shown by the program
// itself, with or without a browser on the machine.
#include "platform/wx/HelpWindow.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/html/htmlwin.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/TestFiles.h"
#include "support/gui/ControlsInView.h"
#include "support/gui/GuiTest.h"

namespace {

using testing_support::ReadFile;
using testing_support::ScratchDir;

const std::string kGuide = std::string(GLYPHDESK_SOURCE_DIR) + "/docs/glyphdesk.html";
const std::string kViewer =
    std::string(GLYPHDESK_TEST_BINARY_DIR) + "/test-programs/help_viewer_test";
const char kGuideTitle[] = "Tarnwick Font Manager \u2014 User Guide";

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_)
      setenv(name_.c_str(), old_.c_str(), 1);
    else
      unsetenv(name_.c_str());
  }

 private:
  std::string name_, old_;
  bool had_ = false;
};

std::string PageText(const HelpWindow& window) {
  return window.page()->ToText().utf8_string();
}

// A machine without a desktop: no viewer named, no xdg-open in PATH.
class HelpWindowTest : public ::testing::Test {
 protected:
  ScratchDir emptyBin;
  ScopedEnv noViewer{"GLYPHDESK_HELP_VIEWER", nullptr};
  ScopedEnv noXdgOpen{"PATH", emptyBin.path().c_str()};
};

TEST_F(HelpWindowTest, ShowsTheGuideWithItsTitleWithoutABrowser) {
  HelpWindow window(nullptr, kGuide);
  EXPECT_TRUE(window.guideLoaded());
  EXPECT_EQ(window.GetTitle().utf8_string(), kGuideTitle);
  EXPECT_EQ(window.page()->GetOpenedPageTitle().utf8_string(), kGuideTitle);
  const std::string text = PageText(window);
  // The guide's parts, as the program's window shows them.
  for (const char* part : {"The main window", "Converting fonts", "Edit Fonts Database",
                           "Show Font", "glyphdesk-cli"})
    EXPECT_NE(text.find(part), std::string::npos) << part;
  EXPECT_EQ(window.openInBrowser(), nullptr) << "no viewer on this machine";
}

// The guide at the window's usual size needs no scrolling sideways: its
// pictures are shown no wider than the page. Saves the window as the
// guide's screenshot when the environment names a folder for screenshots
// (docs/ is made so).
TEST_F(HelpWindowTest, TheGuideFitsTheWindowsWidth) {
  ScopedEnv viewer("GLYPHDESK_HELP_VIEWER", "/bin/true");  // a desktop's Open in Browser
  HelpWindow window(nullptr, kGuide);
  window.SetSize(window.FromDIP(wxSize(HelpWindow::kUsualWidth, HelpWindow::kUsualHeight)));
  window.Layout();
  window.Show();
  for (int i = 0; i < 20; ++i) {
    PumpEvents();
    wxMilliSleep(10);
  }
  wxHtmlContainerCell* cells = window.page()->GetInternalRepresentation();
  ASSERT_NE(cells, nullptr);
  const int width = window.page()->GetClientSize().x;
  ASSERT_GT(width, 0);
  cells->Layout(width);
  EXPECT_LE(cells->GetWidth(), width) << "the page is wider than the window";
  int virtualWidth = 0, virtualHeight = 0;
  window.page()->GetVirtualSize(&virtualWidth, &virtualHeight);
  EXPECT_LE(virtualWidth, window.page()->GetSize().x) << "the window scrolls sideways";

  const char* dir = getenv("GLYPHDESK_SCREENSHOTS");
  if (!dir || !*dir) return;
  window.Raise();
  window.Refresh();
  window.Update();
  for (int i = 0; i < 40; ++i) {
    PumpEvents();
    wxMilliSleep(25);
  }
  const wxRect rect = window.GetScreenRect();
  wxBitmap bitmap(rect.GetWidth(), rect.GetHeight(), 24);
  {
    wxMemoryDC memory(bitmap);
    wxScreenDC screen;
    memory.Blit(0, 0, rect.GetWidth(), rect.GetHeight(), &screen, rect.GetX(), rect.GetY());
  }
  bitmap.SaveFile(std::string(dir) + "/help-window.png", wxBITMAP_TYPE_PNG);
}

// On an 800x600 screen, and on 1024x768 with a 16 pt desktop font (the
// window opens no larger than the screen's room), the page and the buttons
// stay in view, each button reachable with Tab.
TEST_F(HelpWindowTest, EveryControlInViewOnASmallScreen) {
  ScopedEnv viewer("GLYPHDESK_HELP_VIEWER", "/bin/true");  // Open in Browser shown too
  struct Case {
    wxSize room;
    int points;
  };
  for (const Case& c : {Case{testing_support::RoomOn(800, 600), 0},
                        Case{testing_support::RoomOn(1024, 768), 16}}) {
    SCOPED_TRACE(std::to_string(c.room.GetWidth()) + " at " + std::to_string(c.points));
    HelpWindow window(nullptr, kGuide);
    ASSERT_NE(window.openInBrowser(), nullptr);
    if (c.points) testing_support::UseFontSize(window, c.points);
    window.SetClientSize(c.room);
    window.Layout();
    PumpEvents();
    testing_support::ExpectControlsInView(window);
    EXPECT_GE(window.page()->GetSize().GetHeight(), window.GetClientSize().GetHeight() / 2);
  }
}

TEST_F(HelpWindowTest, MissingGuideNamesTheFile) {
  ScratchDir dir;
  const std::string missing = dir / "glyphdesk.html";
  HelpWindow window(nullptr, missing);
  EXPECT_FALSE(window.guideLoaded());
  EXPECT_NE(PageText(window).find(missing), std::string::npos) << PageText(window);
}

TEST_F(HelpWindowTest, OpenInBrowserStartsTheViewerOnTheGuide) {
  ScratchDir dir;
  const std::string log = dir / "viewer.log";
  ScopedEnv viewer("GLYPHDESK_HELP_VIEWER", kViewer.c_str());
  ScopedEnv viewerLog("GLYPHDESK_TEST_VIEWER_LOG", log.c_str());
  HelpWindow window(nullptr, kGuide);
  ASSERT_NE(window.openInBrowser(), nullptr);
  EXPECT_FALSE(testing_support::Exists(log)) << "started before it was asked";
  wxCommandEvent click(wxEVT_BUTTON, help_ids::kOpenInBrowser);
  click.SetEventObject(window.openInBrowser());
  window.GetEventHandler()->ProcessEvent(click);
  std::string text;
  for (int i = 0; i < 100 && text.empty(); ++i) {
    text = ReadFile(log);
    if (text.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(text, kGuide + "\n");
}

}  // namespace

namespace {

// Back to the first page leaves the focus on the page, not on the Back
// button it disables, so that Escape still closes the window.
TEST_F(HelpWindowTest, EscapeClosesAfterBack) {
  HelpWindow window(nullptr, kGuide);
  window.Show();
  PumpEvents();
  wxHtmlLinkEvent clicked(help_ids::kPage, wxHtmlLinkInfo("#show"));
  clicked.SetEventObject(window.page());
  window.page()->GetEventHandler()->ProcessEvent(clicked);
  ASSERT_TRUE(window.page()->LoadPage(wxString::FromUTF8(kGuide + "#show")));
  PumpEvents();
  auto* back = dynamic_cast<wxButton*>(window.FindWindow(help_ids::kBack));
  ASSERT_TRUE(back && back->IsEnabled());
  back->SetFocus();
  PumpEvents();
  ASSERT_EQ(wxWindow::FindFocus(), back) << "this display gives no focus";
  wxCommandEvent press(wxEVT_BUTTON, help_ids::kBack);
  press.SetEventObject(back);
  back->GetEventHandler()->ProcessEvent(press);
  PumpEvents();
  EXPECT_FALSE(back->IsEnabled());
  wxWindow* focus = wxWindow::FindFocus();
  ASSERT_TRUE(focus);
  EXPECT_TRUE(focus->IsEnabled());
  EXPECT_EQ(focus, window.page());
}

}  // namespace
