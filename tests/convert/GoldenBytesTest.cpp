// SPDX-License-Identifier: MIT
// The bytes of a few converted system fonts, pinned by length and CRC-32.
//
// The other tests read the output back and check what they read; a fixed
// field that no reader looks at (the NE linker version, a reserved word, a
// flag of a resource entry) can change under them unnoticed. These sums
// catch any change of any byte. The fonts cover the writer's shapes:
//
// - misc 6x13-ISO8859-1: one-byte, one FONT resource, shift 2, a file name
//   longer than the 8 characters of the module name;
// - misc k14: two-byte JIS X 0208, 84 rows (0x21..0x74) of 94 columns,
//   shift 3;
// - misc 6x13 (ISO10646-1): 256 rows, nearly 2 MB, shift 6;
// - 75dpi helvR12-ISO8859-1, given as a .pcf.Z made here with compress: a
//   proportional font, through the .Z decompressor rather than zlib.
//
// The sums were taken from the output of this writer, which is the
// reference; `python3 -c 'import sys,zlib; b=open(sys.argv[1],"rb").read();
// print(len(b), hex(zlib.crc32(b)))' FILE.fon` gives them for a file. A
// mismatch means the .FON file a system font converts to has changed.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "convert/Decompress.h"
#include "support/DecodeFiles.h"
#include "support/TestFiles.h"

namespace {

using testing_support::ReadFile;
using testing_support::ScratchDir;

const std::string kFontRoot = "/usr/share/fonts/X11/";

struct GoldenFont {
  const char* source;    // under kFontRoot, as installed (.pcf.gz)
  bool asCompress;       // converted from a .pcf.Z made here instead
  const char* output;    // the .FON file's name
  size_t length;
  uint32_t crc;
  const char* indexLine;  // its fonts.dir line, without the CR LF
};

const GoldenFont kGolden[] = {
    {"misc/6x13-ISO8859-1.pcf.gz", false, "6x13-ISO8859-1.fon", 11332, 0x6112BFDD,
     "6x13-iso8859-1.fon\t-misc-fixed-medium-r-semicondensed--13-120-75-75-c-60-iso8859-1"},
    {"misc/k14.pcf.gz", false, "k14.fon", 442008, 0xD0B6EBCF,
     "k14.fon\t-misc-fixed-medium-r-normal--14-130-75-75-c-140-jisx0208.1983-0"},
    {"misc/6x13.pcf.gz", false, "6x13.fon", 1973760, 0x6A291F74,
     "6x13.fon\t-misc-fixed-medium-r-semicondensed--13-120-75-75-c-60-iso10646-1"},
    {"75dpi/helvR12-ISO8859-1.pcf.gz", true, "helvR12-ISO8859-1.fon", 8748, 0x7B859241,
     "helvr12-iso8859-1.fon\t-adobe-helvetica-medium-r-normal--12-120-75-75-p-67-iso8859-1"},
};

uint32_t Crc32(const std::string& bytes) {
  return uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
}

std::string Hex(uint32_t value) {
  char text[16];
  snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

// The source path to convert: the installed file, or a .pcf.Z made from it
// in work. Empty, after a failure is reported, when it cannot be made.
std::string SourceOf(const GoldenFont& font, const ScratchDir& work) {
  const std::string installed = kFontRoot + font.source;
  if (!font.asCompress) return installed;
  std::string name = font.source;
  name = name.substr(name.rfind('/') + 1);
  const std::string pcf = work / name.substr(0, name.size() - 3);
  if (GunzipFile(installed, pcf) != 0) {
    ADD_FAILURE() << font.source << " cannot be decompressed";
    return "";
  }
  std::string compressed;
  // compress ends with 2 when the output is no smaller; it is still written.
  const int rc = testing_support::RunProgram({"compress", "-f", "-c", pcf}, &compressed);
  if ((rc != 0 && rc != 2) || compressed.size() < 3) {
    ADD_FAILURE() << "compress fails with " << rc << " on " << pcf;
    return "";
  }
  testing_support::WriteFile(pcf + ".Z", compressed);
  return pcf + ".Z";
}

TEST(GoldenBytes, SystemFontsConvertToThePinnedBytes) {
  for (const GoldenFont& font : kGolden)
    if (!testing_support::Exists(kFontRoot + font.source))
      GTEST_SKIP() << kFontRoot << font.source
                   << " is not installed (package xfonts-base); the pinned sums need it";

  ScratchDir work, destination;
  std::vector<std::string> args = {"convert", destination.path()};
  for (const GoldenFont& font : kGolden) {
    const std::string source = SourceOf(font, work);
    if (source.empty()) return;
    args.push_back(source);
  }
  const testing_support::CliResult run = testing_support::Cli(args);
  ASSERT_EQ(run.status, 0) << run.output;

  const std::string index = ReadFile(destination / "fonts.dir");
  for (const GoldenFont& font : kGolden) {
    SCOPED_TRACE(font.source);
    const std::string bytes = ReadFile(destination / font.output);
    ASSERT_FALSE(bytes.empty()) << font.output << " was not written";
    EXPECT_EQ(bytes.size(), font.length);
    EXPECT_EQ(Hex(Crc32(bytes)), Hex(font.crc))
        << font.output << " (" << bytes.size() << " bytes) no longer has the pinned bytes";
    EXPECT_TRUE(testing_support::Contains(index, "\r\n" + std::string(font.indexLine) + "\r\n"))
        << "fonts.dir lacks the line\n" << font.indexLine << "\nit holds\n" << index;
  }
}

}  // namespace
