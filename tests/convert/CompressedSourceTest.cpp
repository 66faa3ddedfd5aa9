// SPDX-License-Identifier: MIT
// Compressed sources: the file types, gzip decompression, and conversion
// of the system's fonts as they are installed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zlib.h>

#include <cstdlib>

#include "convert/Decompress.h"
#include "convert/FontFileType.h"
#include "convert/SourceFont.h"
#include "support/DecodeFiles.h"
#include "support/TestFiles.h"

namespace {

using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::WriteFile;

TEST(FontFileType, ByEndingWithoutRegardToCase) {
  struct Case {
    const char* name;
    int type;
  } cases[] = {
      {"a.pcf", 1},      {"X.PCF", 1},      {"b.BDF", 2},      {"c.pcf.Z", 3},  {"x.bdf.z", 4},
      {"COUR.BDF", 2},   {"f.pcf.gz", 5},   {"F.BDF.GZ", 6},   {"x.gz", 0},     {"readme.txt", 0},
      {"x.fon", 7},      {"X.FNT", 8},      {"x.fon.gz", 0},   {".pcf", 1},     {"pcf", 0},
      {"a.pcf.bz2", 0},  {"a.Z", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(FontFileType(c.name), c.type) << c.name;
  EXPECT_EQ(UncompressedName("fixed.pcf.gz"), "fixed.pcf");
  EXPECT_EQ(UncompressedName("fixed.bdf.Z"), "fixed.bdf");
  EXPECT_EQ(UncompressedName("fixed.pcf"), "fixed.pcf");
}

std::string Gzip(const std::string& data) {
  ScratchDir dir;
  gzFile out = gzopen((dir / "x.gz").c_str(), "wb");
  gzwrite(out, data.data(), unsigned(data.size()));
  gzclose(out);
  return ReadFile(dir / "x.gz");
}

TEST(GunzipFile, DecompressesAndRefusesDamage) {
  ScratchDir dir;
  std::string font;
  gzFile in = gzopen("/usr/share/fonts/X11/misc/6x13-ISO8859-1.pcf.gz", "rb");
  ASSERT_NE(in, nullptr);
  char buffer[65536];
  int n;
  while ((n = gzread(in, buffer, sizeof buffer)) > 0) font.append(buffer, size_t(n));
  gzclose(in);
  const std::string packed = Gzip(font);

  WriteFile(dir / "good.gz", packed);
  ASSERT_EQ(GunzipFile(dir / "good.gz", dir / "good"), 0);
  EXPECT_EQ(ReadFile(dir / "good"), font);

  std::string corrupted = packed;
  corrupted[corrupted.size() / 2] ^= 0x55;
  struct Case {
    const char* label;
    std::string bytes;
  } bad[] = {
      {"truncated", packed.substr(0, packed.size() / 2)},
      {"without its trailer", packed.substr(0, packed.size() - 4)},
      {"corrupted", corrupted},
      {"not gzip at all", font},
      {"empty", ""},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(c.label);
    WriteFile(dir / "bad.gz", c.bytes);
    EXPECT_EQ(GunzipFile(dir / "bad.gz", dir / "bad"), -1);
    EXPECT_FALSE(testing_support::Exists(dir / "bad"));
  }
  EXPECT_EQ(GunzipFile(dir / "missing.gz", dir / "out"), -1);
  EXPECT_EQ(GunzipFile(dir / "good.gz", dir / "no/such/dir/out"), -1);
}

// A source is read whole into memory, decompressed there, and refused
// without waiting or filling anything when it is no regular file or
// decodes to more than the limit.
TEST(ReadSourceFont, DecompressesInMemoryWithinTheLimit) {
  ScratchDir dir;
  std::string bytes;
  int readType = 0;
  ASSERT_EQ(ReadSourceFont("/usr/share/fonts/X11/misc/6x13-ISO8859-1.pcf.gz", kTypePcfGz, bytes,
                           readType),
            SourceOutcome::kDone);
  EXPECT_EQ(readType, kTypePcfFile);
  EXPECT_EQ(bytes.substr(0, 4), std::string("\x01" "fcp"));

  WriteFile(dir / "bomb.pcf.gz", Gzip(std::string(kMaxFontFileBytes + 1, '\0')));
  WriteFile(dir / "limit.bdf.gz", Gzip(std::string(kMaxFontFileBytes, 'x')));
  WriteFile(dir / "broken.bdf.gz", "\x1f\x8b garbage");
  WriteFile(dir / "plain.bdf", "STARTFONT 2.1\n");
  ASSERT_EQ(mkfifo((dir / "pipe.pcf").c_str(), 0600), 0);
  struct Case {
    const char* name;
    int type;
    SourceOutcome expected;
    int readType;
  } cases[] = {
      {"bomb.pcf.gz", kTypePcfGz, SourceOutcome::kTooLarge, kTypePcfFile},
      {"limit.bdf.gz", kTypeBdfGz, SourceOutcome::kDone, kTypeBdfFile},
      {"broken.bdf.gz", kTypeBdfGz, SourceOutcome::kDamaged, kTypeBdfFile},
      {"plain.bdf", kTypeBdfFile, SourceOutcome::kDone, kTypeBdfFile},
      {"pipe.pcf", kTypePcfFile, SourceOutcome::kNotRegular, kTypePcfFile},
      {"missing.pcf", kTypePcfFile, SourceOutcome::kMissing, kTypePcfFile},
      {"", kTypePcfFile, SourceOutcome::kNotRegular, kTypePcfFile},  // the directory itself
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadSourceFont(dir / c.name, c.type, bytes, readType), c.expected) << c.name;
    EXPECT_EQ(readType, c.readType) << c.name;
    EXPECT_EQ(bytes.empty(), c.expected != SourceOutcome::kDone) << c.name;
  }
  // Nothing was written anywhere on the way.
  EXPECT_EQ(testing_support::DirectoryNames(dir.path()),
            (std::vector<std::string>{"bomb.pcf.gz", "broken.bdf.gz", "limit.bdf.gz", "pipe.pcf",
                                      "plain.bdf"}));
}

// Every installed font converts to the same bytes as its decompressed copy.
TEST(CompressedSystemFonts, ConvertLikeTheirDecompressedCopies) {
  const std::string cli = GLYPHDESK_CLI_PATH;
  for (const char* directory : {"misc", "75dpi", "100dpi"}) {
    SCOPED_TRACE(directory);
    const std::string fonts = std::string("/usr/share/fonts/X11/") + directory;
    std::vector<std::string> names;
    for (const std::string& name : testing_support::DirectoryNames(fonts))
      if (FontFileType(name) == kTypePcfGz) names.push_back(name);
    if (names.empty()) GTEST_SKIP() << "no fonts in " << fonts;
    ScratchDir plain, fromGz, fromPlain, temp;
    std::vector<std::string> gzArgs = {cli, "convert", fromGz.path()};
    std::vector<std::string> plainArgs = {cli, "convert", fromPlain.path()};
    for (const std::string& name : names) {
      gzArgs.push_back(fonts + "/" + name);
      ASSERT_EQ(GunzipFile(fonts + "/" + name, plain / UncompressedName(name)), 0) << name;
      plainArgs.push_back(plain / UncompressedName(name));
    }
    setenv("TMPDIR", temp.path().c_str(), 1);
    ASSERT_EQ(testing_support::RunProgram(gzArgs), 0);
    unsetenv("TMPDIR");
    ASSERT_EQ(testing_support::RunProgram(plainArgs), 0);
    EXPECT_TRUE(testing_support::DirectoryNames(temp.path()).empty()) << "temporary files left";
    const std::vector<std::string> made = testing_support::DirectoryNames(fromGz.path());
    ASSERT_EQ(made, testing_support::DirectoryNames(fromPlain.path()));
    EXPECT_EQ(made.size(), names.size() + 1);
    for (const std::string& name : made)
      EXPECT_TRUE(ReadFile(fromGz / name) == ReadFile(fromPlain / name)) << name << " differs";
  }
}

}  // namespace
