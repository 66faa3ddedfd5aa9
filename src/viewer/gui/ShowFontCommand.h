// SPDX-License-Identifier: MIT
// Show Font and Show Source Font from the main window.
#pragma once

#include "browse/MainParts.h"

// Show Font: the FON list's anchor item, the item the last selection
// started from, which a double click has just made, in the Show Font
// dialog; nothing without an anchor item.
class ShowFontCommand {
 public:
  explicit ShowFontCommand(const MainParts& parts) : parts_(parts) {}
  // Exactly one name of the FON list is selected.
  bool Enabled() const;
  void Run();

 private:
  MainParts parts_;
};

// Enter or a double click on a name of the BDF/PCF list: the font shown as
// it would be converted, nothing written.
class ShowSourceFontCommand {
 public:
  explicit ShowSourceFontCommand(const MainParts& parts) : parts_(parts) {}
  // Exactly one name of the BDF/PCF list is selected.
  bool Enabled() const;
  void Run();

 private:
  MainParts parts_;
};
