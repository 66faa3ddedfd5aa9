// Writer of converted .FON files: a 16-bit Windows resource module holding
// one raster font (FONT resource) per row of an X font, a FONTDIR resource,
// and the private "SNF2" resource that keeps the X font's own information,
// metrics and properties.
#pragma once

#include <cstdio>
#include <string>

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
