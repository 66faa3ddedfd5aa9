// SPDX-License-Identifier: MIT
// The Build FONTS.DIR command of the main window.
#pragma once

#include "browse/MainParts.h"
#include "operations/FontOperations.h"

class BuildFontsDirCommand {
 public:
  explicit BuildFontsDirCommand(const MainParts& parts) : parts_(parts) {}

  // Whether the FON list holds a name to build from.
  bool Enabled() const;
  // The destination's index rebuilt from every name of the FON list, then
  // a message saying how many fonts it lists, or which names gave no font.
  void BuildFontsDir();
  // The same rebuild without any message; false when the index could not
  // be written (it is as it was).
  bool BuildIndexQuietly();

 private:
  MainParts parts_;
  BuildOutcome last_build_;
};
