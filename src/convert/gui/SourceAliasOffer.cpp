// SPDX-License-Identifier: MIT
#include "convert/gui/SourceAliasOffer.h"

#include <wx/button.h>
#include <wx/display.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "alias/FontsDatabase.h"
#include "alias/gui/ReconfigureServer.h"
#include "fontdb/FontsDirLock.h"
#include "operations/AliasImport.h"
#include "platform/posix/Files.h"
#include "platform/wx/Framework.h"
#include "res/StringTable.h"

namespace {

// The alias file the stock X font library reads, as source directories of
// X fonts have it.
constexpr char kSourceAliasFile[] = "fonts.alias";

// The room the window manager's frame takes around the client area.
constexpr int kFrameAllowance = 64;

wxListBox* LinesList(wxWindow* parent, const std::vector<std::string>& lines) {
  auto* list = new wxListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                             wxLB_SINGLE | wxLB_HSCROLL | wxLB_NEEDED_SB);
  for (const std::string& line : lines) list->Append(DisplayText(line));
  return list;
}

// Each alias with the font it names, tab apart as in fonts.ali.
std::vector<std::string> AliasLines(const AliasImportPlan& plan) {
  std::vector<std::string> lines;
  for (const ImportedAlias& alias : plan.additions) lines.push_back(alias.name + "    " + alias.target);
  return lines;
}

// The directory as the X server's font path names it: without the
// trailing '/', except for the root itself.
std::string WithoutSlash(const std::string& directory) {
  if (directory.size() > 1 && directory.back() == '/') return directory.substr(0, directory.size() - 1);
  return directory;
}

// The import planned again on the alias file as it is, under the
// directory lock, and written: another writer may have changed the file
// while the user was asked. False when it cannot be read whole, the
// aliases added or the file written.
bool AddUnderTheLock(const std::string& destination, const std::string& text,
                     const std::string& file, const std::vector<std::string>& converted) {
  const fontdb::FontsDirLock lock(destination);
  if (lock.busy()) return false;
  FontsDatabase db;
  if (!LoadFontsDatabase(db, destination).empty()) return false;
  const AliasImportPlan plan = PlanAliasImport(db, text, file, FontsOfFiles(db, converted));
  return AddImportedAliases(db, plan.additions) == AliasResult::kDone &&
         WriteAliasFile(db, destination) == AliasResult::kDone;
}

}  // namespace

bool OfferSourceAliases(wxWindow* owner, const std::string& source, const std::string& destination,
                        const std::vector<std::string>& converted) {
  const std::string file = source + kSourceAliasFile;
  std::string text;
  if (converted.empty() || platform::EntryAt(file) == platform::EntryKind::kNone ||
      platform::IsDirectory(file) || !platform::ReadWholeFile(file, text))
    return false;
  FontsDatabase db;
  if (!LoadFontsDatabase(db, destination).empty()) return false;
  const AliasImportPlan plan = PlanAliasImport(db, text, file, FontsOfFiles(db, converted));
  if (plan.additions.empty()) return false;

  const std::string title = StringText(ids::kTitle);
  std::vector<std::string> left;
  for (const SkippedAlias& skipped : plan.skipped) left.push_back(skipped.alias.name);
  AliasOfferDialog offer(owner,
                         FormatString(ids::kAliasOfferQuestion, int(plan.additions.size())),
                         AliasLines(plan), StringText(ids::kAliasOfferLeftOut), left);
  if (offer.ShowModal() != wxID_YES) return false;
  const std::string aliasPath = AliasFilePath(destination);
  if (platform::IsReadOnlyFile(aliasPath) == 1) {
    AppMessageBox(owner, FormatString(ids::kAliasReadOnly, aliasPath.c_str()), title, MB_OK | MB_ICONWARNING);
    return false;
  }
  if (!AddUnderTheLock(destination, text, file, converted)) {
    AppMessageBox(owner, StringText(ids::kAliasSaveError), title, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  ReconfigureXServer(WithoutSlash(destination));
  return true;
}

AliasOfferDialog::AliasOfferDialog(wxWindow* parent, const std::string& question,
                                   const std::vector<std::string>& offered,
                                   const std::string& leftOutLabel,
                                   const std::vector<std::string>& leftOut)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(StringText(ids::kTitle)), wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      question_(question) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(question)), 0, wxALL, 10);
  offered_ = LinesList(this, offered);
  column->Add(offered_, 3, wxEXPAND | wxLEFT | wxRIGHT, 10);
  if (!leftOut.empty()) {
    column->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(leftOutLabel)), 0,
                wxLEFT | wxRIGHT | wxTOP, 10);
    column->Add(LinesList(this, leftOut), 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
  }
  column->Add(CreateStdDialogButtonSizer(wxYES_NO), 0, wxEXPAND | wxALL, 10);
  SetEscapeId(wxID_NO);
  SetAffirmativeId(wxID_YES);
  if (wxWindow* yes = FindWindow(wxID_YES)) yes->SetFocus();
  SetSizer(column);
  // As large as the lines need, within the screen; the lists scroll past that.
  const int display = wxDisplay::GetFromWindow(parent ? parent : this);
  const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
  const wxSize room(screen.GetWidth() - kFrameAllowance, screen.GetHeight() - kFrameAllowance);
  wxSize best = column->ComputeFittingWindowSize(this);
  int lineHeight = GetCharHeight() + 4;
  best.SetHeight(best.GetHeight() + lineHeight * int(std::min<size_t>(offered.size(), 20)));
  SetMinSize(wxSize(std::min(room.GetWidth(), 320), std::min(room.GetHeight(), 240)));
  SetSize(std::min(best.GetWidth(), room.GetWidth()), std::min(best.GetHeight(), room.GetHeight()));
  CentreOnParent();
}

std::vector<std::string> AliasOfferDialog::OfferedLines() const {
  std::vector<std::string> lines;
  for (unsigned i = 0; i < offered_->GetCount(); ++i)
    lines.push_back(offered_->GetString(i).ToStdString(wxConvUTF8));
  return lines;
}

std::string AliasOfferDialog::Question() const { return question_; }
