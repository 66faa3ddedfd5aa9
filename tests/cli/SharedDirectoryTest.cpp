// SPDX-License-Identifier: MIT
// Font directories that another user may write, with the program run by
// root: what that user plants there (links, links of /proc into a mount
// namespace of their own, a directory swapped for a link while a command
// runs, hard links) never leads a write outside the directory, nor a read
// of a file that user may not read. The other user is nobody; the cases
// that need root to give files to nobody skip elsewhere, saying why.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <vector>

#include "fontdb/BuildFontsDir.h"
#include "fontdb/FontsDir.h"
#include "fontdb/FontsDirLock.h"
#include "operations/FontOperations.h"
#include "platform/posix/Files.h"
#include "res/StringTable.h"
#include "support/TestFiles.h"

namespace {

using testing_support::Contains;
using testing_support::DirectoryNames;
using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::WriteFile;

constexpr uid_t kNobody = 65534;
const char kXlfd[] = "-test-shared-medium-r-normal--10-100-75-75-c-80-iso8859-1";
const char kRootsFile[] = "root:x:0:0:root's own file, outside the font directory\n";
const char kSecret[] = "secret.fon\t-root-secret-medium-r-normal--10-100-75-75-c-80-iso8859-1\r\n";

testing_support::CliResult RunCli(std::vector<std::string> args) {
  args.insert(args.begin(), {"timeout", "20", GLYPHDESK_CLI_PATH});
  testing_support::CliResult r;
  r.status = testing_support::RunProgram(args, &r.output, true);
  return r;
}

void GiveToNobody(const std::string& path) {
  ASSERT_EQ(lchown(path.c_str(), kNobody, kNobody), 0) << path;
}

// A scratch tree every user can pass through: vault/, root's alone (0700),
// holding root's files; home/, nobody's font directory.
class SharedDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give files to another user";
    ASSERT_EQ(chmod(top.path().c_str(), 0755), 0);
    ASSERT_EQ(mkdir(vault.c_str(), 0700), 0);
    ASSERT_EQ(mkdir(home.c_str(), 0755), 0);
    GiveToNobody(home);
    for (const char* name : {"passwd", "fonts.dir", "fonts.ali"}) WriteFile(vault + name, kRootsFile);
    WriteFile(vault + "secret", kSecret);
    ASSERT_EQ(chmod((vault + "secret").c_str(), 0600), 0);
    WriteFile(source / "a.bdf", testing_support::SimpleBdf(kXlfd, 32, 40));
  }
  void ExpectVaultUntouched() {
    EXPECT_EQ(DirectoryNames(vault),
              (std::vector<std::string>{"fonts.ali", "fonts.dir", "passwd", "secret"}));
    for (const char* name : {"passwd", "fonts.dir", "fonts.ali"})
      EXPECT_EQ(ReadFile(vault + name), kRootsFile) << name;
  }
  // nobody's font directory with a converted font and its index, made as
  // root and given to nobody.
  void FillHome() {
    ASSERT_EQ(RunCli({"convert", home, source / "a.bdf"}).status, 0);
    for (const std::string& name : DirectoryNames(home)) GiveToNobody(home + name);
  }

  ScratchDir top, source;
  const std::string vault = top / "vault/";
  const std::string home = top / "home/";
};

// Each command that replaces or appends to a file of the directory, with
// the file it writes.
struct Writer {
  const char* entry;
  std::vector<std::string> (*command)(const std::string& home, const std::string& source);
};
const Writer kWriters[] = {
    {"fonts.dir", [](const std::string& h, const std::string&) {
       return std::vector<std::string>{"build", h};
     }},
    {"fonts.dir", [](const std::string& h, const std::string& s) {
       return std::vector<std::string>{"convert", "--replace", h, s + "a.bdf"};
     }},
    {"fonts.ali", [](const std::string& h, const std::string&) {
       return std::vector<std::string>{"aliases", h, "add", "planted", "a.fon"};
     }},
    {"out.bdf", [](const std::string& h, const std::string&) {
       return std::vector<std::string>{"export", h + "a.fon", h + "out.bdf"};
     }},
};

// nobody's link to a file of their own that stat sees through /proc in a
// mount namespace of theirs, where a tmpfs covers root's directory: the
// path the kernel resolves is nobody's file, the path realpath gives is
// root's. No write may follow it.
TEST_F(SharedDirectoryTest, ALinkThroughAnotherUsersMountNamespaceIsRefused) {
  FillHome();
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  ASSERT_NE(holder, -1);
  if (holder == 0) {
    dup2(ready[1], 1);
    close(ready[0]);
    const std::string script = "mount -t tmpfs none '" + vault + "' && cd '" + vault +
                               "' && echo nobody > passwd && echo ready && exec sleep 60";
    execlp("setpriv", "setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "unshare",
           "-Urm", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ready[1]);
  char answer[8] = {};
  const ssize_t n = read(ready[0], answer, sizeof answer - 1);
  close(ready[0]);
  if (n <= 0 || std::string(answer, size_t(n)) != "ready\n") {
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    GTEST_SKIP() << "nobody cannot make a user and mount namespace here (unshare -Urm)";
  }
  const std::string magic = "/proc/" + std::to_string(holder) + "/cwd/";
  for (const Writer& w : kWriters) {
    const std::vector<std::string> command = w.command(home, source.path());
    SCOPED_TRACE(command.front() + " " + w.entry);
    const std::string entry = home + w.entry;
    unlink(entry.c_str());
    ASSERT_EQ(symlink((magic + "passwd").c_str(), entry.c_str()), 0);
    GiveToNobody(entry);
    const auto r = RunCli(command);
    EXPECT_EQ(r.status, 1) << r.output;
    if (std::string(w.entry) != "fonts.ali") {
      EXPECT_TRUE(Contains(r.output, FormatString(ids::kNotAnAdminFile, entry.c_str()))) << r.output;
    }
    ExpectVaultUntouched();
    unlink(entry.c_str());
    if (std::string(w.entry) == "fonts.dir") {
      ASSERT_EQ(RunCli({"build", home}).status, 0);
    }
  }
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
}

// A destination reached through nobody's link to root's directory: no
// command writes there.
TEST_F(SharedDirectoryTest, ADestinationThroughAnotherUsersLinkIsRefused) {
  const std::string link = home + "fonts";
  ASSERT_EQ(symlink(vault.c_str(), link.c_str()), 0);
  GiveToNobody(link);
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"convert", link, source / "a.bdf"},
        std::vector<std::string>{"build", link}, std::vector<std::string>{"delete", link, "passwd"},
        std::vector<std::string>{"aliases", link, "add", "planted", "passwd"}}) {
    SCOPED_TRACE(command.front());
    EXPECT_EQ(RunCli(command).status, 1);
    ExpectVaultUntouched();
  }
}

// What list, aliases list and check print never holds a file that nobody's
// link leads to and nobody may not read.
TEST_F(SharedDirectoryTest, ReadsDoNotFollowAnotherUsersLink) {
  FillHome();
  for (const char* entry : {"fonts.dir", "fonts.ali", "fonts.alias"}) {
    SCOPED_TRACE(entry);
    const std::string path = home + entry;
    unlink(path.c_str());
    ASSERT_EQ(symlink((vault + "secret").c_str(), path.c_str()), 0);
    GiveToNobody(path);
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"list", home}, std::vector<std::string>{"aliases", home, "list"},
          std::vector<std::string>{"check", home}}) {
      const auto r = RunCli(command);
      EXPECT_FALSE(Contains(r.output, "secret")) << command.front() << ": " << r.output;
    }
    unlink(path.c_str());
    if (std::string(entry) == "fonts.dir") {
      ASSERT_EQ(RunCli({"build", home}).status, 0);
    }
  }
}

// nobody swaps a directory on the destination's path with a link to
// root's directory, over and over, while root rewrites the index and the
// alias file there: every write lands in nobody's directory or is refused.
TEST_F(SharedDirectoryTest, ADirectorySwappedForALinkMidWayLeadsNoWriteOutside) {
  const std::string real = home + "fonts", swap = home + "swap";
  ASSERT_EQ(mkdir(real.c_str(), 0755), 0);
  WriteFile(real + "/fonts.dir", "0     \r\n");
  ASSERT_EQ(symlink(vault.c_str(), swap.c_str()), 0);
  for (const std::string& path : {real, real + "/fonts.dir", swap}) GiveToNobody(path);
  const pid_t flipper = fork();
  ASSERT_NE(flipper, -1);
  if (flipper == 0) {
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(1);
    for (;;) renameat2(AT_FDCWD, real.c_str(), AT_FDCWD, swap.c_str(), RENAME_EXCHANGE);
  }
  std::vector<std::string> unusable;
  for (int run = 0; run < 300; ++run) {
    BuildFontsDirFile(real, {}, unusable);
    platform::ReplaceFile(real + "/fonts.ali", "planted\t-x-\r\n");
    AddFontsDirLines(real, {{"planted.fon", "-planted-x"}});
  }
  kill(flipper, SIGKILL);
  waitpid(flipper, nullptr, 0);
  ExpectVaultUntouched();
}

// The destination renamed away during a batch, a link to another
// directory put in its place: the rest of the batch writes nothing there.
TEST(BatchDestinationTest, ADestinationReplacedMidBatchLeadsNoWriteElsewhere) {
  ScratchDir top, source;
  const std::string dest = top / "dest", other = top / "other/";
  ASSERT_EQ(mkdir(dest.c_str(), 0755), 0);
  ASSERT_EQ(mkdir(other.c_str(), 0755), 0);
  WriteFile(dest + "/fonts.dir", "0     \r\n");
  WriteFile(other + "fonts.dir", "0     \r\n");
  for (const char* name : {"a", "b"})
    WriteFile(source / (std::string(name) + ".bdf"),
              testing_support::SimpleBdf(
                  std::string("-test-") + name + "-medium-r-normal--10-100-75-75-c-80-iso8859-1", 32, 40));
  BatchConversion batch(dest);
  EXPECT_EQ(batch.Convert(source / "a.bdf", kTypeBdf, [](const std::string&) { return true; }).result,
            SourceOutcome::kDone);
  ASSERT_EQ(rename(dest.c_str(), (top / "moved").c_str()), 0);
  ASSERT_EQ(symlink(other.c_str(), dest.c_str()), 0);
  EXPECT_EQ(batch.Convert(source / "b.bdf", kTypeBdf, [](const std::string&) { return true; }).status,
            FonWriteError);
  EXPECT_FALSE(batch.Commit().ok()) << "the fonts not put in place are reported";
  EXPECT_EQ(DirectoryNames(other), std::vector<std::string>{"fonts.dir"});
  EXPECT_EQ(ReadFile(other + "fonts.dir"), "0     \r\n");
  EXPECT_FALSE(testing_support::Exists(top / "moved/b.fon"));
}

// A hard-linked index is replaced, never appended to: the directory that
// shares it keeps its own list.
TEST(HardLinkedIndexTest, AConversionLeavesTheOtherNameAlone) {
  ScratchDir dir, other, source;
  const std::string before = "0     \r\n";
  WriteFile(other / "fonts.dir", before);
  ASSERT_EQ(link((other / "fonts.dir").c_str(), (dir / "fonts.dir").c_str()), 0);
  WriteFile(source / "a.bdf", testing_support::SimpleBdf(kXlfd, 32, 40));
  const auto r = RunCli({"convert", dir.path(), source / "a.bdf"});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(ReadFile(other / "fonts.dir"), before);
  EXPECT_TRUE(Contains(ReadFile(dir / "fonts.dir"), "a.fon\t")) << ReadFile(dir / "fonts.dir");
}

// Who may only read a font directory cannot take its lock: nobody's
// flock on root's directory, and nobody's try at its lock file, stop no
// writer.
TEST_F(SharedDirectoryTest, AReaderCannotHoldTheDirectoryLock) {
  const std::string dest = top / "dest/";
  ASSERT_EQ(mkdir(dest.c_str(), 0755), 0);
  ASSERT_EQ(RunCli({"convert", dest, source / "a.bdf"}).status, 0);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t reader = fork();
  ASSERT_NE(reader, -1);
  if (reader == 0) {
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(1);
    const int dir = open(dest.c_str(), O_RDONLY | O_DIRECTORY);
    const bool dirLocked = dir >= 0 && flock(dir, LOCK_EX | LOCK_NB) == 0;
    const std::string lock = dest + testing_support::kDirectoryLockFile;
    const bool lockOpened = open(lock.c_str(), O_RDONLY) >= 0 || open(lock.c_str(), O_WRONLY) >= 0;
    const char answer = dirLocked && !lockOpened ? 'y' : 'n';
    if (write(ready[1], &answer, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  close(ready[0]);
  EXPECT_EQ(answer, 'y') << "nobody could open the lock file, or not lock the directory";
  WriteFile(source / "b.bdf", testing_support::SimpleBdf(
                                  "-test-b-medium-r-normal--10-100-75-75-c-80-iso8859-1", 32, 40));
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"convert", dest, source / "b.bdf"},
        std::vector<std::string>{"aliases", dest, "add", "bee", "b.fon"},
        std::vector<std::string>{"build", dest},
        std::vector<std::string>{"delete", dest, "a.fon"}}) {
    const auto r = RunCli(command);
    EXPECT_EQ(r.status, 0) << command.front() << " (124: it waited): " << r.output;
  }
  kill(reader, SIGKILL);
  waitpid(reader, nullptr, 0);
}

// A writer that waits says who it waits for, and a deletion removes nothing
// before it holds the lock: one stopped while it waits leaves the font and
// its line.
TEST(FontsDirLockTest, AWaitNamesTheHolderAndADeletionRemovesNothingMeanwhile) {
  ScratchDir dest, source;
  WriteFile(source / "a.bdf", testing_support::SimpleBdf(kXlfd, 32, 40));
  ASSERT_EQ(RunCli({"convert", dest.path(), source / "a.bdf"}).status, 0);
  const std::string index = ReadFile(dest / "fonts.dir");
  const fontdb::FontsDirLock lock(dest.path());
  ASSERT_TRUE(lock.locked());
  const std::vector<std::string> args = {"timeout", "2", GLYPHDESK_CLI_PATH, "delete", dest.path(),
                                         "a.fon"};
  std::string output;
  EXPECT_EQ(testing_support::RunProgram(args, &output, true), 124) << output;
  EXPECT_TRUE(Contains(output, "is being changed by process " + std::to_string(getpid()))) << output;
  EXPECT_TRUE(testing_support::Exists(dest / "a.fon"));
  EXPECT_EQ(ReadFile(dest / "fonts.dir"), index);
}

// The wait has a bound: past it the lock is not taken, and says who held it.
TEST(FontsDirLockTest, AWaitEndsAtItsBound) {
  ScratchDir dest;
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = fork();
  ASSERT_NE(holder, -1);
  if (holder == 0) {
    const platform::DirectoryLock held(platform::Directory(dest.path()));
    if (write(ready[1], held.locked() ? "y" : "n", 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  char answer = 0;
  ASSERT_EQ(read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');
  const platform::DirectoryLock waited(platform::Directory(dest.path()), 1);
  EXPECT_FALSE(waited.locked());
  EXPECT_TRUE(waited.busy());
  EXPECT_EQ(waited.holder().rfind("process " + std::to_string(holder), 0), 0u) << waited.holder();
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  const platform::DirectoryLock after(platform::Directory(dest.path()), 1);
  EXPECT_TRUE(after.locked());
}

}  // namespace
