// SPDX-License-Identifier: MIT
#include "alias/FontsDatabase.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "fontdb/FontsDirLock.h"
#include "fontdb/TextScan.h"
#include "res/StringTable.h"
#include "support/ServerAliasRules.h"
#include "support/TestFiles.h"

namespace {

using testing_support::AliasNameFault;
using testing_support::CheckAliasNameForServer;
using testing_support::PermissionsApply;
using testing_support::ModeOf;

using testing_support::DirectoryNames;
using testing_support::Exists;
using testing_support::FileSizeLimit;
using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::WriteFile;

using Names = std::vector<std::string>;

const std::string kKeywordLine = "FILE_NAMES_ALIASES\r\n";

FontsDatabase WithAliases(const std::string& text) {
  FontsDatabase db;
  db.aliasText = text;
  return db;
}

FontsDatabase WithFontsDir(const std::string& text) {
  ScratchDir dir;
  WriteFile(dir / "fonts.dir", text);
  FontsDatabase db;
  LoadFontsDatabase(db, dir.path());
  return db;
}

// --- what the dialog shows for a result -----------------------------------

TEST(FontsDatabaseTest, ResultsMapToTheDialogsMessages) {
  const struct {
    AliasResult result;
    int id;
  } cases[] = {
      {AliasResult::kOutOfMemory, 126}, {AliasResult::kSaveFailed, 127},
      {AliasResult::kNameTaken, 131},   {AliasResult::kEmptyName, 132},
      {AliasResult::kDone, 0},          {AliasResult::kNotFound, 0},
      {AliasResult::kBackslash, 0},     {AliasResult::kSameAsTarget, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(AliasMessageId(c.result), c.id) << c.id;
  EXPECT_STRNE(AliasProblemText(AliasResult::kStrayQuote), "");
  EXPECT_STREQ(AliasProblemText(AliasResult::kNameTaken), "");
}

TEST(FontsDatabaseTest, FilesAreNamedByTheStringTableFormats) {
  EXPECT_EQ(AliasFilePath("/fonts/"), FormatString(ids::kAliasFileFormat, "/fonts/"));
  EXPECT_EQ(AliasFilePath("/fonts"), FormatString(ids::kAliasFileFormat, "/fonts/"));
  EXPECT_STREQ(kFileNamesAliases, StringText(ids::kAliasKeyword));
  EXPECT_EQ(kKeywordLine, std::string(StringText(ids::kAliasKeyword)) + "\r\n");
}

// --- Load -------------------------------------------------------------------

struct LoadCase {
  const char* label;
  const char* aliasFile;  // null: no alias file
  bool keywordPresent;
};

TEST(FontsDatabaseTest, LoadTellsWhetherTheTextBeginsWithTheKeywordLine) {
  const LoadCase cases[] = {
      {"no alias file", nullptr, false},
      {"empty alias file", "", false},
      {"keyword line", "FILE_NAMES_ALIASES\r\na\tX", true},
      {"keyword line with LF", "FILE_NAMES_ALIASES\nb\tX\n", true},
      {"keyword alone without line end", "FILE_NAMES_ALIASES", true},
      {"keyword in another case", "file_names_aliases\r\na\tX", false},
      {"longer word", "FILE_NAMES_ALIASESX\tY\r\n", false},
      {"keyword on a later line", "a\tX\r\nFILE_NAMES_ALIASES\r\n", false},
      {"short text without keyword", "a\tX", false},
      {"shorter than the keyword", "FILE_NAMES", false},
  };
  for (const LoadCase& c : cases) {
    ScratchDir dir;
    WriteFile(dir / "fonts.dir", "1     \r\na.fon\tX\r\n");
    if (c.aliasFile) WriteFile(dir / "fonts.ali", c.aliasFile);
    FontsDatabase db;
    EXPECT_TRUE(LoadFontsDatabase(db, dir.path()).empty()) << c.label;
    EXPECT_EQ(db.keywordPresent, c.keywordPresent) << c.label;
    EXPECT_EQ(db.aliasText, c.aliasFile ? c.aliasFile : "") << c.label;
    EXPECT_EQ(db.fontCount, 1) << c.label;
    EXPECT_FALSE(db.modified) << c.label;
    EXPECT_FALSE(db.aliasUnreadable) << c.label;
  }
}

TEST(FontsDatabaseTest, LoadReportsFilesItCannotRead) {
  ScratchDir dir;
  FontsDatabase db;
  db.aliasText = "stale";
  std::vector<AliasMessage> messages = LoadFontsDatabase(db, dir.path());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].id, 118);
  EXPECT_EQ(messages[0].path, dir / "fonts.dir");
  EXPECT_EQ(db.fontCount, 0);
  EXPECT_EQ(db.aliasText, "");

  // A directory where the alias file should be exists but cannot be read,
  // whoever runs the test: it is named for what it is, not as missing.
  WriteFile(dir / "fonts.dir", "1     \r\na.fon\tX\r\n");
  mkdir((dir / "fonts.ali").c_str(), 0755);
  messages = LoadFontsDatabase(db, dir.path());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].id, 1500);
  EXPECT_EQ(messages[0].path, dir / "fonts.ali");
  EXPECT_TRUE(db.aliasUnreadable);
  EXPECT_EQ(db.fontCount, 1);
}

TEST(FontsDatabaseTest, LoadFindsFilesWhateverTheirLetterCase) {
  ScratchDir dir;
  WriteFile(dir / "FONTS.DIR", "1\r\na.fon\tX\r\n");
  WriteFile(dir / "Fonts.Ali", "FILE_NAMES_ALIASES\r\nb\tX");
  FontsDatabase db;
  EXPECT_TRUE(LoadFontsDatabase(db, dir.path()).empty());
  EXPECT_EQ(db.fontCount, 1);
  EXPECT_EQ(db.aliasText, "FILE_NAMES_ALIASES\r\nb\tX");
  EXPECT_TRUE(db.keywordPresent);
}

// --- the FONTS.DIR reader ---------------------------------------------------

TEST(FontsDatabaseTest, LineReaderMovesPastEveryKindOfLineEnd) {
  FontsDatabase db;
  db.fontsDirText = "3\r\na\nb\rc\r\n\r\nd";
  Names lines;
  std::string line;
  while (ReadNextFontsDirLine(db, line)) lines.push_back(line);
  EXPECT_EQ(lines, (Names{"3", "a", "b", "c", "", "d"}));
  EXPECT_FALSE(ReadNextFontsDirLine(db, line));
  EXPECT_EQ(line, "");
}

struct NamesCase {
  const char* label;
  const char* fontsDir;
  Names names;
};

TEST(FontsDatabaseTest, FontFileNamesAreTheFirstFieldsAfterTheCount) {
  const NamesCase cases[] = {
      {"entries", "2     \r\na.fon\tA\r\nb.fon\tB\r\n", {"a.fon", "b.fon"}},
      {"no more than the count", "1     \r\na.fon\tA\r\nb.fon\tB\r\n", {"a.fon"}},
      {"count beyond the lines", "5\r\na.fon\tA", {"a.fon"}},
      {"comments neither listed nor counted", "2\r\n! x.fon X\r\na.fon\tA\r\nb.fon\tB\r\n",
       {"a.fon", "b.fon"}},
      {"blank lines skipped", "2\r\n\r\na.fon A\r\n  \r\nb.fon B", {"a.fon", "b.fon"}},
      {"LF line ends of other tools", "2\na.fon -a-\nb.fon -b-\n", {"a.fon", "b.fon"}},
      {"quoted name keeps its quotes", "1\r\n\"my font.fon\"\tX\r\n", {"\"my font.fon\""}},
      {"count with leading blanks", "  2\r\na.fon A\r\nb.fon B\r\n", {"a.fon", "b.fon"}},
      {"no count", "fonts\r\na.fon A\r\n", {}},
      {"count 0", "0     \r\na.fon A\r\n", {}},
      {"a sign is no count", "+1    \r\na.fon A\r\n", {}},
      {"count only on the first line", "\r\n1\r\na.fon A\r\n", {}},
  };
  for (const NamesCase& c : cases) {
    FontsDatabase db = WithFontsDir(c.fontsDir);
    EXPECT_EQ(FontFileNames(db), c.names) << c.label;
    EXPECT_EQ(FontFileNames(db), c.names) << c.label << " (again)";
  }
}

struct LogicalCase {
  const char* label;
  const char* fontsDir;
  const char* file;
  const char* xlfd;
};

TEST(FontsDatabaseTest, LogicalNameOfAFile) {
  const char* both = "2     \r\nxa.fon\t-misc-xa-\r\na.fon\t-misc-a-\r\n";
  const LogicalCase cases[] = {
      {"xa.fon beside a.fon", both, "a.fon", "-misc-a-"},
      {"a.fon beside xa.fon", both, "xa.fon", "-misc-xa-"},
      {"blanks around trimmed", "1\r\na.fon \t -misc-a- \t\r\n", "a.fon", "-misc-a-"},
      {"XLFD with a space is quoted", "1\r\na.fon\t-misc-new century-\r\n", "a.fon",
       "\"-misc-new century-\""},
      {"quoted XLFD not quoted again", "1\r\na.fon\t\"-misc-new century-\"\r\n", "a.fon",
       "\"-misc-new century-\""},
      {"first line of the file wins", "2\r\na.fon\t-old-\r\na.fon\t-new-\r\n", "a.fon", "-old-"},
      {"file name compared with case", both, "A.fon", ""},
      {"no such file", both, "b.fon", ""},
      {"LF line ends", "1\na.fon -misc-a-\n", "a.fon", "-misc-a-"},
  };
  for (const LogicalCase& c : cases) {
    FontsDatabase db = WithFontsDir(c.fontsDir);
    EXPECT_EQ(LogicalNameOfFile(db, c.file), c.xlfd) << c.label;
  }
}

TEST(FontsDatabaseTest, FileNameAliasIsTheNameWithoutItsExtension) {
  EXPECT_EQ(FileNameAlias("courier.fon"), "courier");
  EXPECT_EQ(FileNameAlias("a.fon"), "a");
  EXPECT_EQ(FileNameAlias(".fon"), "");
}

// --- Aliases of a font ------------------------------------------------------

struct AliasesCase {
  const char* label;
  const char* text;
  const char* xlfd;
  Names aliases;
};

TEST(FontsDatabaseTest, AliasesOfAFontFollowChains) {
  const AliasesCase cases[] = {
      {"no alias text", "", "-x-", {}},
      {"keyword only", "FILE_NAMES_ALIASES\r\n", "-x-", {}},
      {"one alias", "FILE_NAMES_ALIASES\r\nfoo\t-x-", "-x-", {"foo"}},
      {"aliases of other fonts left out", "foo\t-y-\r\nbar\t-x-\r\n", "-x-", {"bar"}},
      {"chain, target line first", "b\t-x-\r\na\tb", "-x-", {"b", "a"}},
      {"chain, alias line first", "a\tb\r\nb\t-x-", "-x-", {"b", "a"}},
      {"three links", "b\t-x-\r\na\tb\r\nz\ta", "-x-", {"b", "a", "z"}},
      {"comment naming the XLFD", "! foo\t-x-\r\n", "-x-", {}},
      {"comment in a chain", "b\t-x-\r\n! c\tb\r\n", "-x-", {"b"}},
      {"each name once, without regard to case", "Foo\t-x-\r\nfoo\t-x-\r\nFOO\t-x-", "-x-",
       {"Foo"}},
      {"Latin-1 letters fold too", "\xC9t\xC9\t-x-\r\n\xE9t\xE9\t-x-", "-x-", {"\xC9t\xC9"}},
      {"quoted XLFD and name", "\"my font\"\t\"-x new-\"\r\n", "\"-x new-\"", {"\"my font\""}},
      {"XLFD inside a longer word", "foo\t-x-bold\r\n", "-x-", {}},
      {"a cycle ends", "a\t-x-\r\nb\ta\r\na\tb\r\n", "-x-", {"a", "b"}},
      {"LF line ends", "a\t-x-\nb\ta\n", "-x-", {"a", "b"}},
  };
  for (const AliasesCase& c : cases)
    EXPECT_EQ(AliasesOfFont(WithAliases(c.text), c.xlfd), c.aliases) << c.label;
}

// --- names ------------------------------------------------------------------

TEST(FontsDatabaseTest, NormalizeAliasNameQuotesNamesWithBlanksOnly) {
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"foo", "foo"},
      {"  foo \t", "foo"},
      {"\"foo\"", "foo"},
      {"\"foo", "foo"},
      {"foo\"", "foo"},
      {"\"\"foo\"\"", "\"foo\""},
      {"my font", "\"my font\""},
      {" my font ", "\"my font\""},
      {"\"my font", "\"my font\""},
      {"my font\"", "\"my font\""},
      {"\"my font\"", "\"my font\""},
      {"a\tb", "\"a\tb\""},
      {"", ""},
      {"   ", ""},
      {"\"", ""},
      {"\"\"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizeAliasName(c.typed), c.stored) << c.typed;
}

struct CheckCase {
  const char* label;
  std::string name;
  AliasResult result;
};

TEST(FontsDatabaseTest, CheckAliasNameAsTheAliasDialogsOk) {
  const FontsDatabase db = WithAliases(
      "FILE_NAMES_ALIASES\r\nfoo\t-x-\r\n! gone\t-x-\r\n\"my font\"\t\"-y new-\"\r\nb\\c\t-x-");
  const std::string target = "\"-z new-\"";
  const CheckCase cases[] = {
      {"new name", "bar", AliasResult::kDone},
      {"alias of the file", "foo", AliasResult::kNameTaken},
      {"word of a comment", "gone", AliasResult::kNameTaken},
      {"an XLFD in the text", "-x-", AliasResult::kNameTaken},
      {"the keyword", "FILE_NAMES_ALIASES", AliasResult::kNameTaken},
      {"quoted alias", "\"my font\"", AliasResult::kNameTaken},
      {"file-name alias", "a", AliasResult::kNameTaken},
      {"file-name alias in another case", "A", AliasResult::kDone},
      {"other case of an alias", "FOO", AliasResult::kDone},
      {"part of a word", "fo", AliasResult::kDone},
      {"part of a quoted name", "my", AliasResult::kDone},
      {"empty", "", AliasResult::kEmptyName},
      {"only quotes and blanks", "\" \"", AliasResult::kEmptyName},
      {"taken before its backslash counts", "b\\c", AliasResult::kNameTaken},
      {"backslash", "x\\y", AliasResult::kBackslash},
      {"quote inside", "x\"y", AliasResult::kStrayQuote},
      {"quote inside a quoted name", "\"x \"y\"", AliasResult::kStrayQuote},
      {"opening quote only", "\"x", AliasResult::kStrayQuote},
      {"blank but no quotes", "x y", AliasResult::kUnquotedBlank},
      {"line break", "\"x\r\ny\"", AliasResult::kLineBreak},
      {"LF", "x\ny", AliasResult::kLineBreak},
      {"comment mark", "!x", AliasResult::kCommentMark},
      {"comment mark inside is plain", "x!", AliasResult::kDone},
      {"255 bytes", std::string(255, 'n'), AliasResult::kDone},
      {"256 bytes", std::string(256, 'n'), AliasResult::kTooLong},
      {"the target itself", "\"-z new-\"", AliasResult::kSameAsTarget},
      {"the target in another case", "\"-Z NEW-\"", AliasResult::kSameAsTarget},
  };
  for (const CheckCase& c : cases) {
    EXPECT_EQ(CheckAliasName(db, c.name, "a.fon", target), c.result) << c.label;
    // What the editor accepts, the X server reads as that one alias.
    if (c.result == AliasResult::kDone) {
      EXPECT_EQ(CheckAliasNameForServer(c.name, target), AliasNameFault::kNone) << c.label;
    }
  }
}

// Every name of up to four bytes from the bytes that matter to the X
// server's reading: what the editor accepts, the server reads as that one
// alias, which is not its target.
TEST(FontsDatabaseTest, NamesTheEditorAcceptsAreAliasesToTheServer) {
  const FontsDatabase db = WithAliases("FILE_NAMES_ALIASES\r\n");
  const std::string bytes = "aA \t\"\\!#\xC0\xE0";
  const std::string target = "\"a \xE0\"";
  std::vector<std::string> names = {""};
  for (size_t length = 0, begin = 0; length < 4; ++length) {
    const size_t end = names.size();
    for (size_t i = begin; i < end; ++i)
      for (char c : bytes) names.push_back(names[i] + c);
    begin = end;
  }
  int accepted = 0;
  for (const std::string& typed : names) {
    const std::string name = NormalizeAliasName(typed);
    if (CheckAliasName(db, name, "x.fon", target) != AliasResult::kDone) continue;
    ++accepted;
    EXPECT_EQ(CheckAliasNameForServer(name, target), AliasNameFault::kNone) << "[" << name << "]";
  }
  EXPECT_GT(accepted, 100) << "the names must reach the check";
}

TEST(FontsDatabaseTest, NothingIsTakenInAnEmptyTextButTheFileNameAlias) {
  const FontsDatabase db = WithAliases("");
  EXPECT_FALSE(IsNameTaken(db, "foo", "a.fon"));
  EXPECT_FALSE(IsNameTaken(db, "", "a.fon"));
  EXPECT_TRUE(IsNameTaken(db, "a", "a.fon"));
  EXPECT_FALSE(IsNameTaken(db, "a.", "a.fon"));
}

// --- Add --------------------------------------------------------------------

struct EditCase {
  const char* label;
  std::string before;
  std::string name;
  std::string other;  // the XLFD of Add, the new name of Rename
  std::string after;
};

TEST(FontsDatabaseTest, AddAppendsOneLine) {
  const EditCase cases[] = {
      {"empty text", "", "foo", "-x-", "foo\t-x-"},
      {"after the keyword without line end", "FILE_NAMES_ALIASES", "foo", "-x-",
       "FILE_NAMES_ALIASES\r\nfoo\t-x-"},
      {"after a line without line end", "a\t-y-", "foo", "-x-", "a\t-y-\r\nfoo\t-x-"},
      {"after CR LF", "a\t-y-\r\n", "foo", "-x-", "a\t-y-\r\nfoo\t-x-"},
      {"after a lone LF", "a\t-y-\n", "foo", "-x-", "a\t-y-\nfoo\t-x-"},
      {"after a lone CR", "a\t-y-\r", "foo", "-x-", "a\t-y-\rfoo\t-x-"},
      {"after trailing blanks", "a\t-y-  ", "foo", "-x-", "a\t-y-  \r\nfoo\t-x-"},
      {"quoted name and XLFD", "", "\"my font\"", "\"-x new-\"", "\"my font\"\t\"-x new-\""},
      {"another alias as target", "b\t-x-", "a", "b", "b\t-x-\r\na\tb"},
  };
  for (const EditCase& c : cases) {
    FontsDatabase db = WithAliases(c.before);
    EXPECT_EQ(AddAlias(db, c.name, c.other), AliasResult::kDone) << c.label;
    EXPECT_EQ(db.aliasText, c.after) << c.label;
    EXPECT_TRUE(db.modified) << c.label;
  }
}

TEST(FontsDatabaseTest, TwoAddsMakeTwoLines) {
  FontsDatabase db = WithAliases("");
  ASSERT_EQ(AddAlias(db, "a", "-x-"), AliasResult::kDone);
  ASSERT_EQ(AddAlias(db, "b", "-x-"), AliasResult::kDone);
  EXPECT_EQ(db.aliasText, "a\t-x-\r\nb\t-x-");
  EXPECT_EQ(AliasesOfFont(db, "-x-"), (Names{"a", "b"}));
}

TEST(FontsDatabaseTest, AddRefusesLinesTheServerCouldNotTake) {
  const struct {
    const char* label;
    std::string name, xlfd;
    AliasResult result;
  } cases[] = {
      {"alias of itself", "-x-", "-x-", AliasResult::kSameAsTarget},
      {"alias of itself in another case", "-X-", "-x-", AliasResult::kSameAsTarget},
      {"alias of itself in Latin-1 case", "\xC9", "\xE9", AliasResult::kSameAsTarget},
      {"alias of itself, quoted", "\"-x new-\"", "\"-X NEW-\"", AliasResult::kSameAsTarget},
      {"empty name", "", "-x-", AliasResult::kEmptyName},
      {"no XLFD", "foo", "", AliasResult::kNoTarget},
      {"line break in the name", "fo\ro", "-x-", AliasResult::kLineBreak},
      {"quote in the XLFD", "foo", "\"-x \"new-\"", AliasResult::kStrayQuote},
      {"unquoted blank in the XLFD", "foo", "-x new-", AliasResult::kUnquotedBlank},
      {"backslash in the XLFD", "foo", "-x\\-", AliasResult::kBackslash},
      {"XLFD that reads as a comment", "foo", "!x", AliasResult::kCommentMark},
      {"name too long", std::string(256, 'n'), "-x-", AliasResult::kTooLong},
      {"XLFD of 1024 bytes", "foo", std::string(1024, 'x'), AliasResult::kTooLong},
  };
  const std::string before = "FILE_NAMES_ALIASES\r\na\t-y-";
  for (const auto& c : cases) {
    FontsDatabase db = WithAliases(before);
    EXPECT_EQ(AddAlias(db, c.name, c.xlfd), c.result) << c.label;
    EXPECT_EQ(db.aliasText, before) << c.label;
    EXPECT_FALSE(db.modified) << c.label;
  }
  FontsDatabase db = WithAliases("");
  EXPECT_EQ(AddAlias(db, "foo", std::string(1023, 'x')), AliasResult::kDone);
}

// --- Rename -----------------------------------------------------------------

TEST(FontsDatabaseTest, RenameChangesTheDefiningFieldAndKeepsEveryByteAfter) {
  const std::string tail = "\t-x-  \r\n\r\n! ab\t-x-\r\n\xff\x01 z\t\"-q r-\"\n";
  const EditCase cases[] = {
      {"longer", "FILE_NAMES_ALIASES\r\nab" + tail, "ab", "abcdefgh",
       "FILE_NAMES_ALIASES\r\nabcdefgh" + tail},
      {"shorter", "FILE_NAMES_ALIASES\r\nab" + tail, "ab", "q", "FILE_NAMES_ALIASES\r\nq" + tail},
      {"indented line", "  ab\t-x-", "ab", "cd", "  cd\t-x-"},
      {"comment naming it first stays", "! ab was here\r\nab\t-x-", "ab", "cd",
       "! ab was here\r\ncd\t-x-"},
      {"line using it as target first stays", "c\tab\r\nab\t-x-", "ab", "cd",
       "c\tab\r\ncd\t-x-"},
      {"quoted to unquoted", "\"my font\"\t-x-\r\n", "\"my font\"", "mine", "mine\t-x-\r\n"},
      {"unquoted to quoted", "mine\t-x-", "mine", "\"my font\"", "\"my font\"\t-x-"},
      {"last line", "a\t-x-\r\nab\t-x-", "ab", "abc", "a\t-x-\r\nabc\t-x-"},
  };
  for (const EditCase& c : cases) {
    FontsDatabase db = WithAliases(c.before);
    EXPECT_EQ(RenameAlias(db, c.name, c.other), AliasResult::kDone) << c.label;
    EXPECT_EQ(db.aliasText, c.after) << c.label;
    EXPECT_TRUE(db.modified) << c.label;
  }
}

TEST(FontsDatabaseTest, RenameThatCannotBeMadeLeavesTheText) {
  const struct {
    const char* label;
    std::string before, oldName, newName;
    AliasResult result;
  } cases[] = {
      {"no such alias", "a\t-x-", "b", "c", AliasResult::kNotFound},
      {"only in a comment", "! b\t-x-\r\na\t-x-", "b", "c", AliasResult::kNotFound},
      {"only as a target", "a\tb", "b", "c", AliasResult::kNotFound},
      {"the keyword line is no alias", "FILE_NAMES_ALIASES\r\na\t-x-", "FILE_NAMES_ALIASES", "c",
       AliasResult::kNotFound},
      {"empty text", "", "b", "c", AliasResult::kNotFound},
      {"new name is the line's target", "a\tb\r\nb\t-x-", "a", "B", AliasResult::kSameAsTarget},
      {"new name with a backslash", "a\t-x-", "a", "a\\", AliasResult::kBackslash},
      {"new name empty", "a\t-x-", "a", "", AliasResult::kEmptyName},
  };
  for (const auto& c : cases) {
    FontsDatabase db = WithAliases(c.before);
    EXPECT_EQ(RenameAlias(db, c.oldName, c.newName), c.result) << c.label;
    EXPECT_EQ(db.aliasText, c.before) << c.label;
    EXPECT_FALSE(db.modified) << c.label;
  }
}

// --- Delete -----------------------------------------------------------------

struct DeleteCase {
  const char* label;
  const char* before;
  const char* name;
  const char* after;
};

TEST(FontsDatabaseTest, DeleteRemovesTheLineAndItsLineBreak) {
  const DeleteCase cases[] = {
      {"middle line", "a\t-x-\r\nb\t-x-\r\nc\t-x-", "b", "a\t-x-\r\nc\t-x-"},
      {"first line", "a\t-x-\r\nb\t-x-", "a", "b\t-x-"},
      {"last line takes the break in front", "a\t-x-\r\nb\t-x-", "b", "a\t-x-"},
      {"last line with its own break", "a\t-x-\r\nb\t-x-\r\n", "b", "a\t-x-\r\n"},
      {"after a blank line", "a\t-x-\r\n\r\nb\t-x-", "b", "a\t-x-\r\n"},
      {"before a blank line", "a\t-x-\r\n\r\nc\t-x-", "a", "\r\nc\t-x-"},
      {"before blanks and a line", "z\t-y-\r\na\t-x-\r\n  \r\nc\t-x-", "a",
       "z\t-y-\r\n  \r\nc\t-x-"},
      {"only line", "a\t-x-", "a", ""},
      {"lone LF", "a\t-x-\nb\t-x-\n", "a", "b\t-x-\n"},
      {"lone CR before the last line", "a\t-x-\rb\t-x-", "b", "a\t-x-"},
      {"comment holding the name skipped", "! a\t-x-\r\na\t-x-\r\nb\t-x-", "a",
       "! a\t-x-\r\nb\t-x-"},
      {"line using it as target skipped", "c\ta\r\na\t-x-\r\n", "a", "c\ta\r\n"},
      {"quoted name", "\"my font\"\t-x-\r\nb\t-x-", "\"my font\"", "b\t-x-"},
      {"keyword keeps its line end", "FILE_NAMES_ALIASES\r\na\t-x-", "a", "FILE_NAMES_ALIASES\r\n"},
      {"keyword keeps its LF", "FILE_NAMES_ALIASES\na\t-x-", "a", "FILE_NAMES_ALIASES\n"},
      {"other lines before the last", "FILE_NAMES_ALIASES\r\nz\t-y-\r\na\t-x-", "a",
       "FILE_NAMES_ALIASES\r\nz\t-y-"},
  };
  for (const DeleteCase& c : cases) {
    FontsDatabase db = WithAliases(c.before);
    EXPECT_EQ(DeleteAlias(db, c.name), AliasResult::kDone) << c.label;
    EXPECT_EQ(db.aliasText, c.after) << c.label;
    EXPECT_TRUE(db.modified) << c.label;
  }
}

TEST(FontsDatabaseTest, DeleteOfANameNoLineDefinesLeavesTheText) {
  const DeleteCase cases[] = {
      {"absent", "a\t-x-", "b", nullptr},
      {"only in a comment", "! b\t-x-\r\na\t-x-", "b", nullptr},
      {"part of a word", "ab\t-x-", "a", nullptr},
      {"keyword line", "FILE_NAMES_ALIASES\r\na\t-x-", "FILE_NAMES_ALIASES", nullptr},
      {"empty text", "", "a", nullptr},
  };
  for (const DeleteCase& c : cases) {
    FontsDatabase db = WithAliases(c.before);
    EXPECT_EQ(DeleteAlias(db, c.name), AliasResult::kNotFound) << c.label;
    EXPECT_EQ(db.aliasText, c.before) << c.label;
    EXPECT_FALSE(db.modified) << c.label;
  }
}

// --- out of memory ----------------------------------------------------------

#if defined(__SANITIZE_ADDRESS__)
#define GLYPHDESK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GLYPHDESK_ASAN 1
#endif
#endif

// Runs edit in a child whose address space may grow by a few megabytes
// only, on a text far larger than that, and returns what the child saw:
// 0 for kOutOfMemory with the text unchanged.
int EditWithLittleMemory(AliasResult (*edit)(FontsDatabase&)) {
  pid_t child = fork();
  if (child == 0) {
    FontsDatabase db;
    db.aliasText = std::string(64 << 20, 'x') + "\r\na\t-x-";
    // No room to spare: an addition has to find memory for the text.
    db.aliasText.shrink_to_fit();
    const size_t size = db.aliasText.size();
    long pages = 0;
    FILE* statm = fopen("/proc/self/statm", "r");
    if (!statm || fscanf(statm, "%ld", &pages) != 1) _exit(3);
    fclose(statm);
    struct rlimit limit;
    limit.rlim_cur = limit.rlim_max = rlim_t(pages) * sysconf(_SC_PAGESIZE) + (8 << 20);
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
    AliasResult result = edit(db);
    bool same = db.aliasText.size() == size && db.aliasText.compare(size - 7, 7, "\r\na\t-x-") == 0;
    _exit(result == AliasResult::kOutOfMemory && same && !db.modified ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FontsDatabaseTest, EditsWithoutMemoryLeaveTheText) {
#ifdef GLYPHDESK_ASAN
  GTEST_SKIP() << "the sanitizer's shadow memory needs an unlimited address space";
#endif
  EXPECT_EQ(EditWithLittleMemory([](FontsDatabase& db) { return AddAlias(db, "b", "-x-"); }), 0);
  EXPECT_EQ(EditWithLittleMemory([](FontsDatabase& db) { return RenameAlias(db, "a", "bb"); }), 0);
}

// --- Write ------------------------------------------------------------------

class FontsDatabaseWriteTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteFile(dir_ / "fonts.dir", "1     \r\na.fon\t-x-\r\n"); }
  FontsDatabase Load() {
    FontsDatabase db;
    EXPECT_TRUE(LoadFontsDatabase(db, dir_.path()).empty());
    return db;
  }
  ScratchDir dir_;
};

TEST_F(FontsDatabaseWriteTest, WritePutsTheKeywordLineInFrontOnlyWhenMissing) {
  const struct {
    const char* label;
    const char* before;  // null: no alias file
    const char* written;
  } cases[] = {
      {"no alias file", nullptr, "FILE_NAMES_ALIASES\r\n"},
      {"empty alias file", "", "FILE_NAMES_ALIASES\r\n"},
      {"text without keyword", "a\t-x-", "FILE_NAMES_ALIASES\r\na\t-x-"},
      {"text with keyword", "FILE_NAMES_ALIASES\r\na\t-x-", "FILE_NAMES_ALIASES\r\na\t-x-"},
      {"keyword alone", "FILE_NAMES_ALIASES", "FILE_NAMES_ALIASES"},
  };
  for (const auto& c : cases) {
    unlink((dir_ / "fonts.ali").c_str());
    if (c.before) WriteFile(dir_ / "fonts.ali", c.before);
    FontsDatabase db = Load();
    EXPECT_EQ(WriteAliasFile(db, dir_.path()), AliasResult::kDone) << c.label;
    EXPECT_EQ(ReadFile(dir_ / "fonts.ali"), c.written) << c.label;
    EXPECT_TRUE(Load().keywordPresent) << c.label;
  }
  EXPECT_EQ(DirectoryNames(dir_.path()), (Names{"fonts.ali", "fonts.dir"}));
}

TEST_F(FontsDatabaseWriteTest, EditsReachTheFileAndAreReadBack) {
  FontsDatabase db = Load();
  const std::string xlfd = LogicalNameOfFile(db, "a.fon");
  ASSERT_EQ(AddAlias(db, "b", xlfd), AliasResult::kDone);
  ASSERT_EQ(AddAlias(db, "\"my a\"", "b"), AliasResult::kDone);
  ASSERT_EQ(WriteAliasFile(db, dir_.path()), AliasResult::kDone);
  EXPECT_EQ(ReadFile(dir_ / "fonts.ali"), "FILE_NAMES_ALIASES\r\nb\t-x-\r\n\"my a\"\tb");
  FontsDatabase again = Load();
  EXPECT_EQ(AliasesOfFont(again, xlfd), (Names{"b", "\"my a\""}));
  ASSERT_EQ(DeleteAlias(again, "b"), AliasResult::kDone);
  ASSERT_EQ(WriteAliasFile(again, dir_.path()), AliasResult::kDone);
  EXPECT_EQ(ReadFile(dir_ / "fonts.ali"), "FILE_NAMES_ALIASES\r\n\"my a\"\tb");
}

TEST_F(FontsDatabaseWriteTest, WriteKeepsTheFilesNameModeAndLink) {
  WriteFile(dir_ / "FONTS.ALI", "a\t-x-");
  chmod((dir_ / "FONTS.ALI").c_str(), 0640);
  FontsDatabase db = Load();
  ASSERT_EQ(WriteAliasFile(db, dir_.path()), AliasResult::kDone);
  EXPECT_EQ(ReadFile(dir_ / "FONTS.ALI"), "FILE_NAMES_ALIASES\r\na\t-x-");
  EXPECT_EQ(ModeOf(dir_ / "FONTS.ALI"), 0640u);
  EXPECT_EQ(DirectoryNames(dir_.path()), (Names{"FONTS.ALI", "fonts.dir"}));

  ScratchDir shared;
  WriteFile(shared / "aliases", "FILE_NAMES_ALIASES\r\n");
  unlink((dir_ / "FONTS.ALI").c_str());
  ASSERT_EQ(symlink((shared / "aliases").c_str(), (dir_ / "fonts.ali").c_str()), 0);
  db = Load();
  ASSERT_EQ(AddAlias(db, "b", "-x-"), AliasResult::kDone);
  ASSERT_EQ(WriteAliasFile(db, dir_.path()), AliasResult::kDone);
  EXPECT_EQ(ReadFile(shared / "aliases"), "FILE_NAMES_ALIASES\r\nb\t-x-");
  struct stat st;
  ASSERT_EQ(lstat((dir_ / "fonts.ali").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

TEST_F(FontsDatabaseWriteTest, WriteRefusesAReadOnlyOrUnreadFile) {
  const std::string before = "FILE_NAMES_ALIASES\r\na\t-x-\r\n";
  WriteFile(dir_ / "fonts.ali", before);
  chmod((dir_ / "fonts.ali").c_str(), 0444);
  FontsDatabase db = Load();
  ASSERT_EQ(AddAlias(db, "b", "-x-"), AliasResult::kDone);
  EXPECT_EQ(WriteAliasFile(db, dir_.path()), AliasResult::kSaveFailed);
  EXPECT_EQ(ReadFile(dir_ / "fonts.ali"), before);
  chmod((dir_ / "fonts.ali").c_str(), 0644);

  // The user's aliases are not replaced by the little that could be read.
  db.aliasUnreadable = true;
  EXPECT_EQ(WriteAliasFile(db, dir_.path()), AliasResult::kSaveFailed);
  EXPECT_EQ(ReadFile(dir_ / "fonts.ali"), before);
}


TEST_F(FontsDatabaseWriteTest, FailedWriteLeavesTheOldFileWhole) {
  const std::string before = "FILE_NAMES_ALIASES\r\na\t-x-\r\n";
  WriteFile(dir_ / "fonts.ali", before);
  FontsDatabase db = Load();
  ASSERT_EQ(AddAlias(db, "b", "-x-"), AliasResult::kDone);
  AliasResult result;
  {
    FileSizeLimit limit(before.size());
    result = WriteAliasFile(db, dir_.path());
  }
  EXPECT_EQ(result, AliasResult::kSaveFailed);
  EXPECT_EQ(ReadFile(dir_ / "fonts.ali"), before);
  EXPECT_EQ(DirectoryNames(dir_.path()), (Names{"fonts.ali", "fonts.dir"}));
}

TEST_F(FontsDatabaseWriteTest, FailedWriteInAnUnwritableDirectoryLeavesTheOldFileWhole) {
  if (!PermissionsApply()) GTEST_SKIP() << "permission bits do not stop this user";
  const std::string before = "FILE_NAMES_ALIASES\r\na\t-x-\r\n";
  WriteFile(dir_ / "fonts.ali", before);
  FontsDatabase db = Load();
  ASSERT_EQ(DeleteAlias(db, "a"), AliasResult::kDone);
  chmod(dir_.path().c_str(), 0500);
  AliasResult result = WriteAliasFile(db, dir_.path());
  chmod(dir_.path().c_str(), 0700);
  EXPECT_EQ(result, AliasResult::kSaveFailed);
  EXPECT_EQ(ReadFile(dir_ / "fonts.ali"), before);
  EXPECT_EQ(DirectoryNames(dir_.path()), (Names{"fonts.ali", "fonts.dir"}));

  // Nor is a file created where none was.
  ScratchDir empty;
  chmod(empty.path().c_str(), 0500);
  EXPECT_EQ(WriteAliasFile(FontsDatabase(), empty.path()), AliasResult::kSaveFailed);
  chmod(empty.path().c_str(), 0700);
  EXPECT_FALSE(Exists(empty / "fonts.ali"));
}

// --- Saving a dialog's edits on the file as it is now ------------------------

TEST_F(FontsDatabaseWriteTest, SavedEditsAreMadeOnTheFileAsItIsNow) {
  using Kind = AliasEdit::Kind;
  const std::string start = kKeywordLine + "old\t-x-\r\n";
  const std::vector<AliasEdit> edits = {{Kind::kAdd, "b", "", "a.fon", "-x-"},
                                        {Kind::kRename, "old", "older", "a.fon", "-x-"}};
  const struct {
    const char* label;
    std::string meanwhile;  // the file as another writer left it
    std::vector<AliasEdit> edits;
    AliasResult result;
    std::string written;  // empty: the file stays as the other writer left it
  } cases[] = {
      {"nobody else wrote", start, edits, AliasResult::kDone,
       kKeywordLine + "older\t-x-\r\nb\t-x-"},
      {"another alias was added", start + "c\t-x-\r\n", edits, AliasResult::kDone,
       kKeywordLine + "older\t-x-\r\nc\t-x-\r\nb\t-x-"},
      {"the alias deleted was deleted already", kKeywordLine,
       {{Kind::kDelete, "old", "", "", ""}}, AliasResult::kDone, kKeywordLine},
      {"the name added was given meanwhile", start + "b\t-y-\r\n", edits, AliasResult::kNameTaken, ""},
      {"the alias renamed is gone", kKeywordLine, edits, AliasResult::kNotFound, ""},
  };
  for (const auto& c : cases) {
    WriteFile(dir_ / "fonts.ali", c.meanwhile);
    AliasEdit refused;
    EXPECT_EQ(SaveAliasEdits(dir_.path(), c.edits, &refused), c.result) << c.label;
    EXPECT_EQ(ReadFile(dir_ / "fonts.ali"), c.written.empty() ? c.meanwhile : c.written) << c.label;
    if (c.result == AliasResult::kNameTaken) EXPECT_EQ(refused.name, "b") << c.label;
    if (c.result == AliasResult::kNotFound) EXPECT_EQ(refused.name, "old") << c.label;
  }
}

// The save waits for the directory lock, as a FONTS.DIR update does.
TEST_F(FontsDatabaseWriteTest, SavedEditsWaitForTheDirectoryLock) {
  WriteFile(dir_ / "fonts.ali", kKeywordLine);
  AliasResult result = AliasResult::kSaveFailed;
  std::thread saver;
  {
    const fontdb::FontsDirLock lock(dir_.path());
    ASSERT_TRUE(lock.locked());
    saver = std::thread([&] {
      result = SaveAliasEdits(dir_.path(), {{AliasEdit::Kind::kAdd, "b", "", "a.fon", "-x-"}},
                              nullptr);
    });
    usleep(300000);
    EXPECT_EQ(ReadFile(dir_ / "fonts.ali"), kKeywordLine) << "the save did not wait";
    // What the holder writes meanwhile is what the save starts from.
    WriteFile(dir_ / "fonts.ali", kKeywordLine + "c\t-x-\r\n");
  }
  saver.join();
  EXPECT_EQ(result, AliasResult::kDone);
  EXPECT_EQ(ReadFile(dir_ / "fonts.ali"), kKeywordLine + "c\t-x-\r\nb\t-x-");
}

}  // namespace

namespace {

// The lookup answers what the functions answer, on texts that take every
// turn of their walk: chains in either order, cycles, comments that hold a
// name, quoted names and XLFDs with blanks, names only inside longer
// words, case repeats, a NUL byte, and indexes with repeated and odd lines.
TEST(FontsDatabaseLookupTest, AnswersAsTheFunctionsDo) {
  const std::string x = "-misc-fixed-medium-r-normal--13-120-75-75-c-70-iso8859-1";
  const std::string q = "\"-adobe-new century schoolbook-medium-r-normal--10-100-75-75-p-60-iso8859-1\"";
  const std::string index = "4     \r\na.fon\t" + x + "\r\nb.fon  " + q + "  \r\n! c.fon\t-c\r\n" +
                            "a.fon\t-second\r\n\r\nd.fon\t-misc-d\nc.fon -c\r";
  const std::vector<std::string> aliasTexts = {
      "",
      "FILE_NAMES_ALIASES\r\nfixed\t" + x + "\r\nf2\tfixed\r\n",
      "f2 fixed\nfixed " + x + "\nFIXED " + x + "\n! fixed " + x + "\nloop1 loop2\nloop2 loop1\n" +
          "loop1 " + x + "\n",
      "\"my name\" " + q + "\nother \"my name\"\nx" + x + " " + x + "x\n  indented " + x + "\r",
      "sans " + x + "\nlonger " + q.substr(0, q.size() - 1) + " tail\"\n" + q + " " + x + "\n",
      std::string("a ") + x + "\n" + std::string(1, '\0') + "b " + x + "\n",
      "! comment " + x + "\\\nc " + x + "\nc2 c\nc3 c2\n\tc4\tc3\t\n",
  };
  const std::vector<std::string> files = {"a.fon", "b.fon", "c.fon", "d.fon", "! c.fon", "",
                                          "4", "missing.fon"};
  for (size_t i = 0; i < aliasTexts.size(); ++i) {
    FontsDatabase db;
    db.fontsDirText = index;
    db.aliasText = aliasTexts[i];
    const FontsDatabaseLookup lookup(db);
    for (const std::string& file : files)
      EXPECT_EQ(lookup.LogicalNameOfFile(file), LogicalNameOfFile(db, file)) << i << ": " << file;
    for (const std::string& font : {x, q, std::string("-c"), std::string("fixed"), std::string("c"),
                                    std::string("my name"), std::string("\"my name\""),
                                    std::string(""), std::string(" ") + x})
      EXPECT_EQ(lookup.AliasesOfFont(font), AliasesOfFont(db, font)) << i << ": " << font;

    // Additions checked from the index as CheckAliasName checks them on
    // the text as it is after each one, and made as AddAlias makes them:
    // names added before, names only inside a word, a text without a last
    // line end, blanks in a name.
    FontsDatabase plain = db, indexed = db;
    AliasAdditions additions(indexed);
    const std::vector<std::pair<std::string, std::string>> added = {
        {"new1", x}, {"new1", x}, {"ew1", x}, {"\"two words\"", q}, {"\"two words\"", x},
        {"two", x}, {"fixed", x}, {"f2", x}, {"new2", "new1"}, {"new1x", x}, {"c4", x}};
    for (const auto& [name, target] : added) {
      for (const std::string& probe : {name, std::string("words\""), std::string("x") + x})
        EXPECT_EQ(additions.Check(probe, "b.fon", target), CheckAliasName(plain, probe, "b.fon", target))
            << i << ": " << probe;
      if (CheckAliasName(plain, name, "b.fon", target) != AliasResult::kDone) continue;
      EXPECT_EQ(additions.Add(name, target), AddAlias(plain, name, target)) << i << ": " << name;
      EXPECT_EQ(indexed.aliasText, plain.aliasText) << i << ": " << name;
    }
  }
}

}  // namespace
