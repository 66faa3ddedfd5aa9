// SPDX-License-Identifier: MIT
// Writer of converted .FON files: a 16-bit Windows resource module holding
// one raster font (FONT resource) per row of an X font, a FONTDIR resource,
// and the private "SNF2" resource that keeps the X font's own information,
// metrics and properties.
#pragma once

#include <cstdio>
#include <string>

#include "convert/FonModule.h"
#include "convert/FontStatus.h"

// Writes font as a .FON file to stream, which must be open for writing
// binary data; the writer positions it itself, flushes it on success and
// leaves it open. outputPath names the file being made: only its base name
// is used, for the module name, so a caller that writes under a temporary
// name passes the final path here.
//
// font must have been loaded with bit and byte order MSB first, glyph
// padding 1 and scan unit 1. It stays loaded; the writer rewrites only its
// noOverlap bit (set when every glyph's ink lies inside its advance cell).
//
// Returns Successful; AllocError; FonWriteError after a failed write (the
// stream then holds whatever was written); or FonTooLarge, before anything is
// written, when no alignment unit lets 16-bit offsets address the file.
int WriteFonFile(const std::string& outputPath, FontRec* font, FILE* stream);

// A converted font's file built in memory, not yet written: the module's
// name, its resources and the alignment shift that fits them.
struct FonImage {
  std::string module;
  fon_writer::ModuleResources resources;
  uint32_t shift = 0;
  // The bytes of its resources, about the size of the file.
  size_t ResourceBytes() const;
};

// WriteFonFile in two steps: BuildFonImage reads font (the steps that need
// the font library's record and atoms) and returns WriteFonFile's statuses
// but FonWriteError; WriteFonImage writes the image, as WriteFonFile
// writes, and returns Successful, FonWriteError or AllocError. The image
// holds no reference to the font, so it may be written on another thread.
int BuildFonImage(const std::string& outputPath, FontRec* font, FonImage& image);
int WriteFonImage(const FonImage& image, FILE* stream);
