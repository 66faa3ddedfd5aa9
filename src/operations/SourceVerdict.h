// SPDX-License-Identifier: MIT
// What a front end says of one source after ConvertSourceFile: converted,
// kept, a source that is no usable font (the batch may skip it and go on),
// or a failure to write the destination (the batch stops).
#pragma once

#include "operations/FontOperations.h"

enum class SourceVerdict {
  kConverted,    // at least the files of resultNames were made
  kKept,         // the existing output was not to be replaced
  kUnusable,     // the source cannot become a .FON file; nothing was written for it
  kWriteFailed,  // the .FON file or the index could not be written
};

// The verdict on done. The font library's failures for a malformed font
// (BadFontFormat, AllocError) and the source's own faults (missing, no
// regular file, too large, damaged compression, unreadable, too large for a
// .FON file) make a source unusable; any other failed status is a write
// failure of the destination.
SourceVerdict JudgeSource(const ConvertedSource& done);

// The string table id of what is wrong with an unusable source
// (ids::kSourceVanished .. ids::kSourceTooLargeForFon); 0 for any other
// verdict.
int UnusableSourceReason(const ConvertedSource& done);
