// Conversion of one X bitmap font file into a .FON file.
#pragma once

#include <string>

#include "convert/FontStatus.h"

// Font file types given to ConvertFont.
constexpr int kTypePcf = 1;
constexpr int kTypeBdf = 2;

// The output file name of a source path: its base name with every space
// turned to '_' and every '.' but the last to '~', its last four characters
// replaced by ".fon". "my font.old.pcf" gives "my_font~old.fon".
std::string ConvertedFileName(const std::string& sourcePath);

// The name FONTS.DIR records for that file: the same, Latin-1 lower-cased.
std::string FontsDirFileName(const std::string& sourcePath);

// Converts the BDF (type 2) or PCF (any other type) file sourcePath into a
// .FON file in destinationDirectory and records it in that directory's
// FONTS.DIR, which must exist. resultName receives the FONTS.DIR file name.
//
// Returns Successful; BadFontFormat when the source cannot be opened; the
// font library's status when it rejects the font; BadFontName when the
// output cannot be created; the writer's status (nothing of the new file is
// left behind then, and an existing file of that name is kept); or the
// status of AddFontsDirEntry (the .FON file is then complete).
int ConvertFont(const std::string& destinationDirectory, const std::string& sourcePath,
                std::string& resultName, int type);
