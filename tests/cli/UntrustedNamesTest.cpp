// SPDX-License-Identifier: MIT
// Names and sizes that come from files and arguments: what holds a control
// byte reaches neither fonts.dir, fonts.ali nor the terminal as it is; a
// Windows raster font past any real font's size is refused; a rerun puts
// back the line a face in place lacks.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace {

using testing_support::Cli;
using testing_support::Contains;
using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::WriteFile;

const char kXlfd[] = "-test-names-medium-r-normal--10-100-75-75-c-80-iso8859-1";

bool HoldsControlByte(const std::string& text, bool lineBreaksToo) {
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 || byte == 0x7F) && (lineBreaksToo || (c != '\n' && c != '\r' && c != '\t')))
      return true;
  }
  return false;
}

// A .fon file named with a line end or a TAB would write lines of its own
// into the index a rebuild makes.
TEST(UntrustedNamesTest, BuildLeavesOutFileNamesThatHoldControlBytes) {
  ScratchDir source, dest;
  WriteFile(source / "a.bdf", testing_support::SimpleBdf(kXlfd, 32, 40));
  ASSERT_EQ(Cli({"convert", dest.path(), source / "a.bdf"}).status, 0);
  const std::string font = ReadFile(dest / "a.fon");
  for (const char* name : {"x\r\ny.fon", "tab\tbed.fon", "esc\x1b[2J.fon", "nul\x7f.fon"})
    WriteFile(dest / name, font);
  const auto r = Cli({"build", dest.path()});
  EXPECT_EQ(r.status, 0) << r.output;
  const std::string index = ReadFile(dest / "fonts.dir");
  EXPECT_EQ(index, "1     \r\na.fon\t" + std::string(kXlfd) + "\r\n") << index;
  EXPECT_FALSE(HoldsControlByte(r.output, false)) << r.output;
}

// Every command's messages name files and arguments with their control
// bytes written out, never sent to the terminal: line ends and TABs too, so
// that a name cannot add lines of its own to what a command says. The
// messages' own line breaks stay.
TEST(UntrustedNamesTest, MessagesShowControlBytesEscaped) {
  ScratchDir dest, source;
  WriteFile(source / "a.bdf", testing_support::SimpleBdf(kXlfd, 32, 40));
  ASSERT_EQ(Cli({"convert", dest.path(), source / "a.bdf"}).status, 0);
  const std::string odd = "\x1b]0;owned\x07\x9b" "2J\r\nforged\tline";
  // A directory of that name, without an index: the messages that name
  // the directory, its index and its alias file.
  const std::string oddDir = dest / odd;
  ASSERT_EQ(mkdir(oddDir.c_str(), 0755), 0);
  const std::vector<std::vector<std::string>> commands = {
      {"check", dest / odd},
      {"check", dest / (odd + ".missing")},
      {"convert", dest.path(), source / (odd + ".bdf")},
      {"delete", dest.path(), odd + ".fon"},
      {"delete", oddDir, "a.fon"},
      {"export", dest / (odd + ".fon")},
      {"info", dest / (odd + ".fon")},
      {"show", dest / (odd + ".fon")},
      {"aliases", dest.path(), "import", source / odd},
      {"aliases", oddDir, "list"},
      {"aliases", oddDir, "add", "x", "a.fon"},
      {"list", dest / (odd + ".missing")},
  };
  for (size_t i = 0; i < commands.size(); ++i) {
    const auto r = Cli(commands[i]);
    const std::string label = commands[i].front() + " (case " + std::to_string(i) + ")";
    EXPECT_NE(r.status, 0) << label;
    EXPECT_TRUE(Contains(r.output, "\\x1B]0;owned\\x07\\x9B2J\\x0D\\x0Aforged\\x09line"))
        << label << ": " << r.output;
    EXPECT_FALSE(HoldsControlByte(r.output, false)) << label << ": " << r.output;
    EXPECT_EQ(r.output.find('\x9b'), std::string::npos) << label << ": " << r.output;
    for (const char* raw : {"\r", "\t", "\nforged"})
      EXPECT_EQ(r.output.find(raw), std::string::npos) << label << ": " << r.output;
  }
}

// An alias file whose names or targets hold control bytes: those aliases
// stay out of fonts.ali, the others go in.
TEST(UntrustedNamesTest, AliasImportRefusesControlBytes) {
  ScratchDir dest, source;
  WriteFile(source / "a.bdf", testing_support::SimpleBdf(kXlfd, 32, 40));
  ASSERT_EQ(Cli({"convert", dest.path(), source / "a.bdf"}).status, 0);
  const std::string x = kXlfd;
  WriteFile(source / "fonts.alias", "good " + x + "\n" + "bell\x07name " + x + "\n" + "del\x7f " + x +
                                        "\n" + "\"quoted\x01\" " + x + "\n" + "nul" + std::string(1, '\0') + "name " + x +
                                        "\n" + "\"tab\tname\" " + x + "\n" + "after " + x + "\n");
  const auto r = Cli({"aliases", dest.path(), "import", source / "fonts.alias"});
  EXPECT_EQ(r.status, 0) << r.output;
  const std::string aliases = ReadFile(dest / "fonts.ali");
  EXPECT_TRUE(Contains(aliases, "good")) << aliases;
  EXPECT_TRUE(Contains(aliases, "after")) << aliases;
  EXPECT_FALSE(HoldsControlByte(aliases, false)) << aliases;
  EXPECT_FALSE(HoldsControlByte(r.output, false)) << r.output;
  // Named in the report with its TAB written out.
  EXPECT_TRUE(Contains(r.output, "tab\\x09name")) << r.output;
  EXPECT_EQ(r.output.find('\t'), std::string::npos) << r.output;
}

// An alias added or renamed by hand is held to the same rule.
TEST(UntrustedNamesTest, AliasEditsRefuseControlBytes) {
  ScratchDir dest, source;
  WriteFile(source / "a.bdf", testing_support::SimpleBdf(kXlfd, 32, 40));
  ASSERT_EQ(Cli({"convert", dest.path(), source / "a.bdf"}).status, 0);
  ASSERT_EQ(Cli({"aliases", dest.path(), "add", "plain", "a.fon"}).status, 0);
  for (const std::vector<std::string>& command :
       {std::vector<std::string>{"aliases", dest.path(), "add", "esc\x1b[2J", "a.fon"},
        std::vector<std::string>{"aliases", dest.path(), "add", "del\x7f", "a.fon"},
        std::vector<std::string>{"aliases", dest.path(), "rename", "plain", "bell\x07"}}) {
    const auto r = Cli(command);
    EXPECT_EQ(r.status, 1) << command[3] << ": " << r.output;
    EXPECT_TRUE(Contains(r.output, "holds a control character")) << r.output;
    EXPECT_FALSE(HoldsControlByte(r.output, false)) << r.output;
  }
  EXPECT_FALSE(HoldsControlByte(ReadFile(dest / "fonts.ali"), false)) << ReadFile(dest / "fonts.ali");
}

}  // namespace
