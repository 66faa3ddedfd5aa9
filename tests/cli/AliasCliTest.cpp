// SPDX-License-Identifier: MIT
// glyphdesk-cli aliases, run as a user runs it on a converted font
// directory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace {

using Result = testing_support::CliResult;
using testing_support::Cli;
using testing_support::Contains;

using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::WriteFile;

const char kSans[] = "-test-glyph sans-medium-r-normal--10-100-75-75-c-80-iso8859-1";
const char kMono[] = "-test-mono-bold-r-normal--10-100-75-75-c-80-iso8859-1";

class AliasCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScratchDir source;
    WriteFile(source / "sans.bdf", testing_support::SimpleBdf(kSans, 32, 40));
    WriteFile(source / "mono.bdf", testing_support::SimpleBdf(kMono, 32, 40));
    Result r = Cli({"convert", dest.path(), source / "sans.bdf", source / "mono.bdf"});
    ASSERT_EQ(r.status, 0) << r.output;
  }
  std::string Aliases() { return ReadFile(dest / "fonts.ali"); }
  Result Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"aliases", dest.path()});
    return Cli(args);
  }
  ScratchDir dest;
};

TEST_F(AliasCliTest, ListShowsEveryFontWithItsNamesAndWritesNothing) {
  Result r = Run({"list"});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output, std::string("sans.fon\n") +
                          "  X logical font description: \"" + kSans + "\"\n" +
                          "  File name defined alias: sans\n" +
                          "mono.fon\n" +
                          "  X logical font description: " + kMono + "\n" +
                          "  File name defined alias: mono\n");
  EXPECT_FALSE(Exists(dest / "fonts.ali"));
}

TEST_F(AliasCliTest, EditsAreQuotedCheckedAndWritten) {
  ASSERT_EQ(Run({"add", "  glyph sans ", "sans.fon"}).status, 0);
  ASSERT_EQ(Run({"add", "\"mono\"1", "mono.fon"}).status, 1);  // a stray quote
  ASSERT_EQ(Run({"add", "\"m1\"", "mono.fon"}).status, 0);
  ASSERT_EQ(Run({"add", "m2", "MONO.FON"}).status, 0);  // as a file on disk may be named
  EXPECT_EQ(Aliases(), std::string("FILE_NAMES_ALIASES\r\n") + "\"glyph sans\"\t\"" + kSans +
                           "\"\r\nm1\t" + kMono + "\r\nm2\t" + kMono);

  Result r = Run({"list"});
  EXPECT_TRUE(Contains(r.output, "  File name defined alias: mono\n  User defined alias: m1\n"
                                 "  User defined alias: m2\n"))
      << r.output;
  EXPECT_TRUE(Contains(r.output, "  User defined alias: \"glyph sans\"\n")) << r.output;

  ASSERT_EQ(Run({"rename", "m1", "mono one"}).status, 0);
  ASSERT_EQ(Run({"delete", "m2"}).status, 0);
  ASSERT_EQ(Run({"delete", "glyph sans"}).status, 0);
  EXPECT_EQ(Aliases(), std::string("FILE_NAMES_ALIASES\r\n") + "\"mono one\"\t" + kMono);
}

// An alias may name another alias of the file instead of a font: the X
// server opens an alias's target as any name.
TEST_F(AliasCliTest, AnAliasMayNameAnotherAlias) {
  ASSERT_EQ(Run({"add", "mid", "mono.fon"}).status, 0);
  Result r = Run({"add", "top", "MID"});
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(Aliases(), std::string("FILE_NAMES_ALIASES\r\n") + "mid\t" + kMono + "\r\ntop\tmid");
  r = Run({"list"});
  EXPECT_TRUE(Contains(r.output, "  User defined alias: mid\n  User defined alias: top\n")) << r.output;
  r = Cli({"list", dest.path(), "top"});
  EXPECT_EQ(r.status, 0) << r.output;
  r = Run({"add", "other", "nothing"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.output, "nothing: no such font in " + dest / "fonts.dir" + " and no such alias in " +
                                     dest / "fonts.ali"))
      << r.output;
}

TEST_F(AliasCliTest, RefusalsSayWhyAndLeaveTheFile) {
  ASSERT_EQ(Run({"add", "m1", "mono.fon"}).status, 0);
  const std::string before = Aliases();
  const struct {
    std::vector<std::string> args;
    const char* says;
  } cases[] = {
      {{"add", "m1", "sans.fon"}, "already exsits in the alias database"},
      {{"add", "mono", "mono.fon"}, "already exsits in the alias database"},
      {{"add", " ", "mono.fon"}, "The ALIAS NAME field cannot be empty."},
      {{"add", "a\\b", "mono.fon"}, "backslash"},
      {{"add", "-TEST-MONO-BOLD-R-NORMAL--10-100-75-75-C-80-ISO8859-1", "mono.fon"},
       "alias of itself"},
      {{"add", "x", "none.fon"}, "none.fon: no such font"},
      {{"rename", "m1", "mono"}, "already exsits in the alias database"},
      // Taken too as the X server compares names, without regard to letter
      // case: another font's file-name alias, another case of an alias.
      {{"add", "mono", "sans.fon"}, "already exsits in the alias database"},
      {{"add", "M1", "sans.fon"}, "already exsits in the alias database"},
      {{"add", "SANS", "mono.fon"}, "already exsits in the alias database"},
      {{"rename", "m1", "Sans"}, "already exsits in the alias database"},
      {{"rename", "nothing", "x"}, "nothing: no such alias"},
      {{"delete", "sans"}, "sans: no such alias"},
  };
  for (const auto& c : cases) {
    Result r = Run(c.args);
    EXPECT_EQ(r.status, 1) << c.args[1];
    EXPECT_TRUE(Contains(r.output, c.says)) << r.output;
    EXPECT_EQ(Aliases(), before) << c.args[1];
  }
  // The same name again is no edit, as in the alias dialog.
  EXPECT_EQ(Run({"rename", "m1", "\"m1\""}).status, 0);
  EXPECT_EQ(Aliases(), before);
  // An alias may take another letter case of its own name.
  EXPECT_EQ(Run({"rename", "m1", "M1"}).status, 0);
  EXPECT_TRUE(Contains(Aliases(), "\r\nM1\t")) << Aliases();
  EXPECT_EQ(Cli({"check", dest.path()}).status, 0);
}

TEST_F(AliasCliTest, ReadOnlyAliasFileIsNotEdited) {
  ASSERT_EQ(Run({"add", "m1", "mono.fon"}).status, 0);
  const std::string before = Aliases();
  chmod((dest / "fonts.ali").c_str(), 0444);
  Result r = Run({"delete", "m1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.output, "file does not have write permission")) << r.output;
  EXPECT_EQ(Aliases(), before);
  EXPECT_EQ(Run({"list"}).status, 0);
}

TEST(AliasCli, UsageAndMissingFonts) {
  ScratchDir empty;
  const struct {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{"aliases"}, 2, "Usage"},
      {{"aliases", empty.path()}, 2, "Usage"},
      {{"aliases", empty.path(), "frob"}, 2, "Usage"},
      {{"aliases", empty.path(), "add", "x"}, 2, "Usage"},
      {{"aliases", empty.path(), "delete", "x", "y"}, 2, "Usage"},
      {{"aliases", "/no/such/dir", "list"}, 2, "no such directory"},
      {{"aliases", empty.path(), "list"}, 1, "There are no fonts installed at this path."},
      {{"aliases", empty.path(), "add", "x", "a.fon"}, 1, "Could Not be Found"},
  };
  for (const auto& c : cases) {
    Result r = Cli(c.args);
    EXPECT_EQ(r.status, c.status) << r.output;
    EXPECT_TRUE(Contains(r.output, c.says)) << r.output;
  }
  EXPECT_FALSE(Exists(empty / "fonts.ali"));
}

}  // namespace
