// SPDX-License-Identifier: MIT
// The directory check: alias files and fonts.dir files as the X server
// reads them, the warnings of what it ignores, the alias dialog's name
// check and glyphdesk-cli check.
#include "operations/DirectoryCheck.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "operations/DirectoryCheckCases.h"
#include "support/ServerAliasRules.h"
#include "support/TestFiles.h"

namespace {

using namespace directory_cases;
using testing_support::AliasNameFault;
using testing_support::ScratchDir;
using testing_support::WriteFile;

// The first refusal's line, 0 for none; -1 when nothing refuses.
int RefusedLine(const std::vector<DirectoryProblem>& problems) {
  const DirectoryProblem* first = FirstRejection(problems);
  return first ? first->line : -1;
}

int ExpectedLine(const Case& c) { return c.rejects ? c.line : -1; }

TEST(DirectoryCheckTest, AliasFilesAsTheServerReadsThem) {
  for (const Case& c : AliasCases()) {
    const AliasFileReading reading = ReadAliasText(c.text, "fonts.ali");
    EXPECT_EQ(RefusedLine(reading.problems), ExpectedLine(c)) << c.label;
    for (const DirectoryProblem& p : reading.problems) {
      EXPECT_EQ(p.file, "fonts.ali") << c.label;
      EXPECT_FALSE(p.explanation.empty()) << c.label;
    }
  }
}

TEST(DirectoryCheckTest, FontsDirFilesAsTheServerReadsThem) {
  for (const Case& c : FontsDirCases()) {
    const FontsDirReading reading = ReadFontsDirText(c.text, "fonts.dir");
    EXPECT_EQ(RefusedLine(reading.problems), ExpectedLine(c)) << c.label;
  }
}

// What the server stores of each pair: the names it files the aliases
// under and looks their targets up by.
TEST(DirectoryCheckTest, AliasPairsAreStoredWithoutQuotesAndEscapes) {
  struct {
    const char* text;
    std::vector<std::pair<std::string, std::string>> pairs;
    bool keyword;
  } cases[] = {
      {"foo bar baz qux\n", {{"foo", "bar"}, {"baz", "qux"}}, false},
      {"\"a b\" \"c d\"\n", {{"a b", "c d"}}, false},
      {"fo\"o b\"ar baz\n", {{"foo bar", "baz"}}, false},
      {"foo\\ bar b\\\\az\n", {{"foo bar", "b\\az"}}, false},
      {"foo bar\\\nbaz\n", {{"foo", "bar\nbaz"}}, false},
      {"foo \"bar\nFILE_NAMES_ALIASES\n", {{"foo", "bar"}}, true},
      {"!a\\\nb c\nd e\n", {{"d", "e"}}, false},
      {"fo!o b!ar !x y\n", {{"fo!o", "b!ar"}}, false},
  };
  for (const auto& c : cases) {
    const AliasFileReading reading = ReadAliasText(c.text, "a");
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const AliasPair& p : reading.aliases) pairs.emplace_back(p.name, p.target);
    EXPECT_EQ(pairs, c.pairs) << c.text;
    EXPECT_EQ(reading.fileNamesAliases, c.keyword) << c.text;
    EXPECT_FALSE(RejectsDirectory(reading.problems)) << c.text;
  }
}

// Line numbers count CR LF as one line end, and the line ends that an
// escape or a quote takes into a name.
TEST(DirectoryCheckTest, ProblemsNameTheLineTheyStartOn) {
  struct {
    std::string text;
    int line;
  } cases[] = {
      {"a b\r\nc d\r\ne\r\n", 3},
      {"a b\rc d\re\r", 3},
      {"a b\n\n\n\"e f\"\n", 4},
      {"a b\\\nc\nd\n", 3},
      {"!x\\\ny\nz\n", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(RefusedLine(ReadAliasText(c.text, "a").problems), c.line) << c.text;
}

TEST(DirectoryCheckTest, ARepeatedAliasIsAWarningOnItsLaterLine) {
  const AliasFileReading reading = ReadAliasText("foo bar\nother x\nFOO baz\n", "a");
  ASSERT_EQ(reading.problems.size(), 1u);
  EXPECT_EQ(reading.problems[0].severity, ProblemSeverity::kIgnoredByServer);
  EXPECT_EQ(reading.problems[0].line, 3);
  EXPECT_NE(reading.problems[0].explanation.find("line 1"), std::string::npos);
}

TEST(DirectoryCheckTest, ReadingStopsAtTheFirstRefusal) {
  const AliasFileReading reading = ReadAliasText("a b\nlone\nc c\nd\n", "a");
  ASSERT_EQ(reading.problems.size(), 1u);
  EXPECT_EQ(reading.problems[0].line, 2);
  EXPECT_EQ(reading.aliases.size(), 1u);
}

// What the server does with the fonts.dir lines it takes, though not as
// they were meant.
TEST(DirectoryCheckTest, FontsDirLinesTheServerMisreadsAreWarnings) {
  struct {
    const char* label;
    std::string text;
    int line;
    std::vector<std::pair<std::string, std::string>> entries;
  } cases[] = {
      {"a file name without a font name", "2\nb.fon\nfont.fon name\n", 2, {{"b.fon", "font.fon name"}}},
      {"a '!' line", "2\n! a comment\nfont.fon name\n", 2, {{"!", "a comment"}, {"font.fon", "name"}}},
      {"a count that is not the entries'", "5\nfont.fon name\n", 1, {{"font.fon", "name"}}},
      {"a font name cut", "1\nfont.fon " + Repeat('x', 1023) + "b.fon n\n", 2,
       {{"font.fon", Repeat('x', 1023)}, {"b.fon", "n"}}},
  };
  for (const auto& c : cases) {
    const FontsDirReading reading = ReadFontsDirText(c.text, "fonts.dir");
    EXPECT_FALSE(RejectsDirectory(reading.problems)) << c.label;
    ASSERT_FALSE(reading.problems.empty()) << c.label;
    EXPECT_EQ(reading.problems[0].line, c.line) << c.label;
    std::vector<std::pair<std::string, std::string>> entries;
    for (const FontsDirEntry& e : reading.entries) entries.emplace_back(e.fileName, e.fontName);
    EXPECT_EQ(entries, c.entries) << c.label;
  }
  EXPECT_TRUE(ReadFontsDirText(ProgramFontsDir(), "fonts.dir").problems.empty());
}

TEST(DirectoryCheckTest, FontsDirCountAsTheServerHoldsIt) {
  struct {
    const char* text;
    long long count;
  } cases[] = {{"7", 7}, {"+7", 7}, {"-0", 0}, {"4294967296", 0}, {"4294967303", 7},
               {"-99999999999999999999", 0}, {"44739242", 44739242}};
  for (const auto& c : cases) {
    const FontsDirReading reading = ReadFontsDirText(c.text, "fonts.dir");
    EXPECT_EQ(reading.count, c.count) << c.text;
    EXPECT_FALSE(RejectsDirectory(reading.problems)) << c.text;
  }
  EXPECT_TRUE(RejectsDirectory(ReadFontsDirText("44739243", "fonts.dir").problems));
}

// A font directory on disk, as the program leaves it.
class DirectoryCheckDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir / kFontFile, "not read by the check");
    WriteFile(dir / "fonts.dir", ProgramFontsDir());
  }

  std::vector<DirectoryProblem> Check() { return CheckFontDirectory(dir.path()); }

  // The problems as "name:line:severity", the name without the directory.
  std::vector<std::string> Summary() {
    std::vector<std::string> out;
    for (const DirectoryProblem& p : Check()) {
      EXPECT_EQ(p.file.compare(0, dir.path().size(), dir.path()), 0) << p.file;
      out.push_back(p.file.substr(dir.path().size()) + ":" + std::to_string(p.line) +
                    (p.severity == ProblemSeverity::kRejectsDirectory ? ":rejects" : ":ignored"));
    }
    return out;
  }

  ScratchDir dir;
};

TEST_F(DirectoryCheckDirTest, TheProgramsOwnDirectoryHasNoProblems) {
  WriteFile(dir / "fonts.ali", std::string("FILE_NAMES_ALIASES\r\nsans\t") + kXlfd + "\r\nserif\tsans\r\nf\tfont");
  EXPECT_EQ(Summary(), std::vector<std::string>{});
  // The other names of the directory's one font, and a name pattern.
  WriteFile(dir / "fonts.alias", std::string("FILE_NAMES_ALIASES\nx -TEST-check-*\ny font\n"));
  EXPECT_EQ(Summary(), std::vector<std::string>{});
}

TEST_F(DirectoryCheckDirTest, FontsDirMustBeThereByExactlyThatName) {
  rename((dir / "fonts.dir").c_str(), (dir / "FONTS.DIR").c_str());
  EXPECT_EQ(Summary(), std::vector<std::string>{"FONTS.DIR:0:rejects"});
  unlink((dir / "FONTS.DIR").c_str());
  EXPECT_EQ(Summary(), (std::vector<std::string>{"fonts.dir:0:rejects", "font.fon:0:ignored"}));
  // A fonts.alias alone makes the directory one of aliases only.
  WriteFile(dir / "fonts.alias", "");
  EXPECT_EQ(Summary(), (std::vector<std::string>{"fonts.dir:0:ignored", "font.fon:0:ignored"}));
}

TEST_F(DirectoryCheckDirTest, LinkedFilesAreRefused) {
  rename((dir / "fonts.dir").c_str(), (dir / "index").c_str());
  ASSERT_EQ(symlink("index", (dir / "fonts.dir").c_str()), 0);
  WriteFile(dir / "aliases", std::string("foo ") + kXlfd + "\n");
  ASSERT_EQ(symlink("aliases", (dir / "fonts.alias").c_str()), 0);
  EXPECT_EQ(Summary(), (std::vector<std::string>{"fonts.dir:0:rejects", "fonts.alias:0:rejects"}));
  // A link to nothing is refused as well, where no file at all is not.
  unlink((dir / "aliases").c_str());
  EXPECT_EQ(Summary(), (std::vector<std::string>{"fonts.dir:0:rejects", "fonts.alias:0:rejects"}));
}

// The X server opens an XLFD that differs from a font of the directory
// only in its size fields by scaling that font (as it opens xfonts-cronyx's
// ?-proof and xfonts-marumoji's 100 dpi names); any other target it finds
// only elsewhere on its font path.
TEST_F(DirectoryCheckDirTest, AliasesTheServerMakesByScalingSaySo) {
  WriteFile(dir / "fonts.alias", "big -test-check-medium-r-normal--16-150-100-100-c-0-iso8859-1\n"
                                 "bold -test-check-bold-r-normal--10-100-75-75-c-80-iso8859-1\n"
                                 "any -test-check-medium-r-normal--*-150-100-100-c-0-iso8859-1\n");
  const std::vector<DirectoryProblem> problems = Check();
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_NE(problems[0].explanation.find("the X server opens '" + std::string(kXlfd) +
                                         "' of this directory for it, at that size"),
            std::string::npos)
      << problems[0].explanation;
  for (size_t i : {1, 2})
    EXPECT_NE(problems[i].explanation.find("finds it only if another directory of the font path has it"),
              std::string::npos)
        << problems[i].explanation;
  for (const DirectoryProblem& p : problems) EXPECT_EQ(p.severity, ProblemSeverity::kIgnoredByServer);
}

TEST_F(DirectoryCheckDirTest, AnAliasFileThatIsADirectoryIsIgnored) {
  ASSERT_EQ(mkdir((dir / "fonts.alias").c_str(), 0755), 0);
  EXPECT_EQ(Summary(), std::vector<std::string>{"fonts.alias:0:ignored"});
}

TEST_F(DirectoryCheckDirTest, BothAliasFilesAreChecked) {
  WriteFile(dir / "FONTS.ALI", "lone\n");
  WriteFile(dir / "fonts.alias", "foo bar\nfoo\n");
  EXPECT_EQ(Summary(), (std::vector<std::string>{"FONTS.ALI:1:rejects", "fonts.alias:1:ignored",
                                                 "fonts.alias:2:rejects"}));
}

TEST_F(DirectoryCheckDirTest, FilesAreFoundWithoutRegardToCase) {
  rename((dir / kFontFile).c_str(), (dir / "FONT.FON").c_str());
  EXPECT_EQ(Summary(), std::vector<std::string>{});
}

// Two lines for one file: the server lists the file's font under both
// names. Names are the server's, compared with case; '!' lines are
// explained as what they are.
TEST_F(DirectoryCheckDirTest, AFileListedTwiceIsWarnedOfOnItsLaterLines) {
  const std::string line = std::string(kFontFile) + "\t" + kXlfd + "\r\n";
  const std::string other = std::string(kFontFile) + "\t-test-other-medium-r-normal--10-100-75-75-c-80-iso8859-1\r\n";
  WriteFile(dir / "fonts.dir", "4     \r\n" + line + other + "FONT.FON\t-x\r\n" + line);
  EXPECT_EQ(Summary(), (std::vector<std::string>{"fonts.dir:3:ignored", "fonts.dir:5:ignored"}));
  const std::vector<DirectoryProblem> problems = Check();
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_NE(problems[0].explanation.find("'font.fon' again, as line 2"), std::string::npos)
      << problems[0].explanation;
  WriteFile(dir / "fonts.dir", "3     \r\n! x\r\n! x\r\n" + line);
  EXPECT_EQ(Summary(), (std::vector<std::string>{"fonts.dir:2:ignored", "fonts.dir:3:ignored"}));
}

// The check reads the directory once; its lookups must find what the
// program's own lookups find, entry by entry.
TEST_F(DirectoryCheckDirTest, ListedFilesAreFoundAsTheProgramFindsThem) {
  WriteFile(dir / "Mixed.Fon", "");
  WriteFile(dir / "UPPER.FON", "");
  ASSERT_EQ(symlink("nowhere", (dir / "dangling.fon").c_str()), 0);
  ASSERT_EQ(mkdir((dir / "sub.fon").c_str(), 0755), 0);
  WriteFile(dir / "fonts.dir", std::string("6\r\n") + kFontFile + "\t" + kXlfd +
                                   "\r\nmixed.fon\t-a\r\nupper.fon\t-b\r\ndangling.fon\t-c\r\n"
                                   "SUB.FON\t-d\r\nnone.fon\t-e\r\n");
  // The dangling link and the missing file do not exist; the directory
  // does, as PathExists has it, and is no .fon file to list.
  EXPECT_EQ(Summary(), (std::vector<std::string>{"fonts.dir:5:ignored", "fonts.dir:7:ignored"}));
}

TEST_F(DirectoryCheckDirTest, WhatTheServerIgnoresIsWarnedOf) {
  WriteFile(dir / "fonts.dir", std::string("3\r\n") + kFontFile + "\t" + kXlfd +
                                   "\r\ngone.fon\t-test-gone-medium-r-normal--10-100-75-75-c-80-iso8859-1\r\n"
                                   "! note\r\n");
  WriteFile(dir / "Extra.FON", "");
  WriteFile(dir / "fonts.ali", std::string("FILE_NAMES_ALIASES\r\n") +
                                   "a\t" + kXlfd + "\r\n"     // a font: no warning
                                   "b\tnosuch\r\n"            // line 3: no font
                                   "c\tgone\r\n"              // a file name alias: none
                                   "a\tb\r\n"                 // line 5: repeated
                                   "d\t-misc-*\r\n");         // line 6: matches nothing here
  EXPECT_EQ(Summary(), (std::vector<std::string>{"fonts.dir:3:ignored", "fonts.dir:4:ignored",
                                                 "Extra.FON:0:ignored", "fonts.ali:3:ignored",
                                                 "fonts.ali:5:ignored", "fonts.ali:6:ignored"}));
  // Without the keyword, a file name is no alias.
  WriteFile(dir / "fonts.ali", "c gone\n");
  EXPECT_EQ(Summary().back(), "fonts.ali:1:ignored");
}

TEST(AliasNameCheckTest, NamesTheServerWouldRefuseOrMisread) {
  const std::string target = kXlfd;
  struct {
    std::string name;
    std::string target;
    AliasNameFault fault;
  } cases[] = {
      {"sans", target, AliasNameFault::kNone},
      {"\"glyph sans\"", target, AliasNameFault::kNone},
      {"fo!o", target, AliasNameFault::kNone},
      {"\"!a b\"", target, AliasNameFault::kNone},
      {Repeat('a', 1023), target, AliasNameFault::kNone},
      {"\"" + Repeat('a', 1023) + "\"", target, AliasNameFault::kNone},
      {"\xd7z", "\xf7z", AliasNameFault::kNone},
      {"a\"b", target, AliasNameFault::kDoubleQuote},
      {"\"a\"b c\"", target, AliasNameFault::kDoubleQuote},
      {"ab\"", target, AliasNameFault::kDoubleQuote},
      {"a\\b", target, AliasNameFault::kBackslash},
      {"\"a\\ b\"", target, AliasNameFault::kBackslash},
      {"a b", target, AliasNameFault::kNotOneName},
      {"a\nb", target, AliasNameFault::kNotOneName},
      {"!a", target, AliasNameFault::kNotOneName},
      {"", target, AliasNameFault::kNotOneName},
      {"\"\"", target, AliasNameFault::kNotOneName},
      {Repeat('a', 1024), target, AliasNameFault::kTooLong},
      {"\"" + Repeat('a', 1024) + "\"", target, AliasNameFault::kTooLong},
      {"-TEST-Check-medium-r-normal--10-100-75-75-c-80-iso8859-1", target, AliasNameFault::kSameAsTarget},
      {"\"A B\"", "\"a b\"", AliasNameFault::kSameAsTarget},
      {"\xc0z", "\xe0z", AliasNameFault::kSameAsTarget},
  };
  for (const auto& c : cases) {
    const AliasNameFault fault = testing_support::CheckAliasNameForServer(c.name, c.target);
    EXPECT_EQ(fault, c.fault) << c.name.substr(0, 40);
    // A name the check passes makes a line the server takes as that alias.
    if (fault == AliasNameFault::kNone) {
      const AliasFileReading reading = ReadAliasText(c.name + "\t" + c.target + "\r\n", "a");
      EXPECT_FALSE(RejectsDirectory(reading.problems)) << c.name.substr(0, 40);
    }
    EXPECT_EQ(*testing_support::AliasNameFaultText(fault) == '\0', fault == AliasNameFault::kNone);
  }
}

struct CliResult {
  int status;
  std::string output;
};

CliResult Cli(const std::vector<std::string>& args) {
  std::vector<std::string> argv{GLYPHDESK_CLI_PATH, "check"};
  argv.insert(argv.end(), args.begin(), args.end());
  CliResult r;
  r.status = testing_support::RunProgram(argv, &r.output);
  return r;
}

TEST_F(DirectoryCheckDirTest, TheCommandLineToolPrintsEachProblemAndTheVerdict) {
  CliResult r = Cli({dir.path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output, "");

  WriteFile(dir / "fonts.ali", "foo nosuch\r\nFILE_NAMES_ALIASES");
  r = Cli({dir.path()});
  EXPECT_EQ(r.status, 1);
  const std::string path = dir / "fonts.ali";
  const std::vector<DirectoryProblem> problems = Check();
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(r.output, path + ":1: warning: " + problems[0].explanation + "\n" + path + ":2: " +
                          problems[1].explanation + "\n");

  // Only warnings: the directory is usable.
  WriteFile(dir / "fonts.ali", "foo nosuch\n");
  EXPECT_EQ(Cli({dir.path()}).status, 0);
}

TEST(DirectoryCheckCliTest, WrongUsageIsStatusTwo) {
  ScratchDir dir;
  EXPECT_EQ(Cli({}).status, 2);
  EXPECT_EQ(Cli({dir.path(), dir.path()}).status, 2);
  EXPECT_EQ(Cli({dir / "missing"}).status, 2);
}

}  // namespace
