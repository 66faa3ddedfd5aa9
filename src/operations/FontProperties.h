// SPDX-License-Identifier: MIT
// What a converted .FON file holds, as lines of text: its XLFD, its code
// range and metrics, its properties and the header of each raster font it
// carries. The tool's info prints these lines; the window's Font
// Properties lists them.
#pragma once

#include <string>
#include <vector>

struct FontPropertiesReport {
  // Successful, or the status of the converted font's reader (BadFontName:
  // cannot be opened; BadFontFormat: no converted font; AllocError).
  int status = 0;
  // The lines, names and texts as the file gives them (a front end puts
  // them through PrintableName); empty unless status is Successful.
  std::vector<std::string> lines;
  // Whether the raster fonts' headers could be read too: when not, lines
  // ends before them and the file is damaged past its "SNF2" resource.
  bool rasterFontsRead = false;
};

// Reads the converted .FON file at path. Nothing is written.
FontPropertiesReport ReadFontProperties(const std::string& path);

// Why the converted font at shownPath (as the message is to show it) could
// not be read, from its reader's status (not Successful).
std::string UnreadableConvertedFontText(const std::string& shownPath, int status);
