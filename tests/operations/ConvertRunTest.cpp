// SPDX-License-Identifier: MIT
// The Convert run both front ends share: what it reports of each font it
// put in place, how the replace answers and an unusable source steer it,
// and what a failed write tells.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "convert/FontFileType.h"
#include "operations/ConvertRun.h"
#include "platform/posix/Files.h"
#include "res/StringTable.h"
#include "support/TestFiles.h"

namespace {

using testing_support::Contains;
using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::SimpleBdf;
using testing_support::WriteFile;

std::string Xlfd(const std::string& family) {
  return "-misc-" + family + "-medium-r-normal--10-100-75-75-c-80-iso8859-1";
}

std::string AsciiLowered(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return text;
}

class ConvertRunTest : public ::testing::Test {
 protected:
  void SetUp() override { WriteFile(destination / "fonts.dir", "0     \r\n"); }

  // Sources of the source directory, each a BDF of its family's name.
  std::vector<std::pair<std::string, int>> Sources(const std::vector<std::string>& names) {
    std::vector<std::pair<std::string, int>> sources;
    for (const std::string& name : names) {
      const std::string path = source / name;
      if (!Exists(path)) WriteFile(path, SimpleBdf(Xlfd(name.substr(0, name.find('.'))), 32, 40));
      sources.emplace_back(path, FontFileType(name));
    }
    return sources;
  }
  ConvertRunOutcome Run(const std::vector<std::string>& names, const ConvertRunCallbacks& callbacks,
                        const std::string& into = std::string()) {
    return ConvertSources(into.empty() ? destination.path() : into, Sources(names),
                          ConvertRunOptions(), callbacks);
  }

  ScratchDir source, destination;
};

// Each font placed is reported with the name fonts.dir gives it, the name
// its file has and the XLFD of its line: what the window shows without
// reading fonts.dir again. placed hears of each once, in order.
TEST_F(ConvertRunTest, ReportsEachFontAsTheIndexAndTheDirectoryHoldIt) {
  std::vector<std::string> told;
  ConvertRunCallbacks callbacks;
  callbacks.placed = [&](const std::vector<PlacedFont>& fonts) {
    for (const PlacedFont& font : fonts) told.push_back(font.indexName);
  };
  // Show progress after every source.
  callbacks.progressDue = [] { return true; };
  const ConvertRunOutcome outcome = Run({"Mixed.bdf", "plain.bdf", "other.bdf"}, callbacks);

  ASSERT_EQ(outcome.stop, RunStop::kDone);
  ASSERT_EQ(outcome.fonts.size(), 3u);
  const std::string index = ReadFile(destination / "fonts.dir");
  const struct {
    const char *indexName, *onDisk, *family;
  } want[] = {{"mixed.fon", "Mixed.fon", "Mixed"}, {"plain.fon", "plain.fon", "plain"},
              {"other.fon", "other.fon", "other"}};
  for (size_t i = 0; i < 3; ++i) {
    const PlacedFont& font = outcome.fonts[i];
    EXPECT_EQ(font.source, source / (std::string(want[i].family) + ".bdf"));
    EXPECT_EQ(font.indexName, want[i].indexName);
    EXPECT_EQ(font.nameOnDisk, want[i].onDisk);
    // As the index holds it: lowered.
    EXPECT_EQ(font.xlfd, AsciiLowered(Xlfd(want[i].family)));
    EXPECT_TRUE(Exists(destination / font.nameOnDisk)) << font.nameOnDisk;
    EXPECT_TRUE(Contains(index, font.indexName + "\t" + font.xlfd + "\r\n")) << index;
  }
  EXPECT_EQ(told, (std::vector<std::string>{"mixed.fon", "plain.fon", "other.fon"}));
}

// Progress does not wait for the disk: fonts of the group still filling
// are told to placed when their group is in place, here at the end, once.
TEST_F(ConvertRunTest, ProgressDoesNotPutTheFillingGroupInPlace) {
  std::vector<size_t> toldAtProgress;
  size_t told = 0, calls = 0;
  ConvertRunCallbacks callbacks;
  callbacks.placed = [&](const std::vector<PlacedFont>& fonts) {
    told += fonts.size();
    ++calls;
  };
  callbacks.progressDue = [] { return true; };
  callbacks.progress = [&](size_t, const std::string&) {
    toldAtProgress.push_back(told);
    return true;
  };
  const ConvertRunOutcome outcome = Run({"a.bdf", "b.bdf", "c.bdf"}, callbacks);

  ASSERT_EQ(outcome.stop, RunStop::kDone);
  EXPECT_EQ(toldAtProgress, (std::vector<size_t>{0, 0}));
  EXPECT_EQ(told, 3u);
  EXPECT_EQ(calls, 1u);
}

// The replace answers, each for the same three sources whose outputs all
// exist: what is asked, replaced and reported.
TEST_F(ConvertRunTest, ReplaceAnswersHoldForTheRestOfTheRun) {
  const struct {
    const char* label;
    ReplaceAnswer first;
    size_t asked;     // questions in all (each later one answered kReplace)
    size_t replaced;  // fonts made
    RunStop stop;
    size_t left;
  } cases[] = {
      {"replace all", ReplaceAnswer::kReplaceAll, 1, 3, RunStop::kDone, 0},
      {"keep all", ReplaceAnswer::kKeepAll, 1, 0, RunStop::kDone, 0},
      {"keep one", ReplaceAnswer::kKeep, 3, 2, RunStop::kDone, 0},
      {"stop", ReplaceAnswer::kStop, 1, 0, RunStop::kCancelled, 3},
  };
  for (const auto& c : cases) {
    ScratchDir into;
    WriteFile(into / "fonts.dir", "0     \r\n");
    for (const char* name : {"a.fon", "b.fon", "c.fon"}) WriteFile(into / name, "old");
    size_t asked = 0;
    ConvertRunCallbacks callbacks;
    callbacks.replace = [&](const std::string&) {
      return asked++ == 0 ? c.first : ReplaceAnswer::kReplace;
    };
    const ConvertRunOutcome outcome = Run({"a.bdf", "b.bdf", "c.bdf"}, callbacks, into.path());
    EXPECT_EQ(asked, c.asked) << c.label;
    EXPECT_EQ(outcome.fonts.size(), c.replaced) << c.label;
    EXPECT_EQ(outcome.stop, c.stop) << c.label;
    EXPECT_EQ(outcome.left, c.left) << c.label;
  }
}

// A source that is no usable font is told with the string table's reason;
// skipping it goes on, stopping leaves the rest, and a run of one source
// is never cancelled.
TEST_F(ConvertRunTest, AnUnusableSourceIsSkippedOrStopsTheRun) {
  std::vector<int> reasons;
  for (const bool skip : {true, false}) {
    ConvertRunCallbacks callbacks;
    callbacks.replace = [](const std::string&) { return ReplaceAnswer::kReplaceAll; };
    callbacks.unusable = [&](const std::string& path, const ConvertedSource& done) {
      EXPECT_EQ(path, source / "gone.bdf");
      reasons.push_back(SourceOutcomeReason(done.result));
      return skip;
    };
    std::vector<std::pair<std::string, int>> sources = Sources({"a.bdf", "b.bdf"});
    sources.insert(sources.begin() + 1, {source / "gone.bdf", FontFileType("gone.bdf")});
    const ConvertRunOutcome outcome =
        ConvertSources(destination.path(), sources, ConvertRunOptions(), callbacks);
    EXPECT_EQ(outcome.unusable, std::vector<std::string>{source / "gone.bdf"});
    EXPECT_EQ(outcome.stop, skip ? RunStop::kDone : RunStop::kCancelled);
    EXPECT_EQ(outcome.left, skip ? 0u : 1u);
    EXPECT_EQ(outcome.fonts.size(), skip ? 2u : 1u);
  }
  EXPECT_EQ(reasons, (std::vector<int>{ids::kSourceVanished, ids::kSourceVanished}));

  const ConvertRunOutcome single = ConvertSources(
      destination.path(), {{source / "gone.bdf", FontFileType("gone.bdf")}}, ConvertRunOptions(),
      ConvertRunCallbacks());
  EXPECT_EQ(single.stop, RunStop::kDone);
  EXPECT_EQ(single.unusable.size(), 1u);
}

// A write the disk refuses stops the run: its failure names the file and
// carries the system's error, and the fonts before it are in place.
TEST_F(ConvertRunTest, AFailedWriteNamesTheFileAndItsError) {
  WriteFile(source / "big.bdf", SimpleBdf(Xlfd("big"), 32, 255));
  std::vector<std::pair<std::string, int>> sources = Sources({"a.bdf", "big.bdf"});
  ConvertRunOutcome outcome;
  {
    testing_support::FileSizeLimit cut(4096);
    outcome = ConvertSources(destination.path(), sources, ConvertRunOptions(), ConvertRunCallbacks());
  }
  EXPECT_EQ(outcome.stop, RunStop::kFailed);
  EXPECT_EQ(outcome.failure.file, destination / "big.fon");
  EXPECT_EQ(outcome.failure.error, EFBIG);
  ASSERT_EQ(outcome.fonts.size(), 1u);
  EXPECT_EQ(outcome.fonts[0].indexName, "a.fon");
  EXPECT_FALSE(Exists(destination / "big.fon"));
}

// The destination moved away while a question was open: the next font
// fails with the destination named, the font before it in place where the
// directory went.
TEST_F(ConvertRunTest, ADestinationMovedAwayIsTheFileThatFailed) {
  WriteFile(destination / "b.fon", "an older b");
  const std::string moved = destination.path().substr(0, destination.path().size() - 1) + ".moved";
  ConvertRunCallbacks callbacks;
  callbacks.replace = [&](const std::string&) {
    EXPECT_EQ(rename(destination.path().c_str(), moved.c_str()), 0);
    return ReplaceAnswer::kKeep;
  };
  const ConvertRunOutcome outcome = Run({"a.bdf", "b.bdf", "c.bdf"}, callbacks);
  EXPECT_EQ(outcome.stop, RunStop::kFailed);
  EXPECT_EQ(outcome.failure.file, destination.path());
  EXPECT_EQ(outcome.failure.error, ENOENT);
  ASSERT_EQ(outcome.fonts.size(), 1u);
  EXPECT_TRUE(Exists(moved + "/a.fon"));
  EXPECT_FALSE(Exists(moved + "/c.fon"));
  ASSERT_EQ(rename(moved.c_str(), destination.path().c_str()), 0);
}

}  // namespace
