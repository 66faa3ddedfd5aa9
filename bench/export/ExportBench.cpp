// SPDX-License-Identifier: MIT
// Exports converted .FON files back to BDF and prints the rate: the system's
// X fonts are converted first (not timed), then every .FON file is rebuilt
// into its X font record, and the record written as BDF text.
//
//   build/export_bench [DIRECTORY...]   (default: the misc, 75dpi and
//                                        100dpi X font directories)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "convert/BdfWriter.h"
#include "convert/FonExport.h"
#include "convert/FonWriter.h"
#include "convert/XFontLib.h"
#include "platform/posix/Files.h"
#include "../BenchFonts.h"
#include "../BenchFiles.h"

namespace {

// Converts every source into directory; returns the .FON paths and adds
// their sizes to bytes.
std::vector<std::string> ConvertAll(const std::vector<std::string>& sources,
                                    const std::string& directory, double& bytes) {
  std::vector<std::string> fons;
  for (size_t i = 0; i < sources.size(); ++i) {
    FontRec* font = static_cast<FontRec*>(calloc(1, sizeof(FontRec)));
    font->refcnt = 1;
    font->maxPrivate = -1;
    FontFilePtr file = FontFileOpen(bench::ResolveLinks(sources[i]).c_str());
    if (!file) {
      free(font);
      continue;
    }
    const int status = pcfReadFont(font, file, 1, 1, 1, 1);
    FontFileClose(file);
    if (status != Successful) {
      free(font);
      continue;
    }
    const std::string path = directory + "font" + std::to_string(i) + ".fon";
    FILE* out = fopen(path.c_str(), "wb");
    if (out && WriteFonFile(path, font, out) == Successful) {
      bytes += double(ftell(out));
      fons.push_back(path);
    }
    if (out) fclose(out);
    font->unload_font(font);
  }
  return fons;
}

struct Pass {
  double seconds = 0;
  double bdfBytes = 0;
  int failed = 0;
};

Pass ExportAll(const std::vector<std::string>& fons, bool writeText) {
  Pass pass;
  const auto start = std::chrono::steady_clock::now();
  for (const std::string& path : fons) {
    ExportedFont font;
    if (ExportConvertedFont(path, font) != Successful) {
      ++pass.failed;
      continue;
    }
    if (!writeText) continue;
    std::string text;
    if (WriteBdfText(font, text) != Successful) ++pass.failed;
    pass.bdfBytes += double(text.size());
  }
  pass.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return pass;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> directories = bench::FontDirectories(argc, argv);
  const std::vector<std::string> sources = bench::FontFiles(directories);
  bench::TempDir work;
  double fonBytes = 0;
  const std::vector<std::string> fons = ConvertAll(sources, work.path(), fonBytes);
  if (fons.empty()) {
    fprintf(stderr, "no .pcf.gz fonts found or converted\n");
    return 1;
  }
  ExportAll(fons, true);  // warms the page cache
  const Pass rebuild = ExportAll(fons, false);
  const Pass full = ExportAll(fons, true);
  const double mb = fonBytes / 1e6;
  printf("fonts:                 %zu (.FON files, %.1f MB)\n", fons.size(), mb);
  printf("rebuild record:        %.3f s, %.0f fonts/s, %.1f MB/s of .FON\n", rebuild.seconds,
         double(fons.size()) / rebuild.seconds, mb / rebuild.seconds);
  printf("rebuild and BDF text:  %.3f s, %.0f fonts/s, %.1f MB/s of .FON, %.1f MB of BDF\n",
         full.seconds, double(fons.size()) / full.seconds, mb / full.seconds, full.bdfBytes / 1e6);
  if (rebuild.failed || full.failed)
    printf("failed:                %d and %d fonts\n", rebuild.failed, full.failed);
  return 0;
}
