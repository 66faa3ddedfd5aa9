// SPDX-License-Identifier: MIT
// Font directories that other users may write: what they leave in place of
// the index, the alias file or an export's target is no reason to write
// anywhere else, to wait, or to lose a font. Each case puts one hostile
// entry in place and runs every command that would read or replace it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "res/StringTable.h"
#include "support/TestFiles.h"

namespace {

using testing_support::Cli;
using testing_support::Contains;
using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::WriteFile;

const char kXlfd[] = "-test-hostile-medium-r-normal--10-100-75-75-c-80-iso8859-1";
const char kOutside[] = "root:x:0:0:a file outside the font directory\n";

// Someone else's file, outside the font directory, that a planted link
// leads to: a scratch file given to another user where the tests may do
// that (as root, as on CI), else a file of root's.
std::string ForeignFile(const ScratchDir& elsewhere) {
  if (geteuid() != 0) return "/etc/hostname";
  const std::string path = elsewhere / "passwd";
  WriteFile(path, kOutside);
  EXPECT_EQ(chown(path.c_str(), 65534, 65534), 0);
  return path;
}

struct Hostile {
  const char* label;
  // Puts the entry at path; target is the foreign file a link may use.
  void (*plant)(const std::string& path, const std::string& target);
};

const Hostile kHostile[] = {
    {"a link to another owner's file",
     [](const std::string& path, const std::string& target) {
       ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
     }},
    {"a FIFO", [](const std::string& path, const std::string&) {
       ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
     }},
    {"a directory", [](const std::string& path, const std::string&) {
       ASSERT_EQ(mkdir(path.c_str(), 0755), 0);
     }},
    {"a link to a device", [](const std::string& path, const std::string&) {
       ASSERT_EQ(symlink("/dev/null", path.c_str()), 0);
     }},
    {"a dangling link", [](const std::string& path, const std::string&) {
       ASSERT_EQ(symlink("/nonexistent/fonts.dir", path.c_str()), 0);
     }},
};

std::string Refusal(const std::string& path) {
  return FormatString(ids::kNotAnAdminFile, path.c_str());
}

class HostileDirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(source / "a.bdf", testing_support::SimpleBdf(kXlfd, 32, 40));
    foreign = ForeignFile(elsewhere);
    before = ReadFile(foreign);
  }
  // The tool may take no longer than this on any case: one that waits on a
  // FIFO is stopped and fails the test instead of hanging it.
  testing_support::CliResult Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"timeout", "20", GLYPHDESK_CLI_PATH});
    testing_support::CliResult r;
    r.status = testing_support::RunProgram(args, &r.output, true);
    return r;
  }
  ScratchDir source, dest, elsewhere;
  std::string foreign, before;
};

TEST_F(HostileDirectoryTest, AnIndexThatIsNoFileOfOursChangesNothing) {
  for (const Hostile& h : kHostile) {
    SCOPED_TRACE(h.label);
    ScratchDir dir;
    WriteFile(dir / "kept.fon", "a font of the directory");
    h.plant(dir / "fonts.dir", foreign);
    const std::string index = dir / "fonts.dir";
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"convert", dir.path(), source / "a.bdf"},
          std::vector<std::string>{"delete", dir.path(), "kept.fon"},
          std::vector<std::string>{"build", dir.path()},
          std::vector<std::string>{"aliases", dir.path(), "list"}}) {
      SCOPED_TRACE(command.front());
      const auto r = Run(command);
      EXPECT_EQ(r.status, 1) << r.output;
      EXPECT_TRUE(Contains(r.output, Refusal(index))) << r.output;
      EXPECT_FALSE(testing_support::Exists(dir / "a.fon")) << "a font was converted";
      EXPECT_EQ(ReadFile(dir / "kept.fon"), "a font of the directory");
      EXPECT_EQ(ReadFile(foreign), before);
    }
  }
}

TEST_F(HostileDirectoryTest, AnAliasFileOrExportTargetThatIsNoFileOfOursIsNotReplaced) {
  ASSERT_EQ(Run({"convert", dest.path(), source / "a.bdf"}).status, 0);
  for (const Hostile& h : kHostile) {
    SCOPED_TRACE(h.label);
    ScratchDir shared;
    h.plant(dest / "fonts.ali", foreign);
    h.plant(shared / "out.bdf", foreign);
    auto r = Run({"aliases", dest.path(), "add", "hostile", "a.fon"});
    EXPECT_EQ(r.status, 1) << r.output;
    r = Run({"export", dest / "a.fon", shared / "out.bdf"});
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(Contains(r.output, Refusal(shared / "out.bdf"))) << r.output;
    EXPECT_EQ(ReadFile(foreign), before);
    unlink((dest / "fonts.ali").c_str());
    rmdir((dest / "fonts.ali").c_str());
  }
}

// An administrator's own link keeps working: the link and the file it
// leads to have one owner.
TEST_F(HostileDirectoryTest, AnOwnLinkIsWrittenThrough) {
  ScratchDir real;
  WriteFile(real / "fonts.dir", "0     \r\n");
  ASSERT_EQ(symlink((real / "fonts.dir").c_str(), (dest / "fonts.dir").c_str()), 0);
  const auto r = Run({"convert", dest.path(), source / "a.bdf"});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(Contains(ReadFile(real / "fonts.dir"), "a.fon\t")) << ReadFile(real / "fonts.dir");
  struct stat st;
  ASSERT_EQ(lstat((dest / "fonts.dir").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
}

// A FIFO among the sources or the fonts is no font, and no command waits
// on it.
TEST_F(HostileDirectoryTest, FifosAreNoFonts) {
  ASSERT_EQ(Run({"convert", dest.path(), source / "a.bdf"}).status, 0);
  ASSERT_EQ(mkfifo((dest / "pipe.fon").c_str(), 0666), 0);
  ASSERT_EQ(mkfifo((source / "pipe.pcf").c_str(), 0666), 0);
  auto r = Run({"build", dest.path()});
  EXPECT_EQ(r.status, 0) << r.output;
  r = Run({"check", dest.path()});
  EXPECT_NE(r.status, 124) << r.output;
  r = Run({"info", dest / "pipe.fon"});
  EXPECT_EQ(r.status, 1) << r.output;
  r = Run({"convert", dest.path(), source / "pipe.pcf"});
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_TRUE(Contains(r.output, "pipe.pcf: not converted: it is no regular file")) << r.output;
}

// A font's texts reach the terminal with their control characters shown,
// not sent: a property can hold an escape sequence.
TEST_F(HostileDirectoryTest, ControlCharactersOfAFontAreShownEscaped) {
  WriteFile(source / "esc.bdf",
            testing_support::SimpleBdf(kXlfd, 32, 40,
                                       {"COPYRIGHT \"\x1b]0;owned\x07\x1b[2J\"",
                                        // DEL, and the one-byte control sequence introducer
                                        "NOTICE \"del\x7f csi\x9b" "2J\""}));
  ASSERT_EQ(Run({"convert", dest.path(), source / "esc.bdf"}).status, 0);
  const auto r = Run({"info", dest / "esc.fon"});
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_TRUE(Contains(r.output, "COPYRIGHT \"\\x1B]0;owned\\x07\\x1B[2J\"")) << r.output;
  EXPECT_EQ(r.output.find('\x1b'), std::string::npos);
  EXPECT_EQ(r.output.find('\x07'), std::string::npos);
  EXPECT_TRUE(Contains(r.output, "NOTICE \"del\\x7F csi\\x9B2J\"")) << r.output;
  EXPECT_EQ(r.output.find('\x7f'), std::string::npos);
  EXPECT_EQ(r.output.find('\x9b'), std::string::npos);
}

// An index larger than any (a sparse 20 GB file costs nothing to make) is
// refused at once by every command, and left as it is.
TEST_F(HostileDirectoryTest, AnIndexLargerThanAnyIsRefusedAtOnce) {
  ScratchDir dir;
  WriteFile(dir / "kept.fon", "a font of the directory");
  const std::string index = dir / "fonts.dir";
  WriteFile(index, "");
  ASSERT_EQ(truncate(index.c_str(), 20LL << 30), 0);
  const std::string tooLarge = FormatString(ids::kAdminFileTooLarge, index.c_str(), 64);
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"convert", dir.path(), source / "a.bdf"},
        std::vector<std::string>{"delete", dir.path(), "kept.fon"},
        std::vector<std::string>{"build", dir.path()},
        std::vector<std::string>{"aliases", dir.path(), "list"}}) {
    SCOPED_TRACE(command.front());
    const auto r = Run(command);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_TRUE(Contains(r.output, tooLarge)) << r.output;
  }
  const auto check = Run({"check", dir.path()});
  EXPECT_EQ(check.status, 1) << check.output;
  struct stat st;
  ASSERT_EQ(stat(index.c_str(), &st), 0);
  EXPECT_EQ(st.st_size, 20LL << 30);
  EXPECT_EQ(ReadFile(dir / "kept.fon"), "a font of the directory");
  EXPECT_FALSE(testing_support::Exists(dir / "a.fon"));
}

}  // namespace
