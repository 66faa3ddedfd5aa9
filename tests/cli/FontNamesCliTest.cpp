// SPDX-License-Identifier: MIT
// glyphdesk-cli list, aliases DIR import and convert --aliases, on the
// system's misc fonts and on directories the tool converted.
#include <fnmatch.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <map>
#include <set>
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

const std::string kMisc = "/usr/share/fonts/X11/misc";
const std::string kFixed13 = "-misc-fixed-medium-r-semicondensed--13-120-75-75-c-60-iso8859-1";
const std::string kSans = "-test-glyph sans-medium-r-normal--10-100-75-75-c-80-iso8859-1";
const std::string kMono = "-test-mono-bold-r-normal--10-100-75-75-c-80-iso8859-1";

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t begin = 0;
  while (begin < text.size()) {
    size_t end = text.find_first_of("\r\n", begin);
    if (end == std::string::npos) end = text.size();
    out.push_back(text.substr(begin, end - begin));
    begin = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return out;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return s;
}

// Two fonts converted by the tool, one with a blank in its XLFD.
class ConvertedDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(source / "sans.bdf", testing_support::SimpleBdf(kSans, 32, 40));
    WriteFile(source / "mono.bdf", testing_support::SimpleBdf(kMono, 32, 40));
    Result r = Cli({"convert", dest.path(), source / "sans.bdf", source / "mono.bdf"});
    ASSERT_EQ(r.status, 0) << r.output;
  }
  ScratchDir source, dest;
};

TEST_F(ConvertedDirectoryTest, ListGivesEveryNameSortedWithWhatHoldsIt) {
  ASSERT_EQ(Cli({"aliases", dest.path(), "add", "M1", "mono.fon"}).status, 0);
  Result r = Cli({"list", dest.path()}, false);
  EXPECT_EQ(r.status, 0);
  // As the server lists them: lowered, the keyword's file-name aliases too.
  EXPECT_EQ(r.output, kSans + "\tsans.fon\n" + kMono + "\tmono.fon\n" + "m1\talias\t" + kMono + "\n" +
                          "mono\talias\t" + kMono + "\n" + "sans\talias\t" + kSans + "\n");
  r = Cli({"list", dest.path(), "*GLYPH SANS*"}, false);
  EXPECT_EQ(r.output, kSans + "\tsans.fon\n");
  r = Cli({"list", dest.path(), "m?"}, false);
  EXPECT_EQ(r.output, "m1\talias\t" + kMono + "\n");
}

TEST(FontNamesCli, ListWorksOnASourceDirectoryAndFailsWhenNothingMatches) {
  const struct {
    std::vector<std::string> args;
    int status;
    std::string output;
  } cases[] = {
      {{"list", kMisc, "fixed"}, 0, "fixed\talias\t" + kFixed13 + "\n"},
      {{"list", kMisc, "-MISC-FIXED-MEDIUM-R-SEMICONDENSED--13-120-75-75-C-60-ISO8859-1"}, 0,
       kFixed13 + "\t6x13-ISO8859-1.pcf.gz\n"},
      {{"list", kMisc, "no-such-font*"}, 1, ""},
      // Under the server's rules the '?' right after a run is itself.
      {{"list", kMisc, "*?"}, 1, ""},
  };
  for (const auto& c : cases) {
    Result r = Cli(c.args, false);
    EXPECT_EQ(r.status, c.status) << c.args[2];
    EXPECT_EQ(r.output, c.output) << c.args[2];
  }
  // Every line of a whole listing: a name and its file, or an alias.
  Result all = Cli({"list", kMisc}, false);
  ASSERT_EQ(all.status, 0);
  const std::vector<std::string> lines = Lines(all.output);
  EXPECT_GT(lines.size(), 400u);
  EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
  const std::regex shape("[^\t]+\t([^\t]+\\.pcf\\.gz|alias\t[^\t]+)");
  for (const std::string& line : lines) EXPECT_TRUE(std::regex_match(line, shape)) << line;
}

TEST(FontNamesCli, ListUsage) {
  ScratchDir empty;
  const struct {
    std::vector<std::string> args;
    int status;
    const char* says;
  } cases[] = {
      {{"list"}, 2, "Usage"},
      {{"list", empty.path(), "a", "b"}, 2, "Usage"},
      {{"list", "/no/such/dir"}, 2, "no such directory"},
      {{"list", empty.path()}, 1, "no fonts.dir and no alias file"},
  };
  for (const auto& c : cases) {
    Result r = Cli(c.args);
    EXPECT_EQ(r.status, c.status) << r.output;
    EXPECT_TRUE(Contains(r.output, c.says)) << r.output;
  }
}

TEST_F(ConvertedDirectoryTest, ImportAddsInOneSaveAndSaysWhatItLeftBehind) {
  ASSERT_EQ(Cli({"aliases", dest.path(), "add", "m1", "mono.fon"}).status, 0);
  WriteFile(source / "fonts.alias",
            "! aliases of the sources\n"
            "\"glyph sans\" \"" + kSans + "\"\n"
            "M1 \"" + kSans + "\"\n"
            "bold -*-*-bold-r-*\n"
            "helvetica -*-helvetica-*\n"
            "loop\\\\ " + kMono + "\n");
  Result r = Cli({"aliases", dest.path(), "import", source / "fonts.alias"});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(Contains(r.output, source / "fonts.alias:3: the alias M1 is taken")) << r.output;
  EXPECT_TRUE(Contains(r.output, source / "fonts.alias:6: the alias loop\\ holds a backslash")) << r.output;
  EXPECT_TRUE(Contains(r.output, "2 aliases of " + source / "fonts.alias" + " added to " + dest / "fonts.ali"))
      << r.output;
  const std::string expected = "FILE_NAMES_ALIASES\r\nm1\t" + kMono + "\r\n\"glyph sans\"\t\"" + kSans +
                               "\"\r\nbold\t-*-*-bold-r-*";
  EXPECT_EQ(ReadFile(dest / "fonts.ali"), expected);

  r = Cli({"aliases", dest.path(), "import", source / "fonts.alias"});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(Contains(r.output, "0 aliases of " + source / "fonts.alias" + " added to " + dest / "fonts.ali" +
                                     " (2 there already)"))
      << r.output;
  EXPECT_EQ(ReadFile(dest / "fonts.ali"), expected);

  r = Cli({"aliases", dest.path(), "import", source / "none.alias"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.output, "none.alias: cannot be read")) << r.output;
  EXPECT_EQ(Cli({"aliases", dest.path(), "import"}).status, 2);
}

// The aliases the test finds itself in misc's fonts.alias for the fonts of
// a converted directory: each line's two fields as written, when the
// target (lowered) is a font name of the destination's fonts.dir or a
// pattern that one of them matches.
// The lines misc's fonts.alias gives the converted fonts' alias file: every
// alias that leads to one of the fonts, directly or through other aliases
// of the file (xfonts-jmk's and xfonts-mplus's name one another), each
// after the alias it names.
std::vector<std::string> ExpectedMiscAliases(const std::string& fontsDir) {
  std::set<std::string> fonts;
  const std::vector<std::string> index = Lines(fontsDir);
  for (size_t i = 1; i < index.size(); ++i) fonts.insert(Lower(index[i].substr(index[i].find('\t') + 1)));
  struct Pair {
    std::string name, target, line;
  };
  std::vector<Pair> pairs;
  std::ifstream in(kMisc + "/fonts.alias");
  std::string line;
  const std::regex pair("\\s*(\"[^\"]*\"|[^\\s\"]+)\\s+(\"[^\"]*\"|[^\\s\"]+)\\s*");
  std::smatch m;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '!') continue;
    EXPECT_TRUE(std::regex_match(line, m, pair)) << line;
    // Quotes stay only around a field with a blank.
    auto field = [](std::string f) {
      if (f.front() == '"') f = f.substr(1, f.size() - 2);
      return f.find(' ') != std::string::npos ? '"' + f + '"' : f;
    };
    std::string target = m[2];
    if (target.front() == '"') target = target.substr(1, target.size() - 2);
    pairs.push_back({Lower(m[1]), Lower(target), field(m[1]) + "\t" + field(m[2])});
  }
  std::map<std::string, int> depthOf;  // of the aliases that lead to a font
  std::vector<std::vector<std::string>> byDepth(1);
  for (bool grew = true; grew;) {
    grew = false;
    for (const Pair& p : pairs) {
      if (depthOf.count(p.name)) continue;
      bool found = fonts.count(p.target) != 0;
      for (const std::string& font : fonts) found = found || fnmatch(p.target.c_str(), font.c_str(), 0) == 0;
      int depth = 0;
      if (!found && depthOf.count(p.target)) found = true, depth = depthOf[p.target] + 1;
      if (!found) continue;
      depthOf[p.name] = depth;
      byDepth.resize(std::max(byDepth.size(), size_t(depth) + 1));
      grew = true;
    }
  }
  for (const Pair& p : pairs)
    if (depthOf.count(p.name)) byDepth[size_t(depthOf[p.name])].push_back(p.line);
  std::vector<std::string> out;
  for (const std::vector<std::string>& lines : byDepth) out.insert(out.end(), lines.begin(), lines.end());
  return out;
}

TEST(FontNamesCli, ConvertingMiscWithItsAliasesCarriesOverEveryAliasOfItsFonts) {
  ScratchDir dest;
  std::vector<std::string> args = {"convert", "--aliases", dest.path()};
  for (const std::string& name : testing_support::DirectoryNames(kMisc))
    if (name.size() > 7 && name.compare(name.size() - 7, 7, ".pcf.gz") == 0) args.push_back(kMisc + "/" + name);
  ASSERT_GT(args.size(), 400u);
  Result r = Cli(args);
  ASSERT_EQ(r.status, 0) << r.output;

  const std::vector<std::string> expected = ExpectedMiscAliases(ReadFile(dest / "fonts.dir"));
  // fixed, the font an X server needs to start, among them; variable, of
  // a helvetica pattern misc does not have, not.
  EXPECT_GE(expected.size(), 70u);
  std::vector<std::string> lines = Lines(ReadFile(dest / "fonts.ali"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "FILE_NAMES_ALIASES");
  lines.erase(lines.begin());
  EXPECT_EQ(lines, expected);
  EXPECT_TRUE(Contains(ReadFile(dest / "fonts.ali"), "\r\nfixed\t" + kFixed13 + "\r\n"));
  EXPECT_FALSE(Contains(ReadFile(dest / "fonts.ali"), "variable"));
  EXPECT_TRUE(Contains(r.output, std::to_string(expected.size()) + " aliases of " + kMisc + "/fonts.alias added"))
      << r.output;

  Result check = Cli({"check", dest.path()});
  EXPECT_EQ(check.status, 0) << check.output;
  for (const std::string& line : Lines(check.output)) EXPECT_TRUE(Contains(line, "warning: ")) << line;
}

// The alias files of xfonts-jmk and xfonts-mplus name other aliases of
// theirs (neep-bold-9 names neep-iso8859-1-bold-9, which names an XLFD);
// the X server opens every one of them from the package's fonts alone
// (scripts/alias_judge.sh), and so must the converted directory list them.
TEST(FontNamesCli, AliasesOfAliasesOfThePackagesComeAlong) {
  const struct {
    const char* package;
    std::string fontPrefix;  // of its font files; xfonts-jmk's are neep* and modd*
    size_t aliases;
    std::vector<std::string> names;
  } cases[] = {
      {"xfonts-jmk", "", 142, {"neep-bold-9", "neep-iso8859-1-bold-9", "modd-bold-12"}},
      {"xfonts-mplus", "mplus_", 82,
       {"-mplus-fxd-bold-r-semicondensed--13-120-75-75-c-60-iso8859-1", "mplus_f12b"}},
  };
  for (const auto& c : cases) {
    const std::string aliasFile = std::string("/etc/X11/fonts/misc/") + c.package + ".alias";
    if (!testing_support::Exists(aliasFile)) {
      std::printf("%s is not installed (scripts/packages.sh installs it): skipped\n", c.package);
      continue;
    }
    ScratchDir source, dest;
    std::vector<std::string> args = {"convert", "--aliases", dest.path()};
    const std::string aliases = ReadFile(aliasFile);
    for (const std::string& name : testing_support::DirectoryNames(kMisc)) {
      if (name.size() < 7 || name.compare(name.size() - 7, 7, ".pcf.gz") != 0) continue;
      // The package's fonts, by the names it gives its files.
      if (c.fontPrefix.empty() ? name.compare(0, 4, "neep") != 0 && name.compare(0, 4, "modd") != 0
                               : name.compare(0, c.fontPrefix.size(), c.fontPrefix) != 0)
        continue;
      WriteFile(source / name, ReadFile(kMisc + "/" + name));
      args.push_back(source / name);
    }
    WriteFile(source / "fonts.alias", aliases);
    const Result r = Cli(args);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(Contains(r.output, std::to_string(c.aliases) + " aliases of " + source / "fonts.alias" + " added"))
        << c.package << ": " << r.output;
    EXPECT_FALSE(Contains(r.output, "not added")) << r.output;
    for (const std::string& name : c.names) {
      const Result listed = Cli({"list", dest.path(), name});
      EXPECT_EQ(listed.status, 0) << c.package << ": " << name << "\n" << listed.output;
    }
  }
}

TEST_F(ConvertedDirectoryTest, ConvertWithoutASourceAliasFileImportsNothing) {
  Result r = Cli({"convert", "--replace", "--aliases", dest.path(), source / "sans.bdf"});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_FALSE(Exists(dest / "fonts.ali"));
  WriteFile(source / "fonts.alias", "gs \"" + kSans + "\"\n");
  r = Cli({"convert", "--aliases", dest.path(), source / "sans.bdf", source / "mono.bdf"});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(Contains(r.output, "1 alias of " + source / "fonts.alias" + " added")) << r.output;
  EXPECT_EQ(ReadFile(dest / "fonts.ali"), "FILE_NAMES_ALIASES\r\ngs\t\"" + kSans + "\"");
}

}  // namespace
