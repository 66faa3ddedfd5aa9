// SPDX-License-Identifier: MIT
#include "alias/gui/CFontsDatabaseDlg.h"

#include <wx/clntdata.h>
#include <wx/display.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include <algorithm>

#include "alias/gui/CAliasDlg.h"
#include "alias/gui/ReconfigureServer.h"
#include "operations/DirectoryCheck.h"
#include "platform/posix/Files.h"
#include "platform/wx/ScrollBars.h"
#include "res/StringTable.h"
#include "viewer/gui/CShowFontDlg.h"

using namespace fontsdb_ids;

// Button 1 (Close) is the framework's: it runs OnOK. Escape and the close
// box run OnCancel, which asks about unsaved edits as Close does.
wxBEGIN_EVENT_TABLE(CFontsDatabaseDlg, CDialog)
  EVT_BUTTON(kShowFont, CFontsDatabaseDlg::OnShowFont)
  EVT_BUTTON(kAddAlias, CFontsDatabaseDlg::OnAddAlias)
  EVT_BUTTON(kEditAlias, CFontsDatabaseDlg::OnEditAlias)
  EVT_BUTTON(kDeleteAlias, CFontsDatabaseDlg::OnDeleteAlias)
  EVT_LISTBOX_DCLICK(kFontFiles, CFontsDatabaseDlg::OnShowFont)
  EVT_LISTBOX_DCLICK(kNames, CFontsDatabaseDlg::OnShowFont)
  EVT_LISTBOX(kFontFiles, CFontsDatabaseDlg::OnFontFilesSelect)
  EVT_LISTBOX(kNames, CFontsDatabaseDlg::OnNamesSelect)
  EVT_SIZE(CFontsDatabaseDlg::OnSizeChange)
wxEND_EVENT_TABLE()

namespace {

// The exact bytes of a list entry. The names come from files in 8-bit
// texts; the toolkit's strings would lose bytes that are no UTF-8, and the
// entry must find its line again.
class NameData : public wxClientData {
 public:
  explicit NameData(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

std::string Title() { return StringText(ids::kTitle); }

// Pixels between controls and from the dialog's edges.
constexpr int kGap = 7;
// The room the window manager's frame takes around the client area.
constexpr int kFrameAllowance = 64;
// The lists' height at least, in lines of text.
constexpr int kListLines = 4;

// The directory as the X server's font path names it: without the
// trailing '/', except for the root itself.
std::string WithoutSlash(const std::string& directory) {
  if (directory.size() > 1 && directory.back() == '/') return directory.substr(0, directory.size() - 1);
  return directory;
}

// A warning of the first line of the alias text that makes the X server
// refuse the directory, or empty when the server takes the text. Only the
// first is named: the server stops reading there, and so would the user.
std::string FirstAliasRejection(const std::string& aliasText, const std::string& path) {
  if (aliasText.empty()) return std::string();
  const AliasFileReading reading = ReadAliasText(aliasText, path);
  const DirectoryProblem* first = FirstRejection(reading.problems);
  if (!first) return std::string();
  const std::string where =
      first->line > 0 ? FormatString(ids::kLineOfFile, first->line, path.c_str()) : path;
  return FormatString(ids::kAliasFileRejected, where.c_str(), first->explanation.c_str());
}

}  // namespace

CFontsDatabaseDlg::CFontsDatabaseDlg(MainContext* context, wxWindow* parent)
    : CDialog(res::kFontsDatabaseDialog, parent), context_(context) {
  context_->sourcePath = platform::WithSlash(context_->sourcePath);
  context_->workingPath = platform::WithSlash(context_->workingPath);
  directory_ = context_->workingPath;
}

CFontsDatabaseDlg::~CFontsDatabaseDlg() = default;

bool CFontsDatabaseDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(kDirectory, directory_);
  const std::string aliasPath = AliasFilePath(directory_);
  // Edits that could never be saved are not offered.
  read_only_ = platform::IsReadOnlyFile(aliasPath) == platform::kReadOnly;
  if (read_only_)
    AppMessageBox(this, FormatString(ids::kAliasReadOnly, aliasPath.c_str()), Title(),
                  MB_OK | MB_ICONWARNING);
  for (const AliasMessage& message : LoadFontsDatabase(db_, directory_)) {
    const unsigned icon = message.id == ids::kOutOfMemory ? 0 : MB_ICONINFORMATION;
    AppMessageBox(this, AliasMessageText(message), Title(), MB_OK | icon);
  }
  // A count line that promises fonts the file does not list leaves nothing
  // to edit either.
  const std::vector<std::string> files = FontFileNames(db_);
  if (db_.fontCount < 1 || files.empty()) {
    AppMessageBox(this, StringText(ids::kNoFonts), Title(), MB_OK);
    EndDialog(IDCANCEL);
    return true;
  }
  const std::string rejection = FirstAliasRejection(db_.aliasText, aliasPath);
  if (!rejection.empty()) AppMessageBox(this, rejection, Title(), MB_OK | MB_ICONWARNING);
  for (const std::string& file : files) AddName(kFontFiles, file);
  List(kFontFiles)->SetSelection(0);
  FontSelection();
  SetWindowStyleFlag(GetWindowStyleFlag() | wxRESIZE_BORDER | wxMAXIMIZE_BOX);
  SizeToNames();
  return true;
}

void CFontsDatabaseDlg::OnSizeChange(wxSizeEvent& event) {
  event.Skip();
  LayOut();
}

void CFontsDatabaseDlg::LayOut() {
  wxListBox* files = List(kFontFiles);
  wxListBox* names = List(kNames);
  if (!files || !names) return;
  const wxSize client = GetClientSize();
  const int width = std::max(1, client.GetWidth() - 2 * kGap);
  // The buttons, bottom up: as many lines as the width asks for.
  std::vector<std::vector<wxWindow*>> lines(1);
  int used = 0;
  for (int id : {kShowFont, kAddAlias, kEditAlias, kDeleteAlias, IDOK}) {
    wxWindow* button = GetDlgItem(id);
    if (!button) continue;
    const int w = button->GetBestSize().GetWidth();
    if (!lines.back().empty() && used + w > width) {
      lines.emplace_back();
      used = 0;
    }
    lines.back().push_back(button);
    used += w + kGap;
  }
  int bottom = client.GetHeight() - kGap;
  for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
    int lineWidth = -kGap, height = 0;
    for (wxWindow* b : *line) {
      lineWidth += b->GetBestSize().GetWidth() + kGap;
      height = std::max(height, b->GetBestSize().GetHeight());
    }
    int x = kGap + std::max(0, (width - lineWidth) / 2);
    for (wxWindow* b : *line) {
      b->SetSize(x, bottom - height, b->GetBestSize().GetWidth(), height);
      x += b->GetBestSize().GetWidth() + kGap;
    }
    bottom -= height + kGap;
  }
  // The labels on top; the lists between.
  int top = kGap;
  wxWindow* directory = GetDlgItem(kDirectory);
  if (directory) {
    directory->SetSize(kGap, top, width, directory->GetBestSize().GetHeight());
    top += directory->GetBestSize().GetHeight() + kGap;
  }
  const int filesWidth =
      std::min(width / 2, std::max(width / 4, files_.extent + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X) + 16));
  const int namesLeft = kGap + filesWidth + kGap;
  const int labelHeight = GetCharHeight() + 2;
  for (wxWindow* child : GetChildren()) {
    auto* label = dynamic_cast<wxStaticText*>(child);
    if (label && label->GetId() != kDirectory && label->GetId() != kNameKind)
      label->SetSize(kGap, top, filesWidth, labelHeight);
  }
  if (wxWindow* kind = GetDlgItem(kNameKind))
    kind->SetSize(namesLeft, top, width - filesWidth - kGap, labelHeight);
  top += labelHeight + 2;
  const int listHeight = std::max(GetCharHeight() * kListLines, bottom - top);
  files->SetSize(kGap, top, filesWidth, listHeight);
  names->SetSize(namesLeft, top, width - filesWidth - kGap, listHeight);
}

void CFontsDatabaseDlg::SizeToNames() {
  const int display = wxDisplay::GetFromWindow(this);
  const wxRect screen = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
  const int bar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X);
  const int filesWidth = files_.extent + bar + 16;
  const int wanted = 3 * kGap + filesWidth + names_.extent + bar + 16;
  const wxSize now = GetClientSize();
  const int width = std::min(std::max(now.GetWidth(), wanted), screen.GetWidth() - kFrameAllowance);
  const int height =
      std::min(std::max(now.GetHeight(), GetCharHeight() * 24), screen.GetHeight() - kFrameAllowance);
  SetMinClientSize(wxSize(std::min(width, 320), std::min(height, 240)));
  SetClientSize(width, height);
  LayOut();
}

std::string CFontsDatabaseDlg::SelectedName(int list) const {
  wxListBox* box = List(list);
  const int selection = box ? box->GetSelection() : wxNOT_FOUND;
  if (selection == wxNOT_FOUND) return std::string();
  return static_cast<NameData*>(box->GetClientObject(selection))->name();
}

int CFontsDatabaseDlg::HorizontalExtent(int list) const {
  return list == kFontFiles ? files_.extent : names_.extent;
}

// The toolkit's list scrolls to its widest entry by itself; the extent is
// kept as the width the list has to scroll to.
void CFontsDatabaseDlg::UpdateExtent(int list, const std::string& name) {
  ListState& state = State(list);
  if (name.size() < state.longest) return;
  state.longest = name.size();
  state.extent = GetTextExtent(DisplayText(name)).GetWidth();
}

int CFontsDatabaseDlg::AddName(int list, const std::string& name) {
  UpdateExtent(list, name);
  return List(list)->Append(DisplayText(name), new NameData(name));
}

bool CFontsDatabaseDlg::SelectName(int list, const std::string& name) {
  wxListBox* box = List(list);
  for (unsigned i = 0; i < box->GetCount(); ++i) {
    if (static_cast<NameData*>(box->GetClientObject(i))->name() == name) {
      box->SetSelection(int(i));
      return true;
    }
  }
  return false;
}

void CFontsDatabaseDlg::FontSelection() {
  names_ = ListState();
  List(kNames)->Clear();
  const std::string file = SelectedName(kFontFiles);
  const std::string logical = LogicalNameOfFile(db_, file);
  db_.currentLogicalName = logical;
  // A FONTS.DIR line without an XLFD gives no name to show, and an empty
  // word would match every line of the alias text.
  if (!logical.empty()) AddName(kNames, logical);
  if (!file.empty()) AddName(kNames, FileNameAlias(file));
  if (!logical.empty())
    for (const std::string& alias : AliasesOfFont(db_, logical)) AddName(kNames, alias);
  SelectName(kNames, logical);
  NameSelectionUpdate();
}

void CFontsDatabaseDlg::NameSelectionUpdate() {
  int label = 0;
  if (List(kNames)->GetSelection() != wxNOT_FOUND) {
    const std::string name = SelectedName(kNames);
    if (name == FileNameAlias(SelectedName(kFontFiles)))
      label = ids::kFileNameAlias;
    else if (name == db_.currentLogicalName)
      label = ids::kXlfdLabel;
    else
      label = ids::kUserAlias;
  }
  SetDlgItemText(kNameKind, label ? StringText(label) : "");
  EnableDlgItem(kAddAlias, !read_only_);
  EnableDlgItem(kEditAlias, label == ids::kUserAlias && !read_only_);
  EnableDlgItem(kDeleteAlias, label == ids::kUserAlias && !read_only_);
}

void CFontsDatabaseDlg::ShowProblem(AliasResult result, const std::string& name) {
  std::string text;
  unsigned icon = 0;
  if (int id = AliasMessageId(result)) {
    text = StringText(id);
  } else if (result == AliasResult::kNotFound) {
    text = FormatString(ids::kNoAliasDefinition, name.c_str());
    icon = MB_ICONWARNING;
  } else {
    text = FormatString(ids::kAliasNameProblem, name.c_str(), AliasProblemText(result));
    icon = MB_ICONWARNING;
  }
  AppMessageBox(this, text, Title(), MB_OK | icon);
}

// Selects the new entry at index and shows it from its first character.
void CFontsDatabaseDlg::SelectNewEntry(int index) {
  wxListBox* names = List(kNames);
  names->SetSelection(index);
  platform::ScrollToLineStart(names);
}

void CFontsDatabaseDlg::AddAlias() {
  if (closing_ || read_only_) return;
  const std::string file = SelectedName(kFontFiles);
  AliasExchange exchange{LogicalNameOfFile(db_, file), file, SelectedName(kNames), 0};
  CAliasDlg dialog(this, db_, &exchange, CAliasDlg::kAdd);
  dialog.DoModal();
  if (exchange.accepted) {
    const AliasResult result = ::AddAlias(db_, exchange.name, exchange.logicalName);
    if (result == AliasResult::kDone) {
      edits_.push_back({AliasEdit::Kind::kAdd, exchange.name, "", file, exchange.logicalName});
      SelectNewEntry(AddName(kNames, exchange.name));
    } else
      ShowProblem(result, exchange.name);
    db_.modified = true;
  }
  NameSelectionUpdate();
}

void CFontsDatabaseDlg::EditAlias() {
  if (closing_ || read_only_) return;
  const std::string file = SelectedName(kFontFiles);
  AliasExchange exchange{LogicalNameOfFile(db_, file), file, SelectedName(kNames), 0};
  const std::string oldName = exchange.name;
  CAliasDlg dialog(this, db_, &exchange, CAliasDlg::kEdit);
  dialog.DoModal();
  if (exchange.accepted) {
    const AliasResult result = RenameAlias(db_, oldName, exchange.name);
    if (result == AliasResult::kDone) {
      edits_.push_back(
          {AliasEdit::Kind::kRename, oldName, exchange.name, file, exchange.logicalName});
      wxListBox* names = List(kNames);
      if (names->GetSelection() != wxNOT_FOUND) names->Delete(names->GetSelection());
      SelectNewEntry(AddName(kNames, exchange.name));
    } else {
      ShowProblem(result, oldName);
    }
    db_.modified = true;
  }
  NameSelectionUpdate();
}

void CFontsDatabaseDlg::DeleteAlias() {
  if (closing_ || read_only_) return;
  wxListBox* names = List(kNames);
  const int selection = names->GetSelection();
  if (selection == wxNOT_FOUND) return;
  const std::string name = SelectedName(kNames);
  if (AppMessageBox(this, FormatString(ids::kDeleteAliasPrompt, name.c_str()), Title(),
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
    return;
  db_.modified = true;
  names->Delete(selection);
  if (names->GetCount() > 0) names->SetSelection(int(names->GetCount()) - 1);
  // A name no line defines leaves only its entry to remove.
  const AliasResult result = ::DeleteAlias(db_, name);
  if (result == AliasResult::kDone) edits_.push_back({AliasEdit::Kind::kDelete, name, "", "", ""});
  if (result == AliasResult::kOutOfMemory) ShowProblem(result, name);
  NameSelectionUpdate();
}

void CFontsDatabaseDlg::ShowFont() {
  if (closing_) return;
  const std::string file = SelectedName(kFontFiles);
  if (file.empty()) return;
  const std::string saved = context_->workingPath;
  context_->workingPath = platform::WithSlash(saved) + file;
  {
    CShowFontDlg viewer(context_, this);
    viewer.DoModal();
  }
  context_->workingPath = saved;
}

bool CFontsDatabaseDlg::Save() {
  AliasEdit refused;
  const AliasResult result = SaveAliasEdits(directory_, edits_, &refused);
  if (result == AliasResult::kDone) return true;
  if (result == AliasResult::kSaveFailed || result == AliasResult::kOutOfMemory) {
    AppMessageBox(this, StringText(AliasMessageId(result)), Title(), MB_OK | MB_ICONINFORMATION);
    return false;
  }
  // The file as another writer left it refuses one of the edits.
  const bool gone = result == AliasResult::kNotFound;
  const std::string& name =
      refused.kind == AliasEdit::Kind::kRename && !gone ? refused.newName : refused.name;
  const char* why = result == AliasResult::kNameTaken ? StringText(ids::kAliasNowTaken)
                    : gone                            ? StringText(ids::kAliasNoLongerDefined)
                                                      : AliasProblemText(result);
  AppMessageBox(this,
                FormatString(ids::kAliasFileChanged, AliasFilePath(directory_).c_str(),
                             name.c_str(), why),
                Title(), MB_OK | MB_ICONWARNING);
  return false;
}

void CFontsDatabaseDlg::OnCancel() {
  if (closing_) return;
  if (!db_.modified || read_only_) {
    EndDialog(IDCANCEL);
    return;
  }
  // Unsaved edits: asked as Close asks, and the dialog ends as Close ends it.
  OnOK();
}

void CFontsDatabaseDlg::OnOK() {
  if (closing_) return;
  closing_ = true;
  if (platform::IsReadOnlyFile(AliasFilePath(directory_)) != platform::kReadOnly) {
    if (db_.modified) {
      const int answer =
          AppMessageBox(this, StringText(ids::kSaveChanges), Title(), MB_YESNOCANCEL | MB_ICONQUESTION);
      if (answer == IDCANCEL) {
        // Back to the edits, nothing saved and nothing thrown away.
        closing_ = false;
        return;
      }
      if (answer == IDYES && Save()) ReconfigureXServer(WithoutSlash(directory_));
    } else if (!db_.keywordPresent) {
      // The file is made to begin with the keyword line, without asking,
      // so that the server gives every font its file-name alias.
      Save();
    }
  }
  EndDialog(IDOK);
}
