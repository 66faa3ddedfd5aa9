// SPDX-License-Identifier: MIT
// The program's help viewer: the HTML user guide shown in a window of the
// program itself (the toolkit's HTML view), so that help needs no browser
// or other program on the machine.
#pragma once

#include <wx/dialog.h>

#include <string>

class wxButton;
class wxHtmlWindow;

// Control ids of the help window.
namespace help_ids {
constexpr int kPage = 100;
constexpr int kBack = 101;
constexpr int kOpenInBrowser = 102;
}  // namespace help_ids

// A resizable dialog with the guide, Back, Open in Browser (only when the
// desktop has a viewer, platform::CanOpenDocuments) and Close. It is modal:
// the main window is itself a modal dialog, and the toolkit gives input to
// the topmost modal window alone.
class HelpWindow : public wxDialog {
 public:
  // Loads the guide at guidePath; its <title> becomes the window's title.
  // A guide that cannot be read is shown as a page naming the file.
  HelpWindow(wxWindow* owner, const std::string& guidePath);

  // The window's size where the screen has room (in DIPs): about a printed
  // page; the guide's pictures fit its width.
  static constexpr int kUsualWidth = 760;
  static constexpr int kUsualHeight = 680;

  const std::string& guidePath() const { return guide_path_; }
  // Whether the guide itself (not the page about its absence) is shown.
  bool guideLoaded() const { return guide_loaded_; }
  wxHtmlWindow* page() const { return page_; }
  // The Open in Browser button; null when there is no viewer to start.
  wxButton* openInBrowser() const { return open_in_browser_; }

 private:
  void ShowMissingGuide();
  void OnBack(wxCommandEvent&);
  void OnOpenInBrowser(wxCommandEvent&);

  std::string guide_path_;
  bool guide_loaded_ = false;
  wxHtmlWindow* page_ = nullptr;
  wxButton* back_ = nullptr;
  wxButton* open_in_browser_ = nullptr;

  wxDECLARE_EVENT_TABLE();
};

// Shows the guide at guidePath modally over owner and returns when the user
// closes it. Nothing is reported when the guide is missing beyond the
// window's own page saying so.
void ShowHelpWindow(wxWindow* owner, const std::string& guidePath);
