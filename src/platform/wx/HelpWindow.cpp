// SPDX-License-Identifier: MIT
#include "platform/wx/HelpWindow.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/sizer.h>

#include <sys/stat.h>

#include "platform/Desktop.h"

wxBEGIN_EVENT_TABLE(HelpWindow, wxDialog)
  EVT_BUTTON(help_ids::kBack, HelpWindow::OnBack)
  EVT_BUTTON(help_ids::kOpenInBrowser, HelpWindow::OnOpenInBrowser)
wxEND_EVENT_TABLE()

namespace {

// The view of the guide: its <title> names the window, and links that
// leave the guide (web addresses) go to the desktop's browser, since the
// view itself reads local files only.
class GuideView : public wxHtmlWindow {
 public:
  explicit GuideView(wxDialog* owner)
      : wxHtmlWindow(owner, help_ids::kPage, wxDefaultPosition, wxDefaultSize,
                     wxHW_SCROLLBAR_AUTO | wxBORDER_SUNKEN),
        owner_(owner) {}

  void OnSetTitle(const wxString& title) override {
    wxHtmlWindow::OnSetTitle(title);
    if (!title.empty()) owner_->SetTitle(title);
  }

  void OnLinkClicked(const wxHtmlLinkInfo& link) override {
    const wxString href = link.GetHref();
    if (href.StartsWith("http:") || href.StartsWith("https:") || href.StartsWith("mailto:")) {
      if (platform::CanOpenDocuments()) platform::OpenDocument(href.ToStdString());
      return;
    }
    wxHtmlWindow::OnLinkClicked(link);
  }

 private:
  wxDialog* owner_;
};

wxString Escaped(const std::string& text) {
  wxString out;
  for (wxUniChar c : wxString::FromUTF8(text)) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

bool IsReadableFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The guide's screenshots are PNG files; the toolkit reads them only with
// the handler added.
void EnsurePngHandler() {
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
}

}  // namespace

HelpWindow::HelpWindow(wxWindow* owner, const std::string& guidePath)
    : wxDialog(owner, wxID_ANY, "User Guide", wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxMAXIMIZE_BOX),
      guide_path_(guidePath) {
  EnsurePngHandler();
  page_ = new GuideView(this);
  back_ = new wxButton(this, help_ids::kBack, "&Back");
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(back_);
  if (platform::CanOpenDocuments()) {
    open_in_browser_ = new wxButton(this, help_ids::kOpenInBrowser, "&Open in Browser");
    buttons->Add(open_in_browser_, 0, wxLEFT, FromDIP(6));
  }
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_CANCEL, "&Close"));
  auto* all = new wxBoxSizer(wxVERTICAL);
  all->Add(page_, 1, wxEXPAND | wxALL, FromDIP(6));
  all->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(6));
  SetSizer(all);

  // A page of text about the size of a printed one, within the screen.
  wxSize size = FromDIP(wxSize(kUsualWidth, kUsualHeight));
  const int display = wxDisplay::GetFromWindow(owner ? owner : this);
  const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0 : display).GetClientArea();
  size.DecTo(wxSize(area.width * 9 / 10, area.height * 9 / 10));
  SetSize(size);
  CentreOnParent();

  {
    wxLogNull quiet;  // a failure is shown on the page instead
    guide_loaded_ = IsReadableFile(guide_path_) &&
                    page_->LoadFile(wxFileName(wxString::FromUTF8(guide_path_)));
  }
  if (!guide_loaded_) ShowMissingGuide();
  back_->Enable(false);
  Bind(wxEVT_HTML_LINK_CLICKED, [this](wxHtmlLinkEvent& event) {
    event.Skip();
    CallAfter([this] { back_->Enable(page_->HistoryCanBack()); });
  });
  page_->SetFocus();
}

void HelpWindow::ShowMissingGuide() {
  SetTitle("User Guide");
  page_->SetPage("<html><head><title>User Guide</title></head><body>"
                 "<h3>The user guide is missing</h3>"
                 "<p>The program looks for its guide in <tt>" +
                 Escaped(guide_path_) +
                 "</tt>, which cannot be read. It is installed with the program (in "
                 "<tt>share/glyphdesk/</tt> of its prefix); the <tt>InstalledPath</tt> of the "
                 "suite's configuration, when set, names the directory instead.</p>"
                 "</body></html>");
}

void HelpWindow::OnBack(wxCommandEvent&) {
  page_->HistoryBack();
  // A button disabled under the focus would take the keys with it, Escape
  // too: the page takes the focus back first.
  if (!page_->HistoryCanBack() && wxWindow::FindFocus() == back_) page_->SetFocus();
  back_->Enable(page_->HistoryCanBack());
}

void HelpWindow::OnOpenInBrowser(wxCommandEvent&) {
  // Not reported when it fails, as for the help viewer of old.
  platform::OpenDocument(guide_path_);
}

void ShowHelpWindow(wxWindow* owner, const std::string& guidePath) {
  HelpWindow window(owner, guidePath);
  window.ShowModal();
}
