// SPDX-License-Identifier: MIT
// What a convert batch asks of the disk, read from the system calls the
// tool makes (strace): a flush per group of fonts, not per font; the new
// names flushed with their directory before their lines reach fonts.dir;
// fonts.dir's new bytes flushed before the tool reports success.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace {

using testing_support::ScratchDir;
using testing_support::WriteFile;

bool StraceRuns() {
  return testing_support::RunProgram({"strace", "-o", "/dev/null", "true"}) == 0;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool Has(const std::string& line, const std::string& part) { return line.find(part) != std::string::npos; }

TEST(DurabilityTest, ABatchFlushesEachGroupOnceAndTheIndexBeforeSuccess) {
  if (!StraceRuns()) GTEST_SKIP() << "strace cannot trace a program here";
  ScratchDir source, dest, log;
  const int kFonts = 130;  // three groups of at most 64
  // LeakSanitizer cannot work in a traced process: off in the sanitizer
  // build, nothing elsewhere.
  std::vector<std::string> args = {"strace", "-f", "-y", "-o", log / "calls", "-E", "ASAN_OPTIONS=detect_leaks=0",
                                   "-e", "trace=fsync,fdatasync,syncfs,rename,renameat,renameat2,write,pwrite64",
                                   GLYPHDESK_CLI_PATH, "convert", dest.path()};
  for (int i = 0; i < kFonts; ++i) {
    const std::string name = "f" + std::to_string(i);
    WriteFile(source / (name + ".bdf"),
              testing_support::SimpleBdf("-test-" + name + "-medium-r-normal--10-100-75-75-c-80-iso8859-1",
                                         32, 40));
    args.push_back(source / (name + ".bdf"));
  }
  std::string output;
  ASSERT_EQ(testing_support::RunProgram(args, &output, true), 0) << output;
  const std::vector<std::string> calls = Lines(testing_support::ReadFile(log / "calls"));
  const std::string dir = dest.path().substr(0, dest.path().size() - 1);
  const std::string index = dest / "fonts.dir";

  int flushes = 0;
  bool renamedSinceDirectoryFlush = false;
  std::string lastIndexCall;
  for (const std::string& call : calls) {
    const bool flush = Has(call, "fsync(") || Has(call, "fdatasync(") || Has(call, "syncfs(");
    if (flush) ++flushes;
    if (Has(call, "rename") && Has(call, ".fon\"")) renamedSinceDirectoryFlush = true;
    if (Has(call, "fsync(") && Has(call, "<" + dir + ">")) renamedSinceDirectoryFlush = false;
    if (Has(call, "<" + index + ">") && (Has(call, "write") || flush)) {
      EXPECT_FALSE(renamedSinceDirectoryFlush) << "fonts.dir written before the names were flushed: "
                                               << call;
      lastIndexCall = call;
    }
  }
  // Three groups: their files, their directory and the index, and the
  // index built first; nowhere near a flush per font.
  EXPECT_LE(flushes, 4 * 3 + 4) << testing_support::ReadFile(log / "calls");
  EXPECT_TRUE(Has(lastIndexCall, "fdatasync(") || Has(lastIndexCall, "fsync("))
      << "fonts.dir's last change is not flushed: " << lastIndexCall;
}

}  // namespace
