// SPDX-License-Identifier: MIT
// The FON Files side: the .fon files of the destination in two columns,
// each file's name and the XLFD the destination's fonts.dir lists for it,
// under a header whose titles sort the list and whose dividers set the
// columns' widths.
#include <wx/headerctrl.h>

#include "browse/FilePane.h"
#include "browse/MainIds.h"
#include "convert/ConvertedFontInfo.h"
#include "fontdb/BuildFontsDir.h"
#include "fontdb/FontNameCut.h"
#include "fontdb/FontNamePattern.h"
#include "fontdb/FontsDir.h"
#include "fontdb/ServerFontsDir.h"
#include "fontdb/TextScan.h"
#include "operations/ConvertRun.h"
#include "operations/DirectoryCheck.h"
#include "platform/posix/Files.h"
#include "platform/wx/Framework.h"
#include "platform/wx/ListHeader.h"
#include "platform/wx/UserSettings.h"
#include "res/StringTable.h"

using namespace main_ids;

namespace {

const char* const kSortColumn = "FonList/SortColumn";
const char* const kSortDescending = "FonList/SortDescending";
// In dialog units, so that the column keeps its names whole under another
// desktop font (a width in pixels cut them at a larger one).
const char* const kFileWidth = "FonList/FileColumnUnits";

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

}  // namespace

DestinationPane::DestinationPane(CDialog& owner, DriveWatch& drives)
    : FilePane(owner, drives,
               {kDestinationTree, kFonList, kFonFilter, kFonStatus, kSelectAllFon, kFonPath,
                ids::kSelectAllFon, ids::kDeselectAllFon}) {}

std::vector<std::string> DestinationPane::ListedNames() const {
  std::vector<std::string> files, names;
  if (!platform::ListFiles(directory(), files)) return names;
  for (std::string& name : files)
    if (HasFonExtension(name)) names.push_back(std::move(name));
  return names;
}

bool DestinationPane::MatchesPattern(const std::string& pattern, const std::string& name) const {
  return MatchesFontNamePattern(pattern, name) ||
         (IndexedFontName(name) && MatchesFontNamePattern(pattern, *IndexedFontName(name)));
}

// One file is read for a name the index lacks: the focused one.
std::string DestinationPane::FontNameOf(const std::string& name) const {
  if (const std::string* indexed = IndexedFontName(name)) return *indexed;
  std::string dir = directory(), xlfd;
  ConvertedFontName(dir, name, xlfd);
  return xlfd;
}

void DestinationPane::AfterStatus() {
  FileListBox* box = list();
  const int current = box->Current();
  owner().SetDlgItemText(kFontNameStatus, current == FileListBox::kNoItem
                                              ? std::string()
                                              : FontNameOf(box->Name(current)));
}

ListHeader* DestinationPane::MakeHeader(wxWindow* parent, int id) {
  const std::vector<wxString> titles = {wxString::FromUTF8(StringText(ids::kFileColumn)),
                                        wxString::FromUTF8(StringText(ids::kFontNameColumn))};
  const std::vector<int> widths = {owner().DialogUnitsToPixels(0, 0, kDefaultFileWidth, 0).width,
                                   owner().DialogUnitsToPixels(0, 0, kDefaultNameWidth, 0).width};
  header_id_ = id;
  auto* header = new ListHeader(parent, id, titles, widths);
  header->Bind(wxEVT_HEADER_CLICK, &DestinationPane::OnHeaderClick, this);
  header->Bind(wxEVT_HEADER_RESIZING, &DestinationPane::OnHeaderResizing, this);
  header->Bind(wxEVT_HEADER_END_RESIZE, &DestinationPane::OnHeaderResizing, this);
  if (FileListBox* fonts = list()) {
    fonts->SetDetail([this](const std::string& name) {
      const std::string* xlfd = IndexedFontName(name);
      if (!xlfd) return FileListBox::Detail{StringText(ids::kNotInFontsDir), true};
      return FileListBox::Detail{*xlfd, false};
    });
    fonts->SetDetailShortener(
        [this](const std::string& text, const std::function<bool(const std::string&)>& fits) {
          return CutWhereAgreed(text, agreed_fields_, fits);
        });
    fonts->SetFirstColumnWidth(widths[0]);
    fonts->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
      event.Skip();
      FitFileColumn();
    });
  }
  header->ShowSort(kFileColumn, true);
  return header;
}

ListHeader* DestinationPane::Header() const { return owner().Item<ListHeader>(header_id_); }

const std::string* DestinationPane::IndexedFontName(const std::string& name) const {
  auto found = indexed_names_.find(name);
  // The program's own lines name the file lowered.
  if (found == indexed_names_.end()) found = indexed_names_.find(IndexFileName(name));
  return found == indexed_names_.end() ? nullptr : &found->second;
}

void DestinationPane::ReadFontIndex() {
  const std::string index = fontdb::FontsDirPath(directory());
  index_stamp_ = IndexStamp(index);
  indexed_names_ = ReadIndexedFontNames(directory());
  std::vector<std::string> names;
  names.reserve(indexed_names_.size());
  for (const auto& entry : indexed_names_) names.push_back(entry.second);
  agreed_fields_ = AgreedFields(names);
}

void DestinationPane::AddPlacedFonts(const std::vector<PlacedFont>& fonts) {
  std::vector<std::string> names;
  for (const PlacedFont& font : fonts) {
    names.push_back(font.nameOnDisk);
    // A new line of a file name takes the place of its old one.
    indexed_names_[font.indexName] = font.xlfd;
  }
  index_stamp_ = IndexStamp(fontdb::FontsDirPath(directory()));
  FileListBox* list = this->list();
  if (!list) return;
  list->AddNames(names);
  if (sort_column_ == kNameColumn) list->Resort(Order());
  list->Refresh();
}

void DestinationPane::KeepFontIndexCurrent() {
  if (IndexStamp(fontdb::FontsDirPath(directory())) == index_stamp_) return;
  ReadFontIndex();
  FileListBox* fonts = list();
  if (!fonts) return;
  // An order by font name changed with the names.
  if (sort_column_ == kNameColumn) fonts->Resort(Order());
  fonts->Refresh();
}

// By file name as Build FONTS.DIR orders the files, or by font name with
// the files of no line after the others and the file name deciding
// between equal names; descending is the same order backwards.
FileListBox::Order DestinationPane::Order() const {
  FileListBox::Order less;
  if (sort_column_ == kNameColumn) {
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

void DestinationPane::Sort(int column, bool ascending) {
  sort_column_ = column == kNameColumn ? kNameColumn : kFileColumn;
  sort_ascending_ = ascending;
  if (ListHeader* header = Header()) header->ShowSort(unsigned(sort_column_), ascending);
  if (FileListBox* fonts = list()) fonts->Resort(Order());
  UpdateStatus();
}

// A click on the sorted column turns its order round; on the other, sorts
// by it from the start.
void DestinationPane::OnHeaderClick(wxHeaderCtrlEvent& event) {
  const int column = event.GetColumn();
  Sort(column, column == sort_column_ ? !sort_ascending_ : true);
}

void DestinationPane::AfterFill() {
  FileListBox* fonts = list();
  widest_name_ = fonts ? fonts->WidestName() : 0;
  FitFileColumn();
}

// As wide as the longest name and the list's margins, at least the
// default width and at most two thirds of the list.
void DestinationPane::FitFileColumn() {
  FileListBox* fonts = list();
  ListHeader* header = Header();
  if (width_chosen_ || !fonts || !header) return;
  std::vector<int> widths = header->Widths();
  const int least = owner().DialogUnitsToPixels(0, 0, kDefaultFileWidth, 0).width;
  const int fitted = widest_name_ + FileListBox::kTextMargin * 2 + 2;
  widths[kFileColumn] = std::max(least, std::min(fitted, fonts->GetClientSize().x * 2 / 3));
  header->SetWidths(widths);
  fonts->SetFirstColumnWidth(header->Widths()[kFileColumn]);
}

void DestinationPane::OnHeaderResizing(wxHeaderCtrlEvent& event) {
  event.Skip();
  if (event.GetColumn() != kFileColumn) return;
  width_chosen_ = true;
  if (FileListBox* fonts = list()) fonts->SetFirstColumnWidth(event.GetWidth());
}

void DestinationPane::RestoreColumns(const UserSettings& settings) {
  ListHeader* header = Header();
  if (!header) return;
  std::vector<int> widths = header->Widths();
  const long units = settings.GetNumber(kFileWidth, 0);
  if (units > 0) {
    widths[kFileColumn] = owner().DialogUnitsToPixels(0, 0, int(units), 0).width;
    width_chosen_ = true;
  }
  header->SetWidths(widths);
  if (FileListBox* fonts = list()) fonts->SetFirstColumnWidth(header->Widths()[kFileColumn]);
  const long column = settings.GetNumber(kSortColumn, kFileColumn);
  sort_column_ = column == kNameColumn ? kNameColumn : kFileColumn;
  sort_ascending_ = settings.GetNumber(kSortDescending, 0) == 0;
  header->ShowSort(unsigned(sort_column_), sort_ascending_);
}

void DestinationPane::SaveColumns(UserSettings& settings) const {
  ListHeader* header = Header();
  if (!header) return;
  const std::vector<int> widths = header->Widths();
  if (width_chosen_)
    settings.SetNumber(kFileWidth, owner().ConvertPixelsToDialog(wxSize(widths[kFileColumn], 0)).x);
  settings.SetNumber(kSortColumn, sort_column_);
  settings.SetNumber(kSortDescending, sort_ascending_ ? 0 : 1);
}
