// SPDX-License-Identifier: MIT
// The main window's Convert, Delete and Build FONTS.DIR when the disk
// refuses a write part way: a file size limit in this process makes a write
// fail with EFBIG after some bytes went out, as on a full disk. Each case
// checks the message the user gets and compares the index, the alias file
// and the earlier .FON files byte for byte with what they were before.
#include <sys/stat.h>
#include <unistd.h>

#include "convert/gui/CConfirmDlg.h"
#include "operations/ConvertFont.h"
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
  // Converts big.bdf with the window, each file limited to limit bytes.
  void ConvertBigWithLimit(unsigned long long limit) {
    Open();
    Select(kBdfList, {"big.bdf"});
    FileSizeLimit cut(limit);
    STRICT_TEST_DIALOG(Press(kConvert),
                       ExpectMessage(StringText(ids::kConvertDiskError), wxICON_INFORMATION));
  }

  FilesSnapshot before_{destination.path(), {"fonts.dir", "fonts.ali", "one.fon", "two.fon"}};
};

TEST_F(DiskFailureTest, ConvertCutShortInTheFonFile) {
  ConvertBigWithLimit(4096);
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
  ConvertBigWithLimit(converted.size() + 4096);
  ExpectUnchanged();
  EXPECT_EQ(ReadFile(destination / "big.fon"), converted);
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
  STRICT_TEST_DIALOG(Press(kConvert), ExpectDialog<CConfirmDlg>(IDYES, moveAway),
                     ExpectMessage(StringText(ids::kConvertDiskError), wxICON_INFORMATION));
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
