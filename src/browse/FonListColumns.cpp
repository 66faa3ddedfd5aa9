// SPDX-License-Identifier: MIT
// The FON Files list's two columns: each file's name and the XLFD its
// destination's fonts.dir lists for it, under a header whose titles sort
// the list and whose dividers set the columns' widths.
#include <wx/headerctrl.h>

#include "app/CMainDlg.h"
#include "fontdb/BuildFontsDir.h"
#include "fontdb/FontsDir.h"
#include "fontdb/TextScan.h"
#include "operations/DirectoryCheck.h"
#include "platform/posix/Files.h"
#include "platform/wx/ListHeader.h"
#include "platform/wx/UserSettings.h"
#include "res/StringTable.h"

using namespace main_ids;

namespace {

const char* const kSortColumn = "FonList/SortColumn";
const char* const kSortDescending = "FonList/SortDescending";
const char* const kFileWidth = "FonList/FileColumnWidth";

// The file column's width before the user sets another, in dialog units;
// the font name column takes the rest.
constexpr int kDefaultFileWidth = 78;
constexpr int kDefaultNameWidth = 240;

// What makes the index's stamp change: every rewrite renames a new file
// over it, every append makes it longer.
std::string IndexStamp(const std::string& index) {
  return platform::DirectoryStamp(platform::ResolveCase(index)) + ":" +
         std::to_string(platform::FileSize(index));
}

// The XLFD of each file directory's fonts.dir lists, by the file name as
// the line gives it, read as the X server reads the file. An index that is
// no file of the program's (a FIFO, a link to another owner's file), or is
// larger than any index, is not read: it gives no names.
std::unordered_map<std::string, std::string> ReadIndexedNames(const std::string& directory) {
  std::unordered_map<std::string, std::string> names;
  const std::string index = fontdb::FontsDirPath(directory);
  const platform::AdminFile kind = platform::CheckAdminFile(index);
  if (kind != platform::AdminFile::kRegular && kind != platform::AdminFile::kTrustedLink)
    return names;
  if (platform::FileSize(index) > platform::kMaxAdminFileBytes) return names;
  std::string text;
  if (!platform::ReadWholeFile(index, text)) return names;
  for (const FontsDirEntry& entry : ReadFontsDirText(text, index).entries) {
    std::string xlfd = entry.fontName;
    // The CR of the program's CR LF line ends is kept in the server's name.
    while (!xlfd.empty() && IsBlank(xlfd.back())) xlfd.pop_back();
    // The first line of a file name is the one the server takes.
    names.emplace(entry.fileName, xlfd);
  }
  return names;
}

}  // namespace

void CMainDlg::AddFonHeader() {
  const std::vector<wxString> titles = {wxString::FromUTF8(StringText(ids::kFileColumn)),
                                        wxString::FromUTF8(StringText(ids::kFontNameColumn))};
  const std::vector<int> widths = {DialogUnitsToPixels(0, 0, kDefaultFileWidth, 0).width,
                                   DialogUnitsToPixels(0, 0, kDefaultNameWidth, 0).width};
  auto* header = new ListHeader(this, kFonHeader, titles, widths);
  AddDlgItem(kFonHeader, header);
  header->Bind(wxEVT_HEADER_CLICK, &CMainDlg::OnFonHeaderClick, this);
  header->Bind(wxEVT_HEADER_RESIZING, &CMainDlg::OnFonHeaderResizing, this);
  header->Bind(wxEVT_HEADER_END_RESIZE, &CMainDlg::OnFonHeaderResizing, this);
  if (FileListBox* fonts = List(kFonList)) {
    fonts->SetDetail([this](const std::string& name) {
      const std::string* xlfd = IndexedFontName(name);
      if (!xlfd) return FileListBox::Detail{StringText(ids::kNotInFontsDir), true};
      return FileListBox::Detail{*xlfd, false};
    });
    fonts->SetFirstColumnWidth(widths[0]);
  }
  header->ShowSort(kFonFileColumn, true);
}

const std::string* CMainDlg::IndexedFontName(const std::string& name) const {
  auto found = indexed_names_.find(name);
  // The program's own lines name the file lowered.
  if (found == indexed_names_.end()) found = indexed_names_.find(IndexFileName(name));
  return found == indexed_names_.end() ? nullptr : &found->second;
}

void CMainDlg::ReadFontIndex() {
  const std::string index = fontdb::FontsDirPath(destination_directory_);
  index_stamp_ = IndexStamp(index);
  indexed_names_ = ReadIndexedNames(destination_directory_);
}

void CMainDlg::KeepFontIndexCurrent() {
  if (IndexStamp(fontdb::FontsDirPath(destination_directory_)) == index_stamp_) return;
  ReadFontIndex();
  FileListBox* fonts = List(kFonList);
  if (!fonts) return;
  // An order by font name changed with the names.
  if (sort_column_ == kFonNameColumn) fonts->Resort(FonListOrder());
  fonts->Refresh();
}

// By file name as Build FONTS.DIR orders the files, or by font name with
// the files of no line after the others and the file name deciding
// between equal names; descending is the same order backwards.
FileListBox::Order CMainDlg::FonListOrder() const {
  FileListBox::Order less;
  if (sort_column_ == kFonNameColumn) {
    less = [this](const std::string& a, const std::string& b) {
      const std::string* x = IndexedFontName(a);
      const std::string* y = IndexedFontName(b);
      if (!x || !y) return x && !y ? true : (!x && !y && FileListLess(a, b));
      if (*x != *y) return *x < *y;
      return FileListLess(a, b);
    };
  } else {
    less = FileListLess;
  }
  if (sort_ascending_) return less;
  return [less](const std::string& a, const std::string& b) { return less(b, a); };
}

void CMainDlg::SortFonList(int column, bool ascending) {
  sort_column_ = column == kFonNameColumn ? kFonNameColumn : kFonFileColumn;
  sort_ascending_ = ascending;
  if (auto* header = Item<ListHeader>(kFonHeader)) header->ShowSort(unsigned(sort_column_), ascending);
  if (FileListBox* fonts = List(kFonList)) fonts->Resort(FonListOrder());
  UpdateStatus(kFonList);
}

// A click on the sorted column turns its order round; on the other, sorts
// by it from the start.
void CMainDlg::OnFonHeaderClick(wxHeaderCtrlEvent& event) {
  const int column = event.GetColumn();
  SortFonList(column, column == sort_column_ ? !sort_ascending_ : true);
}

void CMainDlg::OnFonHeaderResizing(wxHeaderCtrlEvent& event) {
  event.Skip();
  if (event.GetColumn() != kFonFileColumn) return;
  if (FileListBox* fonts = List(kFonList)) fonts->SetFirstColumnWidth(event.GetWidth());
}

void CMainDlg::RestoreFonColumns(const UserSettings& settings) {
  auto* header = Item<ListHeader>(kFonHeader);
  if (!header) return;
  std::vector<int> widths = header->Widths();
  widths[kFonFileColumn] = int(settings.GetNumber(kFileWidth, widths[kFonFileColumn]));
  header->SetWidths(widths);
  if (FileListBox* fonts = List(kFonList)) fonts->SetFirstColumnWidth(header->Widths()[kFonFileColumn]);
  const long column = settings.GetNumber(kSortColumn, kFonFileColumn);
  sort_column_ = column == kFonNameColumn ? kFonNameColumn : kFonFileColumn;
  sort_ascending_ = settings.GetNumber(kSortDescending, 0) == 0;
  header->ShowSort(unsigned(sort_column_), sort_ascending_);
}

void CMainDlg::SaveFonColumns(UserSettings& settings) const {
  auto* header = Item<ListHeader>(kFonHeader);
  if (!header) return;
  const std::vector<int> widths = header->Widths();
  settings.SetNumber(kFileWidth, widths[kFonFileColumn]);
  settings.SetNumber(kSortColumn, sort_column_);
  settings.SetNumber(kSortDescending, sort_ascending_ ? 0 : 1);
}
