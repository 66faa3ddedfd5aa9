// SPDX-License-Identifier: MIT
// The command-line tool, run as a user runs it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "res/Version.h"
#include "support/FakeFont.h"
#include "support/TestFiles.h"

namespace {

using Result = testing_support::CliResult;
using testing_support::Cli;
using testing_support::Contains;

using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::WriteFile;

const char kXlfd[] = "-Test-Glyph-Medium-R-Normal--10-100-75-75-C-80-ISO8859-1";

class CliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(source / "Glyph One.bdf", testing_support::SimpleBdf(kXlfd, 32, 126));
    WriteFile(source / "two.bdf",
              testing_support::SimpleBdf("-Test-Two-Bold-R-Normal--10-100-75-75-C-80-ISO8859-1", 48, 57));
  }
  ScratchDir source, dest;
};

TEST_F(CliTest, ConvertBuildsTheMissingIndexThenConverts) {
  Result r = Cli({"convert", dest.path(), source / "Glyph One.bdf", source / "two.bdf"});
  EXPECT_EQ(r.status, 0) << r.output;
  // The notice names the index as it is written, on one line: no CR for the terminal.
  EXPECT_TRUE(Contains(r.output, "/fonts.dir will be created\n")) << r.output;
  EXPECT_EQ(r.output.find('\r'), std::string::npos) << r.output;
  EXPECT_TRUE(Contains(r.output, "Total Number of BDF/PCF Files Converted : 2")) << r.output;
  EXPECT_EQ(ReadFile(dest / "fonts.dir"),
            std::string("2     \r\nglyph_one.fon\t") + "-test-glyph-medium-r-normal--10-100-75-75-c-80-iso8859-1\r\n" +
                "two.fon\t-test-two-bold-r-normal--10-100-75-75-c-80-iso8859-1\r\n");
  EXPECT_EQ(testing_support::DirectoryNames(dest.path()),
            (std::vector<std::string>{"Glyph_One.fon", "fonts.dir", "two.fon"}));
}

TEST_F(CliTest, ExistingOutputIsKeptUnlessReplaced) {
  ASSERT_EQ(Cli({"convert", dest.path(), source / "two.bdf"}).status, 0);
  WriteFile(dest / "two.fon", "old");
  Result kept = Cli({"convert", dest.path(), source / "two.bdf"});
  EXPECT_EQ(kept.status, 0);
  EXPECT_TRUE(Contains(kept.output, "Converted : 0")) << kept.output;
  EXPECT_EQ(ReadFile(dest / "two.fon"), "old");
  Result replaced = Cli({"convert", "--replace", dest.path(), source / "two.bdf"});
  EXPECT_EQ(replaced.status, 0);
  EXPECT_TRUE(Contains(replaced.output, "Converted : 1")) << replaced.output;
  EXPECT_EQ(ReadFile(dest / "two.fon").substr(0, 2), "MZ");

  // A source that fails leaves the font that was there.
  const std::string converted = ReadFile(dest / "two.fon");
  WriteFile(source / "two.pcf.gz", "\x1f\x8b truncated");
  ScratchDir broken;
  WriteFile(broken / "two.bdf", "STARTFONT 2.1\nno font\n");
  const struct {
    std::string source, says;
  } failures[] = {
      {source / "two.pcf.gz", "two.pcf.gz: not converted: its compressed data is damaged"},
      {broken / "two.bdf", "two.bdf: not converted: the font reader does not accept its contents"},
      {broken / "none.bdf", "none.bdf: not converted: the file is no longer there"},
  };
  for (const auto& f : failures) {
    Result failed = Cli({"convert", "--replace", dest.path(), f.source});
    EXPECT_EQ(failed.status, 1) << failed.output;
    EXPECT_TRUE(Contains(failed.output, f.says)) << failed.output;
    EXPECT_FALSE(Contains(failed.output, "status")) << failed.output;
    EXPECT_EQ(ReadFile(dest / "two.fon"), converted) << f.source;
  }
}

// A compressed source is decompressed in memory: nothing is written to
// the temporary directory.
TEST_F(CliTest, CompressedSourceIsDecompressedInMemory) {
  ScratchDir temp;
  std::string bdf = ReadFile(source / "two.bdf");
  WriteFile(source / "fixed.bdf", bdf);
  ASSERT_EQ(testing_support::RunProgram({"compress", "-f", source / "fixed.bdf"}), 0);
  ASSERT_TRUE(testing_support::Exists(source / "fixed.bdf.Z"));
  setenv("TMPDIR", temp.path().c_str(), 1);
  Result r = Cli({"convert", dest.path(), source / "fixed.bdf.Z"});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(testing_support::Exists(dest / "fixed.fon"));
  EXPECT_TRUE(testing_support::DirectoryNames(temp.path()).empty());
  // The output is found under the name without ".Z" and kept.
  r = Cli({"convert", dest.path(), source / "fixed.bdf.Z"});
  unsetenv("TMPDIR");
  EXPECT_TRUE(Contains(r.output, "fixed.fon exists; kept")) << r.output;

  WriteFile(source / "broken.pcf.Z", "\x1f\x9d\x90garbage");
  r = Cli({"convert", dest.path(), source / "broken.pcf.Z"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.output, "broken.pcf.Z: not converted: its compressed data is damaged")) << r.output;
  EXPECT_FALSE(Contains(r.output, "because a disk error occurred")) << r.output;
  EXPECT_FALSE(testing_support::Exists(dest / "broken.fon"));
}

TEST_F(CliTest, RefusesReadOnlyDestinations) {
  ASSERT_EQ(Cli({"build", dest.path()}).status, 0);
  chmod((dest / "fonts.dir").c_str(), 0444);
  Result r = Cli({"convert", dest.path(), source / "two.bdf"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.output, "file does not have write permission")) << r.output;
  r = Cli({"delete", dest.path(), "two.fon"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.output, "cannot delete fonts from")) << r.output;
  r = Cli({"build", dest.path()});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.output, "cannot build")) << r.output;

  chmod(dest.path().c_str(), 0555);
  r = Cli({"convert", dest.path(), source / "two.bdf"});
  chmod(dest.path().c_str(), 0755);
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.output, "because it has read-only permission")) << r.output;
  EXPECT_FALSE(testing_support::Exists(dest / "two.fon"));
}

TEST_F(CliTest, DeleteRemovesFilesAndTheirLines) {
  ASSERT_EQ(Cli({"convert", dest.path(), source / "Glyph One.bdf", source / "two.bdf"}).status, 0);
  Result r = Cli({"delete", dest.path(), "two.fon"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(Contains(r.output, "Total Number of FON Files Deleted : 1")) << r.output;
  EXPECT_FALSE(testing_support::Exists(dest / "two.fon"));
  EXPECT_EQ(ReadFile(dest / "fonts.dir"),
            "1     \r\nglyph_one.fon\t-test-glyph-medium-r-normal--10-100-75-75-c-80-iso8859-1\r\n");
  // Only .fon files of the destination itself, as its list offers them;
  // one wrong name and nothing of the batch goes.
  ScratchDir other;
  WriteFile(other / "outside.fon", "x");
  const std::string otherName = other.path().substr(0, other.path().size() - 1);
  const std::string outside = "../" + otherName.substr(otherName.rfind('/') + 1) + "/outside.fon";
  ASSERT_EQ(mkdir((dest / "sub.fon").c_str(), 0755), 0);
  const std::string index = ReadFile(dest / "fonts.dir");
  for (const std::string& name :
       {std::string("fonts.dir"), outside, std::string("sub.fon"), std::string("missing.fon")}) {
    r = Cli({"delete", dest.path(), "glyph_one.fon", name});
    EXPECT_EQ(r.status, 2) << name;
    EXPECT_TRUE(Contains(r.output, "not the name of a .fon file")) << r.output;
  }
  EXPECT_EQ(ReadFile(dest / "fonts.dir"), index);
  EXPECT_TRUE(testing_support::Exists(dest / "Glyph_One.fon"));
  EXPECT_TRUE(testing_support::Exists(other / "outside.fon"));
  rmdir((dest / "sub.fon").c_str());
}

TEST_F(CliTest, BuildReportsUnusableFilesAndInfoDescribesAFont) {
  ASSERT_EQ(Cli({"convert", dest.path(), source / "two.bdf"}).status, 0);
  WriteFile(dest / "Other.FON", "MZ not ours");
  Result r = Cli({"build", dest.path()});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(Contains(r.output, "cannot use them: other.fon \n")) << r.output;
  EXPECT_EQ(ReadFile(dest / "fonts.dir").substr(0, 8), "1     \r\n");

  r = Cli({"info", dest / "two.fon"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(Contains(r.output, "XLFD: -Test-Two-Bold-R-Normal--10-100-75-75-C-80-ISO8859-1")) << r.output;
  EXPECT_TRUE(Contains(r.output, "\"two_0\"")) << r.output;
  r = Cli({"info", dest / "Other.FON"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Contains(r.output, "not a font converted by this program")) << r.output;
}

// The fonts are read and built by worker processes: one, or the default
// number, leave the same bytes.
TEST_F(CliTest, OneWorkerProcessWritesWhatTheDefaultWrites) {
  std::vector<std::string> fonts = {source / "Glyph One.bdf", source / "two.bdf"};
  for (const char* name : {"6x13.pcf.gz", "7x13B.pcf.gz", "9x15-ISO8859-1.pcf.gz", "cursor.pcf.gz"})
    if (testing_support::Exists(std::string("/usr/share/fonts/X11/misc/") + name))
      fonts.push_back(std::string("/usr/share/fonts/X11/misc/") + name);
  ScratchDir one, many;
  std::vector<std::string> args = {"convert", "--jobs", "1", one.path()};
  args.insert(args.end(), fonts.begin(), fonts.end());
  ASSERT_EQ(Cli(args).status, 0);
  args = {"convert", many.path()};
  args.insert(args.end(), fonts.begin(), fonts.end());
  ASSERT_EQ(Cli(args).status, 0);
  const std::vector<std::string> names = testing_support::DirectoryNames(one.path());
  EXPECT_EQ(names.size(), fonts.size() + 1);
  EXPECT_EQ(testing_support::DirectoryNames(many.path()), names);
  for (const std::string& name : names) EXPECT_EQ(ReadFile(many / name), ReadFile(one / name)) << name;
}

// Options as other tools take them: anywhere among the arguments, written
// out before "--" only; an option the command does not know is wrong usage.
TEST_F(CliTest, OptionsStandAnywhereAndDoubleDashEndsThem) {
  ASSERT_EQ(Cli({"convert", dest.path(), source / "two.bdf"}).status, 0);
  WriteFile(dest / "two.fon", "old");
  Result r = Cli({"convert", dest.path(), source / "two.bdf", "--replace"});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(Contains(r.output, "Converted : 1")) << r.output;
  EXPECT_EQ(ReadFile(dest / "two.fon").substr(0, 2), "MZ");

  r = Cli({"convert", dest.path(), "--", source / "two.bdf", "--replace"});
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_TRUE(Contains(r.output, "--replace: not converted: the file is no longer there")) << r.output;

  r = Cli({"convert", "--force", dest.path(), source / "two.bdf"});
  EXPECT_EQ(r.status, 2) << r.output;
  EXPECT_TRUE(Contains(r.output, "unknown option '--force'")) << r.output;
  for (const std::vector<std::string>& help :
       {std::vector<std::string>{"-h"}, {"help"}, {"convert", dest.path(), "-h"}}) {
    r = Cli(help, false);
    EXPECT_EQ(r.status, 0) << help.back();
    EXPECT_TRUE(Contains(r.output, "Usage: glyphdesk-cli")) << help.back();
    EXPECT_TRUE(Contains(r.output, "-h, --help")) << help.back();
  }
}

// New files take 0666 less the umask, the index the tool builds as much as
// the fonts.
TEST_F(CliTest, NewFilesTakeTheUmask) {
  const mode_t before = umask(027);
  const Result r = Cli({"convert", dest.path(), source / "two.bdf"});
  umask(before);
  ASSERT_EQ(r.status, 0) << r.output;
  for (const char* name : {"two.fon", "fonts.dir"}) {
    struct stat st;
    ASSERT_EQ(stat((dest / name).c_str(), &st), 0) << name;
    EXPECT_EQ(st.st_mode & 0777, 0640u) << name;
  }
}

TEST(Cli, Usage) {
  struct Case {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"--help"}, 0}, {{}, 2}, {{"frobnicate"}, 2}, {{"convert", "/"}, 2}, {{"info"}, 2},
      {{"build", "/no/such/dir"}, 2}, {{"convert", "--jobs", "0", "/", "a.bdf"}, 2},
      {{"convert", "--jobs", "x", "/", "a.bdf"}, 2}, {{"convert", "--jobs"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
    EXPECT_EQ(Cli(c.args).status, c.status);
  }
}

// The version the project declares, on the standard output alone, as
// scripts and the package's checks read it.
TEST(Cli, VersionIsTheProjectVersion) {
  Result r = Cli({"--version"}, false);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.output, std::string("glyphdesk-cli ") + GLYPHDESK_PROJECT_VERSION + "\n");
  EXPECT_STREQ(res::kProgramVersion, GLYPHDESK_PROJECT_VERSION);
  EXPECT_TRUE(Contains(Cli({"--help"}).output, "--version"));
}

}  // namespace
