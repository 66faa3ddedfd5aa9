// SPDX-License-Identifier: MIT
// A batch puts its fonts in place a group at a time: what it leaves must be
// what converting the same sources one at a time leaves.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "convert/FontFileType.h"
#include "convert/FontStatus.h"
#include "operations/FontOperations.h"
#include "platform/posix/Files.h"
#include "support/TestFiles.h"

namespace {

using testing_support::Exists;
using testing_support::ReadFile;
using testing_support::ScratchDir;
using testing_support::SimpleBdf;
using testing_support::WriteFile;

std::string Xlfd(const std::string& family) {
  return "-misc-" + family + "-medium-r-normal--10-100-75-75-c-80-iso8859-1";
}

// Every entry of a directory with its bytes: fonts.dir as text, a font by
// its size and a hash, which keep a difference readable.
std::map<std::string, std::string> Snapshot(const std::string& directory) {
  std::map<std::string, std::string> files;
  for (const std::string& name : testing_support::DirectoryNames(directory)) {
    const std::string bytes = ReadFile(platform::WithSlash(directory) + name);
    files[name] = name == "fonts.dir" ? bytes
                                      : std::to_string(bytes.size()) + " bytes, hash " +
                                            std::to_string(std::hash<std::string>()(bytes));
  }
  return files;
}

// What a front end learns of one source, the directory left out.
std::string Described(const ConvertedSource& done) {
  std::string text = std::to_string(int(done.result)) + "/" + std::to_string(done.status);
  for (const std::string& name : done.resultNames) text += " made " + name;
  for (const std::string& kept : done.keptOutputs) text += " kept " + platform::BaseName(kept);
  return text;
}

struct SequenceCase {
  const char* label;
  std::vector<std::string> sources;  // paths under the source directory
  bool replace;
  // Files the destination holds before the batch: name and contents, a
  // converted font for "<font>:" + source path.
  std::vector<std::pair<std::string, std::string>> before;
};

TEST(BatchConversionTest, LeavesWhatOneAtATimeLeaves) {
  std::vector<std::string> many;
  for (int i = 0; i < 150; ++i) many.push_back("m/f" + std::to_string(i) + ".bdf");
  const std::vector<SequenceCase> cases = {
      {"new fonts", {"a.bdf", "b.bdf", "c.bdf"}, false, {}},
      {"one output twice, replaced", {"a.bdf", "b.bdf", "y/a.bdf", "c.bdf"}, true, {}},
      {"one output twice, kept", {"a.bdf", "b.bdf", "y/a.bdf"}, false, {}},
      {"outputs that differ by letter case", {"A.bdf", "b.bdf", "a.bdf"}, true, {}},
      {"outputs that differ by letter case, kept", {"a.bdf", "A.bdf"}, false, {}},
      {"a file of another letter case on disk", {"b.bdf"}, true, {{"B.fon", "<font>:y/b.bdf"}}},
      {"a kept file without its line", {"a.bdf", "b.bdf", "c.bdf"}, false,
       {{"b.fon", "<font>:b.bdf"}}},
      {"more fonts than a group", many, false, {}},
      {"a Windows font among them", {"a.bdf", "w.fon", "c.bdf"}, false, {}},
  };
  ScratchDir source;
  ASSERT_EQ(mkdir((source / "y").c_str(), 0755), 0);
  ASSERT_EQ(mkdir((source / "m").c_str(), 0755), 0);
  for (const char* family : {"a", "b", "c", "A"}) {
    WriteFile(source / (std::string(family) + ".bdf"), SimpleBdf(Xlfd(family), 0x41, 0x43));
    WriteFile(source / ("y/" + std::string(family) + ".bdf"),
              SimpleBdf(Xlfd(std::string("y") + family), 0x41, 0x42));
  }
  {
    // A Windows raster font as another program writes it: one of ours
    // with the resource that marks it as ours renamed.
    ScratchDir scratch;
    WriteFile(scratch / "fonts.dir", "0     \r\n");
    WriteFile(scratch / "w.bdf", SimpleBdf(Xlfd("w"), 0x41, 0x43));
    ConvertSourceFile(scratch.path(), scratch / "w.bdf", kTypeBdfFile,
                      [](const std::string&) { return true; });
    std::string fon = ReadFile(scratch / "w.fon");
    const size_t marker = fon.find("\x04SNF2");
    ASSERT_NE(marker, std::string::npos);
    fon[marker + 4] = 'X';
    WriteFile(source / "w.fon", fon);
  }
  for (size_t i = 0; i < many.size(); ++i)
    WriteFile(source / many[i], SimpleBdf(Xlfd("m" + std::to_string(i)), 0x41, 0x41));
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.label);
    ScratchDir single, batched, inOneWorker, inThreeWorkers;
    for (ScratchDir* dir : {&single, &batched, &inOneWorker, &inThreeWorkers}) {
      WriteFile(*dir / "fonts.dir", "0     \r\n");
      for (const auto& [name, contents] : c.before) {
        if (contents.rfind("<font>:", 0) != 0) {
          WriteFile(*dir / name, contents);
          continue;
        }
        // A converted font under that name, without its line.
        ScratchDir scratch;
        WriteFile(scratch / "fonts.dir", "0     \r\n");
        const std::string from = source / contents.substr(7);
        ConvertSourceFile(scratch.path(), from, kTypeBdfFile, [](const std::string&) { return true; });
        WriteFile(*dir / name, ReadFile(scratch / (platform::BaseName(from).substr(0, 1) + ".fon")));
      }
    }
    const auto policy = [&](const std::string&) { return c.replace; };
    std::vector<std::string> one, group;
    for (const std::string& path : c.sources)
      one.push_back(
          Described(ConvertSourceFile(single.path(), source / path, FontFileType(path), policy)));
    {
      BatchConversion batch(batched.path());
      for (const std::string& path : c.sources)
        group.push_back(Described(batch.Convert(source / path, FontFileType(path), policy)));
      EXPECT_TRUE(batch.Commit().ok());
    }
    EXPECT_EQ(group, one);
    EXPECT_EQ(Snapshot(batched.path()), Snapshot(single.path()));

    // The same with the sources announced, read and built by one worker
    // process and by three: the same answers, files and lines.
    for (const size_t jobs : {size_t(1), size_t(3)}) {
      SCOPED_TRACE(std::to_string(jobs) + " worker processes");
      ScratchDir& workers = jobs == 1 ? inOneWorker : inThreeWorkers;
      std::vector<std::string> announced;
      BatchConversion batch(workers.path(), jobs);
      std::vector<std::pair<std::string, int>> sources;
      for (const std::string& path : c.sources) sources.emplace_back(source / path, FontFileType(path));
      batch.Announce(sources);
      for (const std::string& path : c.sources)
        announced.push_back(Described(batch.Convert(source / path, FontFileType(path), policy)));
      EXPECT_TRUE(batch.Commit().ok());
      EXPECT_EQ(announced, one);
      EXPECT_EQ(Snapshot(workers.path()), Snapshot(single.path()));
    }
  }
}

// A font of a group that cannot take its name is named, and the others of
// the group are in place and listed all the same; an index that refuses
// the group's lines names them all, their files in place.
TEST(BatchConversionTest, AFontThatCannotBePutInPlaceIsNamed) {
  ScratchDir source, destination;
  WriteFile(destination / "fonts.dir", "0     \r\n");
  for (const char* family : {"a", "b", "c"})
    WriteFile(source / (std::string(family) + ".bdf"), SimpleBdf(Xlfd(family), 0x41, 0x42));
  const auto replace = [](const std::string&) { return true; };
  {
    BatchConversion batch(destination.path());
    for (const char* name : {"a.bdf", "b.bdf", "c.bdf"})
      ASSERT_EQ(batch.Convert(source / name, kTypeBdfFile, replace).result, SourceOutcome::kDone);
    // Until its group is committed, a new font has no name of its own.
    EXPECT_FALSE(Exists(destination / "a.fon"));
    // Something takes b's name meanwhile: a directory is never replaced.
    ASSERT_EQ(mkdir((destination / "b.fon").c_str(), 0755), 0);
    const BatchCommit committed = batch.Commit();
    EXPECT_EQ(committed.status, FonWriteError);
    EXPECT_EQ(committed.notWritten, std::vector<std::string>{"b.fon"});
    EXPECT_TRUE(committed.notListed.empty());
  }
  EXPECT_EQ(ReadFile(destination / "fonts.dir"),
            "2     \r\na.fon\t" + Xlfd("a") + "\r\nc.fon\t" + Xlfd("c") + "\r\n");
  EXPECT_EQ(testing_support::DirectoryNames(destination.path()),
            (std::vector<std::string>{"a.fon", "b.fon", "c.fon", "fonts.dir"}));

  ScratchDir again;
  WriteFile(again / "fonts.dir", "0     \r\n");
  BatchConversion batch(again.path());
  for (const char* name : {"a.bdf", "b.bdf"}) batch.Convert(source / name, kTypeBdfFile, replace);
  // The index turns into what no writer may replace before the group is done.
  ASSERT_EQ(unlink((again / "fonts.dir").c_str()), 0);
  ASSERT_EQ(mkfifo((again / "fonts.dir").c_str(), 0644), 0);
  const BatchCommit committed = batch.Commit();
  EXPECT_EQ(committed.notListed, (std::vector<std::string>{"a.fon", "b.fon"}));
  EXPECT_TRUE(committed.notWritten.empty());
  EXPECT_NE(committed.status, Successful);
  EXPECT_TRUE(Exists(again / "a.fon"));
  EXPECT_TRUE(Exists(again / "b.fon"));
}

// The workers write the files of the sources ahead: the files of sources
// passed over, and of those announced but never converted once the batch
// ends, go with it.
TEST(BatchConversionTest, FilesWrittenAheadAndNotTakenLeaveNothing) {
  ScratchDir source, destination;
  WriteFile(destination / "fonts.dir", "0     \r\n");
  std::vector<std::pair<std::string, int>> sources;
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    WriteFile(source / (std::string(name) + ".bdf"), SimpleBdf(Xlfd(name), 32, 40));
    sources.emplace_back(source / (std::string(name) + ".bdf"), kTypeBdfFile);
  }
  const auto replace = [](const std::string&) { return true; };
  {
    BatchConversion batch(destination.path(), 2);
    batch.Announce(sources);
    EXPECT_EQ(batch.Convert(sources[0].first, kTypeBdfFile, replace).status, Successful);
    EXPECT_EQ(batch.Convert(sources[3].first, kTypeBdfFile, replace).status, Successful);
    EXPECT_TRUE(batch.Commit().ok());
  }
  EXPECT_EQ(testing_support::DirectoryNames(destination.path()),
            (std::vector<std::string>{"a.fon", "d.fon", "fonts.dir"}));
}

// The state letter of a process (/proc/PID/stat): 'S' while it waits.
char ProcessState(int pid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t close = stat.rfind(')');
  return close == std::string::npos || close + 2 >= stat.size() ? '?' : stat[close + 2];
}

// A worker process killed in the middle of a batch fails the font in its
// hands alone: nothing of it is placed or left under a temporary name, and
// the fonts before and after it are in place and listed. The worker is
// killed once it has answered for the first font and waits for the next,
// so that the first font's answer, already sent, is the batch's, and the
// second goes to a process that has ended.
TEST(BatchConversionTest, AKilledWorkerFailsItsFontAlone) {
  const std::string misc = "/usr/share/fonts/X11/misc/";
  const std::vector<std::string> names = {"6x13.pcf.gz", "7x13.pcf.gz", "8x13.pcf.gz", "9x15.pcf.gz"};
  for (const std::string& name : names)
    if (!Exists(misc + name)) GTEST_SKIP() << misc + name << " is not installed";
  ScratchDir destination;
  WriteFile(destination / "fonts.dir", "0     \r\n");
  const auto replace = [](const std::string&) { return true; };
  BatchConversion batch(destination.path(), 1);
  std::vector<std::pair<std::string, int>> sources;
  for (const std::string& name : names) sources.emplace_back(misc + name, FontFileType(name));
  batch.Announce(sources);
  const int worker = batch.WorkerProcessOf(misc + names[0]);
  ASSERT_GT(worker, 0);
  for (int tries = 0; ProcessState(worker) != 'S' && tries < 10000; ++tries) usleep(1000);
  ASSERT_EQ(ProcessState(worker), 'S') << "the worker never waited for its next font";
  ASSERT_EQ(kill(worker, SIGKILL), 0);

  std::vector<int> statuses;
  for (const std::string& name : names)
    statuses.push_back(batch.Convert(misc + name, FontFileType(name), replace).status);
  EXPECT_EQ(statuses, (std::vector<int>{Successful, WorkerLost, Successful, Successful}));
  EXPECT_TRUE(batch.Commit().ok());
  EXPECT_EQ(testing_support::DirectoryNames(destination.path()),
            (std::vector<std::string>{"6x13.fon", "8x13.fon", "9x15.fon", "fonts.dir"}));
  EXPECT_GT(ReadFile(destination / "8x13.fon").size(), size_t(1) << 20);
  const std::string index = ReadFile(destination / "fonts.dir");
  EXPECT_EQ(index.substr(0, 8), "3     \r\n");
  EXPECT_EQ(index.find("7x13"), std::string::npos);
}

}  // namespace
