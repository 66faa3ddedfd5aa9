// SPDX-License-Identifier: MIT
// Check Directory and Find by Name from the main window: the verdicts and
// the names are the command-line tool's, in a list; a name found selects
// its file.
#include <wx/textctrl.h>

#include <sstream>

#include "fontdb/gui/DirectoryCommands.h"
#include "operations/ConvertFont.h"
#include "platform/wx/ReportDialog.h"
#include "support/gui/CommandWindow.h"
#include "support/gui/ControlsInView.h"

namespace {

using namespace main_ids;
using namespace testing_support;

// The tool's output lines, each split at its first ": " (check) or its
// first TAB (list).
std::vector<ReportDialog::Row> Split(const std::string& output, const std::string& separator) {
  std::vector<ReportDialog::Row> rows;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    const size_t at = line.find(separator);
    rows.push_back({line.substr(0, at), at == std::string::npos ? "" : line.substr(at + separator.size())});
  }
  return rows;
}

class DirectoryCommandsTest : public CommandWindowTest {
 protected:
  void SetUp() override {
    CommandWindowTest::SetUp();
    WriteFile(destination / "fonts.dir", "0     \r\n");
    for (const char* family : {"alpha", "beta", "gamma"}) {
      const std::string bdf = source / (std::string(family) + ".bdf");
      WriteFile(bdf, SimpleBdf(Xlfd(family), 32, 126));
      std::string resultName;
      ASSERT_EQ(ConvertFont(destination.path(), bdf, resultName, kTypeBdf), Successful);
    }
  }
  std::string Cli(const std::vector<std::string>& args, int status = 0) {
    std::vector<std::string> argv{GLYPHDESK_CLI_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string output;
    EXPECT_EQ(RunProgram(argv, &output), status) << args.front();
    return output;
  }
  // Runs the command and hands its ReportDialog to look, answered Close.
  void ExpectReport(int command, const std::function<void(ReportDialog&)>& look) {
    bool seen = false;
    STRICT_TEST_DIALOG(Command(command), ExpectDialog<ReportDialog>(wxID_CLOSE, [&](ReportDialog* shown) {
                         seen = true;
                         look(*shown);
                       }));
    EXPECT_TRUE(seen);
  }
};

TEST_F(DirectoryCommandsTest, ADirectoryTheServerTakesAsItIsIsSaidSoInAMessage) {
  Open();
  STRICT_TEST_DIALOG(Command(res::kCmdCheckDirectory),
                     ExpectMessage(NoSlash(destination.path()) +
                                       ": the X server takes this font directory as it is.",
                                   wxICON_INFORMATION));
}

TEST_F(DirectoryCommandsTest, CheckListsTheToolsVerdictsWithLineAndReason) {
  const std::string dir = NoSlash(destination.path());
  const struct {
    const char* what;
    std::string index;
    int status;
    std::string verdict;
    std::string firstPlace;
  } cases[] = {
      {"an entry of a missing file",
       "2\nalpha.fon " + Xlfd("alpha") + "\nmissing.fon " + Xlfd("gone") + "\n", 0,
       ": the X server takes this font directory, but ignores or misreads what is listed here.",
       "fonts.dir:3"},
      {"no entry count", "many\nalpha.fon " + Xlfd("alpha") + "\n", 1,
       ": the X server would refuse this font directory.", "fonts.dir:1"},
  };
  Open();
  for (const auto& c : cases) {
    WriteFile(destination / "fonts.dir", c.index);
    const std::vector<ReportDialog::Row> printed = Split(Cli({"check", dir}, c.status), ": ");
    ASSERT_FALSE(printed.empty()) << c.what;
    ExpectReport(res::kCmdCheckDirectory, [&](ReportDialog& shown) {
      EXPECT_EQ(shown.Rows(), printed) << c.what;
      EXPECT_EQ(shown.Text(), dir + c.verdict) << c.what;
      ASSERT_FALSE(shown.Rows().empty());
      EXPECT_EQ(shown.Rows()[0][0], destination / c.firstPlace) << c.what;
      shown.SetSize(RoomOn(800, 600));
      shown.Layout();
      ExpectControlsInView(shown);
    });
  }
}

class FindByNameTest : public DirectoryCommandsTest {
 protected:
  void SetUp() override {
    DirectoryCommandsTest::SetUp();
    WriteFile(destination / "fonts.ali", "FILE_NAMES_ALIASES\nsecond " + Xlfd("beta") + "\n");
    Open();
  }
};

TEST_F(FindByNameTest, PatternsFindWhatTheToolLists) {
  const std::string dir = NoSlash(destination.path());
  ExpectReport(res::kCmdFindByName, [&](ReportDialog& shown) {
    for (const std::string pattern : {"*", "*-beta-*", "-test-*-medium-r-*", "gam?a"}) {
      if (pattern != "*") shown.RunQuery(pattern);
      std::vector<ReportDialog::Row> listed = Split(Cli({"list", dir, pattern}), "\t");
      // The tool writes an alias's target after "alias".
      for (ReportDialog::Row& row : listed)
        if (row[1].rfind("alias\t", 0) == 0) row[1] = "alias of " + row[1].substr(6);
      EXPECT_EQ(shown.Rows(), listed) << pattern;
      EXPECT_EQ(shown.Text(), std::to_string(listed.size()) + " of the names of " + dir + " match " +
                                  pattern + ".")
          << pattern;
    }
    shown.RunQuery("*nothing*");
    EXPECT_TRUE(shown.Rows().empty());
    EXPECT_EQ(shown.Text(), "No name of " + dir + " matches *nothing*.");
    shown.SetSize(RoomOn(800, 600));
    shown.Layout();
    ExpectControlsInView(shown);
  });
}

TEST_F(FindByNameTest, ANameFoundSelectsItsFileEvenPastTheFilter) {
  // The filter shows gamma alone: beta's file is shown again to be selected.
  dialog_->SetDlgItemText(kFonFilter, "gamma");
  dialog_->destination().ApplyFilter();
  ASSERT_EQ(Names(kFonList), std::vector<std::string>{"gamma.fon"});
  const struct {
    std::string pattern;
    std::string selected;
  } cases[] = {{"*-beta-*", "beta.fon"}, {"second", "beta.fon"}, {"*-alpha-*", "alpha.fon"}};
  for (const auto& c : cases) {
    ExpectReport(res::kCmdFindByName, [&](ReportDialog& shown) {
      shown.RunQuery(c.pattern);
      ASSERT_EQ(shown.Rows().size(), 1u) << c.pattern;
      shown.SelectRow(0);
    });
    EXPECT_EQ(SelectedNames(kFonList), std::vector<std::string>{c.selected}) << c.pattern;
    EXPECT_TRUE(dialog_->IsDlgItemEnabled(kDelete)) << c.pattern;
  }
  EXPECT_EQ(dialog_->GetDlgItemText(kFonFilter), "");
}

TEST_F(FindByNameTest, ADirectoryWithoutIndexOrAliasesIsSaidSo) {
  const ScratchDir empty;
  dialog_->destination().SetDirectory(NoSlash(empty.path()));
  ExpectReport(res::kCmdFindByName, [&](ReportDialog& shown) {
    EXPECT_TRUE(shown.Rows().empty());
    EXPECT_EQ(shown.Text(), NoSlash(empty.path()) + ": no fonts.dir and no alias file");
  });
}

}  // namespace
