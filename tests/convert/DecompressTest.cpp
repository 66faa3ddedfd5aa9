// SPDX-License-Identifier: MIT
#include "convert/Decompress.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <tuple>
#include <vector>

#include "support/DecodeFiles.h"
#include "support/TestFiles.h"

namespace {

using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::RunProgram;
using testing_support::ScratchDir;
using testing_support::WriteFile;

const std::string kFontDir = "/usr/share/fonts/X11/misc/";

std::string Gunzip(const std::string& path) {
  std::string data;
  EXPECT_EQ(0, RunProgram({"gzip", "-dc", path}, &data)) << path;
  return data;
}

std::string CompressWithTool(const std::string& path, int width, bool blockMode) {
  std::vector<std::string> argv = {"compress", "-c", "-b", std::to_string(width)};
  if (!blockMode) argv.push_back("-C");
  argv.push_back(path);
  std::string packed;
  EXPECT_EQ(0, RunProgram(argv, &packed)) << path;
  return packed;
}

// Empty when equal; otherwise where they first differ, without printing
// megabytes of font.
std::string Mismatch(const std::string& actual, const std::string& expected) {
  if (actual == expected) return "";
  size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  return "differs at byte " + std::to_string(at) + " (sizes " + std::to_string(actual.size()) +
         " and " + std::to_string(expected.size()) + ")";
}

// compress reports the files it cannot read back on standard error; here
// that is expected and would only bury the test output.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(2)) {
    fflush(stderr);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    close(null);
  }
  ~QuietStderr() {
    dup2(saved_, 2);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

bool CompressReadsBack(const std::string& path, const std::string& plain) {
  QuietStderr quiet;
  std::string readBack;
  return RunProgram({"compress", "-d", "-c", path}, &readBack) == 0 && readBack == plain;
}

// Fonts as this program meets them: one whole, and its start, too short to
// fill even a 9-bit table; plus the two extremes of the table: strings that
// only ever get longer, and enough varied data to fill the widest table and
// make compress clear it.
const char* const kSampleNames[] = {"Empty", "FontStart", "Font", "Zeros", "LargeFont"};
constexpr int kSampleCount = sizeof kSampleNames / sizeof kSampleNames[0];

// Loaded on first use, not when the tests are registered.
const std::string& SampleData(int index) {
  static const std::vector<std::string> samples = [] {
    std::string font = Gunzip(kFontDir + "6x13-ISO8859-1.pcf.gz");
    std::string large = Gunzip(kFontDir + "18x18ja.pcf.gz").substr(0, 768 * 1024);
    return std::vector<std::string>{"", font.substr(0, 300), font, std::string(256 * 1024, '\0'),
                                    large};
  }();
  return samples.at(size_t(index));
}

class AgreesWithCompress
    : public testing::TestWithParam<std::tuple<int, int, bool>> {};

TEST_P(AgreesWithCompress, DecodesWhatCompressReadsBack) {
  const std::string& plain = SampleData(std::get<0>(GetParam()));
  ScratchDir dir;
  WriteFile(dir / "plain", plain);
  WriteFile(dir / "plain.Z",
            CompressWithTool(dir / "plain", std::get<1>(GetParam()), std::get<2>(GetParam())));
  int result = DecompressFile(dir / "plain.Z", dir / "out");

  // The installed compress writes some files, most of those made with -C or
  // -b 9, that neither it nor other decoders read back; there is nothing to
  // agree with there, only a clean failure to insist on.
  if (!CompressReadsBack(dir / "plain.Z", plain)) {
    if (result != 0) {
      EXPECT_FALSE(Exists(dir / "out"));
    }
    GTEST_SKIP() << "compress cannot read this file back itself";
  }
  ASSERT_EQ(0, result);
  EXPECT_EQ("", Mismatch(ReadFile(dir / "out"), plain));
}

INSTANTIATE_TEST_SUITE_P(
    DecompressFile, AgreesWithCompress,
    testing::Combine(testing::Range(0, kSampleCount), testing::Range(9, 17), testing::Bool()),
    [](const testing::TestParamInfo<std::tuple<int, int, bool>>& info) {
      return std::string(kSampleNames[std::get<0>(info.param)]) + "_Bits" +
             std::to_string(std::get<1>(info.param)) +
             (std::get<2>(info.param) ? "_Block" : "_NoBlock");
    });

constexpr int kBlockFlag = 0x80;
constexpr int kBlock16 = kBlockFlag | 16;
constexpr int kNoBlock16 = 16;
constexpr int kClear = 256;
constexpr int kNextGroup = -1;

// A stream of 9-bit codes after a header with the given flags; kNextGroup
// pads to the next group of eight codes, as a writer does after a clear.
std::string NineBitStream(int flags, const std::vector<int>& codes) {
  std::vector<int> bits;
  for (int code : codes) {
    if (code == kNextGroup) {
      while (bits.size() % (8 * 9) != 0) bits.push_back(0);
      continue;
    }
    for (int i = 0; i < 9; ++i) bits.push_back((code >> i) & 1);
  }
  std::string stream = {'\x1F', '\x9D', char(flags)};
  for (size_t i = 0; i < bits.size(); i += 8) {
    int byte = 0;
    for (size_t j = 0; j < 8 && i + j < bits.size(); ++j) byte |= bits[i + j] << j;
    stream += char(byte);
  }
  return stream;
}

struct DecodeCase {
  const char* name;
  std::string stream;
  std::string decoded;
};

// Ever longer runs of 'a' fill a table of at most 9-bit codes; the codes
// after that must still be read 9 bits wide.
DecodeCase FullNineBitTable() {
  std::vector<int> codes = {'a'};
  std::string decoded = "a";
  for (int code = 257; code < 512; ++code) {
    codes.push_back(code);
    decoded += std::string(size_t(code - 255), 'a');
  }
  codes.insert(codes.end(), {511, 'b'});
  decoded += std::string(256, 'a') + "b";
  return {"full table of 9-bit codes", NineBitStream(kBlockFlag | 9, codes), decoded};
}

// What compress cannot be made to write: old-style streams without block
// mode, a full table of the narrowest width, and the code used in its own
// definition and the clear pinned down.
TEST(DecompressFile, DecodesHandMadeStreams) {
  const DecodeCase cases[] = {
      {"first entry is 256 without block mode", NineBitStream(kNoBlock16, {'a', 'b', 256}), "abab"},
      {"code defined by its own use", NineBitStream(kBlock16, {'a', 257, 258}), "aaaaaa"},
      {"same without block mode", NineBitStream(kNoBlock16, {'x', 256}), "xxx"},
      {"clear empties the table",
       NineBitStream(kBlock16, {'a', 'b', kClear, kNextGroup, 'c', 257}), "abccc"},
      FullNineBitTable(),
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir dir;
    WriteFile(dir / "in.Z", c.stream);
    ASSERT_EQ(0, DecompressFile(dir / "in.Z", dir / "out"));
    EXPECT_EQ("", Mismatch(ReadFile(dir / "out"), c.decoded));
  }
}

std::string CompressedFont(const ScratchDir& dir) {
  WriteFile(dir / "font.pcf", Gunzip(kFontDir + "6x13-ISO8859-1.pcf.gz"));
  return CompressWithTool(dir / "font.pcf", 16, true);
}

// A stream is decoded whole before its target is opened, so a damaged one
// leaves the target as it was.
TEST(DecompressFile, RejectsDamagedStreamsAndLeavesTheTarget) {
  ScratchDir dir;
  std::string font = CompressedFont(dir);
  std::string garbled = font;
  garbled.replace(20, 20, 20, '\xFF');
  std::string badMagic = font;
  badMagic[1] = '\x9E';
  struct Case {
    const char* name;
    std::string stream;
  } cases[] = {
      {"cut to 0 bytes", font.substr(0, 0)},
      {"cut to 1 byte", font.substr(0, 1)},
      {"cut to 2 bytes", font.substr(0, 2)},
      {"bad magic", badMagic},
      {"widths up to 17", NineBitStream(kBlockFlag | 17, {'a', 'b'})},
      {"widths up to 8", NineBitStream(kBlockFlag | 8, {'a', 'b'})},
      {"first code not a byte", NineBitStream(kBlock16, {300, 'a'})},
      {"clear before any string", NineBitStream(kBlock16, {kClear, kNextGroup, 'a'})},
      {"first code 256 without block mode", NineBitStream(kNoBlock16, {256})},
      {"code beyond the next free one", NineBitStream(kBlock16, {'a', 'b', 259})},
      {"garbled codes", garbled},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(dir / "in.Z", c.stream);
    WriteFile(dir / "out", "left from before");
    EXPECT_EQ(-1, DecompressFile(dir / "in.Z", dir / "out"));
    EXPECT_EQ(ReadFile(dir / "out"), "left from before");
  }
}

TEST(DecompressFile, FailsWithoutTargetWhenFilesAreUnusable) {
  ScratchDir dir;
  WriteFile(dir / "font.Z", CompressedFont(dir));
  struct Case {
    const char* name;
    std::string source;
    std::string target;
  } cases[] = {
      {"missing source", dir / "missing.Z", dir / "out"},
      {"source is a directory", dir.path(), dir / "out"},
      {"target in a missing directory", dir / "font.Z", dir / "missing/out"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(-1, DecompressFile(c.source, c.target));
    EXPECT_FALSE(Exists(c.target));
  }
}

// A file size limit makes writing fail once the target exists; it applies
// to a child process so that the test runner keeps its own.
TEST(DecompressFile, RemovesTargetWhenWritingFails) {
  ScratchDir dir;
  WriteFile(dir / "font.Z", CompressedFont(dir));
  pid_t child = fork();
  ASSERT_NE(-1, child);
  if (child == 0) {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    bool removed = DecompressFile(dir / "font.Z", dir / "out") == -1 && !Exists(dir / "out");
    _exit(removed ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
