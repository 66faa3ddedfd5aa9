// SPDX-License-Identifier: MIT
// A source font's bytes as the font library reads them: the whole file, or
// its decompressed stream for a compressed type, each bounded.
#pragma once

#include <string>

#include "convert/SourceOutcome.h"
#include "platform/posix/Files.h"

// Reads the source at path of font file type type (FontFileType) into
// bytes, decompressed when the type is a compressed one; bytes is empty
// unless kDone (a read outcome otherwise: kMissing .. kUnreadable). readType gets the type the bytes are read as: 1 PCF or
// 2 BDF for a compressed type, the plain console font type for a gzipped
// console font, type itself otherwise. directories, when given, keeps the
// source's directory open for the next source of the same directory
// (platform::SourceDirectories).
SourceOutcome ReadSourceFont(const std::string& path, int type, std::string& bytes, int& readType,
                          platform::SourceDirectories* directories = nullptr);

// The XLFD (the FONT property) a BDF or PCF source at path of font file
// type type holds, also compressed, read and loaded as a conversion loads
// it. False, xlfd empty, for any other type or a source that does not
// load.
bool ReadSourceFontName(const std::string& path, int type, std::string& xlfd);
