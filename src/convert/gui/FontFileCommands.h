// SPDX-License-Identifier: MIT
// The main window's commands on the one .FON file selected in the FON
// list: Font Properties (what the tool's info prints, in a list) and
// Export to BDF (what the tool's export writes, to a file chosen in a save
// dialog).
#pragma once

#include <string>

#include "browse/MainParts.h"

struct BdfExport;

// The path of the one name selected in the destination's list; empty when
// none or several are.
std::string SelectedFontPath(const MainParts& parts);

class FontPropertiesCommand {
 public:
  explicit FontPropertiesCommand(const MainParts& parts) : parts_(parts) {}
  // Exactly one name of the FON list is selected.
  bool Enabled() const;
  // The selected font's properties in a ReportDialog; a message box when
  // it is no converted font.
  void Run();

 private:
  MainParts parts_;
};

class ExportBdfCommand {
 public:
  explicit ExportBdfCommand(const MainParts& parts) : parts_(parts) {}
  // Exactly one name of the FON list is selected.
  bool Enabled() const;
  // A converted font, or a Windows raster font of one face: a save dialog
  // for its BDF file (in the source folder, named as the font; an existing
  // file is replaced only when the user says so). A Windows raster font of
  // several faces: a folder dialog, each face written there under its own
  // name. Then a message saying what was written, or why nothing was.
  void Run();

 private:
  // The faces' files into folder, after asking once about those that exist.
  void WriteFaces(const std::string& folder, const BdfExport& exported);
  bool WriteOne(const std::string& path, const std::string& text);

  MainParts parts_;
};
