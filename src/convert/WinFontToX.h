// SPDX-License-Identifier: MIT
// A Windows raster font face as an X font.
//
// Each face becomes a BDF source: the X font is described as BDF text and
// loaded through the same library reader as any BDF file, so that a face
// converts, is indexed and is exported exactly as a BDF font would be.
#pragma once

#include <string>
#include <vector>

#include "convert/FntFont.h"
#include "convert/WinFontReader.h"
#include "convert/FonExport.h"
#include "convert/FontStatus.h"

// The X font of face: every code from dfFirstChar to dfLastChar is a glyph
// that fills its cell (width from the character table, left bearing 0,
// ascent dfAscent, descent dfPixHeight - dfAscent, the cell's ink with its
// blank columns); the default character is dfFirstChar + dfDefaultChar when
// that names a code of the face, else none is declared. The properties:
// FOUNDRY "windows", FAMILY_NAME the face name, WEIGHT_NAME from dfWeight,
// SLANT from dfItalic, SETWIDTH_NAME "normal", PIXEL_SIZE dfPixHeight,
// POINT_SIZE dfPoints in tenths (from the height and resolution when
// dfPoints is 0), RESOLUTION_X/Y from dfHorizRes/dfVertRes (96 when 0),
// SPACING "c" when every width is equal, else "p", AVERAGE_WIDTH the mean
// width in tenths of a pixel, CHARSET_REGISTRY and CHARSET_ENCODING from
// dfCharSet, COPYRIGHT, and FONT, the XLFD built from them. Text from the
// header loses its control characters, and an XLFD field the characters
// the name syntax reserves ('-', '*', '?', ',', '"').
//
// face must have been parsed successfully, with its ascent at most its
// height (ReadWindowsFonts checks both).
ExportedFont WindowsFaceToXFont(const fon::FntFont& face);

// Whether the file at path, of font file type type, is a Windows raster
// font to convert as such, as IsWindowsFontFile tells, from one reading of
// it; when it is, xlfd gets the XLFD its first face converts to (the FONT
// of WindowsFaceToXFont), else it is emptied.
bool ReadWindowsFontName(const std::string& path, int type, std::string& xlfd);

// The CHARSET_REGISTRY-CHARSET_ENCODING pair of a dfCharSet value: ANSI and
// its code-page variants "microsoft-cp1250" to "microsoft-cp1258", Thai
// "microsoft-cp874", the East Asian sets "microsoft-cp932", "-cp936",
// "-cp949", "-cp950", "-cp1361", OEM "ibm-cp437", symbol
// "microsoft-symbol", Macintosh "apple-roman"; any other value N
// "microsoft-charsetN".
std::string WindowsCharset(unsigned charSet);

// The WEIGHT_NAME of a dfWeight value, by hundreds: thin, extralight,
// light, medium (0, which asks for none, and 350 to 549), demibold, bold,
// extrabold, black.
std::string WindowsWeightName(unsigned weight);

// The BDF text of face's X font. Returns Successful with text set;
// BadFontFormat, text empty, when BDF cannot express it.
int WindowsFaceBdf(const fon::FntFont& face, std::string& text);

// The base names, without extension, of the files that faces (all the
// faces of one source file, in its order) become, given the source's own
// base name without its extension. A file with one face keeps that name.
// Otherwise each face is named stem, '-', its pixel height; where faces of
// one height differ in weight, the bold ones (weight 600 or more) add 'b',
// and where they differ in slant, the italic ones add 'i'; faces that still
// share a name add '-' and their position in the file, counted from 1. ("sserife", three faces of heights 13, 16,
// 20: "sserife-13", "sserife-16", "sserife-20".)
std::vector<std::string> WindowsFaceStems(const std::string& stem,
                                          const std::vector<fon::FntFont>& faces);

// One face of a source file, ready to be converted or exported.
struct WindowsFaceSource {
  std::string stem;  // the base name of its files, from WindowsFaceStems
  std::string bdf;   // its X font as BDF text
};

// The faces of a Windows raster font file and the base names of their
// files, their BDF text not yet built: a conversion builds, converts and
// drops one face's text at a time, so that only one face's glyphs are in
// memory at once.
struct WindowsFaceList {
  WindowsFonts fonts;
  std::vector<std::string> stems;  // of each face, from WindowsFaceStems
};

// The faces of the file at path, as ReadWindowsFaceSources reads them:
// Successful, or the statuses of ReadWindowsFonts; AllocError.
int ReadWindowsFaceList(const std::string& path, int type, WindowsFaceList& list);
// The same from the bytes of the file at path, read already.
int ReadWindowsFaceListOf(const std::string& path, const std::string& bytes, int type,
                          WindowsFaceList& list);

// Every face of the Windows raster font file at path, of font file type
// type (.fon or .fnt), named from the file's base name without its last
// four characters. Returns Successful; the statuses of ReadWindowsFonts;
// BadFontFormat when a face cannot be written as BDF. faces is empty on
// failure.
int ReadWindowsFaceSources(const std::string& path, int type,
                           std::vector<WindowsFaceSource>& faces);
