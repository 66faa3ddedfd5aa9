// SPDX-License-Identifier: MIT
// The main window's Edit Fonts Database command.
#pragma once

#include "browse/MainParts.h"

class EditFontsDatabaseCommand {
 public:
  explicit EditFontsDatabaseCommand(const MainParts& parts) : parts_(parts) {}
  // The destination has a FONTS.DIR.
  bool Enabled() const;
  // The fonts database dialog over the destination, modally.
  void Run();

 private:
  MainParts parts_;
};
