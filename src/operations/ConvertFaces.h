// SPDX-License-Identifier: MIT
// The conversion of a font file of several faces (a Windows raster font,
// a console, OpenType bitmap or outline font): one .FON file per face,
// each converted from the face's BDF text as a BDF source would be.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "operations/FontOperations.h"

// The faces of one source file, each made on demand: count faces, the
// stem of face i's output (its name without ".fon"), and its BDF text
// (bdf returns Successful or the status that fails the file).
struct FaceSource {
  size_t count = 0;
  std::function<std::string(size_t)> stem;
  std::function<int(size_t, std::string& bdf)> bdf;
};

// Converts every face of faces into destination, whose index must exist,
// in order, under the names the stems give (made output names as
// ConvertedFileName makes them). Where a face's output exists, mayReplace
// decides; a face it keeps is skipped, its output listed in keptOutputs,
// and given its index line if a stopped run left it without one. When
// stopped is given and answers true before a face, that face and the rest
// are left alone. The first face that fails ends the conversion: the faces
// converted before it stay, in resultNames.
//
// The result: kConverted when at least one face was converted and none
// failed (resultName the last face's index name); kKept when every face was
// kept or none was converted before a stop; kFailed with the status of the
// face's BDF text or of ConvertFontBytes.
ConvertedSource ConvertFaces(const platform::Directory& destination, const FaceSource& faces,
                             const ReplacePolicy& mayReplace, const StopRequest& stopped);

// out failed with status: nothing of it is a result.
ConvertedSource FailedSource(ConvertedSource out, int status);
