// SPDX-License-Identifier: MIT
#include "platform/wx/ChoiceGroupsDialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "platform/wx/Framework.h"

namespace {

// More groups than this scroll: the dialog fits an 800x600 screen, also
// with a long text above them.
constexpr int kGroupsInView = 8;
constexpr int kGap = 6;
constexpr int kTextWidth = 360;

}  // namespace

ChoiceGroupsDialog::ChoiceGroupsDialog(wxWindow* parent, const std::string& caption,
                                       const std::string& text, const std::vector<Group>& groups)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(caption)) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* intro = new wxStaticText(this, wxID_ANY, wxString::FromUTF8(text));
  intro->Wrap(FromDIP(kTextWidth));
  top->Add(intro, 0, wxALL, FromDIP(2 * kGap));

  auto* panel = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL);
  auto* grid = new wxFlexGridSizer(2, FromDIP(kGap), FromDIP(2 * kGap));
  grid->AddGrowableCol(1);
  for (const Group& group : groups) {
    grid->Add(new wxStaticText(panel, wxID_ANY, wxString::FromUTF8(group.label)), 0,
              wxALIGN_CENTER_VERTICAL);
    auto* list = new wxChoice(panel, wxID_ANY);
    for (const std::string& choice : group.choices) list->Append(DisplayText(choice));
    list->SetSelection(0);
    grid->Add(list, 1, wxEXPAND);
    lists_.push_back(list);
  }
  panel->SetSizer(grid);
  panel->SetScrollRate(0, FromDIP(kGap));
  // As tall as its groups, up to kGroupsInView of them; the rest scroll.
  const wxSize all = grid->CalcMin();
  const int row = lists_.empty() ? 0 : lists_.front()->GetBestSize().y + FromDIP(kGap);
  const int shown = std::min<int>(int(lists_.size()), kGroupsInView);
  panel->SetMinSize(wxSize(all.x + FromDIP(3 * kGap), std::min(all.y, shown * row)));
  panel->FitInside();
  top->Add(panel, 1, wxEXPAND | wxLEFT | wxRIGHT, FromDIP(2 * kGap));

  // Escape and the close box answer Cancel, the dialog's own wxID_CANCEL.
  top->Add(CreateSeparatedButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(2 * kGap));
  SetSizerAndFit(top);
  CentreOnParent();
}

std::vector<int> ChoiceGroupsDialog::Chosen() const {
  std::vector<int> out;
  for (const wxChoice* list : lists_) out.push_back(std::max(0, list->GetSelection()));
  return out;
}

void ChoiceGroupsDialog::Choose(size_t group, int choice) {
  if (group < lists_.size() && choice >= 0 && unsigned(choice) < lists_[group]->GetCount())
    lists_[group]->SetSelection(choice);
}
