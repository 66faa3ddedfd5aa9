// SPDX-License-Identifier: MIT
// Status codes of the font code.
//
// Successful (85), AllocError (80), BadFontName (83: a file cannot be opened
// or created) and BadFontFormat (88: a file is not in the expected format)
// are the font library's own, from <X11/fonts/font.h>.
#pragma once

#include "convert/XFontLib.h"

// A short or failed write while a .FON file was being written.
constexpr int FonWriteError = 90;

// The font is too large for a .FON file: even the largest alignment unit
// cannot express its resource offsets in 16 bits. Nothing was written.
constexpr int FonTooLarge = 91;

// The font's name (its FONT property) or its file's name cannot stand in a
// line of fonts.dir (IsIndexName): empty, blanks alone, or holding a
// control character that would add lines to the index. Nothing was written.
constexpr int UnusableFontName = 92;

// A Windows raster font file of more faces (kMaxWindowsFaces), or whose
// faces' glyph cells add up to more bytes (kMaxWindowsCellBytes), than any
// real font holds: codes may share one cell, so a small file could ask for
// gigabytes of glyphs. Refused before any face is converted.
constexpr int WindowsFontTooLarge = 93;

// The worker process converting the font ended, or took longer than any
// font takes, before it was done: killed, say, or out of memory. Nothing
// of it was written.
constexpr int WorkerLost = 94;
