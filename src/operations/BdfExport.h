// SPDX-License-Identifier: MIT
// A .FON file as BDF text, as the tool's export and the window's Export to
// BDF make it: a converted font gives its X font back (FonExport), a
// Windows raster font each of its faces.
#pragma once

#include <string>
#include <vector>

#include "convert/WinFontToX.h"

struct BdfExport {
  enum class Result {
    kDone,           // faces holds the text
    kUnreadable,     // no converted font and no Windows raster font; status says why
    kInexpressible,  // a property or glyph that BDF cannot express
  };
  Result result = Result::kUnreadable;
  // The status of the converted font's reader when kUnreadable.
  int status = 0;
  // Whether the file is a Windows raster font: faces then holds each face
  // under its own stem; else it holds one, stemmed as the file.
  bool windowsFont = false;
  std::vector<WindowsFaceSource> faces;
};

// Reads the file at path; nothing is written.
BdfExport ExportAsBdf(const std::string& path);

// Writes text over the file at path (platform::ReplaceFile: an existing
// file stays as it was on failure). False with failure set to what went
// wrong, naming the file as shownPath (a front end's form of path).
bool WriteBdfFile(const std::string& path, const std::string& text, const std::string& shownPath,
                  std::string& failure);

// The message for kInexpressible, about the file at shownPath.
std::string InexpressibleBdfText(const std::string& shownPath);
