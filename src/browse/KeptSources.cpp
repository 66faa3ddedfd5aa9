// SPDX-License-Identifier: MIT
// The source pane's selections in the folders it has left, which a batch
// takes with the selection of the folder shown.
#include <algorithm>

#include "browse/FilePane.h"
#include "browse/MainIds.h"
#include "platform/posix/Files.h"
#include "platform/wx/Framework.h"
#include "res/StringTable.h"

namespace {

std::vector<std::string> SelectedNames(const FileListBox* list) {
  std::vector<std::string> names;
  if (!list) return names;
  for (int index : list->SelectedIndexes()) names.push_back(list->Name(index));
  return names;
}

}  // namespace

std::vector<std::string> SourcePane::KeptSources() const {
  std::vector<std::string> paths;
  for (const auto& [folder, names] : kept_)
    for (const std::string& name : names) paths.push_back(platform::WithSlash(folder) + name);
  return paths;
}

std::vector<std::string> SourcePane::SelectedSources() const {
  std::vector<std::string> paths = KeptSources();
  for (const std::string& name : SelectedNames(list()))
    paths.push_back(platform::WithSlash(directory()) + name);
  return paths;
}

void SourcePane::ForgetKeptSources() {
  kept_.clear();
  UpdateStatus();
}

void SourcePane::LeavingDirectory() {
  const auto here = std::find_if(kept_.begin(), kept_.end(),
                                 [this](const auto& entry) { return entry.first == directory(); });
  if (here != kept_.end()) kept_.erase(here);
  std::vector<std::string> names = SelectedNames(list());
  if (!names.empty()) kept_.emplace_back(directory(), std::move(names));
}

void SourcePane::EnteredDirectory() {
  const auto here = std::find_if(kept_.begin(), kept_.end(),
                                 [this](const auto& entry) { return entry.first == directory(); });
  if (here == kept_.end()) return;
  const std::vector<std::string> names = std::move(here->second);
  kept_.erase(here);
  if (FileListBox* box = list()) box->SelectOnly(names);
  OnSelChange();
}

void SourcePane::AfterStatus() {
  size_t elsewhere = 0;
  for (const auto& entry : kept_) elsewhere += entry.second.size();
  if (elsewhere == 0) return;
  const std::string shown = owner().GetDlgItemText(main_ids::kBdfStatus);
  owner().SetDlgItemText(main_ids::kBdfStatus,
                         FormatString(ids::kSelectedElsewhere, shown.c_str(), int(elsewhere)));
}
