// SPDX-License-Identifier: MIT
// The decoders of compressed font files from file to file, for the tests
// that make plain copies of compressed fonts: source is read whole (a
// regular file of at most kMaxFontFileBytes) and decoded into a new file
// target, at most kMaxFontFileBytes of it. Return 0, or -1 when source
// cannot be read, does not decode or decodes to more (target is then not
// touched), or target cannot be written (a regular target is then removed;
// anything else, such as /dev/null, is left alone).
#pragma once

#include <string>

#include "convert/Decompress.h"

int DecompressFile(const std::string& source, const std::string& target);
int GunzipFile(const std::string& source, const std::string& target);

// Reads source, decodes it with decode and writes target, as above.
int DecodeFile(const std::string& source, const std::string& target,
               DecodeResult (*decode)(const std::string&, size_t, std::string&));
