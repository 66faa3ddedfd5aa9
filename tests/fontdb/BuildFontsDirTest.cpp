// SPDX-License-Identifier: MIT
#include "fontdb/BuildFontsDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "operations/ConvertFont.h"
#include "support/TestFiles.h"

namespace {

using testing_support::PermissionsApply;

using testing_support::DirectoryNames;
using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::WriteFile;
using Names = std::vector<std::string>;

TEST(BuildFontsDirTest, FileListLessIgnoresCaseThenComparesBytes) {
  struct Case {
    const char* a;
    const char* b;
    bool less;
  } cases[] = {
      {"a.fon", "B.fon", true},
      {"B.fon", "a.fon", false},
      {"A.fon", "a.fon", true},  // tie broken by bytes: 'A' < 'a'
      {"a.fon", "A.fon", false},
      {"a.fon", "a.fon", false},
      {"a", "ab", true},
      {"AB", "a", false},
      {"_x", "a", true},  // '_' sorts below the letters once case is ignored
      {"Z", "a", false},
      {"\xe9", "z", false},  // beyond ASCII: plain byte order
  };
  for (const Case& c : cases) EXPECT_EQ(FileListLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

TEST(BuildFontsDirTest, ListFonFilesTakesFonFilesInListOrder) {
  ScratchDir dir;
  for (const char* name : {"b.FON", "a.fon", "A.fon", "c.txt", "x.fonx", "fon", ".hidden.fon"})
    WriteFile(dir / name, "");
  mkdir((dir / "sub.fon").c_str(), 0700);
  EXPECT_EQ(ListFonFiles(dir.path()), (Names{"A.fon", "a.fon", "b.FON"}));
  EXPECT_TRUE(ListFonFiles(dir / "missing").empty());
}

TEST(BuildFontsDirTest, EmptyListGivesTheHeaderAlone) {
  ScratchDir dir;
  Names unusable{"stale"};
  EXPECT_EQ(BuildFontsDirFile(dir.path(), {}, unusable), BuildResult::kBuilt);
  EXPECT_TRUE(unusable.empty());
  EXPECT_EQ(DirectoryNames(dir.path()), Names{"fonts.dir"});
  EXPECT_EQ(ReadFile(dir / "fonts.dir"), "0     \r\n");
}

TEST(BuildFontsDirTest, FilesThatAreNoConvertedFontsAreReported) {
  ScratchDir dir;
  WriteFile(dir / "Junk.FON", std::string("\x3a\x91\x07\xff\x00\x12", 6));
  WriteFile(dir / "mz.fon", "MZ");
  Names unusable;
  EXPECT_EQ(BuildFontsDirFile(dir.path(), {"Junk.FON", "mz.fon", "Gone.fon"}, unusable),
            BuildResult::kBuilt);
  EXPECT_EQ(unusable, (Names{"junk.fon", "mz.fon", "gone.fon"}));
  EXPECT_EQ(ReadFile(dir / "fonts.dir"), "0     \r\n");
}

TEST(BuildFontsDirTest, ReadOnlyIndexIsLeftUntouched) {
  for (const char* fileName : {"fonts.dir", "FONTS.DIR"}) {
    ScratchDir dir;
    WriteFile(dir / fileName, "old");
    chmod((dir / fileName).c_str(), 0444);
    Names unusable;
    EXPECT_EQ(BuildFontsDirFile(dir.path(), {}, unusable), BuildResult::kNoPermission) << fileName;
    EXPECT_EQ(ReadFile(dir / fileName), "old") << fileName;
    EXPECT_EQ(DirectoryNames(dir.path()), Names{fileName});
  }
}

TEST(BuildFontsDirTest, UnwritableDirectoryKeepsTheOldIndex) {
  if (!PermissionsApply()) GTEST_SKIP() << "permission bits do not stop this user";
  ScratchDir dir;
  WriteFile(dir / "fonts.dir", "old");
  chmod(dir.path().c_str(), 0500);
  Names unusable;
  EXPECT_EQ(BuildFontsDirFile(dir.path(), {}, unusable), BuildResult::kNoPermission);
  chmod(dir.path().c_str(), 0700);
  EXPECT_EQ(ReadFile(dir / "fonts.dir"), "old");
  EXPECT_EQ(DirectoryNames(dir.path()), Names{"fonts.dir"});
}

TEST(BuildFontsDirTest, IndexInAnotherCaseIsReplacedUnderItsName) {
  ScratchDir dir;
  WriteFile(dir / "FONTS.DIR", "5     \r\nold\r\n");
  chmod((dir / "FONTS.DIR").c_str(), 0640);
  Names unusable;
  EXPECT_EQ(BuildFontsDirFile(dir.path().substr(0, dir.path().size() - 1), {}, unusable),
            BuildResult::kBuilt);
  EXPECT_EQ(DirectoryNames(dir.path()), Names{"FONTS.DIR"});
  EXPECT_EQ(ReadFile(dir / "FONTS.DIR"), "0     \r\n");
  struct stat st;
  ASSERT_EQ(stat((dir / "FONTS.DIR").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(BuildFontsDirTest, ConvertedFontsGetOneLineEachInListOrder) {
  ScratchDir source, dir;
  WriteFile(dir / "fonts.dir", "0     \r\n");
  const char* xlfds[] = {"-Misc-Alpha-Medium-R-Normal--10-100-75-75-C-80-ISO8859-1",
                         "-Misc-Beta-Bold-R-Normal--10-100-75-75-C-80-ISO8859-1"};
  const char* sources[] = {"alpha.bdf", "beta.bdf"};
  for (int i = 0; i < 2; ++i) {
    WriteFile(source / sources[i], testing_support::SimpleBdf(xlfds[i], 32, 40));
    std::string resultName;
    ASSERT_EQ(ConvertFont(dir.path(), source / sources[i], resultName, kTypeBdf), Successful);
  }
  // The list shows the name as it is on disk; the index records it lower-cased.
  ASSERT_EQ(rename((dir / "beta.fon").c_str(), (dir / "Beta.FON").c_str()), 0);
  WriteFile(dir / "system.fon", "MZ");
  WriteFile(dir / "fonts.dir", "garbage");

  Names names = ListFonFiles(dir.path());
  ASSERT_EQ(names, (Names{"alpha.fon", "Beta.FON", "system.fon"}));
  Names unusable;
  EXPECT_EQ(BuildFontsDirFile(dir.path(), names, unusable), BuildResult::kBuilt);
  EXPECT_EQ(unusable, Names{"system.fon"});
  EXPECT_EQ(ReadFile(dir / "fonts.dir"),
            "2     \r\n"
            "alpha.fon\t-misc-alpha-medium-r-normal--10-100-75-75-c-80-iso8859-1\r\n"
            "beta.fon\t-misc-beta-bold-r-normal--10-100-75-75-c-80-iso8859-1\r\n");
}

}  // namespace
