// SPDX-License-Identifier: MIT
// Conversion of a console, OpenType bitmap or outline font file: one .FON
// file per face (FaceFontFile), each converted from the face's BDF text as
// a BDF source would be.
#pragma once

#include <string>

#include "convert/FaceFontFile.h"
#include "operations/FontOperations.h"

// Converts every face of source, of a face font type (IsFaceFontType),
// whose bytes (as ReadSourceFont read them) are bytes, into destination,
// whose index must exist, in the file's order, under the names
// FaceFontFile gives (with ".fon", made output names as ConvertedFileName
// makes them).
// Where a face's output exists, mayReplace decides; a face it keeps is
// skipped, its output listed in keptOutputs and given its index line where
// a stopped run left it without one (ConvertFaces). When stopped is
// given and answers true before a face, that face and the rest are left
// alone. The first face that fails ends the conversion: the faces
// converted before it stay, in resultNames. The faces' glyphs together may
// take kMaxFileGlyphBytes at most; past that the file fails with
// FonTooLarge. codesLeftOut gets the codes past U+FFFF a face could
// not take (every face of a file leaves out the same ones).
//
// The result: kConverted when at least one face was converted and none
// failed; kKept when every face was kept or none was converted before a
// stop; kFailed with FaceFontFile's status (a malformed file gives
// BadFontFormat and converts nothing) or ConvertFontBytes'.
ConvertedSource ConvertFaceFontSource(const platform::Directory& destination, const std::string& source,
                                      std::string bytes, int type, const FaceFontOptions& options,
                                      const ReplacePolicy& mayReplace,
                                      const StopRequest& stopped = nullptr);
