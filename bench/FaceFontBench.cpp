// SPDX-License-Identifier: MIT
// Converts every console font of console-setup-linux, every OpenType
// bitmap font of fonts-terminus-otb and DejaVu Sans and DejaVu Sans Mono at
// 10, 12, 14, 16 and 20 pixels, reads every code of every face back from
// the .FON files made, compares it with its source (the console font's own
// bits; FreeType's strike or hinted monochrome rendering), and prints per
// kind the files, faces, codes, mismatches, time and bytes written.
//
//   build/face_font_bench
#include <ft2build.h>
#include FT_FREETYPE_H

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "convert/Decompress.h"
#include "convert/FaceFontFile.h"
#include "convert/FonExport.h"
#include "convert/FontFileType.h"
#include "convert/PsfFont.h"
#include "operations/FontOperations.h"
#include "platform/posix/Files.h"

namespace {

using Clock = std::chrono::steady_clock;
using Ink = std::set<std::pair<int, int>>;

Ink InkOf(const ExportedGlyph& g) {
  Ink ink;
  const int width = g.metrics.rightSideBearing - g.metrics.leftSideBearing;
  const int rows = g.metrics.ascent + g.metrics.descent;
  const int stride = (width + 7) / 8;
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x)
      if (size_t(y * stride + x / 8) < g.bits.size() && (g.bits[size_t(y * stride + x / 8)] & (0x80 >> (x % 8))))
        ink.insert({g.metrics.leftSideBearing + x, g.metrics.ascent - 1 - y});
  return ink;
}

Ink InkOf(FT_GlyphSlot slot) {
  Ink ink;
  const FT_Bitmap& b = slot->bitmap;
  for (unsigned y = 0; y < b.rows; ++y)
    for (unsigned x = 0; x < b.width; ++x) {
      const unsigned char* row = b.buffer + long(y) * b.pitch;
      const bool set = b.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x / 8] & (0x80 >> (x % 8))) != 0 : row[x] >= 128;
      if (set) ink.insert({slot->bitmap_left + int(x), slot->bitmap_top - 1 - int(y)});
    }
  return ink;
}

struct Tally {
  int files = 0, failed = 0;
  long faces = 0, codes = 0, mismatches = 0;
  unsigned long long bytes = 0;
  double seconds = 0;
};

// A scratch destination with its index.
std::string FreshDirectory() {
  char pattern[] = "/tmp/face-font-bench-XXXXXX";
  const char* made = mkdtemp(pattern);
  if (!made) exit(1);
  const std::string dir = std::string(made) + "/";
  platform::ReplaceFile(dir + "fonts.dir", "0\n");
  return dir;
}

void RemoveDirectory(const std::string& dir) {
  std::vector<std::string> names;
  platform::ListFiles(dir, names);
  for (const std::string& name : names) platform::RemoveFile(dir + name);
  rmdir(dir.c_str());
}

std::map<std::string, std::map<unsigned, ExportedGlyph>> Convert(const std::string& source,
                                                                 const FaceFontOptions& options,
                                                                 Tally& tally) {
  std::map<std::string, std::map<unsigned, ExportedGlyph>> out;
  const std::string dir = FreshDirectory();
  const Clock::time_point start = Clock::now();
  const ConvertedSource done = ConvertSourceFile(dir, source, FontFileType(source),
                                                 [](const std::string&) { return true; }, nullptr, options);
  tally.seconds += std::chrono::duration<double>(Clock::now() - start).count();
  ++tally.files;
  if (done.result != SourceOutcome::kDone) {
    ++tally.failed;
    fprintf(stderr, "%s: not converted (status %d)\n", source.c_str(), done.status);
  }
  for (const std::string& name : done.resultNames) {
    tally.bytes += platform::FileSize(dir + name);
    ExportedFont font;
    if (ExportConvertedFont(dir + name, font) != Successful) {
      ++tally.failed;
      continue;
    }
    ++tally.faces;
    for (ExportedGlyph& g : font.glyphs) out[name][g.code] = std::move(g);
  }
  RemoveDirectory(dir);
  return out;
}

void ConsoleFont(const std::string& path, Tally& tally) {
  const auto faces = Convert(path, FaceFontOptions(), tally);
  std::string bytes;
  PsfFont psf;
  PsfProblem problem;
  std::string file;
  if (platform::ReadRegularFile(path, kMaxFontFileBytes, file) != platform::ReadResult::kRead ||
      GunzipBytes(file, kMaxFontFileBytes, bytes) != DecodeResult::kDecoded ||
      !ParsePsf(bytes, psf, problem) || faces.size() != 1) {
    ++tally.failed;
    return;
  }
  const auto& glyphs = faces.begin()->second;
  std::map<uint32_t, unsigned> glyphOf;
  for (unsigned g = 0; g < psf.glyphCount; ++g)
    if (psf.hasUnicodeTable)
      for (uint32_t code : psf.unicode[g]) {
        if (code <= 0xFFFF) glyphOf.emplace(code, g);
      }
    else
      glyphOf.emplace(g, g);
  // The baseline the face was given: the ascent of any glyph.
  const int ascent = glyphs.empty() ? 0 : glyphs.begin()->second.metrics.ascent;
  for (const auto& [code, glyph] : glyphOf) {
    ++tally.codes;
    const auto found = glyphs.find(code);
    Ink want;
    for (int y = 0; y < psf.height; ++y)
      for (int x = 0; x < psf.width; ++x)
        if (psf.Ink(glyph, x, y)) want.insert({x, ascent - 1 - y});
    if (found == glyphs.end() || found->second.metrics.characterWidth != psf.width || InkOf(found->second) != want)
      ++tally.mismatches;
  }
}

void FreeTypeSource(FT_Library library, const std::string& path, const FaceFontOptions& options, Tally& tally) {
  const auto faces = Convert(path, options, tally);
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &face)) {
    ++tally.failed;
    return;
  }
  const std::string stem = FaceFontStem(path);
  std::vector<std::pair<int, int>> sizes;  // strike or -1, pixels
  if (face->num_fixed_sizes > 0)
    for (int s = 0; s < face->num_fixed_sizes; ++s)
      sizes.push_back({s, int((face->available_sizes[s].y_ppem + 32) >> 6)});
  else
    for (int pixels : options.outlineSizes) sizes.push_back({-1, pixels});
  for (const auto& [strike, pixels] : sizes) {
    std::string name = stem + "-" + std::to_string(pixels) + ".fon";
    for (char& c : name) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    const auto found = faces.find(name);
    if (found == faces.end() ||
        (strike >= 0 ? FT_Select_Size(face, strike) : FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels)))) {
      ++tally.failed;
      continue;
    }
    FT_UInt index = 0;
    for (FT_ULong code = FT_Get_First_Char(face, &index); index; code = FT_Get_Next_Char(face, code, &index)) {
      if (code > 0xFFFF) continue;
      ++tally.codes;
      if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO)) {
        ++tally.mismatches;
        continue;
      }
      const Ink want = InkOf(face->glyph);
      const long advance = (face->glyph->advance.x + 32) >> 6;
      const auto glyph = found->second.find(unsigned(code));
      if (glyph == found->second.end()) {
        if (!want.empty() || advance != 0) ++tally.mismatches;
        continue;
      }
      if (glyph->second.metrics.characterWidth != advance || InkOf(glyph->second) != want) ++tally.mismatches;
    }
  }
  FT_Done_Face(face);
}

void Print(const char* kind, const Tally& t) {
  printf("%-32s %5d files %5ld faces %9ld codes %5ld mismatches %3d failed %7.2f s %8.1f MiB\n", kind,
         t.files, t.faces, t.codes, t.mismatches, t.failed, t.seconds, double(t.bytes) / (1 << 20));
}

std::vector<std::string> FilesOf(const std::string& dir, const std::string& ending) {
  std::vector<std::string> names, files;
  platform::ListFiles(dir, names);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names)
    if (name.size() > ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0)
      files.push_back(dir + name);
  return files;
}

}  // namespace

int main() {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library)) return 1;
  Tally console, strikes, outlines;
  for (const std::string& path : FilesOf("/usr/share/consolefonts/", ".psf.gz")) ConsoleFont(path, console);
  for (const std::string& path : FilesOf("/usr/share/fonts/opentype/terminus/", ".otb"))
    FreeTypeSource(library, path, FaceFontOptions(), strikes);
  FaceFontOptions sizes;
  sizes.outlineSizes = {10, 12, 14, 16, 20};
  for (const char* name : {"DejaVuSans.ttf", "DejaVuSansMono.ttf"})
    FreeTypeSource(library, std::string("/usr/share/fonts/truetype/dejavu/") + name, sizes, outlines);
  Print("console-setup-linux (.psf.gz)", console);
  Print("fonts-terminus-otb (.otb)", strikes);
  Print("DejaVu Sans, Sans Mono (5 sizes)", outlines);
  FT_Done_FreeType(library);
  return console.mismatches + strikes.mismatches + outlines.mismatches + console.failed + strikes.failed +
                     outlines.failed ==
                 0
             ? 0
             : 1;
}
