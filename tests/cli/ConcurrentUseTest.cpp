// SPDX-License-Identifier: MIT
// Several writers of one destination at once: copies of the command-line
// tool converting, deleting and rebuilding together, and a writer held off
// by the directory's lock. Each ends with the index checked line by line.
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "fontdb/FontsDirLock.h"
#include "support/TestFiles.h"

extern char** environ;

namespace {

using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::WriteFile;

// Starts the tool with its output thrown away; returns its pid.
pid_t StartCli(const std::vector<std::string>& args) {
  std::vector<std::string> all = {GLYPHDESK_CLI_PATH};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : all) argv.push_back(&arg[0]);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int WaitFor(pid_t pid) {
  int status = 0;
  if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Index {
  bool wellFormed = false;  // 8-byte header whose count equals the entry lines
  std::map<std::string, int> lines;  // file name -> how many lines name it
};

Index ReadIndex(const std::string& path) {
  Index index;
  const std::string text = ReadFile(path);
  if (text.size() < 8 || text.compare(6, 2, "\r\n") != 0) return index;
  int entries = 0;
  for (size_t begin = 8; begin < text.size();) {
    size_t end = text.find("\r\n", begin);
    if (end == std::string::npos) return index;  // a cut last line
    std::string line = text.substr(begin, end - begin);
    size_t tab = line.find('\t');
    if (tab == std::string::npos || tab == 0 || tab + 1 == line.size()) return index;
    ++index.lines[line.substr(0, tab)];
    ++entries;
    begin = end + 2;
  }
  index.wellFormed = std::stoi(text.substr(0, 6)) == entries;
  return index;
}

std::string XlfdOf(int i) {
  return "-Test-Font" + std::to_string(i) + "-Medium-R-Normal--10-100-75-75-C-80-ISO8859-1";
}

class ConcurrentUseTest : public ::testing::Test {
 protected:
  // Writes sources font<first>.bdf .. font<last>.bdf and returns their paths.
  std::vector<std::string> Sources(int first, int last) {
    std::vector<std::string> paths;
    for (int i = first; i <= last; ++i) {
      std::string path = source / ("font" + std::to_string(i) + ".bdf");
      WriteFile(path, testing_support::SimpleBdf(XlfdOf(i), 32, 40));
      paths.push_back(path);
    }
    return paths;
  }
  std::vector<std::string> ConvertArgs(const std::vector<std::string>& sources) {
    std::vector<std::string> args = {"convert", dest.path()};
    args.insert(args.end(), sources.begin(), sources.end());
    return args;
  }
  // Every font first..last has exactly one line, and no other line is there.
  void ExpectEntries(int first, int last, const std::string& label) {
    Index index = ReadIndex(dest / "fonts.dir");
    EXPECT_TRUE(index.wellFormed) << label << "\n" << ReadFile(dest / "fonts.dir");
    EXPECT_EQ(index.lines.size(), static_cast<size_t>(last - first + 1)) << label;
    for (int i = first; i <= last; ++i)
      EXPECT_EQ(index.lines["font" + std::to_string(i) + ".fon"], 1) << label << ": font" << i;
  }
  ScratchDir source, dest;
};

constexpr int kRounds = 4;

TEST_F(ConcurrentUseTest, TwoConversionsIntoOneDestinationKeepEveryEntry) {
  const std::vector<std::string> first = Sources(0, 19), second = Sources(20, 39);
  for (int round = 0; round < kRounds; ++round) {
    const std::string label = "round " + std::to_string(round);
    // The first round also races the two creations of the missing index.
    if (round > 0) {
      for (int i = 0; i < 40; ++i) unlink((dest / ("font" + std::to_string(i) + ".fon")).c_str());
      WriteFile(dest / "fonts.dir", "0     \r\n");
    }
    pid_t a = StartCli(ConvertArgs(first));
    pid_t b = StartCli(ConvertArgs(second));
    ASSERT_EQ(WaitFor(a), 0) << label;
    ASSERT_EQ(WaitFor(b), 0) << label;
    ExpectEntries(0, 39, label);
  }
}

TEST_F(ConcurrentUseTest, ConversionWhileAnotherProcessRebuildsKeepsEveryEntry) {
  ASSERT_EQ(WaitFor(StartCli(ConvertArgs(Sources(0, 9)))), 0);
  const std::vector<std::string> more = Sources(10, 39);
  for (int round = 0; round < kRounds; ++round) {
    const std::string label = "round " + std::to_string(round);
    for (int i = 10; i < 40; ++i) unlink((dest / ("font" + std::to_string(i) + ".fon")).c_str());
    ASSERT_EQ(WaitFor(StartCli({"build", dest.path()})), 0) << label;
    pid_t converter = StartCli(ConvertArgs(more));
    std::vector<pid_t> builders;
    for (int i = 0; i < 6; ++i) builders.push_back(StartCli({"build", dest.path()}));
    ASSERT_EQ(WaitFor(converter), 0) << label;
    for (pid_t builder : builders) ASSERT_EQ(WaitFor(builder), 0) << label;
    ExpectEntries(0, 39, label);
  }
}

TEST_F(ConcurrentUseTest, DeletionWhileAnotherProcessConvertsRemovesOnlyItsEntries) {
  ASSERT_EQ(WaitFor(StartCli(ConvertArgs(Sources(0, 19)))), 0);
  std::vector<std::string> doomed = {"delete", dest.path()};
  for (int i = 0; i < 10; ++i) doomed.push_back("font" + std::to_string(i) + ".fon");
  pid_t deleter = StartCli(doomed);
  pid_t converter = StartCli(ConvertArgs(Sources(20, 39)));
  ASSERT_EQ(WaitFor(deleter), 0);
  ASSERT_EQ(WaitFor(converter), 0);
  ExpectEntries(10, 39, "after the deletion");
}

// Two scripts that add aliases to one directory at once, one glyphdesk-cli
// run per alias: every alias of both is in the alias file once.
TEST_F(ConcurrentUseTest, TwoWritersOfTheAliasFileKeepEveryAlias) {
  ASSERT_EQ(WaitFor(StartCli(ConvertArgs(Sources(0, 0)))), 0);
  constexpr int kPerScript = 40;
  auto script = [&](const std::string& prefix, int* failures) {
    for (int i = 0; i < kPerScript; ++i)
      if (WaitFor(StartCli({"aliases", dest.path(), "add", prefix + std::to_string(i), "font0.fon"})) != 0)
        ++*failures;
  };
  int failuresA = 0, failuresB = 0;
  std::thread a(script, "first", &failuresA), b(script, "second", &failuresB);
  a.join();
  b.join();
  EXPECT_EQ(failuresA + failuresB, 0);

  std::map<std::string, int> aliases;
  const std::string text = ReadFile(dest / "fonts.ali");
  for (size_t begin = 0; begin < text.size();) {
    size_t end = text.find("\r\n", begin);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(begin, end - begin);
    const size_t tab = line.find('\t');
    if (tab != std::string::npos) ++aliases[line.substr(0, tab)];
    begin = end + 2;
  }
  EXPECT_EQ(aliases.size(), size_t(2 * kPerScript)) << text;
  for (const char* prefix : {"first", "second"})
    for (int i = 0; i < kPerScript; ++i)
      EXPECT_EQ(aliases[prefix + std::to_string(i)], 1) << prefix << i;
}

// The lock itself: a conversion in another process waits for it, however
// long it is held, and records its entry once it is released.
TEST(FontsDirLockTest, AConversionWaitsForTheHolder) {
  ScratchDir source, dest;
  WriteFile(dest / "fonts.dir", "0     \r\n");
  WriteFile(source / "held.bdf", testing_support::SimpleBdf(XlfdOf(1), 32, 40));
  const std::string before = ReadFile(dest / "fonts.dir");

  pid_t converter;
  {
    const fontdb::FontsDirLock lock(dest.path());
    ASSERT_TRUE(lock.locked());
    // Another open of the lock file cannot take it meanwhile.
    int other = open((dest / testing_support::kDirectoryLockFile).c_str(), O_WRONLY);
    ASSERT_NE(other, -1);
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), -1);
    close(other);

    // A program started here does not inherit the lock: the descriptor is
    // closed on exec.
    converter = StartCli({"convert", dest.path(), source / "held.bdf"});
    ASSERT_NE(converter, -1);
    usleep(300000);
    int status;
    EXPECT_EQ(waitpid(converter, &status, WNOHANG), 0) << "the conversion did not wait";
    EXPECT_EQ(ReadFile(dest / "fonts.dir"), before);
  }
  EXPECT_EQ(WaitFor(converter), 0);
  EXPECT_EQ(ReadFile(dest / "fonts.dir"),
            "1     \r\nheld.fon\t-test-font1-medium-r-normal--10-100-75-75-c-80-iso8859-1\r\n");
}

}  // namespace
