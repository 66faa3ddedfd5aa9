// SPDX-License-Identifier: MIT
// What a failed write says, in the same words in the window and in the
// command-line tool: what happened (the disk is full, the file system is
// read-only, no permission, an input/output error, else the system's own
// words), the file that failed, and how many fonts the work had put in
// place before it.
#pragma once

#include <string>

namespace failure_text {

// The reason for error (an errno value) as a short clause: "the disk is
// full", "the file system is read-only", ...
std::string Reason(int error);

// "FILE could not be written: REASON." followed by the count of fonts in
// place ("No font was written before it.", "1 font is in place.", "N fonts
// are in place."); fontsInPlace below 0 leaves the count out.
std::string WriteFailure(const std::string& file, int error, int fontsInPlace);

}  // namespace failure_text
