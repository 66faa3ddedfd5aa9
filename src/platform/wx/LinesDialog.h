// SPDX-License-Identifier: MIT
// A text and the lines it introduces, in a list that scrolls: what a
// message box would hold when there may be hundreds of lines. Resizable,
// as large as the lines need within the screen; OK (also Escape and the
// close box) ends it.
#pragma once

#include <wx/dialog.h>

#include <string>
#include <vector>

class wxListBox;

class LinesDialog : public wxDialog {
 public:
  // caption, text and lines are UTF-8; lines are shown as DisplayText
  // shows file names.
  LinesDialog(wxWindow* parent, const std::string& caption, const std::string& text,
              const std::vector<std::string>& lines);

  const std::string& Text() const { return text_; }
  std::vector<std::string> Lines() const;  // as listed, UTF-8

 private:
  std::string text_;
  wxListBox* list_ = nullptr;
};
