// SPDX-License-Identifier: MIT
#include "fontdb/FontsDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "operations/ConvertFont.h"
#include "convert/FonWriter.h"
#include "convert/ConvertedFontInfo.h"
#include "platform/posix/Files.h"
#include "res/StringTable.h"
#include "support/FakeFont.h"
#include "support/TestFiles.h"

namespace {

using testing_support::PermissionsApply;
using testing_support::ModeOf;

using testing_support::DirectoryNames;
using testing_support::Exists;
using testing_support::FileSizeLimit;
using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::WriteFile;

const char kXlfd[] = "-Misc-Test-Medium-R-Normal--10-100-75-75-C-80-ISO8859-1";
const char kLowerXlfd[] = "-misc-test-medium-r-normal--10-100-75-75-c-80-iso8859-1";

// --- FontsDirHeader ---------------------------------------------------------

TEST(FontsDirTest, HeaderIsTheCountInSixPositionsThenCrLf) {
  EXPECT_EQ(FontsDirHeader(0), "0     \r\n");
  EXPECT_EQ(FontsDirHeader(10), "10    \r\n");
  EXPECT_EQ(FontsDirHeader(999999), "999999\r\n");
  EXPECT_EQ(FontsDirHeader(1000000), "1000000\r\n");
}

// --- RemoveFontsDirEntry ----------------------------------------------------

struct RemoveCase {
  const char* label;
  const char* name;
  std::string before;
  std::string after;
};

TEST(FontsDirTest, RemoveTakesOutTheFirstMatchingLine) {
  const RemoveCase cases[] = {
      {"middle entry", "b.fon", "3     \r\na.fon\tA\r\nb.fon\tB\r\nc.fon\tC\r\n",
       "2     \r\na.fon\tA\r\nc.fon\tC\r\n"},
      {"only the whole first field", "b.fon", "2     \r\nab.fon\tX\r\nb.fon\tY\r\n",
       "1     \r\nab.fon\tX\r\n"},
      {"last line without line end", "b.fon", "2     \r\na.fon\tA\r\nb.fon\tB",
       "1     \r\na.fon\tA\r\n"},
      {"name lower-cased first", "B.FON", "1     \r\nb.fon\tB\r\n", "0     \r\n"},
      {"field compared with case", "b.fon", "2     \r\nB.FON\tX\r\nb.fon\tY\r\n",
       "1     \r\nB.FON\tX\r\n"},
      {"first of two lines", "b.fon", "2     \r\nb.fon\tOLD\r\nb.fon\tNEW\r\n",
       "1     \r\nb.fon\tNEW\r\n"},
      {"two-digit count", "a.fon", "10    \r\na.fon\tA\r\n", "9     \r\n"},
      {"count never below zero", "a.fon", "0     \r\na.fon\tA\r\n", "0     \r\n"},
      {"comments and blank lines stay", "b.fon", "1     \r\n! b.fon\r\n\r\nb.fon\tB\r\n",
       "0     \r\n! b.fon\r\n\r\n"},
      {"LF file of another tool", "a.fon", "2\na.fon\tA\nb.fon\tB\n",
       "1     \r\nb.fon\tB\n"},
      {"CR line ends", "a.fon", "2     \ra.fon\tA\rb.fon\tB\r", "1     \r\nb.fon\tB\r"},
  };
  for (const RemoveCase& c : cases) {
    ScratchDir dir;
    WriteFile(dir / "FONTS.DIR", c.before);
    EXPECT_EQ(RemoveFontsDirEntry(dir.path(), c.name), 1) << c.label;
    EXPECT_EQ(ReadFile(dir / "FONTS.DIR"), c.after) << c.label;
  }
}

TEST(FontsDirTest, RemoveOfSeveralNamesTakesOutTheFirstLineOfEach) {
  const RemoveCase cases[] = {
      {"two of three", "a.fon c.fon", "3     \r\na.fon\tA\r\nb.fon\tB\r\nc.fon\tC\r\n",
       "1     \r\nb.fon\tB\r\n"},
      {"one line of a name listed twice", "b.fon a.fon",
       "3     \r\nb.fon\tOLD\r\na.fon\tA\r\nb.fon\tNEW\r\n", "1     \r\nb.fon\tNEW\r\n"},
      {"names lowered, unlisted ones ignored", "A.FON missing.fon", "2     \r\na.fon\tA\r\nb.fon\tB",
       "1     \r\nb.fon\tB"},
  };
  for (const RemoveCase& c : cases) {
    std::vector<std::string> names;
    std::string name;
    for (const char* p = c.name;; ++p) {
      if (*p == ' ' || *p == '\0') {
        names.push_back(name);
        name.clear();
        if (*p == '\0') break;
      } else {
        name += *p;
      }
    }
    ScratchDir dir;
    WriteFile(dir / "fonts.dir", c.before);
    EXPECT_EQ(RemoveFontsDirEntries(dir.path(), names), 1) << c.label;
    EXPECT_EQ(ReadFile(dir / "fonts.dir"), c.after) << c.label;
  }
}

TEST(FontsDirTest, RemoveWithoutAnEntryLeavesTheFileUntouched) {
  // c.fon only in a comment, 3 only in the header.
  const char* cases[] = {"c.fon", "", "3", "A"};
  for (const char* name : cases) {
    ScratchDir dir;
    const std::string before = "3     \r\na.fon\tA\r\n\r\n! c.fon\r\nb.fon\tB";
    WriteFile(dir / "FONTS.DIR", before);
    struct stat old;
    stat((dir / "FONTS.DIR").c_str(), &old);
    EXPECT_EQ(RemoveFontsDirEntry(dir.path(), name), 1) << name;
    struct stat now;
    stat((dir / "FONTS.DIR").c_str(), &now);
    EXPECT_EQ(now.st_ino, old.st_ino) << name;
    EXPECT_EQ(ReadFile(dir / "FONTS.DIR"), before) << name;
  }
}

TEST(FontsDirTest, RemoveWorksOnTheIndexInAnyCaseAndKeepsItsPermissions) {
  ScratchDir dir;
  WriteFile(dir / "fonts.dir", "1     \r\na.fon\tA\r\n");
  chmod((dir / "fonts.dir").c_str(), 0640);
  EXPECT_EQ(RemoveFontsDirEntry(dir.path().substr(0, dir.path().size() - 1), "a.fon"), 1);
  EXPECT_EQ(DirectoryNames(dir.path()), std::vector<std::string>{"fonts.dir"});
  EXPECT_EQ(ReadFile(dir / "fonts.dir"), "0     \r\n");
  EXPECT_EQ(ModeOf(dir / "fonts.dir"), 0640u);
}

TEST(FontsDirTest, RemoveWithoutIndexFailsAndCreatesNothing) {
  ScratchDir dir;
  EXPECT_EQ(RemoveFontsDirEntry(dir.path(), "a.fon"), 0);
  EXPECT_TRUE(DirectoryNames(dir.path()).empty());
}

TEST(FontsDirTest, RemoveThatCannotReplaceLeavesTheOldIndexWhole) {
  if (!PermissionsApply()) GTEST_SKIP() << "permission bits do not stop this user";
  ScratchDir dir;
  const std::string before = "1     \r\na.fon\tA\r\n";
  WriteFile(dir / "FONTS.DIR", before);
  chmod(dir.path().c_str(), 0500);
  EXPECT_EQ(RemoveFontsDirEntry(dir.path(), "a.fon"), 0);
  chmod(dir.path().c_str(), 0700);
  EXPECT_EQ(ReadFile(dir / "FONTS.DIR"), before);
  EXPECT_EQ(DirectoryNames(dir.path()), std::vector<std::string>{"FONTS.DIR"});
}

// --- FontsDirPath -----------------------------------------------------------

TEST(FontsDirTest, PathIsTheDirectoryAndTheStringTablesIndexName) {
  EXPECT_EQ(fontdb::FontsDirPath("/fonts/"), FormatString(ids::kFontsDirFormat, "/fonts/"));
  EXPECT_EQ(fontdb::FontsDirPath("/fonts"), FormatString(ids::kFontsDirFormat, "/fonts/"));
  EXPECT_EQ(fontdb::FontsDirPath(""), "fonts.dir");
}

// --- FontsDirExists ---------------------------------------------------------

TEST(FontsDirTest, ExistsFindsTheIndexInAnyCase) {
  ScratchDir lower, upper, none, directory;
  WriteFile(lower / "fonts.dir", "");
  WriteFile(upper / "FONTS.DIR", "");
  mkdir((directory / "fonts.dir").c_str(), 0700);
  EXPECT_TRUE(FontsDirExists(lower.path()));
  EXPECT_TRUE(FontsDirExists(upper.path().substr(0, upper.path().size() - 1)));
  EXPECT_FALSE(FontsDirExists(none.path()));
  EXPECT_FALSE(FontsDirExists(directory.path()));
  EXPECT_FALSE(FontsDirExists(none / "missing"));
}

TEST(FontsDirTest, ExistsLooksInTheCurrentDirectoryWhenGivenNone) {
  ScratchDir dir;
  const std::string previous = platform::CurrentDirectory();
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  EXPECT_FALSE(FontsDirExists(""));
  WriteFile(dir / "Fonts.Dir", "");
  EXPECT_TRUE(FontsDirExists(""));
  ASSERT_EQ(chdir(previous.c_str()), 0);
}

// --- AddFontsDirEntry -------------------------------------------------------

TEST(FontsDirTest, AddWithoutIndexFailsAndCreatesNothing) {
  ScratchDir dir;
  WriteFile(dir / "a.fon", "MZ");
  EXPECT_EQ(AddFontsDirEntry("a.fon", dir.path()), BadFontName);
  EXPECT_EQ(DirectoryNames(dir.path()), std::vector<std::string>{"a.fon"});
}

// A destination directory holding test.fon, converted from a BDF font with
// kXlfd, and a fonts.dir that the conversion has already written to.
class FontsDirAddTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(source_ / "test.bdf", testing_support::SimpleBdf(kXlfd, 32, 64));
    WriteFile(dir_ / "fonts.dir", "0     \r\n");
    std::string resultName;
    ASSERT_EQ(ConvertFont(dir_.path(), source_ / "test.bdf", resultName, kTypeBdf), Successful);
    ASSERT_EQ(resultName, "test.fon");
  }

  std::string Index() const { return ReadFile(dir_ / "fonts.dir"); }
  void SetIndex(const std::string& text) { WriteFile(dir_ / "fonts.dir", text); }

  ScratchDir source_, dir_;
};

TEST_F(FontsDirAddTest, ConversionRecordsTheLowerCasedEntry) {
  EXPECT_EQ(Index(), "1     \r\ntest.fon\t" + std::string(kLowerXlfd) + "\r\n");
  EXPECT_EQ(DirectoryNames(dir_.path()), (std::vector<std::string>{"fonts.dir", "test.fon"}));
}

struct AddCase {
  const char* label;
  std::string before;
  std::string after;  // "@" stands for the new entry line without line end
};

std::string Expand(const std::string& pattern) {
  std::string out;
  for (char c : pattern) out += c == '@' ? "test.fon\t" + std::string(kLowerXlfd) : std::string(1, c);
  return out;
}

TEST_F(FontsDirAddTest, AddAppendsAndCounts) {
  std::string nineLines;
  for (int i = 0; i < 9; ++i) nineLines += "f" + std::to_string(i) + ".fon\tx\r\n";
  const AddCase cases[] = {
      {"empty index", "0     \r\n", "1     \r\n@\r\n"},
      {"count 9 becomes 10", "9     \r\n" + nineLines, "10    \r\n" + nineLines + "@\r\n"},
      {"comment with name and XLFD", "0     \r\n!@\r\n", "1     \r\n!@\r\n@\r\n"},
      {"name differing in case", "1     \r\nTEST.FON\t" + std::string(kLowerXlfd) + "\r\n",
       "2     \r\nTEST.FON\t" + std::string(kLowerXlfd) + "\r\n@\r\n"},
      {"XLFD under another name", "1     \r\nother.fon\t" + std::string(kLowerXlfd) + "\r\n",
       "2     \r\nother.fon\t" + std::string(kLowerXlfd) + "\r\n@\r\n"},
      {"last line without line end", "1     \r\na.fon\tA", "2     \r\na.fon\tA\r\n@\r\n"},
      {"LF line ends kept", "1     \r\na.fon\tA\n", "2     \r\na.fon\tA\n@\r\n"},
      {"short header of another tool", "1\na.fon\tA\n", "2     \r\na.fon\tA\n@\r\n"},
      {"header without line end", "3", "4     \r\n@\r\n"},
      {"empty file", "", "1     \r\n@\r\n"},
      {"header without a count", "\r\na.fon\tA\r\n", "1     \r\na.fon\tA\r\n@\r\n"},
      {"count outgrowing six digits", "999999\r\n", "1000000\r\n@\r\n"},
      {"count with a sign, read as atoi reads it", "+1    \r\na.fon\tA\r\n",
       "2     \r\na.fon\tA\r\n@\r\n"},
      {"negative count taken as none", "-5    \r\n", "1     \r\n@\r\n"},
  };
  for (const AddCase& c : cases) {
    SetIndex(Expand(c.before));
    EXPECT_EQ(AddFontsDirEntry("test.fon", dir_.path()), Successful) << c.label;
    EXPECT_EQ(Index(), Expand(c.after)) << c.label;
  }
}

// A file converted again after its font was renamed, or an index another
// tool wrote with a file twice: the file keeps one line, the new one, where
// its first line was.
TEST_F(FontsDirAddTest, AddOfAListedFileReplacesItsLine) {
  const AddCase cases[] = {
      {"same name, other XLFD", "1     \r\ntest.fon\t-old-name\r\n", "1     \r\n@\r\n"},
      {"XLFD only inside a longer word", "1     \r\n@-x\r\n", "1     \r\n@\r\n"},
      {"in the middle, order kept", "3     \r\na.fon\tA\r\ntest.fon\t-old\r\nb.fon\tB\r\n",
       "3     \r\na.fon\tA\r\n@\r\nb.fon\tB\r\n"},
      {"two lines of the file become one", "3     \r\ntest.fon\t-old\r\na.fon\tA\r\n@\r\n",
       "2     \r\n@\r\na.fon\tA\r\n"},
      {"the first of two lines holds the XLFD already", "2     \r\n@\r\ntest.fon\t-old\r\n",
       "1     \r\n@\r\n"},
      {"blanks around the name", "1     \r\n  test.fon   -old\r\n", "1     \r\n@\r\n"},
      {"last line without line end", "2     \r\na.fon\tA\r\ntest.fon\t-old",
       "2     \r\na.fon\tA\r\n@\r\n"},
      {"LF file of another tool", "1\ntest.fon\t-old\nb.fon\tB\n", "1     \r\n@\r\nb.fon\tB\n"},
      {"comments and longer names stay",
       "2     \r\n! test.fon\t-old\r\nxtest.fon\t-old\r\ntest.fon~\t-old\r\ntest.fon\t-old\r\n",
       "2     \r\n! test.fon\t-old\r\nxtest.fon\t-old\r\ntest.fon~\t-old\r\n@\r\n"},
  };
  for (const AddCase& c : cases) {
    SetIndex(Expand(c.before));
    EXPECT_EQ(AddFontsDirEntry("test.fon", dir_.path()), Successful) << c.label;
    EXPECT_EQ(Index(), Expand(c.after)) << c.label;
  }
}

// Several fonts' lines in one update: of two lines for one name the later
// is the one that counts, in the place of the first.
TEST_F(FontsDirAddTest, AddLinesTakesTheLaterOfTwoLinesForOneName) {
  const AddCase cases[] = {
      {"empty index", "0     \r\n", "2     \r\n@\r\na.fon\t-a\r\n"},
      {"the name listed", "1     \r\ntest.fon\t-listed\r\n", "2     \r\n@\r\na.fon\t-a\r\n"},
  };
  for (const AddCase& c : cases) {
    SetIndex(Expand(c.before));
    EXPECT_EQ(AddFontsDirLines(dir_.path(),
                               {{"test.fon", "-old-name"}, {"a.fon", "-a"}, {"TEST.FON", kXlfd}}),
              Successful)
        << c.label;
    EXPECT_EQ(Index(), Expand(c.after)) << c.label;
  }
}

// The conversion itself: a font whose name changed, converted again.
TEST_F(FontsDirAddTest, ConvertingAgainAfterARenameKeepsOneLine) {
  const char kRenamed[] = "-Misc-Renamed-Medium-R-Normal--10-100-75-75-C-80-ISO8859-1";
  WriteFile(source_ / "test.bdf", testing_support::SimpleBdf(kRenamed, 32, 64));
  std::string resultName;
  ASSERT_EQ(ConvertFont(dir_.path(), source_ / "test.bdf", resultName, kTypeBdf), Successful);
  EXPECT_EQ(Index(), "1     \r\ntest.fon\t" + xfont::Lowered(kRenamed) + "\r\n");
}

TEST_F(FontsDirAddTest, AddOfAnIdenticalEntryChangesNothing) {
  const std::string cases[] = {
      "1     \r\n@\r\n",
      "2     \r\n@\r\na.fon\tA\r\n",
      "1     \r\n  @   \r\n",
      "1     \r\n@",
  };
  for (const std::string& before : cases) {
    SetIndex(Expand(before));
    EXPECT_EQ(AddFontsDirEntry("test.fon", dir_.path()), Successful) << before;
    EXPECT_EQ(Index(), Expand(before)) << before;
  }
}

TEST_F(FontsDirAddTest, AddLowerCasesTheFileName) {
  EXPECT_EQ(AddFontsDirEntry("TEST.FON", dir_.path()), Successful);
  EXPECT_EQ(Index(), Expand("1     \r\n@\r\n"));
}

TEST_F(FontsDirAddTest, AddOfAFileThatIsNoConvertedFontLeavesTheIndexAlone) {
  WriteFile(dir_ / "junk.fon", "MZ not a font");
  const std::string before = Index();
  EXPECT_EQ(AddFontsDirEntry("junk.fon", dir_.path()), BadFontFormat);
  EXPECT_EQ(AddFontsDirEntry("missing.fon", dir_.path()), BadFontName);
  EXPECT_EQ(Index(), before);
}

TEST_F(FontsDirAddTest, AddOfAFontWithoutNameLeavesTheIndexAlone) {
  testing_support::FakeFont font(0, 0, 32, 33);
  font.AddGlyph(32, {});
  font.AddGlyph(33, {});
  font.AddProperty("FAMILY_NAME", "Nameless");
  font.AddProperty("FONT", 7);  // not a string: no name
  font.Finish();
  FILE* out = fopen((dir_ / "noname.fon").c_str(), "wb");
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(WriteFonFile(dir_ / "noname.fon", font.font(), out), Successful);
  fclose(out);
  std::string directory = dir_.path(), name;
  ASSERT_EQ(ConvertedFontName(directory, "noname.fon", name), Successful);
  ASSERT_EQ(name, "");
  const std::string before = Index();
  EXPECT_EQ(AddFontsDirEntry("noname.fon", dir_.path()), BadFontFormat);
  EXPECT_EQ(Index(), before);
}


TEST_F(FontsDirAddTest, AddThatCannotWritePutsTheIndexBack) {
  const std::string before = "1     \r\na.fon\tA";
  for (size_t extra : {size_t(0), size_t(3)}) {
    SetIndex(before);
    int status;
    {
      FileSizeLimit limit(before.size() + extra);
      status = AddFontsDirEntry("test.fon", dir_.path());
    }
    EXPECT_EQ(status, FonWriteError) << extra;
    EXPECT_EQ(Index(), before) << extra;
  }
}

// A disk that fails every write to the index from some point on: the
// append fails, and so does putting the file back in place. The old text
// then replaces the file, so that the count never stays out of step with
// the lines.
TEST_F(FontsDirAddTest, AddWhoseRollbackFailsTooReplacesTheIndexWithItsOldText) {
  const std::string before = "1     \r\na.fon\tA\r\n";
  // The in-place writes that succeed first: none (the line fails), or one
  // (the line is written, its count is not).
  for (int succeeding : {0, 1}) {
    SetIndex(before);
    platform::FailInPlaceWritesAfter(succeeding);
    const int status = AddFontsDirEntry("test.fon", dir_.path());
    platform::FailInPlaceWritesAfter(-1);
    EXPECT_EQ(status, FonWriteError) << succeeding;
    EXPECT_EQ(Index(), before) << succeeding;
    EXPECT_EQ(DirectoryNames(dir_.path()), (std::vector<std::string>{"fonts.dir", "test.fon"}))
        << succeeding;
  }
}

TEST_F(FontsDirAddTest, RewriteThatCannotReplaceLeavesTheOldIndexWhole) {
  if (!PermissionsApply()) GTEST_SKIP() << "permission bits do not stop this user";
  const std::string before = "1\na.fon\tA\n";
  SetIndex(before);
  chmod(dir_.path().c_str(), 0500);
  EXPECT_EQ(AddFontsDirEntry("test.fon", dir_.path()), FonWriteError);
  chmod(dir_.path().c_str(), 0700);
  EXPECT_EQ(Index(), before);
  EXPECT_EQ(DirectoryNames(dir_.path()), (std::vector<std::string>{"fonts.dir", "test.fon"}));
}

// Beside fonts.dir, a FONTS.DIR is another file to Linux: the entries go
// to the one the X server reads, and the one Build writes and Convert and
// Delete test for the read-only attribute.
TEST_F(FontsDirAddTest, AddAndRemoveEditFontsDirBesideAnUpperCaseIndex) {
  const std::string other = "1     \r\nother.fon\tX\r\n";
  WriteFile(dir_ / "FONTS.DIR", other);
  ASSERT_EQ(AddFontsDirEntry("test.fon", dir_.path()), Successful);
  EXPECT_EQ(Index(), "1     \r\ntest.fon\t" + std::string(kLowerXlfd) + "\r\n");
  EXPECT_EQ(RemoveFontsDirEntry(dir_.path(), "test.fon"), 1);
  EXPECT_EQ(Index(), "0     \r\n");
  EXPECT_EQ(ReadFile(dir_ / "FONTS.DIR"), other);
}

TEST_F(FontsDirAddTest, RemoveUndoesAdd) {
  SetIndex("1     \r\na.fon\tA\r\n");
  ASSERT_EQ(AddFontsDirEntry("test.fon", dir_.path()), Successful);
  EXPECT_EQ(RemoveFontsDirEntry(dir_.path(), "test.fon"), 1);
  EXPECT_EQ(Index(), "1     \r\na.fon\tA\r\n");
}

}  // namespace
