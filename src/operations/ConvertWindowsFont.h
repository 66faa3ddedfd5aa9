// SPDX-License-Identifier: MIT
// Conversion of a Windows raster font file made by another program (.fon
// or .fnt): one .FON file per face, each converted from the face's BDF
// text as a BDF source would be.
#pragma once

#include <string>

#include "operations/FontOperations.h"

// Whether source, of font file type type, is converted face by face: a
// .fnt file, or a .fon file that this program did not write. A .fon file
// of this program's own is converted as before (read as PCF, and refused).
bool ConvertsAsWindowsFont(const std::string& source, int type);

// Converts every face of source into destination, whose index must exist,
// in the file's order, under the names WindowsFaceStems gives (with the
// extension ".fon", made output names as ConvertedFileName makes them).
// Where a face's output exists, mayReplace decides; a face it keeps is
// skipped, its output listed in keptOutputs and given its index line where
// a stopped run left it without one (ConvertFaces). When stopped is given and
// answers true before a face, that face and the rest are left alone. The
// first face that fails ends the conversion: the faces converted before it
// stay, in resultNames.
//
// The result: kConverted when at least one face was converted and none
// failed (resultName the last face's index name); kKept when every face
// was kept or none was converted before a stop; kFailed with the status of
// ReadWindowsFaceSources (a malformed file gives BadFontFormat and converts
// nothing) or of ConvertFontBytes, each face's BDF text converted from
// memory.
ConvertedSource ConvertWindowsFontSource(const platform::Directory& destination, const std::string& source,
                                         int type, const ReplacePolicy& mayReplace,
                                         const StopRequest& stopped = nullptr);
