// SPDX-License-Identifier: MIT
// A small dialog asking for one choice in each of several groups: a text
// above, then for each group a label and a drop-down list of its choices,
// the first one chosen, in a panel that scrolls when there are many
// groups; OK and Cancel (also Escape and the close box).
#pragma once

#include <wx/dialog.h>

#include <string>
#include <vector>

class wxChoice;

class ChoiceGroupsDialog : public wxDialog {
 public:
  struct Group {
    std::string label;                 // as the toolkit shows UTF-8 text
    std::vector<std::string> choices;  // file names, shown as DisplayText shows them; not empty
  };
  ChoiceGroupsDialog(wxWindow* parent, const std::string& caption, const std::string& text,
                     const std::vector<Group>& groups);

  // The choice made in each group, as an index into its choices.
  std::vector<int> Chosen() const;
  // Makes choice the one chosen in group, as the user would.
  void Choose(size_t group, int choice);
  size_t GroupCount() const { return lists_.size(); }

 private:
  std::vector<wxChoice*> lists_;
};
