// SPDX-License-Identifier: MIT
// The two font file lists of the main window and their Select All buttons.
#include <strings.h>
#include <wx/textctrl.h>

#include "app/CMainDlg.h"
#include "convert/ConvertedFontInfo.h"
#include "convert/FontFileType.h"
#include "convert/WinFontReader.h"
#include "fontdb/BuildFontsDir.h"
#include "fontdb/FontNamePattern.h"
#include "platform/posix/Files.h"
#include "res/StringTable.h"

using namespace main_ids;

namespace {

// Whether the source list shows name of directory: an X font file by its
// name; a Windows raster font file (.fon, .fnt) when it reads as one, so
// that converted .FON files and damaged files stay out.
bool IsListedSource(const std::string& directory, const std::string& name) {
  const int type = ::FontFileType(name);
  if (IsWindowsFontType(type)) return IsWindowsFontFile(platform::WithSlash(directory) + name, type);
  return type != kTypeOther;
}

// The names a list shows for a directory: BDF/PCF and Windows raster font
// files for the source list, .fon files for the destination list.
std::vector<std::string> ListedNames(const std::string& directory, bool fonList) {
  std::vector<std::string> files, names;
  if (!platform::ListFiles(directory, files)) return names;
  for (std::string& name : files)
    if (fonList ? HasFonExtension(name) : IsListedSource(directory, name))
      names.push_back(std::move(name));
  return names;
}

}  // namespace

int CMainDlg::FontFileType(const std::string& name) { return ::FontFileType(name); }

void CMainDlg::FillList(int list) {
  if (list != kBdfList && list != kFonList) return;
  const bool fon = list == kFonList;
  FileListBox* box = List(list);
  if (!box) return;
  const std::string& directory = fon ? destination_directory_ : source_directory_;
  // Before the names: an order by font name sorts them by the index.
  if (fon) ReadFontIndex();
  list_stamps_[list] = platform::DirectoryStamp(directory);
  box->SetNames(ListedNames(directory, fon));
  if (fon) {
    fon_all_selected_ = 1;
    ToggleSelectFon();
  } else {
    bdf_all_selected_ = 1;
    ToggleSelectBdf();
  }
  EnableDlgItem(fon ? kSelectAllFon : kSelectAllBdf, box->GetCount() > 0);
  UpdateStatus(list);
}

// One file is read for a name the index lacks: the focused one.
std::string CMainDlg::FontNameOf(const std::string& name) const {
  if (const std::string* indexed = IndexedFontName(name)) return *indexed;
  std::string directory = destination_directory_, xlfd;
  ConvertedFontName(directory, name, xlfd);
  return xlfd;
}

void CMainDlg::UpdateStatus(int list) {
  FileListBox* box = List(list);
  if (!box) return;
  if (list == kFonList) KeepFontIndexCurrent();
  SetDlgItemText(list == kBdfList ? kBdfStatus : kFonStatus,
                 FormatString(ids::kSelectedOfCount, box->SelectedCount(), int(box->GetCount())));
  if (list != kFonList) return;
  const int current = box->Current();
  SetDlgItemText(kFontNameStatus, current == FileListBox::kNoItem ? std::string()
                                                                  : FontNameOf(box->Name(current)));
}

void CMainDlg::OnFilterText(wxCommandEvent& event) {
  ApplyFilter(event.GetId() == kBdfFilter ? kBdfList : kFonList);
}

// A filter text with '*' or '?' is an X font name pattern, matched against
// the file name and, in the FON list, the XLFD the index lists for it (the
// second column's); any other text is part of a file name, letter case
// aside.
void CMainDlg::ApplyFilter(int list) {
  FileListBox* box = List(list);
  if (!box) return;
  const bool fon = list == kFonList;
  const std::string text = GetDlgItemText(fon ? kFonFilter : kBdfFilter);
  if (text.empty()) {
    box->SetFilter(nullptr);
  } else if (IsFontNamePattern(text)) {
    box->SetFilter([this, text, fon](const std::string& name) {
      return MatchesFontNamePattern(text, name) ||
             (fon && IndexedFontName(name) && MatchesFontNamePattern(text, *IndexedFontName(name)));
    });
  } else {
    box->SetFilter([text](const std::string& name) {
      return strcasestr(name.c_str(), text.c_str()) != nullptr;
    });
  }
  fon ? OnFonSelChange() : OnBdfSelChange();
}

void CMainDlg::ToggleSelectBdf() {
  bdf_all_selected_ = !bdf_all_selected_;
  if (FileListBox* box = List(kBdfList)) box->SelectAll(bdf_all_selected_);
  SetDlgItemText(kSelectAllBdf, StringText(bdf_all_selected_ ? ids::kDeselectAllBdf : ids::kSelectAllBdf));
  EnableDlgItem(kConvert, bdf_all_selected_);
  UpdateStatus(kBdfList);
}

void CMainDlg::ToggleSelectFon() {
  fon_all_selected_ = !fon_all_selected_;
  if (FileListBox* box = List(kFonList)) box->SelectAll(fon_all_selected_);
  SetDlgItemText(kSelectAllFon, StringText(fon_all_selected_ ? ids::kDeselectAllFon : ids::kSelectAllFon));
  EnableDlgItem(kDelete, fon_all_selected_);
  UpdateStatus(kFonList);
}

void CMainDlg::OnBdfSelChange() {
  FileListBox* box = List(kBdfList);
  const int selected = box->SelectedCount();
  const int count = int(box->GetCount());
  EnableDlgItem(kSelectAllBdf, count > 0);
  EnableDlgItem(kConvert, selected > 0);
  if (selected == count && bdf_all_selected_ == 0) {
    ToggleSelectBdf();
  } else if (selected > 0 && count == 1) {
    SetDlgItemText(kSelectAllBdf, StringText(ids::kDeselectAllBdf));
    bdf_all_selected_ = 1;
  } else {
    SetDlgItemText(kSelectAllBdf, StringText(ids::kSelectAllBdf));
    bdf_all_selected_ = 0;
  }
  UpdateStatus(kBdfList);
}

void CMainDlg::OnFonSelChange() {
  FileListBox* box = List(kFonList);
  const int selected = box->SelectedCount();
  const int count = int(box->GetCount());
  EnableDlgItem(kSelectAllFon, count > 0);
  EnableDlgItem(kDelete, selected > 0);
  EnableMenuItem(res::kCmdShowFont, selected == 1);
  if (selected == count && fon_all_selected_ == 0) {
    ToggleSelectFon();
  } else if (selected > 0 && count == 1) {
    SetDlgItemText(kSelectAllFon, StringText(ids::kDeselectAllFon));
    fon_all_selected_ = 1;
  } else {
    SetDlgItemText(kSelectAllFon, StringText(ids::kSelectAllFon));
    fon_all_selected_ = 0;
  }
  UpdateStatus(kFonList);
}

void CMainDlg::RefillKeepingSelection(int list) {
  FileListBox* box = List(list);
  if (!box) return;
  std::vector<std::string> selected;
  for (int i : box->SelectedIndexes()) selected.push_back(box->Name(i));
  FillList(list);
  box->SelectOnly(selected);
  list == kBdfList ? OnBdfSelChange() : OnFonSelChange();
}

void CMainDlg::RereadChangedLists() {
  for (int list : {kBdfList, kFonList}) {
    const std::string& directory = list == kFonList ? destination_directory_ : source_directory_;
    if (platform::DirectoryStamp(directory) != list_stamps_[list]) RefillKeepingSelection(list);
  }
}
