// SPDX-License-Identifier: MIT
// The font name of a conversion source, and the resolution it names: what
// tells apart two sources of one output name from different folders (the
// 75dpi and 100dpi helvB12.pcf.gz).
#pragma once

#include <string>

// The XLFD of the source at path: the line its directory's fonts.dir has
// for it (its file name found without regard to letter case), else the
// FONT property of the font itself, read as a conversion reads it; empty
// when neither gives one (no BDF or PCF font, or not readable). Nothing is
// written.
std::string SourceFontName(const std::string& path);

// The resolution an XLFD gives in its RESOLUTION_X and RESOLUTION_Y fields:
// "75 dpi", or "75x100 dpi" when they differ; empty when a field is
// missing, not a number or 0.
std::string XlfdResolution(const std::string& xlfd);
