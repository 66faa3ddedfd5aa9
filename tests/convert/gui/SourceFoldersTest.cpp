// SPDX-License-Identifier: MIT
// A Convert batch of sources selected in several folders: each folder's
// selection stays when the tree goes to another, and two sources of one
// output name are told apart by their folder and resolution.
#include <wx/choice.h>

#include "convert/ConvertedFontInfo.h"
#include "platform/wx/ChoiceGroupsDialog.h"
#include "support/gui/CommandWindow.h"

namespace {

using namespace main_ids;
using namespace testing_support;

const std::string kConverted = "Total Number of BDF/PCF Files Converted : ";

std::string XlfdAt(const std::string& family, int dpi) {
  const std::string d = std::to_string(dpi);
  return "-test-" + family + "-bold-r-normal--12-120-" + d + "-" + d + "-p-70-iso8859-1";
}

// The texts of every drop-down list in window, in order.
std::vector<std::string> Choices(wxWindow* window) {
  std::vector<std::string> out;
  for (wxWindow* child : window->GetChildren()) {
    if (auto* choice = dynamic_cast<wxChoice*>(child))
      for (unsigned i = 0; i < choice->GetCount(); ++i)
        out.push_back(choice->GetString(i).ToStdString(wxConvUTF8));
    for (const std::string& text : Choices(child)) out.push_back(text);
  }
  return out;
}

class SourceFoldersTest : public CommandWindowTest {
 protected:
  void SetUp() override {
    CommandWindowTest::SetUp();
    for (int dpi : {75, 100}) {
      const std::string folder = Folder(dpi);
      ASSERT_EQ(RunProgram({"mkdir", "-p", folder}), 0);
      WriteFile(folder + "/helvB12.bdf", SimpleBdf(XlfdAt("helvetica", dpi), 32, 126));
    }
    WriteFile(Folder(75) + "/courB10.bdf", SimpleBdf(XlfdAt("courier", 75), 32, 126));
    WriteFile(Folder(100) + "/timB10.bdf", SimpleBdf(XlfdAt("times", 100), 32, 126));
    // The 75dpi folder's names come from its index, the 100dpi folder's
    // from the fonts.
    WriteFile(Folder(75) + "/fonts.dir", "2\ncourB10.bdf " + XlfdAt("courier", 75) + "\nhelvB12.bdf " +
                                             XlfdAt("helvetica", 75) + "\n");
    WriteFile(destination / "fonts.dir", "0     \r\n");
    Open();
  }
  std::string Folder(int dpi) const { return source / (std::to_string(dpi) + "dpi"); }
  void GoTo(const std::string& folder) {
    ASSERT_TRUE(dialog_->sources().tree().SelectPath(folder, true)) << folder;
    ASSERT_EQ(dialog_->sources().directory(), folder);
  }
  std::string Status() { return dialog_->GetDlgItemText(kBdfStatus); }
};

TEST_F(SourceFoldersTest, SelectionsOfSeveralFoldersMakeOneBatch) {
  GoTo(Folder(75));
  Select(kBdfList, {"courB10.bdf", "helvB12.bdf"});
  dialog_->sources().OnSelChange();
  GoTo(Folder(100));
  EXPECT_EQ(SelectedNames(kBdfList), std::vector<std::string>{});
  EXPECT_EQ(Status(), "0 of 2 selected; 2 more selected in other folders");
  // A narrow window cuts the line; its tooltip has the whole of it.
  EXPECT_EQ(dialog_->GetDlgItem(kBdfStatus)->GetToolTipText().utf8_string(), Status());
  // Those of the other folder alone are a batch to convert.
  EXPECT_TRUE(dialog_->IsDlgItemEnabled(kConvert));
  // Back in the first folder its selection is there again, and counted
  // there only.
  GoTo(Folder(75));
  EXPECT_EQ(SelectedNames(kBdfList), (std::vector<std::string>{"courB10.bdf", "helvB12.bdf"}));
  EXPECT_EQ(Status(), "2 of 2 selected");
  GoTo(Folder(100));
  Select(kBdfList, {"helvB12.bdf", "timB10.bdf"});
  dialog_->sources().OnSelChange();
  EXPECT_EQ(Status(), "2 of 2 selected; 2 more selected in other folders");

  // The two helvB12 are told apart by folder and resolution; the 100dpi one
  // is chosen.
  const std::vector<std::string> offered = {Folder(75) + "/helvB12.bdf (75 dpi)",
                                            Folder(100) + "/helvB12.bdf (100 dpi)"};
  STRICT_TEST_DIALOG(Press(kConvert),
                     ExpectDialog<ChoiceGroupsDialog>(wxID_OK,
                                                      [&](ChoiceGroupsDialog* d) {
                                                        ASSERT_EQ(d->GroupCount(), 1u);
                                                        EXPECT_EQ(Choices(d), offered);
                                                        d->Choose(0, 1);
                                                      }),
                     ExpectMessage(kConverted + "3", wxICON_INFORMATION));
  EXPECT_EQ(Names(kFonList), (std::vector<std::string>{"courB10.fon", "helvB12.fon", "timB10.fon"}));
  std::string dir = destination.path(), name;
  ConvertedFontName(dir, "helvB12.fon", name);
  EXPECT_EQ(name, XlfdAt("helvetica", 100));
  // The batch took the other folder's selection with it.
  EXPECT_EQ(Status(), "2 of 2 selected");
  GoTo(Folder(75));
  EXPECT_EQ(SelectedNames(kBdfList), std::vector<std::string>{});
}

}  // namespace
