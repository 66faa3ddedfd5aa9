// SPDX-License-Identifier: MIT
// The source list's XLFD column: the line of the source directory's
// fonts.dir, else the name the font itself holds, read while the window is
// idle; the filter's patterns match it. And the .fon files it lists by
// name until read.
#include <wx/textctrl.h>

#include "convert/FontStatus.h"
#include "operations/ConvertFont.h"
#include "support/gui/CommandWindow.h"

namespace {

using namespace main_ids;
using namespace testing_support;

std::string Named(const std::string& family, const std::string& weight) {
  return "-test-" + family + "-" + weight + "-r-normal--10-100-75-75-c-80-iso8859-1";
}

class SourceListTest : public CommandWindowTest {
 protected:
  // The XLFD column of every row as drawn; "(dim)" marks one not known yet.
  std::vector<std::string> Column() {
    std::vector<std::string> out;
    for (unsigned i = 0; i < List(kBdfList)->GetCount(); ++i) {
      const FileListBox::Detail detail = List(kBdfList)->DetailAt(int(i));
      out.push_back(detail.dim ? "(dim) " + detail.text : detail.text);
    }
    return out;
  }
  void Filter(const std::string& text) { dialog_->Item<wxTextCtrl>(kBdfFilter)->SetValue(text); }
};

// The index speaks for the fonts it lists, as the X server would name them
// (even where the font's own FONT differs); the others are read. A pattern
// matches the name of either kind, letter case aside, and a font learned
// after the pattern was typed joins the list it matches.
TEST_F(SourceListTest, EachSourceShowsItsXlfdAndPatternsMatchIt) {
  WriteFile(source / "fixed.bdf", SimpleBdf(Named("fixed", "medium"), 32, 126));
  WriteFile(source / "fixedb.bdf", SimpleBdf(Named("fixed", "medium"), 32, 126));
  WriteFile(source / "own.bdf", SimpleBdf(Named("own", "bold"), 32, 126));
  WriteFile(source / "plain.bdf", SimpleBdf(Named("plain", "medium"), 32, 126));
  WriteFile(source / "broken.bdf", "not a font");
  WriteFile(source / "fonts.dir", "2\nfixed.bdf " + Named("fixed", "medium") + "\nfixedb.bdf " +
                                      Named("fixed", "Bold") + "\n");
  Open();
  const std::vector<std::string> names = {"broken.bdf", "fixed.bdf", "fixedb.bdf", "own.bdf",
                                          "plain.bdf"};
  EXPECT_EQ(Names(kBdfList), names);
  Filter("*bold*");
  EXPECT_EQ(Names(kBdfList), (std::vector<std::string>{"fixedb.bdf"}));
  LetIdle();
  EXPECT_EQ(Names(kBdfList), (std::vector<std::string>{"fixedb.bdf", "own.bdf"}));
  Filter("");
  EXPECT_EQ(Column(), (std::vector<std::string>{"", Named("fixed", "medium"), Named("fixed", "Bold"),
                                                Named("own", "bold"), Named("plain", "medium")}));
  Filter("-TEST-*-MEDIUM-*");
  EXPECT_EQ(Names(kBdfList), (std::vector<std::string>{"fixed.bdf", "plain.bdf"}));
  Filter("*.bdf");
  EXPECT_EQ(Names(kBdfList), names);
}

// A .fon file is listed by its name: one the directory's fonts.dir lists
// is a converted font and stays out unread; any other is read when the
// window is idle and leaves the list when it is no Windows raster font.
// The selection of the others stays.
TEST_F(SourceListTest, FonFilesAreToldApartWhenRead) {
  WriteFile(source / "a.bdf", SimpleBdf(Named("a", "medium"), 32, 126));
  WriteFile(source / "fonts.dir", "0     \r\n");
  std::string converted;
  ASSERT_EQ(ConvertFont(source.path(), source / "a.bdf", converted, 2), Successful);
  WriteFile(source / "unlisted.fon", ReadFile(source / converted));
  WriteFile(source / "junk.fon", "MZ not a font");
  Open();
  EXPECT_EQ(Names(kBdfList), (std::vector<std::string>{"a.bdf", "junk.fon", "unlisted.fon"}));
  Select(kBdfList, {"a.bdf", "unlisted.fon"});
  LetIdle();
  EXPECT_EQ(Names(kBdfList), (std::vector<std::string>{"a.bdf"}));
  EXPECT_EQ(SelectedNames(kBdfList), (std::vector<std::string>{"a.bdf"}));
  EXPECT_EQ(Column(), (std::vector<std::string>{Named("a", "medium")}));
}

}  // namespace
