// SPDX-License-Identifier: MIT
#include "browse/FilePane.h"

#include <strings.h>

#include <cctype>
#include <wx/dnd.h>
#include <wx/textctrl.h>

#include "browse/DriveWatch.h"
#include "browse/MainIds.h"
#include "convert/FontFileType.h"
#include "convert/FreeTypeFont.h"
#include "convert/SourceFont.h"
#include "convert/WinFontToX.h"
#include "fontdb/FontNameCut.h"
#include "fontdb/FontNamePattern.h"
#include "fontdb/FontsDir.h"
#include "fontdb/ServerFontsDir.h"
#include "platform/posix/Files.h"
#include "platform/wx/Framework.h"
#include "res/StringTable.h"
#include "viewer/ViewFont.h"

using namespace main_ids;

namespace {

// Hands what is dropped on one side of the window to its pane.
class PaneDropTarget : public wxFileDropTarget {
 public:
  explicit PaneDropTarget(FilePane* pane) : pane_(pane) {}

  bool OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) override {
    std::vector<std::string> paths;
    for (const wxString& file : files) paths.push_back(file.ToStdString(wxConvUTF8));
    return pane_->DropPaths(paths);
  }

 private:
  FilePane* pane_;
};

std::string ParentOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return std::string();
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// A dropped folder without its trailing '/', as the trees keep folders.
std::string FolderPath(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The source list's file column, in dialog units, as wide as the FON
// list's starts; the XLFD takes the rest.
constexpr int kSourceFileWidth = 78;
// How long one idle turn reads sources for the list: short enough that
// the window answers the next event at once.
constexpr std::chrono::milliseconds kIdleSlice(15);

// The XLFD index lines give a name: as the directory names the file, or
// lowered, as this program's lines name it.
const std::string* IndexedName(const std::unordered_map<std::string, std::string>& index,
                               const std::string& name) {
  auto found = index.find(name);
  if (found == index.end()) found = index.find(IndexFileName(name));
  return found == index.end() ? nullptr : &found->second;
}

// The names of directory that pass keep.
std::vector<std::string> FilesOf(const std::string& directory,
                                 const std::function<bool(const std::string&)>& keep) {
  std::vector<std::string> files, names;
  if (!platform::ListFiles(directory, files)) return names;
  for (std::string& name : files)
    if (keep(name)) names.push_back(std::move(name));
  return names;
}

}  // namespace

FilePane::FilePane(CDialog& owner, DriveWatch& drives, const Ids& ids)
    : owner_(owner), drives_(drives), ids_(ids), tree_(drives) {}

FileListBox* FilePane::list() const { return owner_.Item<FileListBox>(ids_.list); }

void FilePane::InitTree(wxImageList* images) {
  wxTreeCtrl* tree = owner_.Item<wxTreeCtrl>(ids_.tree);
  tree_.Attach(tree, images);
  if (!tree) return;
  // Clicks are seen by the tree itself, not sent to the dialog by id.
  tree->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
    event.Skip();
    const wxPoint point = event.GetPosition();
    owner_.CallAfter([this, point] { OnTreeClick(point); });
  });
}

void FilePane::InstallDropTargets() {
  for (int id : {ids_.tree, ids_.list})
    if (wxWindow* w = owner_.GetDlgItem(id)) w->SetDropTarget(new PaneDropTarget(this));
}

void FilePane::FillList() {
  FileListBox* box = list();
  if (!box) return;
  // Before the names: an order by font name sorts them by the index.
  BeforeFill();
  list_stamp_ = platform::DirectoryStamp(directory_);
  const bool moved = directory_ != shown_path_;
  ShowPath();
  box->SetNames(ListedNames());
  // A new folder's list starts at its top, wherever the last one was.
  if (moved && box->GetCount() > 0) box->ScrollToRow(0);
  AfterFill();
  all_selected_ = 1;
  ToggleSelect();
  owner_.EnableDlgItem(ids_.selectAll, box->GetCount() > 0);
  UpdateStatus();
}

void FilePane::UpdateStatus() {
  FileListBox* box = list();
  if (!box) return;
  BeforeStatus();
  const int shown = int(box->GetCount());
  const int hidden = int(box->AllNames().size()) - shown;
  owner_.SetDlgItemText(ids_.status,
                        hidden > 0 ? FormatString(ids::kSelectedOfCountFiltered,
                                                  box->SelectedCount(), shown, hidden)
                                   : FormatString(ids::kSelectedOfCount, box->SelectedCount(), shown));
  AfterStatus();
}

bool FilePane::offersCommand() const {
  const FileListBox* box = list();
  return box && box->SelectedCount() > 0;
}

void FilePane::ShowPath() {
  if (shown_path_ == directory_) return;
  shown_path_ = directory_;
  owner_.SetDlgItemText(ids_.path, directory_);
  // A long path shows its end: the folder's own name.
  if (auto* box = owner_.Item<wxTextCtrl>(ids_.path)) box->SetInsertionPointEnd();
}

bool FilePane::GoToTypedPath() {
  std::string text = owner_.GetDlgItemText(ids_.path);
  // A pasted path may bring its line end along.
  while (!text.empty() && isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
  if (text.empty()) return false;
  const std::string path = platform::AbsolutePath(text, directory_);
  int refusal = 0;
  if (!platform::PathExists(path))
    refusal = ids::kNoSuchFolder;
  else if (!platform::IsDirectory(path) && !TakesDroppedFiles())
    refusal = ids::kNotAFolder;
  else if (!DropPaths({path}))
    refusal = platform::IsDirectory(path) ? ids::kFolderNotShown : ids::kNotAFolder;
  if (refusal) {
    AppMessageBox(&owner_, FormatString(refusal, path.c_str()), StringText(ids::kTitle),
                  MB_OK | MB_ICONWARNING);
    return false;
  }
  // The box shows the folder as the tree reached it.
  shown_path_.clear();
  ShowPath();
  return true;
}

bool FilePane::MatchesPattern(const std::string& pattern, const std::string& name) const {
  return MatchesFontNamePattern(pattern, name);
}

// A filter text with '*' or '?' is an X font name pattern, matched against
// the file name and the XLFD of the second column; any other text is part
// of a file name, letter case aside.
void FilePane::ApplyFilter() {
  if (!list()) return;
  SetListFilter();
  OnSelChange();
}

std::string FilePane::FilterText() const { return owner_.GetDlgItemText(ids_.filter); }

void FilePane::SetListFilter() {
  FileListBox* box = list();
  const std::string text = FilterText();
  if (text.empty()) {
    box->SetFilter([this](const std::string& name) { return Shows(name); });
  } else if (IsFontNamePattern(text)) {
    box->SetFilter(
        [this, text](const std::string& name) { return Shows(name) && MatchesPattern(text, name); });
  } else {
    box->SetFilter([this, text](const std::string& name) {
      return Shows(name) && strcasestr(name.c_str(), text.c_str()) != nullptr;
    });
  }
}

// As a change of the selection, but that the Select All button keeps its
// caption: the user selected nothing.
void FilePane::Refilter() {
  FileListBox* box = list();
  if (!box) return;
  SetListFilter();
  owner_.EnableDlgItem(ids_.selectAll, box->GetCount() > 0);
  Notify();
  UpdateStatus();
}

void FilePane::ToggleSelect() {
  all_selected_ = !all_selected_;
  if (FileListBox* box = list()) box->SelectAll(all_selected_);
  owner_.SetDlgItemText(ids_.selectAll,
                        StringText(all_selected_ ? ids_.deselectAllText : ids_.selectAllText));
  Notify();
  UpdateStatus();
}

void FilePane::SelectEverything() {
  all_selected_ = 0;
  ToggleSelect();
  UpdateStatus();
}

void FilePane::OnSelChange() {
  FileListBox* box = list();
  const int selected = box->SelectedCount();
  const int count = int(box->GetCount());
  owner_.EnableDlgItem(ids_.selectAll, count > 0);
  Notify();
  if (selected == count && all_selected_ == 0) {
    ToggleSelect();
  } else if (selected > 0 && count == 1) {
    owner_.SetDlgItemText(ids_.selectAll, StringText(ids_.deselectAllText));
    all_selected_ = 1;
  } else {
    owner_.SetDlgItemText(ids_.selectAll, StringText(ids_.selectAllText));
    all_selected_ = 0;
  }
  UpdateStatus();
}

void FilePane::RefillKeepingSelection() {
  FileListBox* box = list();
  if (!box) return;
  std::vector<std::string> selected;
  for (int i : box->SelectedIndexes()) selected.push_back(box->Name(i));
  FillList();
  box->SelectOnly(selected);
  OnSelChange();
}

void FilePane::RereadIfChanged() {
  if (platform::DirectoryStamp(directory_) != list_stamp_) RefillKeepingSelection();
}

void FilePane::OnTreeSelChanged(wxTreeEvent& event) {
  const wxTreeItemId item = event.GetItem();
  if (!item.IsOk()) return;
  wxTreeCtrl* t = tree_.ctrl();
  LeavingDirectory();
  directory_ = tree_.ItemPath(item);
  if (!drives_.DirectoryExists(directory_)) {
    tree_.DeleteVanishedLater(directory_);
  } else if (!t->IsExpanded(item) || !t->ItemHasChildren(item)) {
    tree_.SyncPlaceholder(item, directory_);
  }
  FillList();
  EnteredDirectory();
}

void FilePane::OnTreeClick(const wxPoint& point) {
  const wxTreeItemId item = tree_.ItemClicked(point);
  if (!item.IsOk()) return;
  const std::string text = tree_.ItemName(item);
  int result = drives_.CheckDisk(text);
  if (result == disk_check::kNothingToDo) return;
  while (result == disk_check::kNotReady) {
    const std::string message = FormatString(ids::kNotReady, text.c_str());
    if (AppMessageBox(&owner_, message, StringText(ids::kTitle), MB_RETRYCANCEL) != IDRETRY) break;
    if (drives_.CheckDisk(text) != disk_check::kNotReady) {
      tree_.RefreshDrive(text);
      return;
    }
  }
  // Cancelled, or the disk was changed: the drive is read afresh next time.
  tree_.SelectPath(directory_, true);
  const wxTreeItemId drive = tree_.RootOf(item);
  if (!drive.IsOk()) return;
  tree_.ResetDrive(drive, text);
  FillList();
}

bool FilePane::DropPaths(const std::vector<std::string>& paths) {
  if (paths.empty()) return false;
  std::string folder;
  std::vector<std::string> files;
  if (platform::IsDirectory(paths.front())) {
    folder = FolderPath(paths.front());
  } else if (TakesDroppedFiles()) {
    // Font files: those of the first one's folder are selected there.
    folder = ParentOf(paths.front());
    for (const std::string& path : paths)
      if (ParentOf(path) == folder) files.push_back(platform::BaseName(path));
  }
  if (folder.empty() || !tree_.SelectPath(folder, true)) return false;
  // Selecting the item reads its folder; a tree that was already there does
  // not report a change.
  if (directory_ != folder) {
    directory_ = folder;
    FillList();
  }
  if (!files.empty()) {
    list()->SelectOnly(files);
    OnSelChange();
  }
  return true;
}

SourcePane::SourcePane(CDialog& owner, DriveWatch& drives)
    : FilePane(owner, drives,
               {kSourceTree, kBdfList, kBdfFilter, kBdfStatus, kSelectAllBdf, kBdfPath,
                ids::kSelectAllBdf, ids::kDeselectAllBdf}) {}

// An X font file by its name. A Windows raster font file (.fon, .fnt) too,
// until it is read (LearnSome): but a .fon file the directory's fonts.dir
// lists is a converted one, so that a destination of thousands of them
// lists none, reading none.
std::vector<std::string> SourcePane::ListedNames() const {
  return FilesOf(directory(), [this](const std::string& name) {
    const int type = ::FontFileType(name);
    if (type == kTypeFon) return !IndexedName(indexed_names_, name);
    return type != kTypeOther;
  });
}

void SourcePane::BeforeFill() {
  SetUpList();
  indexed_names_ = ReadIndexedFontNames(directory());
  std::vector<std::string> names;
  names.reserve(indexed_names_.size());
  for (const auto& entry : indexed_names_) names.push_back(entry.second);
  agreed_fields_ = AgreedFields(names);
  learned_.clear();
  next_to_learn_ = 0;
}

void SourcePane::SetUpList() {
  FileListBox* box = list();
  if (list_set_up_ || !box) return;
  list_set_up_ = true;
  box->SetDetail([this](const std::string& name) {
    const std::string* xlfd = FontNameOf(name);
    return FileListBox::Detail{xlfd ? *xlfd : std::string(), !xlfd};
  });
  box->SetDetailShortener(
      [this](const std::string& text, const std::function<bool(const std::string&)>& fits) {
        return CutWhereAgreed(text, agreed_fields_, fits);
      });
  box->SetFirstColumnWidth(owner().DialogUnitsToPixels(0, 0, kSourceFileWidth, 0).width);
  // Not while a modal dialog (a batch's progress) holds the window: the
  // batch would share its time with the reading.
  box->Bind(wxEVT_IDLE, [this, box](wxIdleEvent& event) {
    event.Skip();
    if (box->IsEnabled() && LearnSome(kIdleSlice)) event.RequestMore();
  });
}

const std::string* SourcePane::FontNameOf(const std::string& name) const {
  if (!IsWindowsFontType(::FontFileType(name)))
    if (const std::string* indexed = IndexedName(indexed_names_, name)) return indexed;
  const auto found = learned_.find(name);
  return found == learned_.end() ? nullptr : &found->second.xlfd;
}

bool SourcePane::Shows(const std::string& name) const {
  const auto found = learned_.find(name);
  return found == learned_.end() || found->second.isSource;
}

bool SourcePane::MatchesPattern(const std::string& pattern, const std::string& name) const {
  if (MatchesFontNamePattern(pattern, name)) return true;
  const std::string* xlfd = FontNameOf(name);
  return xlfd && MatchesFontNamePattern(pattern, *xlfd);
}

// A Windows raster font file is read to tell it from a converted .FON file;
// any source the index does not name is read for its XLFD, as Show Source
// Font would show it.
SourcePane::Learned SourcePane::Learn(const std::string& name) {
  if (FontNameOf(name)) return Learned::kKnown;
  const int type = ::FontFileType(name);
  const std::string path = platform::WithSlash(directory()) + name;
  Facts facts;
  // A BDF or PCF font needs no glyphs of the viewer's for its name; a
  // Windows raster font is told from a converted one in the same reading.
  const int plain = UncompressedType(type);
  if (IsWindowsFontType(type)) {
    facts.isSource = ReadWindowsFontName(path, type, facts.xlfd);
  } else if (plain == kTypeBdfFile || plain == kTypePcfFile) {
    ReadSourceFontName(path, type, facts.xlfd);
  } else {
    view_font::ViewFont font;
    if (view_font::LoadSourceFont(path, type, font) == SourceOutcome::kDone) facts.xlfd = font.xlfd;
  }
  const bool isSource = facts.isSource;
  learned_.emplace(name, std::move(facts));
  return isSource ? Learned::kNamed : Learned::kNoSource;
}

bool SourcePane::LearnSome(std::chrono::milliseconds budget) {
  FileListBox* box = list();
  if (!box) return false;
  const auto start = std::chrono::steady_clock::now();
  const auto spent = [&] { return std::chrono::steady_clock::now() - start >= budget; };
  bool named = false, removed = false;
  const auto learn = [&](const std::string& name) {
    const Learned what = Learn(name);
    named |= what == Learned::kNamed;
    removed |= what == Learned::kNoSource;
  };
  // The rows in view first, then every name in the list's order.
  for (size_t row = box->GetVisibleRowsBegin(); row < box->GetVisibleRowsEnd() && !spent(); ++row)
    learn(box->Name(int(row)));
  const std::vector<std::string>& names = box->AllNames();
  while (next_to_learn_ < names.size() && !spent()) learn(names[next_to_learn_++]);
  // A name learned changes what the list shows only under a pattern.
  if (removed || (named && IsFontNamePattern(FilterText())))
    Refilter();
  else if (named)
    box->Refresh();
  return next_to_learn_ < names.size();
}

bool SourcePane::OutlineSizes(std::vector<int>& sizes) const {
  const auto* box = owner().Item<wxTextCtrl>(kOutlineSizes);
  return box && ParsePixelSizes(box->GetValue().ToStdString(wxConvUTF8), sizes);
}

std::string SourcePane::OutlineSizesText() const {
  const auto* box = owner().Item<wxTextCtrl>(kOutlineSizes);
  return box ? box->GetValue().ToStdString(wxConvUTF8) : std::string();
}
