// SPDX-License-Identifier: MIT
#include "platform/wx/About.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/icon.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "res/StringTable.h"
#include "res/Version.h"

namespace {

// The box of the About command; a dialog of its own so that it can be
// answered like any other modal dialog.
class AboutBox : public wxDialog {
 public:
  AboutBox(wxWindow* owner, const wxIcon& icon)
      : wxDialog(owner, wxID_ANY, "About " + wxString::FromUTF8(StringText(ids::kTitle))) {
    auto* text = new wxBoxSizer(wxVERTICAL);
    auto* title = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(StringText(ids::kTitle)));
    title->SetFont(title->GetFont().Bold().Larger());
    text->Add(title, 0, wxBOTTOM, 6);
    text->Add(new wxStaticText(this, wxID_ANY, wxString("Version ") + ProgramVersion()));
    text->Add(new wxStaticText(this, wxID_ANY, "Part of the Tarnwick X server suite"), 0, wxTOP, 4);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    if (icon.IsOk()) row->Add(new wxStaticBitmap(this, wxID_ANY, icon), 0, wxALL, 12);
    row->Add(text, 1, wxALL, 12);
    auto* all = new wxBoxSizer(wxVERTICAL);
    all->Add(row);
    all->Add(new wxButton(this, wxID_OK, "OK"), 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizerAndFit(all);
    CentreOnParent();
  }
};

}  // namespace

// The project's version, as the build names it.
const char* ProgramVersion() { return res::kProgramVersion; }

void QZVAbout(wxWindow* owner, const wxIcon& icon, int /*number*/) {
  AboutBox box(owner, icon);
  box.ShowModal();
}
