// SPDX-License-Identifier: MIT
// The main window's Convert, Delete and Build FONTS.DIR when the disk
// refuses a write part way: a file size limit in this process makes a write
// fail with EFBIG after some bytes went out, as on a full disk. Each case
// checks the message the user gets and compares the index, the alias file
// and the earlier .FON files byte for byte with what they were before.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "convert/gui/CConfirmDlg.h"
#include "operations/ConvertFont.h"
#include "operations/FailureText.h"
#include "support/gui/CommandWindow.h"

namespace {

using namespace main_ids;
using namespace testing_support;

class DiskFailureTest : public CommandWindowTest {
 protected:
  void SetUp() override {
    CommandWindowTest::SetUp();
    WriteFile(destination / "fonts.dir", "0     \r\n");
    for (const char* name : {"one", "two"}) {
      const std::string bdf = source / (std::string(name) + ".bdf");
      WriteFile(bdf, SimpleBdf(Xlfd(name), 32, 40));
      std::string resultName;
      ASSERT_EQ(ConvertFont(destination.path(), bdf, resultName, kTypeBdf), Successful) << name;
      unlink(bdf.c_str());
    }
    WriteFile(destination / "fonts.ali", "FILE_NAMES_ALIASES\r\nfirst\t" + Xlfd("one") + "\r\n");
    // Many codes: a .FON file far larger than the small limits below.
    WriteFile(source / "big.bdf", SimpleBdf(Xlfd("big"), 32, 255));
    Snapshot();
  }
  void PadIndex(size_t size) {
    testing_support::PadIndex(destination.path(), size);
    Snapshot();
  }
  void Snapshot() { before_.Take(); }
  void ExpectUnchanged(std::vector<std::string> names = {}) {
    before_.ExpectUnchanged("", std::move(names));
  }
  // Converts sources with the window, each file limited to limit bytes:
  // the message names failed, the file that could not be written, says
  // why and counts the fonts in place.
  void ConvertWithLimit(unsigned long long limit, const std::vector<std::string>& sources,
                        const std::string& failed, int inPlace) {
    Open();
    Select(kBdfList, sources);
    FileSizeLimit cut(limit);
    STRICT_TEST_DIALOG(Press(kConvert),
                       ExpectMessage(failure_text::WriteFailure(failed, EFBIG, inPlace),
                                     wxICON_INFORMATION));
  }
  void ConvertBigWithLimit(unsigned long long limit, const std::string& failed) {
    ConvertWithLimit(limit, {"big.bdf"}, failed, 0);
  }

  FilesSnapshot before_{destination.path(), {"fonts.dir", "fonts.ali", "one.fon", "two.fon"}};
};

TEST_F(DiskFailureTest, ConvertCutShortInTheFonFile) {
  ConvertBigWithLimit(4096, destination / "big.fon");
  ExpectUnchanged();
  EXPECT_FALSE(Exists(destination / "big.fon"));
  EXPECT_EQ(Names(kFonList), (std::vector<std::string>{"one.fon", "two.fon"}));
}

TEST_F(DiskFailureTest, ConvertCutShortInTheIndex) {
  std::string resultName;
  ASSERT_EQ(ConvertFont(destination.path(), source / "big.bdf", resultName, kTypeBdf), Successful);
  const std::string converted = ReadFile(destination / "big.fon");
  unlink((destination / "big.fon").c_str());
  WriteFile(destination / "fonts.dir", before_.Before("fonts.dir"));
  PadIndex(converted.size() + 8192);

  // The .FON file fits under the limit, the index with its new line does
  // not: the font stays whole, without its line.
  ConvertBigWithLimit(converted.size() + 4096, destination / "fonts.dir");
  ExpectUnchanged();
  EXPECT_EQ(ReadFile(destination / "big.fon"), converted);
}

// The fonts converted before the one that failed are in place, with their
// lines, and the message counts them.
TEST_F(DiskFailureTest, ConvertCutShortCountsTheFontsInPlace) {
  WriteFile(source / "a.bdf", SimpleBdf(Xlfd("a"), 32, 40));
  ConvertWithLimit(4096, {"a.bdf", "big.bdf"}, destination / "big.fon", 1);
  EXPECT_TRUE(Contains(ReadFile(destination / "fonts.dir"), "a.fon\t" + Xlfd("a")));
  EXPECT_FALSE(Exists(destination / "big.fon"));
  EXPECT_EQ(Names(kFonList), (std::vector<std::string>{"a.fon", "one.fon", "two.fon"}));
}

TEST_F(DiskFailureTest, DeleteCutShortKeepsTheIndexAndTheOtherFonts) {
  PadIndex(8192);
  Open();
  Select(kFonList, {"one.fon"});
  FileSizeLimit cut(4096);
  STRICT_TEST_DIALOG(Press(kDelete),
                     ExpectDialog<CConfirmDlg>(IDYES),
                     ExpectMessage(StringText(ids::kDeleteDiskError), wxICON_INFORMATION));
  ExpectUnchanged({"fonts.dir", "fonts.ali", "two.fon"});
  // The font itself went before its line could: the list no longer shows it.
  EXPECT_FALSE(Exists(destination / "one.fon"));
  EXPECT_EQ(Names(kFonList), (std::vector<std::string>{"two.fon"}));
}

TEST_F(DiskFailureTest, BuildCutShortKeepsTheOldIndex) {
  PadIndex(8192);
  Open();
  FileSizeLimit cut(16);
  STRICT_TEST_DIALOG(Command(res::kCmdBuildFontsDir),
                     ExpectMessage(FormatString(ids::kBuildNoPermission,
                                                (destination.path() + "fonts.dir").c_str()),
                                   wxICON_EXCLAMATION));
  ExpectUnchanged();
}

// The destination moved away in the middle of a batch: the second source's
// output exists, so the window asks before converting it, and the directory
// goes while it asks. The font written before stays whole where the
// directory went, with its line, and nothing is made again at the old path.
TEST_F(DiskFailureTest, DestinationThatVanishesDuringABatch) {
  WriteFile(source / "a.bdf", SimpleBdf(Xlfd("a"), 32, 40));
  WriteFile(source / "b.bdf", SimpleBdf(Xlfd("b"), 32, 40));
  WriteFile(source / "c.bdf", SimpleBdf(Xlfd("c"), 32, 40));
  WriteFile(destination / "b.fon", "an older b");
  const std::string moved = NoSlash(destination.path()) + ".moved";
  Open();
  Select(kBdfList, {"a.bdf", "b.bdf", "c.bdf"});

  std::string indexWhenMoved, firstWhenMoved;
  bool renamed = false;
  const auto moveAway = [&](CConfirmDlg*) {
    indexWhenMoved = ReadFile(destination / "fonts.dir");
    firstWhenMoved = ReadFile(destination / "a.fon");
    renamed = rename(NoSlash(destination.path()).c_str(), moved.c_str()) == 0;
  };
  // b.fon waited for its group when the directory went: it is the file
  // that could not be put in place, after a.fon.
  STRICT_TEST_DIALOG(Press(kConvert), ExpectDialog<CConfirmDlg>(IDYES, moveAway),
                     ExpectMessage(failure_text::WriteFailure(destination / "b.fon", ENOENT, 1),
                                   wxICON_INFORMATION));
  ASSERT_TRUE(renamed);
  EXPECT_TRUE(Contains(indexWhenMoved, "a.fon\t")) << indexWhenMoved;
  EXPECT_EQ(ReadFile(moved + "/fonts.dir"), indexWhenMoved);
  EXPECT_EQ(ReadFile(moved + "/a.fon"), firstWhenMoved);
  EXPECT_EQ(ReadFile(moved + "/b.fon"), "an older b");
  EXPECT_FALSE(Exists(destination.path())) << "the window made the destination again";
  // The scratch directory removes its own path only.
  ASSERT_EQ(rename(moved.c_str(), NoSlash(destination.path()).c_str()), 0);
}

}  // namespace
