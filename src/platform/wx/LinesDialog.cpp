// SPDX-License-Identifier: MIT
#include "platform/wx/LinesDialog.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "platform/wx/Framework.h"

namespace {

constexpr int kGap = 10;
// More lines than this scroll at the dialog's first size.
constexpr size_t kLinesInView = 20;
// The room the window manager's frame takes around the client area.
constexpr int kFrameAllowance = 64;

}  // namespace

LinesDialog::LinesDialog(wxWindow* parent, const std::string& caption, const std::string& text,
                         const std::vector<std::string>& lines)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(caption), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      text_(text) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(text)), 0, wxALL, FromDIP(kGap));
  list_ = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                        wxLB_SINGLE | wxLB_HSCROLL | wxLB_NEEDED_SB);
  for (const std::string& line : lines) list_->Append(DisplayText(line));
  column->Add(list_, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(kGap));
  column->Add(CreateSeparatedButtonSizer(wxOK), 0, wxEXPAND | wxALL, FromDIP(kGap));
  SetEscapeId(wxID_OK);
  SetSizer(column);
  if (wxWindow* ok = FindWindow(wxID_OK)) ok->SetFocus();

  const int display = wxDisplay::GetFromWindow(parent ? parent : this);
  const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
  const wxSize room(screen.GetWidth() - kFrameAllowance, screen.GetHeight() - kFrameAllowance);
  wxSize best = column->ComputeFittingWindowSize(this);
  best.SetHeight(best.GetHeight() + (GetCharHeight() + 4) * int(std::min(lines.size(), kLinesInView)));
  SetMinSize(wxSize(std::min(room.GetWidth(), FromDIP(320)), std::min(room.GetHeight(), FromDIP(200))));
  SetSize(std::min(best.GetWidth(), room.GetWidth()), std::min(best.GetHeight(), room.GetHeight()));
  CentreOnParent();
}

std::vector<std::string> LinesDialog::Lines() const {
  std::vector<std::string> lines;
  for (unsigned i = 0; i < list_->GetCount(); ++i)
    lines.push_back(list_->GetString(i).ToStdString(wxConvUTF8));
  return lines;
}
