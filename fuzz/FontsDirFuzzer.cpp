// SPDX-License-Identifier: MIT
// Arbitrary text as a directory's fonts.dir, beside a real converted font:
// the entry added, then removed again, then the scanning functions and the
// X server's reading of a fonts.dir over the text itself. What is sought is
// a crash or a sanitizer report.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzFiles.h"
#include "operations/DirectoryCheck.h"
#include "fontdb/FontsDir.h"
#include "fontdb/TextScan.h"

namespace {

// The converted font the entries name, read once from the seed directory.
const char kFontName[] = "font.fon";

void ScanText(const std::string& text) {
  const char* c = text.c_str();
  const int length = static_cast<int>(text.size());
  std::string line, first, rest;
  for (int position = 0, steps = 0; position < length && steps < 64; ++steps) {
    int before = position;
    ExtractLineAt(c, line, position);
    IsCommentLine(line);
    SplitFirstField(line, first, rest);
    if (position <= before) break;
  }
  for (int offset = 0, steps = 0; offset < length && steps < 64; ++steps) {
    int next = SplitLineAt(c + offset, first, rest);
    if (next <= 0) break;
    offset += next;
  }
  if (!first.empty()) {
    for (int position = FindWholeWord(c, first, 0), steps = 0; position != -1 && steps < 64;
         ++steps) {
      if (position < 0 || position > length) abort();
      position = FindWholeWord(c, first, position + 1);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The font every entry refers to: GLYPHDESK_FUZZ_FONT names a converted
  // .FON file (fuzz/run.sh passes the one in the seed corpus).
  const char* font = getenv("GLYPHDESK_FUZZ_FONT");
  if (!font) return 0;
  std::string image = fuzzing::ReadWhole(font);
  fuzzing::WriteWhole(fuzzing::ScratchDirectory() + kFontName,
                      reinterpret_cast<const uint8_t*>(image.data()), image.size());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string directory = fuzzing::ScratchDirectory();
  const std::string index = directory + "fonts.dir";
  fuzzing::WriteWhole(index, data, size);
  AddFontsDirEntry(kFontName, directory);
  AddFontsDirEntry("FONT.FON", directory, kFontName);
  RemoveFontsDirEntry(directory, kFontName);
  fuzzing::WriteWhole(index, data, size);
  RemoveFontsDirEntry(directory, "x.fon");
  const std::string text(reinterpret_cast<const char*>(data), size);
  ScanText(text);
  ReadFontsDirText(text, "fonts.dir");
  return 0;
}
