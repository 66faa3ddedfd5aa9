// SPDX-License-Identifier: MIT
// The rules of Convert, Delete and Build that both front ends apply.
#include "operations/FontOperations.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/time.h>
#include <sys/file.h>
#include <fcntl.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "convert/FontFileType.h"
#include "convert/FontStatus.h"
#include "convert/SourceFont.h"
#include "operations/ConvertFont.h"
#include "operations/DeleteFonts.h"
#include "support/TestFiles.h"

namespace {

using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::SimpleBdf;
using testing_support::WriteFile;

const char kXlfd[] = "-misc-test-medium-r-normal--10-100-75-75-c-80-iso8859-1";

TEST(ConvertDestinationTest, StateOfTheDirectoryAndItsIndex) {
  ScratchDir dir;
  EXPECT_EQ(CheckConvertDestination(dir.path()), ConvertDestination::kNeedsIndex);
  WriteFile(dir / "FONTS.DIR", "0     \r\n");  // found whatever its letter case
  EXPECT_EQ(CheckConvertDestination(dir.path()), ConvertDestination::kReady);
  EXPECT_FALSE(IndexRefusesWrites(dir.path()));

  chmod((dir / "FONTS.DIR").c_str(), 0444);
  EXPECT_EQ(CheckConvertDestination(dir.path()), ConvertDestination::kReadOnlyIndex);
  EXPECT_TRUE(IndexRefusesWrites(dir.path()));
  // The directory's own attribute is looked at first.
  chmod(dir.path().c_str(), 0555);
  EXPECT_EQ(CheckConvertDestination(dir.path()), ConvertDestination::kReadOnlyDirectory);
  chmod(dir.path().c_str(), 0755);
}

struct SourceCase {
  const char* label;
  const char* name;      // the source file, in the source directory
  std::string contents;  // empty: no such file
  bool outputExists;
  bool replace;  // what the policy answers
  SourceOutcome expected;
};

TEST(ConvertSourceFileTest, OutcomesOfOneSource) {
  const std::string bdf = SimpleBdf(kXlfd, 0x41, 0x43);
  const std::vector<SourceCase> cases = {
      {"new font", "Test Font.bdf", bdf, false, false, SourceOutcome::kDone},
      {"existing output kept", "t.bdf", bdf, true, false, SourceOutcome::kKept},
      {"existing output replaced", "t.bdf", bdf, true, true, SourceOutcome::kDone},
      {"missing source", "gone.bdf", "", false, true, SourceOutcome::kMissing},
      {"damaged gzip", "t.pcf.gz", "\x1f\x8b not really", true, true,
       SourceOutcome::kDamaged},
      {"not a font", "t.pcf", "random bytes", false, true, SourceOutcome::kFailed},
  };
  for (const SourceCase& c : cases) {
    ScratchDir source, destination;
    WriteFile(destination / "fonts.dir", "0     \r\n");
    const std::string path = source / c.name;
    if (!c.contents.empty()) WriteFile(path, c.contents);
    const std::string output = ConvertedPath(destination.path(), path);
    if (c.outputExists) WriteFile(output, "old font");

    std::vector<std::string> asked;
    const ConvertedSource done = ConvertSourceFile(
        destination.path(), path, FontFileType(c.name), [&](const std::string& out) {
          asked.push_back(out);
          return c.replace;
        });
    EXPECT_EQ(done.result, c.expected) << c.label;
    // Asked about the output exactly when it exists and the source is ready.
    const bool ready = c.expected != SourceOutcome::kMissing &&
                       c.expected != SourceOutcome::kDamaged;
    EXPECT_EQ(asked, c.outputExists && ready ? std::vector<std::string>{output}
                                              : std::vector<std::string>{})
        << c.label;
    if (c.expected == SourceOutcome::kDone) {
      EXPECT_EQ(done.status, Successful) << c.label;
      EXPECT_NE(ReadFile(output).substr(0, 2), "ol") << c.label;
      EXPECT_NE(ReadFile(destination / "fonts.dir").find(done.resultName + "\t"),
                std::string::npos)
          << c.label;
    } else {
      EXPECT_TRUE(done.resultName.empty()) << c.label;
      // A font that was there stays as it was.
      if (c.outputExists) EXPECT_EQ(ReadFile(output), "old font") << c.label;
    }
    if (c.expected == SourceOutcome::kFailed) EXPECT_NE(done.status, Successful) << c.label;
  }
}

TEST(ConvertSourceFileTest, OutputNamedAfterTheSourceWithoutItsCompression) {
  EXPECT_EQ(ConvertedPath("/d", "/s/fixed.pcf.gz"), "/d/fixed.fon");
  EXPECT_EQ(ConvertedPath("/d/", "/s/my font.old.bdf.Z"), "/d/my_font~old.fon");
}

// Every source gets a visible name of its own: a name without a font
// ending is kept whole, never cut to a stub or to the hidden ".fon"; only
// '/' separates directories; a UTF-8 name keeps its bytes in the index.
TEST(ConvertSourceFileTest, OutputAndIndexNamesOfOddSources) {
  struct Case {
    const char* source;
    const char* output;
    const char* indexName;
  } cases[] = {
      {"/s/6x13-ISO8859-1.pcf.gz", "6x13-ISO8859-1.fon", "6x13-iso8859-1.fon"},
      {"/s/COUR.BDF", "COUR.fon", "cour.fon"},
      {"/s/fixed", "fixed.fon", "fixed.fon"},
      {"/s/x", "x.fon", "x.fon"},
      {"/s/ab", "ab.fon", "ab.fon"},
      {"/s/abcd", "abcd.fon", "abcd.fon"},
      {"/s/-", "-.fon", "-.fon"},
      {"/s/.pcf", "~pcf.fon", "~pcf.fon"},
      {"/s/font.txt", "font~txt.fon", "font~txt.fon"},
      {"/s/a\\b.pcf", "a\\b.fon", "a\\b.fon"},
      {"/s/\xC3\x84rger.pcf", "\xC3\x84rger.fon", "\xC3\x84rger.fon"},  // UTF-8: kept
      {"/s/\xC4rger.pcf", "\xC4rger.fon", "\xE4rger.fon"},  // Latin-1: lowered as such
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConvertedFileName(c.source), c.output) << c.source;
    EXPECT_EQ(FontsDirFileName(c.source), c.indexName) << c.source;
  }
}

// A font's name or a file's name that would add lines to the index, or an
// empty line, converts to nothing and leaves the index as it was.
TEST(ConvertSourceFileTest, NamesThatWouldBreakTheIndexAreRefused) {
  struct Case {
    const char* label;
    std::string file;
    std::string fontName;  // the FONT property
  } cases[] = {
      {"CR and TAB in FONT", "a.bdf", "\"x\revil.fon\t-evil-x-medium-r-normal--10-100-75-75-c-80-iso8859-1\""},
      {"a lone CR for FONT", "b.bdf", "\"\r\""},
      {"a blank FONT", "c.bdf", "\" \""},
      {"CR LF in the file name", "d\r\nevil.bdf", "\"" + std::string(kXlfd) + "\""},
      {"TAB in the file name", "e\tx.bdf", "\"" + std::string(kXlfd) + "\""},
  };
  for (const Case& c : cases) {
    ScratchDir source, destination;
    WriteFile(destination / "fonts.dir", "0     \r\n");
    std::string bdf = SimpleBdf(kXlfd, 0x41, 0x42, {"FONT " + c.fontName});
    WriteFile(source / c.file, bdf);
    const ConvertedSource done = ConvertSourceFile(destination.path(), source / c.file,
                                                   kTypeBdfFile, [](const std::string&) { return true; });
    EXPECT_EQ(done.result, SourceOutcome::kFailed) << c.label;
    EXPECT_EQ(done.status, UnusableFontName) << c.label;
    EXPECT_EQ(testing_support::DirectoryNames(destination.path()),
              std::vector<std::string>{"fonts.dir"})
        << c.label;
    EXPECT_EQ(ReadFile(destination / "fonts.dir"), "0     \r\n") << c.label;
  }
}

// A BDF whose FONT line names nothing is refused for its name, as one whose
// FONT property is blank, not with the reader's syntax error.
TEST(ConvertSourceFileTest, ABdfFontLineThatNamesNothingIsAnUnusableName) {
  for (const std::string xlfd : {"", " \t ", "\r"}) {
    ScratchDir source, destination;
    WriteFile(destination / "fonts.dir", "0     \r\n");
    WriteFile(source / "a.bdf", SimpleBdf(xlfd, 0x41, 0x42));
    const ConvertedSource done = ConvertSourceFile(destination.path(), source / "a.bdf",
                                                   kTypeBdfFile, [](const std::string&) { return true; });
    EXPECT_EQ(done.result, SourceOutcome::kFailed) << "FONT '" << xlfd << "'";
    EXPECT_EQ(done.status, UnusableFontName) << "FONT '" << xlfd << "'";
    EXPECT_EQ(ReadFile(destination / "fonts.dir"), "0     \r\n");
  }
}

TEST(DeleteFontFileTest, FileAndIndexLine) {
  ScratchDir dir;
  WriteFile(dir / "fonts.dir", "0     \r\n");
  ScratchDir source;
  WriteFile(source / "a.bdf", SimpleBdf(kXlfd, 0x41, 0x42));
  ASSERT_EQ(ConvertSourceFile(dir.path(), source / "a.bdf", kTypeBdfFile,
                              [](const std::string&) { return true; })
                .result,
            SourceOutcome::kDone);
  EXPECT_EQ(DeleteFontFile(dir.path(), "a.fon"), DeleteResult::kDeleted);
  EXPECT_FALSE(Exists(dir / "a.fon"));
  EXPECT_EQ(ReadFile(dir / "fonts.dir"), "0     \r\n");
  EXPECT_EQ(DeleteFontFile(dir.path(), "a.fon"), DeleteResult::kFileKept);
}

// Several files at once: the index is rewritten once, and a deletion that
// stops at a file it cannot remove still takes the lines of those it
// removed out of the index, and only theirs.
TEST(DeleteFontFilesTest, LastToFirstWithTheirLinesAlsoWhenStoppedMidway) {
  const std::string index =
      "4     \r\na.fon\tA\r\nb.fon\tB\r\nkeep.fon\tK\r\nc.fon\tC\r\n";
  struct Case {
    const char* label;
    std::vector<std::string> names;
    DeleteResult result;
    size_t deleted;
    std::string after;
    std::vector<std::string> left;
  } cases[] = {
      {"all", {"a.fon", "b.fon", "c.fon"}, DeleteResult::kDeleted, 3, "1     \r\nkeep.fon\tK\r\n",
       {"keep.fon"}},
      {"stopped at a missing file", {"a.fon", "gone.fon", "b.fon", "c.fon"},
       DeleteResult::kFileKept, 2, "2     \r\na.fon\tA\r\nkeep.fon\tK\r\n", {"a.fon", "keep.fon"}},
      {"a file without a line", {"b.fon", "unlisted.fon"}, DeleteResult::kDeleted, 2,
       "3     \r\na.fon\tA\r\nkeep.fon\tK\r\nc.fon\tC\r\n", {"a.fon", "c.fon", "keep.fon"}},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    WriteFile(dir / "fonts.dir", index);
    for (const char* name : {"a.fon", "b.fon", "c.fon", "keep.fon", "unlisted.fon"})
      WriteFile(dir / name, "font");
    const DeleteOutcome outcome = DeleteFontFiles(dir.path(), c.names);
    EXPECT_EQ(outcome.result, c.result) << c.label;
    EXPECT_EQ(outcome.deleted, c.deleted) << c.label;
    EXPECT_EQ(ReadFile(dir / "fonts.dir"), c.after) << c.label;
    for (const char* name : {"a.fon", "b.fon", "c.fon", "keep.fon"}) {
      const bool kept = std::find(c.left.begin(), c.left.end(), name) != c.left.end();
      EXPECT_EQ(Exists(dir / name), kept) << c.label << ": " << name;
    }
  }
}

TEST(BuildIndexTest, NamesTheUnusableFilesInOneText) {
  ScratchDir dir;
  WriteFile(dir / "junk.fon", "not a font");
  WriteFile(dir / "Other.FON", "");
  const BuildOutcome outcome = BuildIndex(dir.path(), {"junk.fon", "Other.FON"});
  EXPECT_TRUE(outcome.built);
  EXPECT_NE(outcome.unusableText.find("junk.fon other.fon "), std::string::npos)
      << outcome.unusableText;
  EXPECT_EQ(ReadFile(dir / "fonts.dir"), "0     \r\n");
  EXPECT_TRUE(BuildIndex(dir.path(), {}).unusableText.empty());
}

// Fonts the font library's readers do not survive or leak on: refused
// with BadFontFormat before the library reads them, also compressed, and
// nothing is left behind. Under the sanitizers a leak or a crash of the
// library fails the test too.
TEST(ConvertSourceFileTest, DamagedFontsAreRefusedWhole) {
  std::string pcf;
  int type = 0;
  if (ReadSourceFont("/usr/share/fonts/X11/misc/9x15-ISO8859-1.pcf.gz", kTypePcfGz, pcf, type) !=
      SourceOutcome::kDone)
    GTEST_SKIP() << "no 9x15-ISO8859-1 (xfonts-base)";
  pcf[103] = char(0x93);  // a table offset made huge
  std::string bdf = SimpleBdf(kXlfd, 0x41, 0x42);
  bdf.resize(bdf.find("CHARS "));  // ends after its properties
  bdf += "ENDFONT\n";
  ScratchDir source, destination;
  WriteFile(destination / "fonts.dir", "0     \r\n");
  WriteFile(source / "offset.pcf", pcf);
  gzFile gz = gzopen((source / "offset.pcf.gz").c_str(), "wb");
  gzwrite(gz, pcf.data(), unsigned(pcf.size()));
  gzclose(gz);
  WriteFile(source / "cut.bdf", bdf);
  for (const std::string name : {"offset.pcf", "offset.pcf.gz", "cut.bdf"}) {
    const ConvertedSource done = ConvertSourceFile(destination.path(), source / name,
                                                   FontFileType(name), [](const std::string&) { return true; });
    EXPECT_EQ(done.result, SourceOutcome::kFailed) << name;
    EXPECT_NE(done.status, Successful) << name;
  }
  EXPECT_EQ(testing_support::DirectoryNames(destination.path()),
            std::vector<std::string>{"fonts.dir"});
}

// A run that stopped after a font was written but before its line went
// into fonts.dir: run again, the font is kept and gets its line.
TEST(ConvertSourceFileTest, ARerunListsAKeptFontThatWasNotListed) {
  ScratchDir source, destination;
  WriteFile(destination / "fonts.dir", "0     \r\n");
  WriteFile(source / "a.bdf", SimpleBdf(kXlfd, 0x41, 0x42));
  const auto replace = [](const std::string&) { return true; };
  ASSERT_EQ(ConvertSourceFile(destination.path(), source / "a.bdf", kTypeBdfFile, replace).result,
            SourceOutcome::kDone);
  const std::string listed = ReadFile(destination / "fonts.dir");
  WriteFile(destination / "fonts.dir", "0     \r\n");  // the line lost
  const ConvertedSource rerun = ConvertSourceFile(destination.path(), source / "a.bdf", kTypeBdfFile,
                                                  [](const std::string&) { return false; });
  EXPECT_EQ(rerun.result, SourceOutcome::kKept);
  EXPECT_EQ(ReadFile(destination / "fonts.dir"), listed);
  // A kept file that is no converted font gets no line.
  WriteFile(source / "b.bdf", SimpleBdf(kXlfd, 0x41, 0x42));
  WriteFile(destination / "b.fon", "not a font");
  ConvertSourceFile(destination.path(), source / "b.bdf", kTypeBdfFile,
                    [](const std::string&) { return false; });
  EXPECT_EQ(ReadFile(destination / "fonts.dir"), listed);
}

// What a killed run left behind goes at the start of the next batch; what
// another process is still writing stays.
TEST(BeginConvertBatchTest, RemovesOnlyStaleUnlockedTemporaries) {
  ScratchDir dir;
  const auto age = [&](const std::string& name, time_t seconds) {
    struct timeval times[2] = {{time(nullptr) - seconds, 0}, {time(nullptr) - seconds, 0}};
    ASSERT_EQ(utimes((dir / name).c_str(), times), 0);
  };
  WriteFile(dir / ".glyphdesk-Ab3dE9", "left by a killed run");
  age(".glyphdesk-Ab3dE9", 3600);
  WriteFile(dir / ".glyphdesk-Fresh1", "being written right now");
  // Five minutes without a write: a slow writer's, not a killed run's.
  WriteFile(dir / ".glyphdesk-Slow05", "written slowly, unlocked");
  age(".glyphdesk-Slow05", 300);
  WriteFile(dir / ".glyphdesk-Locked", "written slowly");
  age(".glyphdesk-Locked", 3600);
  WriteFile(dir / ".glyphdesk-longer-name", "not ours");
  age(".glyphdesk-longer-name", 3600);
  WriteFile(dir / "a.fon", "a font");
  age("a.fon", 3600);
  const int held = open((dir / ".glyphdesk-Locked").c_str(), O_RDONLY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  // The lock is another open file's, as another process's would be.
  BeginConvertBatch(dir.path());
  close(held);
  EXPECT_EQ(testing_support::DirectoryNames(dir.path()),
            (std::vector<std::string>{".glyphdesk-Fresh1", ".glyphdesk-Locked",
                                      ".glyphdesk-Slow05", ".glyphdesk-longer-name", "a.fon"}));
}

}  // namespace
