// The main window's Convert, Delete and Build FONTS.DIR when the disk
// refuses a write part way: a file size limit in this process makes a write
// fail with EFBIG after some bytes went out, as on a full disk. Each case
// checks the message the user gets and compares the index, the alias file
// and the earlier .FON files byte for byte with what they were before.
#include <map>

#include "convert/CConfirmDlg.h"
#include "convert/ConvertFont.h"
#include "support/gui/CommandWindow.h"

namespace {

using namespace main_ids;
using namespace testing_support;

std::string Xlfd(const std::string& family) {
  return "-test-" + family + "-medium-r-normal--10-100-75-75-c-80-iso8859-1";
}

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
  // Pads the index with comment lines to size bytes, so that a limit can
  // sit between the size of a new .FON file and that of the index.
  void PadIndex(size_t size) {
    std::string index = ReadFile(destination / "fonts.dir");
    while (index.size() < size) index += "! padding of the index\r\n";
    WriteFile(destination / "fonts.dir", index);
    Snapshot();
  }
  void Snapshot() {
    for (const char* name : {"fonts.dir", "fonts.ali", "one.fon", "two.fon"})
      before_[name] = ReadFile(destination / name);
  }
  void ExpectUnchanged(std::vector<std::string> names = {}) {
    if (names.empty()) names = {"fonts.dir", "fonts.ali", "one.fon", "two.fon"};
    for (const std::string& name : names) {
      ASSERT_FALSE(before_[name].empty()) << name;
      EXPECT_EQ(ReadFile(destination / name), before_[name]) << name << " changed";
    }
  }
  // Converts big.bdf with the window, each file limited to limit bytes.
  void ConvertBigWithLimit(unsigned long long limit) {
    Open();
    Select(kBdfList, {"big.bdf"});
    FileSizeLimit cut(limit);
    STRICT_TEST_DIALOG(Press(kConvert),
                       ExpectMessage(StringText(ids::kConvertDiskError), wxICON_INFORMATION));
  }

  std::map<std::string, std::string> before_;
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
  WriteFile(destination / "fonts.dir", before_["fonts.dir"]);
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

}  // namespace
