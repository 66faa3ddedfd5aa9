// SPDX-License-Identifier: MIT
// The command-line tool when the disk refuses a write part way: a file size
// limit set in the child that runs it, so that a write fails with EFBIG
// after some bytes went out, as on a full disk. Each case compares the
// index, the alias file and the earlier .FON files byte for byte with what
// they were before, and checks the message the user gets.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "res/StringTable.h"
#include "support/TestFiles.h"

namespace {

using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::WriteFile;

struct Result {
  int status = -1;
  std::string output;  // standard output and error
};

// Runs the tool with files limited to limit bytes. Output goes through a
// pipe, which the limit does not touch.
Result CliWithFileLimit(std::vector<std::string> args, rlim_t limit) {
  args.insert(args.begin(), GLYPHDESK_CLI_PATH);
  Result result;
  int fds[2];
  if (pipe(fds) != 0) return result;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    close(fds[0]);
    close(fds[1]);
    // Ignored, the signal turns into a failing write the program sees; the
    // disposition survives the exec.
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit lowered = {limit, limit};
    if (setrlimit(RLIMIT_FSIZE, &lowered) != 0) _exit(125);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(126);
  }
  close(fds[1]);
  char chunk[4096];
  ssize_t n;
  while ((n = read(fds[0], chunk, sizeof chunk)) > 0) result.output.append(chunk, n);
  close(fds[0]);
  int status = 0;
  if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
    result.status = WEXITSTATUS(status);
  return result;
}

Result Cli(std::vector<std::string> args) {
  return CliWithFileLimit(std::move(args), RLIM_INFINITY);
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::string Xlfd(const std::string& family) {
  return "-Test-" + family + "-Medium-R-Normal--10-100-75-75-C-80-ISO8859-1";
}

// A destination with two converted fonts and their index and alias file.
class FailureInjectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(source / "one.bdf", testing_support::SimpleBdf(Xlfd("One"), 32, 40));
    WriteFile(source / "two.bdf", testing_support::SimpleBdf(Xlfd("Two"), 32, 40));
    // Many codes: a .FON file far larger than the small limits below.
    WriteFile(source / "big.bdf", testing_support::SimpleBdf(Xlfd("Big"), 32, 255));
    ASSERT_EQ(Cli({"convert", dest.path(), source / "one.bdf", source / "two.bdf"}).status, 0);
    ASSERT_EQ(Cli({"aliases", dest.path(), "add", "first", "one.fon"}).status, 0);
    Snapshot();
  }
  void PadIndex(size_t size) {
    testing_support::PadIndex(dest.path(), size);
    Snapshot();
  }
  void Snapshot() { before_.Take(); }
  void ExpectUnchanged(const std::string& label, std::vector<std::string> names = {}) {
    before_.ExpectUnchanged(label, std::move(names));
  }
  size_t SizeOf(const std::string& name) { return ReadFile(dest / name).size(); }

  ScratchDir source, dest;
  testing_support::FilesSnapshot before_{dest.path(), {"fonts.dir", "fonts.ali", "one.fon", "two.fon"}};
};

// What a write the file size limit cut short says: the file, what
// happened and the fonts in place, as the window says it; not the general
// disk error of old.
void ExpectWriteFailure(const Result& r, const std::string& file, const std::string& inPlace) {
  EXPECT_TRUE(Contains(r.output, file + " could not be written: File too large." + inPlace)) << r.output;
  EXPECT_FALSE(Contains(r.output, StringText(ids::kConvertDiskError))) << r.output;
}

TEST_F(FailureInjectionTest, ConvertCutShortInTheFonFile) {
  Result r = CliWithFileLimit({"convert", dest.path(), source / "big.bdf"}, 4096);
  EXPECT_NE(r.status, 0) << r.output;
  ExpectWriteFailure(r, dest.path() + "big.fon", " No font was written before it.\n");
  ExpectUnchanged("convert");
  EXPECT_FALSE(Contains(ReadFile(dest / "fonts.dir"), "big.fon"));
  // The font that could not be written is named.
  EXPECT_TRUE(Contains(r.output, dest.path() + "big.fon: converted, but could not be written"))
      << r.output;
}

// Fonts after one that could not be written, in the same group: what the
// batch put in place is whole and listed, the font that failed neither.
TEST_F(FailureInjectionTest, FontsAfterAFailedWriteAreWholeOrAbsent) {
  std::vector<std::string> args = {"convert", dest.path(), source / "big.bdf"};
  for (int i = 0; i < 20; ++i) {
    const std::string name = "small" + std::to_string(i) + ".bdf";
    WriteFile(source / name, testing_support::SimpleBdf(Xlfd("Small" + std::to_string(i)), 32, 33));
    args.push_back(source / name);
  }
  ScratchDir reference;
  std::vector<std::string> whole = args;
  whole[1] = reference.path();
  whole.erase(whole.begin() + 2);
  ASSERT_EQ(Cli(whole).status, 0);
  ASSERT_LT(SizeOf("one.fon"), 4096u);

  Result r = CliWithFileLimit(args, 4096);
  EXPECT_NE(r.status, 0) << r.output;
  // How many of the small fonts were in place when big.fon failed depends
  // on the writer thread; the count is checked against the index below.
  ExpectWriteFailure(r, dest.path() + "big.fon", "");
  EXPECT_TRUE(Contains(r.output, dest.path() + "big.fon: converted, but could not be written"))
      << r.output;
  ExpectUnchanged("convert", {"fonts.ali", "one.fon", "two.fon"});
  const std::string index = ReadFile(dest / "fonts.dir");
  EXPECT_FALSE(Contains(index, "big.fon"));
  EXPECT_FALSE(testing_support::Exists(dest / "big.fon"));
  int listedCount = 0;
  for (int i = 0; i < 20; ++i) {
    const std::string name = "small" + std::to_string(i) + ".fon";
    const bool listed = Contains(index, name + "\t");
    listedCount += listed;
    EXPECT_EQ(testing_support::Exists(dest / name), listed) << name;
    if (listed) EXPECT_EQ(ReadFile(dest / name), ReadFile(reference / name)) << name;
  }
  // The failure counts the fonts in place as the index lists them.
  const std::string inPlace = listedCount == 0   ? "No font was written before it."
                              : listedCount == 1 ? "1 font is in place."
                                                 : std::to_string(listedCount) + " fonts are in place.";
  EXPECT_TRUE(Contains(r.output, "File too large. " + inPlace + "\n")) << r.output;
}

TEST_F(FailureInjectionTest, ConvertCutShortInTheIndex) {
  Result whole = Cli({"convert", dest.path(), source / "big.bdf"});
  ASSERT_EQ(whole.status, 0) << whole.output;
  const size_t fonSize = SizeOf("big.fon");
  ASSERT_EQ(Cli({"delete", dest.path(), "big.fon"}).status, 0);
  PadIndex(fonSize + 8192);

  // The .FON file fits under the limit, the index with its new line does not.
  Result r = CliWithFileLimit({"convert", dest.path(), source / "big.bdf"}, fonSize + 4096);
  EXPECT_NE(r.status, 0) << r.output;
  ExpectWriteFailure(r, dest.path() + "fonts.dir", " No font was written before it.\n");
  ExpectUnchanged("convert");
}

TEST_F(FailureInjectionTest, BuildCutShortKeepsTheOldIndex) {
  PadIndex(8192);
  // The new index is small, but the limit is smaller still.
  Result r = CliWithFileLimit({"build", dest.path()}, 16);
  EXPECT_NE(r.status, 0) << r.output;
  EXPECT_TRUE(Contains(r.output, FormatString(ids::kBuildNoPermission,
                                              (dest.path() + "fonts.dir").c_str())))
      << r.output;
  ExpectUnchanged("build");
}

TEST_F(FailureInjectionTest, DeleteCutShortKeepsTheIndexAndTheOtherFonts) {
  PadIndex(8192);
  Result r = CliWithFileLimit({"delete", dest.path(), "one.fon"}, 4096);
  EXPECT_NE(r.status, 0) << r.output;
  EXPECT_TRUE(Contains(r.output, StringText(ids::kDeleteDiskError))) << r.output;
  ExpectUnchanged("delete", {"fonts.dir", "fonts.ali", "two.fon"});
}

TEST_F(FailureInjectionTest, AliasSaveCutShortKeepsTheAliasFile) {
  std::string aliases = ReadFile(dest / "fonts.ali");
  while (aliases.size() < 8192) aliases += "\r\n! padding of the alias file";
  WriteFile(dest / "fonts.ali", aliases);
  Snapshot();
  Result r = CliWithFileLimit({"aliases", dest.path(), "add", "second", "two.fon"}, 4096);
  EXPECT_NE(r.status, 0) << r.output;
  EXPECT_TRUE(Contains(r.output, StringText(ids::kAliasSaveError))) << r.output;
  ExpectUnchanged("alias save");
}

// A source that is a pipe is no font: the tool says so at once instead of
// waiting for someone to write it, and the batch stops there with the font
// converted before it whole and listed. (The destination that vanishes in
// the middle of a batch is the main window's test: the batch is the same
// code, and the window's question gives the moment to move it.)
TEST_F(FailureInjectionTest, SourceThatIsAPipeStopsTheBatchAtOnce) {
  const std::string pipePath = source / "piped.bdf";
  ASSERT_EQ(mkfifo(pipePath.c_str(), 0600), 0);
  const std::string destination = dest.path() + "batch/";
  ASSERT_EQ(mkdir(destination.c_str(), 0755), 0);
  // A tool that waits on the pipe is stopped by timeout, which the test
  // then sees as a failure rather than hanging with it.
  std::string output;
  const int status = testing_support::RunProgram(
      {"timeout", "20", GLYPHDESK_CLI_PATH, "convert", destination, source / "one.bdf", pipePath,
       source / "two.bdf"},
      &output, true);
  EXPECT_EQ(status, 1) << output;
  EXPECT_TRUE(Contains(output, pipePath + ": not converted: it is no regular file")) << output;
  // No font is no disk error.
  EXPECT_FALSE(Contains(output, StringText(ids::kConvertDiskError))) << output;
  EXPECT_TRUE(Contains(ReadFile(destination + "fonts.dir"), "one.fon\t"));
  EXPECT_FALSE(testing_support::Exists(destination + "two.fon"));
}


// The tool killed part way through a batch of the system's misc fonts, at
// several moments: every line of the index names a font in place, every
// font in place is whole (the one a full run makes), and only temporary
// files are left besides.
TEST(KilledConversionTest, LeavesOnlyWholeFontsAndTheirLines) {
  std::vector<std::string> fonts;
  const std::string misc = "/usr/share/fonts/X11/misc/";
  for (const std::string& name : testing_support::DirectoryNames(misc))
    if (name.size() > 7 && name.compare(name.size() - 7, 7, ".pcf.gz") == 0) fonts.push_back(misc + name);
  if (fonts.size() < 100) GTEST_SKIP() << "the misc fonts are not installed";
  ScratchDir whole;
  std::vector<std::string> args = {"convert", whole.path()};
  args.insert(args.end(), fonts.begin(), fonts.end());
  ASSERT_EQ(Cli(args).status, 0);
  const std::string fullIndex = ReadFile(whole / "fonts.dir");

  for (const int delayMs : {30, 80, 150, 250}) {
    SCOPED_TRACE("killed after " + std::to_string(delayMs) + " ms");
    ScratchDir dest;
    WriteFile(dest / "fonts.dir", "0     \r\n");
    args[1] = dest.path();
    std::vector<char*> argv = {const_cast<char*>(GLYPHDESK_CLI_PATH)};
    for (std::string& arg : args) argv.push_back(&arg[0]);
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      execv(argv[0], argv.data());
      _exit(126);
    }
    usleep(useconds_t(delayMs) * 1000);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);

    const std::string index = ReadFile(dest / "fonts.dir");
    size_t listed = 0;
    for (size_t at = index.find("\r\n") + 2; at < index.size(); ++listed) {
      const size_t end = index.find("\r\n", at);
      const std::string line = index.substr(at, end - at + 2);
      const std::string name = line.substr(0, line.find('\t'));
      EXPECT_NE(fullIndex.find(line), std::string::npos) << line;
      EXPECT_EQ(ReadFile(dest / name), ReadFile(whole / name)) << name << " is listed but not whole";
      at = end + 2;
    }
    EXPECT_EQ(std::atoi(index.c_str()), int(listed));
    for (const std::string& name : testing_support::DirectoryNames(dest.path())) {
      if (name == "fonts.dir" || name.rfind(".glyphdesk-", 0) == 0) continue;
      EXPECT_EQ(ReadFile(dest / name), ReadFile(whole / name)) << name << " is in place but not whole";
    }
  }
}

}  // namespace
