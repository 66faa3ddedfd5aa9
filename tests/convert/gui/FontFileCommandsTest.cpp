// SPDX-License-Identifier: MIT
// Font Properties and Export to BDF from the main window: what they show
// and write is what the command-line tool prints and writes of the same
// file.
#include <wx/filedlg.h>

#include <sstream>

#include "convert/gui/FontFileCommands.h"
#include "operations/ConvertFont.h"
#include "platform/wx/ReportDialog.h"
#include "support/gui/CommandWindow.h"
#include "support/gui/ControlsInView.h"

namespace {

using namespace main_ids;
using namespace testing_support;

std::vector<std::string> OutputLines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class FontFileCommandsTest : public CommandWindowTest {
 protected:
  void SetUp() override {
    CommandWindowTest::SetUp();
    WriteFile(destination / "fonts.dir", "0     \r\n");
    for (const char* family : {"alpha", "beta"}) {
      const std::string bdf = source / (std::string(family) + ".bdf");
      WriteFile(bdf, SimpleBdf(Xlfd(family), 32, 126, {"COPYRIGHT \"Made for a test\""}));
      std::string resultName;
      ASSERT_EQ(ConvertFont(destination.path(), bdf, resultName, kTypeBdf), Successful);
    }
    WriteFile(destination / "other.fon", "MZ not ours");
    Open();
  }
  bool MenuEnabled(int command) {
    dialog_->OnInitMenuPopup(dialog_->MenuPopup(1));
    return CDialog::IsMenuCommandEnabled(dialog_->MenuPopup(1), command);
  }
  std::string Cli(const std::vector<std::string>& args) {
    std::vector<std::string> argv{GLYPHDESK_CLI_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string output;
    EXPECT_EQ(RunProgram(argv, &output), 0) << args.front();
    return output;
  }
};

TEST_F(FontFileCommandsTest, OfferedForExactlyOneSelectedFont) {
  const struct {
    std::vector<std::string> selected;
    bool offered;
  } cases[] = {{{}, false}, {{"alpha.fon"}, true}, {{"alpha.fon", "beta.fon"}, false}};
  for (const auto& c : cases) {
    Select(kFonList, c.selected);
    dialog_->destination().OnSelChange();
    EXPECT_EQ(MenuEnabled(res::kCmdFontProperties), c.offered) << c.selected.size();
    EXPECT_EQ(MenuEnabled(res::kCmdExportBdf), c.offered) << c.selected.size();
  }
}

TEST_F(FontFileCommandsTest, PropertiesListWhatTheToolPrints) {
  Select(kFonList, {"beta.fon"});
  const std::vector<std::string> printed = OutputLines(Cli({"info", destination / "beta.fon"}));
  bool seen = false;
  wxTEST_DIALOG(Command(res::kCmdFontProperties),
                ExpectDialog<ReportDialog>(wxID_CLOSE, [&](ReportDialog* shown) {
                  seen = true;
                  std::vector<std::string> rows;
                  for (const ReportDialog::Row& row : shown->Rows()) rows.push_back(row.at(0));
                  EXPECT_EQ(rows, printed);
                  EXPECT_EQ(shown->Text(), destination / "beta.fon");
                  EXPECT_EQ(shown->GetTitle().ToStdString(), "Font Properties - beta.fon");
                  // Long lines and all: the dialog keeps its controls in
                  // view on a small screen and can grow.
                  EXPECT_TRUE(shown->HasFlag(wxRESIZE_BORDER));
                  shown->SetSize(RoomOn(800, 600));
                  shown->Layout();
                  ExpectControlsInView(*shown);
                }));
  EXPECT_TRUE(seen);
  ASSERT_GE(printed.size(), 4u);
  EXPECT_EQ(printed[0], "XLFD: " + Xlfd("beta"));
}

TEST_F(FontFileCommandsTest, AFileThatIsNoConvertedFontIsSaidSo) {
  Select(kFonList, {"other.fon"});
  for (int command : {res::kCmdFontProperties, res::kCmdExportBdf}) {
    STRICT_TEST_DIALOG(Command(command),
                       ExpectMessage(destination / "other.fon" + ": not a font converted by this program",
                                     wxICON_EXCLAMATION));
  }
}

TEST_F(FontFileCommandsTest, ExportWritesWhatTheToolWritesWhereTheUserSays) {
  Select(kFonList, {"alpha.fon"});
  ScratchDir out;
  const std::string chosen = out / "chosen.bdf";
  STRICT_TEST_DIALOG(Command(res::kCmdExportBdf),
                     ExpectDialog<wxFileDialog>(wxID_OK,
                                                [&](wxFileDialog* save) {
                                                  // Offered beside the sources, named as the font.
                                                  EXPECT_EQ(save->GetFilename().ToStdString(), "alpha.bdf");
                                                  EXPECT_EQ(save->GetDirectory().ToStdString(),
                                                            NoSlash(source.path()));
                                                  EXPECT_TRUE(save->HasFlag(wxFD_OVERWRITE_PROMPT));
                                                  save->SetPath(chosen);
                                                }),
                     ExpectMessage(chosen + " written.", wxICON_INFORMATION));
  EXPECT_EQ(ReadFile(chosen), Cli({"export", destination / "alpha.fon"}));
  EXPECT_NE(ReadFile(chosen).find("STARTFONT"), std::string::npos);
}

// A Windows raster font of one face (the fuzzers' seed) is offered under
// its face's name, the one the tool gives it in a folder.
TEST_F(FontFileCommandsTest, AWindowsFontOfOneFaceIsExportedUnderItsFacesName) {
  WriteFile(destination / "win.fon", ReadFile(std::string(GLYPHDESK_SOURCE_DIR) + "/fuzz/corpus/win_font/4x6.fon"));
  dialog_->destination().FillList();
  Select(kFonList, {"win.fon"});
  ScratchDir out, byTool;
  Cli({"export", destination / "win.fon", byTool.path()});
  const std::vector<std::string> written = DirectoryNames(byTool.path());
  ASSERT_EQ(written.size(), 1u);
  STRICT_TEST_DIALOG(Command(res::kCmdExportBdf),
                     ExpectDialog<wxFileDialog>(wxID_OK,
                                                [&](wxFileDialog* save) {
                                                  EXPECT_EQ(save->GetFilename().ToStdString(), written[0]);
                                                  save->SetPath(out / written[0]);
                                                }),
                     ExpectMessage(out / written[0] + " written.", wxICON_INFORMATION));
  EXPECT_EQ(ReadFile(out / written[0]), ReadFile(byTool / written[0]));
}

TEST_F(FontFileCommandsTest, AnExportThatCannotBeWrittenSaysWhyAndWritesNothing) {
  Select(kFonList, {"alpha.fon"});
  ScratchDir out;
  const std::string chosen = out / "no/such/dir/alpha.bdf";
  STRICT_TEST_DIALOG(Command(res::kCmdExportBdf),
                     ExpectDialog<wxFileDialog>(wxID_OK, [&](wxFileDialog* save) { save->SetPath(chosen); }),
                     ExpectDialog<wxMessageDialog>(wxID_OK, [&](wxMessageDialog* box) {
                       EXPECT_EQ(box->GetMessage().ToStdString().rfind(chosen + " could not be written: ", 0), 0u)
                           << box->GetMessage().ToStdString();
                     }));
  EXPECT_EQ(DirectoryNames(out.path()), std::vector<std::string>{});
}

}  // namespace
