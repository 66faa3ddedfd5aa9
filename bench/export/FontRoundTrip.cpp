// SPDX-License-Identifier: MIT
// Checks X font files the way a user would: each is converted to .FON,
// exported back to BDF and the BDF converted again, and the two .FON files
// must be the same bytes; and every code of the font must show the same
// glyph (metrics and ink) in the source and in its .FON file, or no glyph
// in both. Prints each font that fails and the totals.
//
//   build/font_round_trip FONT_FILE...   (.pcf, .bdf, also .gz or .Z)
#include <cstdio>
#include <string>
#include <vector>

#include "convert/BdfWriter.h"
#include "convert/FonExport.h"
#include "convert/FonWriter.h"
#include "convert/FontFileType.h"
#include "convert/LoadedFont.h"
#include "convert/SourceFont.h"
#include "platform/posix/Files.h"
#include "viewer/ViewFont.h"
#include "../BenchFiles.h"

namespace {

// The .FON bytes of a font given as source bytes, or an empty string.
std::string Convert(const std::string& bytes, bool bdf, const std::string& scratch) {
  LoadedFont font;
  if (font.Load(bytes, bdf) != Successful || !font.get()) return std::string();
  FonImage image;
  const std::string path = scratch + "font.fon";
  if (BuildFonImage(path, font.get(), image) != Successful) return std::string();
  FILE* out = fopen(path.c_str(), "wb");
  if (!out) return std::string();
  const int status = WriteFonImage(image, out);
  fclose(out);
  std::string written;
  if (status == Successful) platform::ReadWholeFile(path, written);
  return written;
}

bool SameGlyph(const view_font::Glyph* a, const view_font::Glyph* b) {
  if (!a || !b) return a == b;
  const view_font::Metrics &m = a->metrics, &n = b->metrics;
  if (m.leftBearing != n.leftBearing || m.rightBearing != n.rightBearing || m.width != n.width ||
      m.ascent != n.ascent || m.descent != n.descent)
    return false;
  for (int y = 0; y < m.inkHeight(); ++y)
    for (int x = 0; x < m.inkWidth(); ++x)
      if (a->Ink(x, y) != b->Ink(x, y)) return false;
  return true;
}

struct Totals {
  int fonts = 0, unread = 0, notRoundTripped = 0, shownOtherwise = 0;
  long codes = 0, glyphs = 0;
};

void Check(const std::string& source, const std::string& scratch, Totals& totals) {
  std::string bytes;
  int readType = 0;
  const int type = FontFileType(source);
  if (ReadSourceFont(source, type, bytes, readType) != SourceOutcome::kDone) {
    ++totals.unread;
    printf("%s: not read\n", source.c_str());
    return;
  }
  const std::string fon = Convert(bytes, readType == kTypeBdfFile, scratch);
  if (fon.empty()) {
    ++totals.unread;
    printf("%s: does not convert\n", source.c_str());
    return;
  }
  ++totals.fonts;
  const std::string fonPath = scratch + "font.fon";
  ExportedFont exported;
  std::string bdf;
  if (ExportConvertedFont(fonPath, exported) != Successful ||
      WriteBdfText(exported, bdf) != Successful) {
    ++totals.notRoundTripped;
    printf("%s: does not export\n", source.c_str());
    return;
  }
  for (const ExportedGlyph& g : exported.glyphs) (void)g, ++totals.glyphs;
  view_font::ViewFont shown, original;
  const bool viewed = view_font::LoadConvertedFont(fonPath, shown) == SourceOutcome::kDone &&
                      view_font::LoadSourceFont(source, type, original) ==
                          SourceOutcome::kDone;
  const std::string again = Convert(bdf, true, scratch);
  if (again != fon) {
    ++totals.notRoundTripped;
    printf("%s: export and convert give other .FON bytes\n", source.c_str());
  }
  if (!viewed) {
    ++totals.shownOtherwise;
    printf("%s: cannot be shown\n", source.c_str());
    return;
  }
  int differing = 0, first = -1;
  for (int row = original.firstRow; row <= original.lastRow; ++row)
    for (int col = 0; col < 256; ++col) {
      const int code = row << 8 | col;
      if (original.InFont(code)) ++totals.codes;
      if (!SameGlyph(original.At(code), shown.At(code)) && differing++ == 0) first = code;
    }
  if (differing) {
    ++totals.shownOtherwise;
    printf("%s: %d codes shown otherwise than in the source, the first 0x%04x\n", source.c_str(),
           differing, first);
  }
}

}  // namespace

int main(int argc, char** argv) {
  bench::TempDir scratch;
  Totals totals;
  for (int i = 1; i < argc; ++i) Check(argv[i], scratch.path(), totals);
  printf("fonts %d (and %d not read or converted), codes %ld, glyphs exported %ld\n",
         totals.fonts, totals.unread, totals.codes, totals.glyphs);
  printf("not round-tripped %d, shown otherwise %d\n", totals.notRoundTripped,
         totals.shownOtherwise);
  return totals.notRoundTripped || totals.shownOtherwise ? 1 : 0;
}
