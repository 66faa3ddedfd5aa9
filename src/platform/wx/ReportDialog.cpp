// SPDX-License-Identifier: MIT
#include "platform/wx/ReportDialog.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "platform/wx/Framework.h"
#include "res/StringTable.h"

namespace {

// The room the window manager's frame takes around the client area.
constexpr int kFrameAllowance = 64;
// The dialog opens showing at most this many rows; more scroll.
constexpr int kRowsShown = 20;
constexpr int kQueryButtonId = wxID_FIND;

}  // namespace

ReportDialog::ReportDialog(wxWindow* parent, const std::string& caption,
                           const std::vector<std::string>& columns, const Query* query)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(caption), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      columns_(columns.size()) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  if (query) {
    run_query_ = query->run;
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(query->label)), 0,
             wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    query_box_ = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(query->initial));
    query_box_->SetToolTip(wxString::FromUTF8(query->tip));
    row->Add(query_box_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    auto* find = new wxButton(this, kQueryButtonId, wxString::FromUTF8(query->buttonLabel));
    find->SetDefault();
    row->Add(find, 0, wxALIGN_CENTER_VERTICAL);
    column->Add(row, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    Bind(wxEVT_BUTTON, &ReportDialog::OnQueryButton, this, kQueryButtonId);
  }
  label_ = new wxStaticText(this, wxID_ANY, wxString());
  column->Add(label_, 0, wxEXPAND | wxALL, 10);
  list_ = new wxListView(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                         wxLC_REPORT | wxLC_SINGLE_SEL);
  for (size_t i = 0; i < columns.size(); ++i)
    list_->AppendColumn(wxString::FromUTF8(columns[i]));
  column->Add(list_, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_CLOSE, wxString::FromUTF8(StringText(ids::kCloseLabel))));
  column->Add(buttons, 0, wxEXPAND | wxALL, 10);
  SetEscapeId(wxID_CLOSE);
  SetAffirmativeId(wxID_CLOSE);
  list_->Bind(wxEVT_LIST_ITEM_SELECTED, &ReportDialog::OnRowSelected, this);
  SetSizer(column);
  (query_box_ ? static_cast<wxWindow*>(query_box_) : list_)->SetFocus();
}

void ReportDialog::SetReport(const std::string& text, const std::vector<Row>& rows) {
  text_ = text;
  rows_ = rows;
  label_->SetLabel(wxString::FromUTF8(text));
  list_->DeleteAllItems();
  for (size_t r = 0; r < rows.size(); ++r) {
    const long item = list_->InsertItem(long(r), rows[r].empty() ? wxString() : DisplayText(rows[r][0]));
    for (size_t c = 1; c < rows[r].size() && c < columns_; ++c)
      list_->SetItem(item, int(c), DisplayText(rows[r][c]));
  }
  for (size_t c = 0; c < columns_; ++c)
    list_->SetColumnWidth(int(c), rows.empty() ? wxLIST_AUTOSIZE_USEHEADER : wxLIST_AUTOSIZE);
  // The text wraps at the width the dialog has, not at its own length.
  label_->Wrap(std::max(200, list_->GetSize().GetWidth()));
  Layout();
}

void ReportDialog::FitToScreen() {
  const int display = wxDisplay::GetFromWindow(GetParent() ? GetParent() : this);
  const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
  const wxSize room(screen.GetWidth() - kFrameAllowance, screen.GetHeight() - kFrameAllowance);
  int width = 0;
  for (size_t c = 0; c < columns_; ++c) width += list_->GetColumnWidth(int(c));
  const int lineHeight = GetCharHeight() + 6;
  const int rows = int(std::min<size_t>(std::max<size_t>(rows_.size(), 4), kRowsShown));
  label_->Wrap(std::min(room.GetWidth(), std::max(width, 360)) - 20);
  wxSize best = GetSizer()->ComputeFittingWindowSize(this);
  best.SetWidth(std::max(best.GetWidth(), width + 40));
  best.SetHeight(best.GetHeight() + lineHeight * rows);
  SetMinSize(wxSize(std::min(room.GetWidth(), 360), std::min(room.GetHeight(), 240)));
  SetSize(std::min(best.GetWidth(), room.GetWidth()), std::min(best.GetHeight(), room.GetHeight()));
  Layout();
  CentreOnParent();
}

void ReportDialog::RunQuery(const std::string& text) {
  if (query_box_) query_box_->ChangeValue(wxString::FromUTF8(text));
  wxCommandEvent event(wxEVT_BUTTON, kQueryButtonId);
  OnQueryButton(event);
}

void ReportDialog::SelectRow(int row) {
  if (row < 0 || row >= list_->GetItemCount()) return;
  // Selecting sends the toolkit's selection event, as a click does.
  list_->Select(row);
  list_->Focus(row);
}

void ReportDialog::OnQueryButton(wxCommandEvent&) {
  if (run_query_ && query_box_) run_query_(query_box_->GetValue().ToStdString(wxConvUTF8));
}

void ReportDialog::OnRowSelected(wxListEvent& event) {
  if (on_select_) on_select_(int(event.GetIndex()));
}
