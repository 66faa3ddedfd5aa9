// SPDX-License-Identifier: MIT
// Convert and Delete in the main window, on real directories and fonts.
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/progdlg.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "convert/gui/CConfirmDlg.h"
#include "convert/gui/ConvertCommands.h"
#include "convert/gui/SourceAliasOffer.h"
#include "convert/ConvertedFontInfo.h"
#include "fontdb/FontsDir.h"
#include "operations/ConvertFont.h"
#include "platform/wx/ReportDialog.h"
#include "platform/wx/UserSettings.h"
#include "viewer/gui/CShowFontDlg.h"
#include "support/gui/CommandWindow.h"

namespace {

using namespace main_ids;
using namespace testing_support;

const std::string kConverted = "Total Number of BDF/PCF Files Converted : ";
const std::string kDeleted = "Total Number of FON Files Deleted : ";
const std::string kEmptyIndex = "0     \r\n";

// The XLFD a .FON file carries; empty when it is no converted font.
std::string FontName(const std::string& directory, const std::string& file) {
  std::string dir = directory, name;
  ConvertedFontName(dir, file, name);
  return name;
}

// The confirmation dialog with the prompt and path it must show and the
// buttons it must offer; answers with answer. Each path asked is recorded.
ExpectDialog<CConfirmDlg> ExpectConfirm(int answer, const std::string& prompt,
                                        const std::string& path, bool several,
                                        std::vector<std::string>* asked = nullptr) {
  return ExpectDialog<CConfirmDlg>(answer, [=](CConfirmDlg* dialog) {
    EXPECT_EQ(dialog->GetDlgItemText(confirm_ids::kPrompt), prompt);
    // As shown: a path that is no UTF-8 reads as Latin-1.
    EXPECT_EQ(dialog->GetDlgItemText(confirm_ids::kPath), DisplayText(path).ToStdString(wxConvUTF8));
    EXPECT_TRUE(dialog->IsDlgItemEnabled(confirm_ids::kYes));
    EXPECT_TRUE(dialog->IsDlgItemEnabled(confirm_ids::kCancel));
    EXPECT_EQ(dialog->IsDlgItemEnabled(confirm_ids::kYesToAll), several);
    EXPECT_EQ(dialog->IsDlgItemEnabled(confirm_ids::kNo), several);
    if (asked) asked->push_back(dialog->GetDlgItemText(confirm_ids::kPath));
  });
}

// How many times a new index was renamed into place in a directory since
// the watch began: each rewrite of fonts.dir is one.
class IndexRewrites {
 public:
  explicit IndexRewrites(const std::string& directory) : fd_(inotify_init1(IN_NONBLOCK)) {
    inotify_add_watch(fd_, directory.c_str(), IN_MOVED_TO);
  }
  ~IndexRewrites() { close(fd_); }
  int Count() {
    alignas(inotify_event) char buffer[8192];
    ssize_t n;
    while ((n = read(fd_, buffer, sizeof buffer)) > 0)
      for (char* p = buffer; p < buffer + n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(p);
        if (event->len && std::string(event->name) == "fonts.dir") ++count_;
        p += sizeof(inotify_event) + event->len;
      }
    return count_;
  }

 private:
  int fd_;
  int count_ = 0;
};

// The end message of a cancelled batch.
std::string Cancelled(int converted, int left) {
  return "The conversion was cancelled.\n\nFonts converted : " + std::to_string(converted) +
         "\nFiles left unconverted : " + std::to_string(left);
}

// The progress dialog open now; null when there is none.
wxProgressDialog* OpenProgress() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* p = dynamic_cast<wxProgressDialog*>(w)) return p;
  return nullptr;
}

class ConvertTest : public CommandWindowTest {
 protected:
  void AddSource(const std::string& name, const std::string& family) {
    WriteFile(source / name, SimpleBdf(Xlfd(family), 32, 126));
  }
};

// An outline font becomes a file per size of the sizes box beside Convert,
// a console font its one file; sizes that give none stop the command before
// anything is converted, and the last good sizes come back at the next
// start.
TEST_F(ConvertTest, OutlineFontsConvertAtTheSizesOfTheBoxBesideConvert) {
  const std::string outline = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
  const std::string console = "/usr/share/consolefonts/Lat2-Terminus16.psf.gz";
  if (!Exists(outline) || !Exists(console)) GTEST_SKIP() << "the fonts are not installed";
  WriteFile(source / "DejaVuSansMono.ttf", ReadFile(outline));
  WriteFile(source / "Lat2-Terminus16.psf.gz", ReadFile(console));
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  Open();
  EXPECT_EQ(Names(kBdfList), (std::vector<std::string>{"DejaVuSansMono.ttf", "Lat2-Terminus16.psf.gz"}));
  auto* sizes = dialog_->Item<wxTextCtrl>(kOutlineSizes);
  ASSERT_TRUE(sizes);
  EXPECT_EQ(sizes->GetValue(), "12,14,16");

  // The preview shows the smallest of the sizes.
  sizes->ChangeValue("20,10");
  Select(kBdfList, {"DejaVuSansMono.ttf"});
  List(kBdfList)->SetAnchor(List(kBdfList)->FindNoCase("DejaVuSansMono.ttf"));
  bool previewed = false;
  wxTEST_DIALOG(Command(res::kCmdShowSourceFont),
                ExpectDialog<CShowFontDlg>(IDCANCEL, [&](CShowFontDlg* shown) {
                  previewed = true;
                  EXPECT_EQ(shown->font().xlfd,
                            "-misc-DejaVu Sans Mono-medium-r-normal--10-96-75-75-m-60-iso10646-1");
                }));
  EXPECT_TRUE(previewed);
  EXPECT_EQ(ReadFile(destination / "fonts.dir"), kEmptyIndex);

  sizes->ChangeValue("10,x");
  STRICT_TEST_DIALOG(Press(kConvert),
                     ExpectMessage("The sizes '10,x' are not pixel sizes from 4 to 128 separated by "
                                   "commas, such as 12,14,16.",
                                   wxICON_EXCLAMATION));
  EXPECT_EQ(ReadFile(destination / "fonts.dir"), kEmptyIndex);

  sizes->ChangeValue("20, 10");
  STRICT_TEST_DIALOG(Press(kConvert), ExpectMessage("The sizes '20, 10' are not pixel sizes from 4 "
                                                    "to 128 separated by commas, such as 12,14,16.",
                                                    wxICON_EXCLAMATION));
  sizes->ChangeValue("20,10");
  Select(kBdfList, {"DejaVuSansMono.ttf", "Lat2-Terminus16.psf.gz"});
  // The font maps codes past U+FFFF: the list after the batch says so.
  STRICT_TEST_DIALOG(Press(kConvert), ExpectMessage(kConverted + "3", wxICON_INFORMATION),
                     ExpectDialog<ReportDialog>(wxID_OK, [](ReportDialog* notes) {
                       EXPECT_EQ(notes->Rows(), (std::vector<ReportDialog::Row>{
                                                    {"DejaVuSansMono.ttf", "63 codes past U+FFFF cannot "
                                                                           "be held by an X font; left out"}}));
                     }));
  EXPECT_EQ(Names(kFonList), (std::vector<std::string>{"DejaVuSansMono-10.fon", "DejaVuSansMono-20.fon",
                                                       "Lat2-Terminus16.fon"}));
  EXPECT_EQ(FontName(destination.path(), "dejavusansmono-20.fon"),
            "-misc-DejaVu Sans Mono-medium-r-normal--20-193-75-75-m-120-iso10646-1");

  wxCommandEvent exit(wxEVT_MENU, ToolkitMenuId(res::kCmdExit));
  dialog_->GetEventHandler()->ProcessEvent(exit);
  EXPECT_EQ(UserSettings::Load().Get("MainWindow/OutlineSizes"), "10,20");
  dialog_ = std::make_unique<CMainDlg>(nullptr, &testing_support::OneFixedDisk());
  ASSERT_TRUE(dialog_->CreateFromTemplate());
  EXPECT_EQ(dialog_->Item<wxTextCtrl>(kOutlineSizes)->GetValue(), "10,20");
}

TEST_F(ConvertTest, OneExistingOutputOffersOnlyYesAndCancel) {
  AddSource("a.bdf", "a");
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  WriteFile(destination / "a.fon", "old");
  Open();
  Select(kBdfList, {"a.bdf"});
  STRICT_TEST_DIALOG(Press(kConvert),
                     ExpectConfirm(IDCANCEL, "Replace File :", destination / "a.fon", false),
                     ExpectMessage(kConverted + "0", wxICON_INFORMATION));
  EXPECT_EQ(ReadFile(destination / "a.fon"), "old");
  EXPECT_EQ(ReadFile(destination / "fonts.dir"), kEmptyIndex);
  EXPECT_EQ(Names(kFonList), (std::vector<std::string>{"a.fon"}));
}

TEST_F(ConvertTest, YesToAllReplacesEveryExistingOutputWithoutAskingAgain) {
  for (const char* name : {"a", "b", "c"}) AddSource(std::string(name) + ".bdf", name);
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  WriteFile(destination / "a.fon", "old");
  WriteFile(destination / "c.fon", "old");
  WriteFile(destination / "z.fon", "other");
  Open();
  Select(kBdfList, {"a.bdf", "b.bdf", "c.bdf"});
  Select(kFonList, {"z.fon"});
  STRICT_TEST_DIALOG(Press(kConvert),
                     ExpectConfirm(IDOK, "Replace File :", destination / "a.fon", true),
                     ExpectMessage(kConverted + "3", wxICON_INFORMATION));
  for (const char* name : {"a", "b", "c"})
    EXPECT_EQ(FontName(destination.path(), std::string(name) + ".fon"), Xlfd(name)) << name;
  EXPECT_EQ(ReadFile(destination / "fonts.dir").substr(0, 8), "3     \r\n");
  EXPECT_EQ(Names(kFonList), (std::vector<std::string>{"a.fon", "b.fon", "c.fon", "z.fon"}));
  // The fonts of the batch, new or replaced, are the selection; the one
  // selected before is not, so that a Delete now takes only the batch.
  EXPECT_EQ(SelectedNames(kFonList), (std::vector<std::string>{"a.fon", "b.fon", "c.fon"}));
  EXPECT_TRUE(dialog_->IsDlgItemEnabled(kDelete));
}

TEST_F(ConvertTest, CancelAtTheSecondOfFiveConvertsOnlyTheFirst) {
  const std::vector<std::string> sources = {"a.bdf", "b.bdf", "c.bdf", "d.bdf", "e.bdf"};
  for (const std::string& name : sources) AddSource(name, name.substr(0, 1));
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  WriteFile(destination / "b.fon", "old");
  Open();
  Select(kBdfList, sources);
  STRICT_TEST_DIALOG(Press(kConvert),
                     ExpectConfirm(IDCANCEL, "Replace File :", destination / "b.fon", true),
                     ExpectMessage(Cancelled(1, 4), wxICON_INFORMATION));
  EXPECT_EQ(DirectoryNames(destination.path()),
            (std::vector<std::string>{"a.fon", "b.fon", "fonts.dir"}));
  EXPECT_EQ(ReadFile(destination / "b.fon"), "old");
  EXPECT_EQ(ReadFile(destination / "fonts.dir"), "1     \r\na.fon\t" + Xlfd("a") + "\r\n");

  // The next command starts with a fresh answer.
  Select(kBdfList, {"c.bdf"});
  STRICT_TEST_DIALOG(Press(kConvert), ExpectMessage(kConverted + "1", wxICON_INFORMATION));
  EXPECT_EQ(FontName(destination.path(), "c.fon"), Xlfd("c"));
}

TEST_F(ConvertTest, NoToAllKeepsEveryExistingOutputWithoutAskingAgain) {
  const std::vector<std::string> sources = {"a.bdf", "b.bdf", "c.bdf", "d.bdf", "e.bdf"};
  for (const std::string& name : sources) AddSource(name, name.substr(0, 1));
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  WriteFile(destination / "b.fon", "old");
  WriteFile(destination / "d.fon", "old");
  Open();
  Select(kBdfList, sources);
  STRICT_TEST_DIALOG(Press(kConvert),
                     ExpectDialog<CConfirmDlg>(kNoToAllAnswer,
                                               [](CConfirmDlg* dialog) {
                                                 wxWindow* noToAll = dialog->GetDlgItem(kNoToAllAnswer);
                                                 ASSERT_NE(noToAll, nullptr);
                                                 EXPECT_TRUE(noToAll->IsShown());
                                                 EXPECT_TRUE(noToAll->IsEnabled());
                                               }),
                     ExpectMessage(kConverted + "3", wxICON_INFORMATION));
  EXPECT_EQ(ReadFile(destination / "b.fon"), "old");
  EXPECT_EQ(ReadFile(destination / "d.fon"), "old");
  for (const char* name : {"a", "c", "e"})
    EXPECT_EQ(FontName(destination.path(), std::string(name) + ".fon"), Xlfd(name)) << name;
}

// A click on the progress dialog's Cancel is user input, which the dialog's
// own update holds back; the batch looks for it between its updates too, so
// a click that waits when the batch starts stops it at once, however fast
// the machine converts.
TEST_F(ConvertTest, CancelInTheProgressDialogStopsTheBatch) {
  std::vector<std::string> sources;
  // Enough fonts that the batch outlasts the interval between repaints.
  for (int i = 0; i < 1500; ++i) {
    sources.push_back("f" + std::to_string(10000 + i) + ".bdf");
    WriteFile(source / sources.back(), SimpleBdf(Xlfd("f" + std::to_string(i)), 32, 255));
  }
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  Open();
  Select(kBdfList, sources);
  // Queued as a click is: handled at the first chance the batch gives.
  const wxEventTypeTag<wxCommandEvent> kClickCancel(wxNewEventType());
  dialog_->Bind(kClickCancel, [](wxCommandEvent&) {
    if (wxProgressDialog* progress = OpenProgress()) {
      wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
      progress->GetEventHandler()->ProcessEvent(cancel);
    }
  });
  dialog_->GetEventHandler()->QueueEvent(new wxCommandEvent(kClickCancel));
  std::string said;
  STRICT_TEST_DIALOG(Press(kConvert), ExpectDialog<wxMessageDialog>(wxID_OK, [&](wxMessageDialog* box) {
                       said = box->GetMessage().ToStdString(wxConvUTF8);
                     }));
  EXPECT_EQ(said.rfind("The conversion was cancelled.", 0), 0u) << said;
  // What was converted is in place and listed; the rest is left.
  const size_t made = DirectoryNames(destination.path()).size() - 1;
  EXPECT_LT(made, 10u);
  EXPECT_EQ(said, Cancelled(int(made), int(sources.size() - made)));
}

TEST_F(ConvertTest, AMissingIndexIsBuiltBeforeTheConversion) {
  AddSource("a.bdf", "a");
  Open();
  Select(kBdfList, {"a.bdf"});
  STRICT_TEST_DIALOG(
      Press(kConvert),
      ExpectMessage("File " + destination.path() + "FONTS.DIR \r\n will be created",
                    wxICON_INFORMATION),
      ExpectMessage(kConverted + "1", wxICON_INFORMATION));
  EXPECT_EQ(ReadFile(destination / "fonts.dir"), "1     \r\na.fon\t" + Xlfd("a") + "\r\n");
  EXPECT_EQ(Names(kFonList), (std::vector<std::string>{"a.fon"}));
  EXPECT_EQ(SelectedNames(kFonList), (std::vector<std::string>{"a.fon"}));
  EXPECT_EQ(dialog_->context().workingPath, destination.path());
}

TEST_F(ConvertTest, ACompressedSourceIsReadInMemory) {
  WriteFile(source / "fixed.bdf", SimpleBdf(Xlfd("fixed"), 32, 126));
  ASSERT_EQ(RunProgram({"bdftopcf", "-o", source / "fixed.pcf", source / "fixed.bdf"}), 0);
  ASSERT_EQ(RunProgram({"compress", "-f", source / "fixed.pcf"}), 0);
  unlink((source / "fixed.bdf").c_str());
  WriteFile(source / "broken.pcf.Z", std::string("\x1f\x9d\x90", 3) + "not a stream");
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  CMainDlg& dialog = Open();
  EXPECT_EQ(Names(kBdfList), (std::vector<std::string>{"broken.pcf.Z", "fixed.pcf.Z"}));

  Select(kBdfList, {"fixed.pcf.Z"});
  STRICT_TEST_DIALOG(Press(kConvert), ExpectMessage(kConverted + "1", wxICON_INFORMATION));
  EXPECT_EQ(FontName(destination.path(), "fixed.fon"), Xlfd("fixed"));
  EXPECT_EQ(Names(kFonList), (std::vector<std::string>{"fixed.fon"}));
  // Nothing went to the temporary directory; the job names the source.
  EXPECT_EQ(DirectoryNames(temp.path()), std::vector<std::string>{});
  EXPECT_EQ(dialog.context().sourcePath, source / "fixed.pcf.Z");
  EXPECT_EQ(dialog.context().fontFileType, 3);

  // A damaged one is named with what is wrong with it; skipped, the batch
  // goes on, and the end message names it.
  Select(kBdfList, {"broken.pcf.Z", "fixed.pcf.Z"});
  STRICT_TEST_DIALOG(
      Press(kConvert),
      ExpectMessage(source / "broken.pcf.Z" +
                        " is not a usable BDF or PCF font: its compressed data is damaged.\n\n"
                        "Skip it and go on with the other fonts, or stop the batch here?",
                    wxICON_EXCLAMATION),
      ExpectConfirm(IDYES, "Replace File :", destination / "fixed.fon", true),
      ExpectMessage(kConverted + "1\n\nNot converted, as they are no usable fonts:\nbroken.pcf.Z",
                    wxICON_INFORMATION));
  EXPECT_EQ(DirectoryNames(temp.path()), std::vector<std::string>{});
  EXPECT_EQ(DirectoryNames(destination.path()), (std::vector<std::string>{"fixed.fon", "fonts.dir"}));
}

TEST_F(ConvertTest, AnUpperCaseBdfNameIsABdfFont) {
  AddSource("COUR.BDF", "courier");
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  Open();
  EXPECT_EQ(Names(kBdfList), (std::vector<std::string>{"COUR.BDF"}));
  Select(kBdfList, {"COUR.BDF"});
  STRICT_TEST_DIALOG(Press(kConvert), ExpectMessage(kConverted + "1", wxICON_INFORMATION));
  EXPECT_EQ(FontName(destination.path(), "COUR.fon"), Xlfd("courier"));
  EXPECT_EQ(ReadFile(destination / "fonts.dir"), "1     \r\ncour.fon\t" + Xlfd("courier") + "\r\n");
  // Listed under its name on disk, as a later reading of the folder lists it.
  EXPECT_EQ(Names(kFonList), (std::vector<std::string>{"COUR.fon"}));

  // Converted again, the name is found in the list whatever its case, and
  // the existing file is asked about.
  dialog_->destination().FillList();
  Select(kBdfList, {"COUR.BDF"});
  STRICT_TEST_DIALOG(Press(kConvert),
                     ExpectConfirm(IDYES, "Replace File :", destination / "COUR.fon", false),
                     ExpectMessage(kConverted + "1", wxICON_INFORMATION));
  EXPECT_EQ(Names(kFonList), (std::vector<std::string>{"COUR.fon"}));
}

// A UTF-8 name: only its ASCII letters are lowered in the index, so that
// the index names the file itself (the Latin-1 rule would take its lead
// bytes for capitals, 0xC3 0x89 becoming 0xE3 0x89, which names no file),
// and every command finds it after the conversion.
TEST_F(ConvertTest, ANonAsciiNameIsListedUnderItsOwnBytes) {
  const std::string lowered = "\xC3\x89t\xC3\xA9.fon";  // the index names the file itself
  const std::string& file = lowered;
  AddSource("\xC3\x89t\xC3\xA9.bdf", "ete");
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  Open();
  Select(kBdfList, {"\xC3\x89t\xC3\xA9.bdf"});
  STRICT_TEST_DIALOG(Press(kConvert), ExpectMessage(kConverted + "1", wxICON_INFORMATION));
  const std::string line = lowered + "\t" + Xlfd("ete") + "\r\n";
  EXPECT_EQ(ReadFile(destination / "fonts.dir"), "1     \r\n" + line);
  EXPECT_EQ(Names(kFonList), (std::vector<std::string>{file}));
  EXPECT_EQ(FontName(destination.path(), lowered), Xlfd("ete"));

  STRICT_TEST_DIALOG(Command(res::kCmdBuildFontsDir),
                     ExpectMessage("FONTS.DIR of " + destination.path() + " now lists 1 font(s).",
                                   wxICON_INFORMATION));
  EXPECT_EQ(ReadFile(destination / "fonts.dir"), "1     \r\n" + line);

  Select(kFonList, {file});
  STRICT_TEST_DIALOG(Press(kDelete), ExpectConfirm(IDYES, "Delete File :", destination / file, false),
                     ExpectMessage(kDeleted + "1", wxICON_INFORMATION));
  EXPECT_FALSE(Exists(destination / lowered));
  EXPECT_EQ(ReadFile(destination / "fonts.dir"), "0     \r\n");
}

// Replacing is not deleting: when the new conversion fails, the font the
// user had is still there.
TEST_F(ConvertTest, AFailedReplacementKeepsTheOldFile) {
  WriteFile(source / "a.bdf", "STARTFONT 2.1\nthis is no font\n");
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  WriteFile(destination / "a.fon", "old");
  Open();
  Select(kBdfList, {"a.bdf"});
  STRICT_TEST_DIALOG(Press(kConvert),
                     ExpectConfirm(IDYES, "Replace File :", destination / "a.fon", false),
                     ExpectDialog<wxMessageDialog>(wxID_CANCEL),
                     ExpectMessage(kConverted + "0\n\nNot converted, as they are no usable "
                                                "fonts:\na.bdf",
                                   wxICON_INFORMATION));
  EXPECT_EQ(ReadFile(destination / "a.fon"), "old");
  EXPECT_EQ(DirectoryNames(destination.path()), (std::vector<std::string>{"a.fon", "fonts.dir"}));
}

// Big-endian words of a PCF table, the order bdftopcf writes them in.
void PutMsb32(std::string& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = char(value >> (8 * (3 - i)) & 0xFF);
}
uint32_t Lsb32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | uint8_t(bytes[at + i]);
  return value;
}
uint32_t Msb32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 0; i < 4; ++i) value = value << 8 | uint8_t(bytes[at + i]);
  return value;
}

// A PCF font padded to 4 bytes whose blank last glyph has no bitmap and
// starts at the end of the bitmaps, as the fonts the X server refuses
// ("bitmap offset/size out of bounds"); the font library converts it.
// bdftopcf gives every glyph rows, so the last glyph's metrics and the
// bitmaps' sizes are made those of a glyph without ink.
void WriteRefusedPcf(const std::string& bdf, const std::string& pcf) {
  std::vector<BdfGlyph> glyphs;
  for (int code : {65, 66, 32})
    glyphs.push_back({code, 8, 8, 10, 0, -2, std::vector<std::string>(10, code == 32 ? "00" : "81")});
  WriteFile(bdf, MakeBdf(Xlfd("refused"), glyphs));
  ASSERT_EQ(RunProgram({"bdftopcf", "-p4", "-o", pcf, bdf}), 0);
  std::string bytes = ReadFile(pcf);
  constexpr uint32_t kMetrics = 1 << 2, kBitmaps = 1 << 3, kInkMetrics = 1 << 4;
  for (uint32_t t = 0; t < Lsb32(bytes, 4); ++t) {
    const uint32_t type = Lsb32(bytes, 8 + 16 * t), at = Lsb32(bytes, 8 + 16 * t + 12);
    const uint32_t format = Lsb32(bytes, at);
    ASSERT_EQ(format & 0x0F, 0x0Eu) << "big-endian, padded to 4 bytes";
    if (type == kMetrics || type == kInkMetrics) {
      ASSERT_TRUE(format & 0x100) << "compressed metrics";
      const uint32_t last = (Msb32(bytes, at + 2) & 0xFFFF) - 1;  // the glyph count, 16 bits
      // No bearing, ascent or descent: the advance alone.
      bytes.replace(at + 6 + 5 * last, 5, "\x80\x80\x88\x80\x80");
    } else if (type == kBitmaps) {
      const uint32_t count = Msb32(bytes, at + 4);
      const uint32_t end = Msb32(bytes, at + 8 + 4 * (count - 1));  // 8 pixels wide: a byte a row
      for (int pad = 0; pad < 4; ++pad) PutMsb32(bytes, at + 8 + 4 * count + 4 * pad, (end / 4) << pad);
    }
  }
  WriteFile(pcf, bytes);
}

// A console font (PSF2) of two 8x8 glyphs: the first for 'A', the second
// for 'B' and two codes past U+FFFF.
std::string ConsoleFontPastFFFF() {
  const auto word = [](std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += char(v >> (8 * i) & 0xFF);
  };
  std::string out = {char(0x72), char(0xB5), char(0x4A), char(0x86)};
  for (uint32_t v : {0u, 32u, 1u, 2u, 8u, 8u, 8u}) word(out, v);
  out += std::string(8, char(0x18)) + std::string(8, char(0x3C));
  out += "A\xFF";
  out += "B\xF0\x90\x80\x80\xF0\x9F\x98\x80\xFF";  // U+10000, U+1F600
  return out;
}

// What the tool says of a source converted all the same, the window lists
// after the batch: the PCF font the X server would refuse, the codes a
// console font maps past U+FFFF.
TEST_F(ConvertTest, NotesOnTheSourcesConvertedAreListedAfterTheBatch) {
  WriteRefusedPcf(temp / "refused.bdf", source / "refused.pcf");
  WriteFile(source / "con.psf", ConsoleFontPastFFFF());
  AddSource("plain.bdf", "plain");
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  Open();
  Select(kBdfList, {"con.psf", "plain.bdf", "refused.pcf"});
  std::vector<ReportDialog::Row> listed;
  STRICT_TEST_DIALOG(Press(kConvert), ExpectMessage(kConverted + "3", wxICON_INFORMATION),
                     ExpectDialog<ReportDialog>(wxID_OK, [&](ReportDialog* notes) {
                       EXPECT_EQ(notes->Text(), "Converted, with these notes on their sources:");
                       listed = notes->Rows();
                     }));
  EXPECT_EQ(listed, (std::vector<ReportDialog::Row>{
                        {"con.psf", "2 codes past U+FFFF cannot be held by an X font; left out"},
                        {"refused.pcf", "the X server refuses to open this font (\"pcfReadFont(): "
                                        "bitmap offset/size out of bounds\": a glyph's bitmap starts at "
                                        "the end of the font's bitmaps); its glyphs are converted all "
                                        "the same"}}));
  EXPECT_EQ(Names(kFonList), (std::vector<std::string>{"con.fon", "plain.fon", "refused.fon"}));

  // A batch with nothing to note lists nothing.
  Select(kBdfList, {"plain.bdf"});
  STRICT_TEST_DIALOG(Press(kConvert),
                     ExpectConfirm(IDYES, "Replace File :", destination / "plain.fon", false),
                     ExpectMessage(kConverted + "1", wxICON_INFORMATION));
}

TEST_F(ConvertTest, ReadOnlyDestinationOrIndexIsRefusedBeforeAnythingIsTouched) {
  AddSource("a.bdf", "a");
  WriteFile(destination / "fonts.dir", kEmptyIndex);
  WriteFile(destination / "x.fon", "x");
  const std::string dir = NoSlash(destination.path());
  Open();
  Select(kBdfList, {"a.bdf"});
  Select(kFonList, {"x.fon"});

  chmod(dir.c_str(), 0555);
  STRICT_TEST_DIALOG(
      Press(kConvert),
      ExpectMessage("Cannot convert font(s) to " + dir +
                        " directory because it has read-only permission.",
                    wxICON_INFORMATION));
  chmod(dir.c_str(), 0755);

  chmod((destination / "fonts.dir").c_str(), 0444);
  STRICT_TEST_DIALOG(Press(kConvert),
                     ExpectMessage("Tarnwick Font Manager cannot convert fonts to '" +
                                       destination.path() + "' directory because '" +
                                       destination.path() +
                                       "fonts.dir' file does not have write permission.",
                                   wxICON_EXCLAMATION));
  STRICT_TEST_DIALOG(Press(kDelete),
                     ExpectMessage("Tarnwick Font Manager cannot delete fonts from '" +
                                       destination.path() + "' directory because '" +
                                       destination.path() +
                                       "fonts.dir' file does not have write permission.",
                                   wxICON_EXCLAMATION));
  EXPECT_EQ(DirectoryNames(destination.path()), (std::vector<std::string>{"fonts.dir", "x.fon"}));
  EXPECT_EQ(ReadFile(destination / "fonts.dir"), kEmptyIndex);
  EXPECT_EQ(Names(kFonList), (std::vector<std::string>{"x.fon"}));
}

TEST_F(ConvertTest, DeleteGoesFromTheLastSelectedToTheFirst) {
  std::string index = "5     \r\n";
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    WriteFile(destination / (std::string(name) + ".fon"), name);
    index += std::string(name) + ".fon\t" + Xlfd(name) + "\r\n";
  }
  WriteFile(destination / "fonts.dir", index);
  CMainDlg& dialog = Open();
  Select(kFonList, {"a.fon", "c.fon", "e.fon"});
  std::vector<std::string> asked;
  // Yes for the first asked, Yes to All for the second: the third goes
  // without a question.
  STRICT_TEST_DIALOG(
      Press(kDelete),
      ExpectConfirm(IDYES, "Delete File 1 of 3 :", destination / "e.fon", true, &asked),
      ExpectConfirm(IDOK, "Delete File 2 of 3 :", destination / "c.fon", true, &asked),
      ExpectMessage(kDeleted + "3", wxICON_INFORMATION));
  EXPECT_EQ(asked, (std::vector<std::string>{destination / "e.fon", destination / "c.fon"}));
  EXPECT_EQ(Names(kFonList), (std::vector<std::string>{"b.fon", "d.fon"}));
  EXPECT_EQ(DirectoryNames(destination.path()),
            (std::vector<std::string>{"b.fon", "d.fon", "fonts.dir"}));
  EXPECT_EQ(ReadFile(destination / "fonts.dir"),
            "2     \r\nb.fon\t" + Xlfd("b") + "\r\nd.fon\t" + Xlfd("d") + "\r\n");
  EXPECT_EQ(dialog.context().resultName, "a.fon");
  EXPECT_FALSE(dialog.IsDlgItemEnabled(kDelete));
}

// Five files fonts.dir lists, a to e.
std::string IndexOfFive(const ScratchDir& destination) {
  std::string index = "5     \r\n";
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    WriteFile(destination / (std::string(name) + ".fon"), name);
    index += std::string(name) + ".fon\t" + Xlfd(name) + "\r\n";
  }
  WriteFile(destination / "fonts.dir", index);
  return index;
}

// More than one file shows "n of m: name" while it asks, and the index is
// rewritten once for the command, not once a file.
TEST_F(ConvertTest, DeleteShowsItsProgressAndRewritesTheIndexOnce) {
  IndexOfFive(destination);
  Open();
  Select(kFonList, {"a.fon", "b.fon", "c.fon", "d.fon", "e.fon"});
  IndexRewrites rewrites(destination.path());
  STRICT_TEST_DIALOG(
      Press(kDelete),
      ExpectDialog<CConfirmDlg>(IDOK,
                                [](CConfirmDlg*) {
                                  wxProgressDialog* progress = OpenProgress();
                                  ASSERT_NE(progress, nullptr);
                                  EXPECT_TRUE(progress->IsShown());
                                  EXPECT_EQ(progress->GetTitle(), "Deleting fonts");
                                  EXPECT_EQ(progress->GetMessage(), "0 of 5: e.fon");
                                }),
      ExpectMessage(kDeleted + "5", wxICON_INFORMATION));
  EXPECT_EQ(rewrites.Count(), 1);
  EXPECT_EQ(DirectoryNames(destination.path()), std::vector<std::string>{"fonts.dir"});
  EXPECT_EQ(ReadFile(destination / "fonts.dir"), kEmptyIndex);
  EXPECT_TRUE(Names(kFonList).empty());
  EXPECT_EQ(OpenProgress(), nullptr);

  // One file is asked about without a progress dialog.
  WriteFile(destination / "x.fon", "x");
  dialog_->destination().FillList();
  Select(kFonList, {"x.fon"});
  STRICT_TEST_DIALOG(Press(kDelete),
                     ExpectDialog<CConfirmDlg>(IDYES, [](CConfirmDlg*) {
                       EXPECT_EQ(OpenProgress(), nullptr);
                     }),
                     ExpectMessage(kDeleted + "1", wxICON_INFORMATION));
}

// Cancel in the progress dialog stops before the next file; a file that
// cannot be removed stops the command with the disk error. Either way the
// files removed leave the index and the others keep their lines.
TEST_F(ConvertTest, DeleteStoppedMidwayKeepsTheIndexRightForWhatIsLeft) {
  const std::string index = IndexOfFive(destination);
  const auto line = [](const char* name) { return std::string(name) + ".fon\t" + Xlfd(name) + "\r\n"; };
  Open();
  Select(kFonList, {"a.fon", "b.fon", "c.fon", "d.fon", "e.fon"});
  STRICT_TEST_DIALOG(Press(kDelete),
                     ExpectDialog<CConfirmDlg>(IDYES,
                                               [](CConfirmDlg*) {
                                                 wxProgressDialog* progress = OpenProgress();
                                                 ASSERT_NE(progress, nullptr);
                                                 wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
                                                 progress->GetEventHandler()->ProcessEvent(cancel);
                                               }),
                     ExpectMessage(kDeleted + "1", wxICON_INFORMATION));
  EXPECT_EQ(Names(kFonList), (std::vector<std::string>{"a.fon", "b.fon", "c.fon", "d.fon"}));
  EXPECT_EQ(ReadFile(destination / "fonts.dir"),
            "4     \r\n" + line("a") + line("b") + line("c") + line("d"));

  // c.fon goes behind the window's back: b.fon is deleted, c.fon cannot be.
  ASSERT_EQ(unlink((destination / "c.fon").c_str()), 0);
  Select(kFonList, {"a.fon", "c.fon", "d.fon"});
  STRICT_TEST_DIALOG(Press(kDelete), ExpectDialog<CConfirmDlg>(IDOK),
                     ExpectMessage(StringText(ids::kDeleteDiskError), wxICON_INFORMATION));
  // c.fon stays listed unless the list was read again while the window
  // asked (the window used again after the question); d.fon is gone.
  std::vector<std::string> listed = Names(kFonList);
  listed.erase(std::remove(listed.begin(), listed.end(), "c.fon"), listed.end());
  EXPECT_EQ(listed, (std::vector<std::string>{"a.fon", "b.fon"}));
  EXPECT_EQ(DirectoryNames(destination.path()),
            (std::vector<std::string>{"a.fon", "b.fon", "fonts.dir"}));
  EXPECT_EQ(ReadFile(destination / "fonts.dir"),
            "3     \r\n" + line("a") + line("b") + line("c"));
}

// The list read again while the window asks (another program removed
// a.fon, and the window was used again) moves the names after it: Delete
// still takes exactly the files selected, c.fon and e.fon, never d.fon.
TEST_F(ConvertTest, DeleteTakesTheSelectedFilesWhenTheListIsReadAgainMeanwhile) {
  IndexOfFive(destination);
  Open();
  Select(kFonList, {"c.fon", "e.fon"});
  STRICT_TEST_DIALOG(Press(kDelete),
                     ExpectDialog<CConfirmDlg>(IDOK,
                                               [&](CConfirmDlg*) {
                                                 // A tick of the file system's clock.
                                                 usleep(50000);
                                                 unlink((destination / "a.fon").c_str());
                                                 dialog_->RereadChangedLists();
                                                 ASSERT_EQ(Names(kFonList).size(), 4u);
                                               }),
                     ExpectMessage(kDeleted + "2", wxICON_INFORMATION));
  EXPECT_EQ(DirectoryNames(destination.path()),
            (std::vector<std::string>{"b.fon", "d.fon", "fonts.dir"}));
  EXPECT_EQ(Names(kFonList), (std::vector<std::string>{"b.fon", "d.fon"}));
}

// Windows raster fonts of other programs, as fonts-wine installs them.
class WindowsSourceTest : public ConvertTest {
 protected:
  void SetUp() override {
    ConvertTest::SetUp();
    const std::string wine = "/usr/share/wine/fonts/sserife.fon";
    if (!Exists(wine)) GTEST_SKIP() << wine << " missing: install fonts-wine to run this test";
    WriteFile(source / "sserife.fon", ReadFile(wine));
    WriteFile(destination / "fonts.dir", kEmptyIndex);
  }
};

TEST_F(WindowsSourceTest, ListedBesideBdfAndConvertedFaceByFace) {
  AddSource("a.bdf", "a");
  // A font this program converted and a damaged file are no sources.
  WriteFile(source / "fonts.dir", kEmptyIndex);
  std::string name;
  ASSERT_EQ(ConvertFont(source.path(), source / "a.bdf", name, 2), Successful);
  WriteFile(source / "junk.fon", "MZ not a font");
  WriteFile(source / "empty.fnt", "");
  Open();
  LetIdle();
  EXPECT_EQ(Names(kBdfList), (std::vector<std::string>{"a.bdf", "sserife.fon"}));
  Select(kBdfList, {"sserife.fon"});
  STRICT_TEST_DIALOG(Press(kConvert), ExpectMessage(kConverted + "3", wxICON_INFORMATION));
  const std::vector<std::string> faces = {"sserife-13.fon", "sserife-16.fon", "sserife-20.fon"};
  EXPECT_EQ(Names(kFonList), faces);
  EXPECT_EQ(SelectedNames(kFonList), faces);
  EXPECT_EQ(ReadFile(destination / "fonts.dir").substr(0, 8), "3     \r\n");
}

TEST_F(WindowsSourceTest, CancelForOneFaceLeavesTheFacesAfterIt) {
  WriteFile(destination / "sserife-16.fon", "old");
  Open();
  Select(kBdfList, {"sserife.fon"});
  STRICT_TEST_DIALOG(Press(kConvert),
                     ExpectConfirm(IDCANCEL, "Replace File :", destination / "sserife-16.fon", false),
                     ExpectMessage(kConverted + "1", wxICON_INFORMATION));
  EXPECT_EQ(ReadFile(destination / "sserife-16.fon"), "old");
  EXPECT_FALSE(Exists(destination / "sserife-20.fon"));
  EXPECT_EQ(Names(kFonList), (std::vector<std::string>{"sserife-13.fon", "sserife-16.fon"}));
}

}  // namespace

namespace {

using namespace main_ids;
using namespace testing_support;

const std::string kOffer = " aliases of the source directory name fonts converted now. Add them to fonts.ali?";

// The offer of the source directory's aliases: its question, the aliases
// it lists (each line begins with the alias's name), answered with answer.
ExpectDialog<AliasOfferDialog> ExpectOffer(int answer, int count, const std::string& listed) {
  return ExpectDialog<AliasOfferDialog>(answer, [=](AliasOfferDialog* offer) {
    EXPECT_EQ(offer->Question(), std::to_string(count) + kOffer);
    EXPECT_EQ(offer->GetTitle().ToStdString(wxConvUTF8), "Tarnwick Font Manager");
    std::string names;
    for (const std::string& line : offer->OfferedLines())
      names += (names.empty() ? "" : ", ") + line.substr(0, line.find(' '));
    EXPECT_EQ(names, listed);
    EXPECT_TRUE(offer->FindWindow(wxID_YES) && offer->FindWindow(wxID_NO));
  });
}

class SourceAliasOfferTest : public CommandWindowTest {
 protected:
  void SetUp() override {
    CommandWindowTest::SetUp();
    for (const char* name : {"a", "b"}) WriteFile(source / (std::string(name) + ".bdf"), SimpleBdf(Xlfd(name), 32, 126));
    WriteFile(source / "fonts.alias", "! the source's aliases\n"
                                      "fa " + Xlfd("a") + "\n"
                                      "FB " + Xlfd("b") + "\n"
                                      "tens -test-*-medium-r-normal--10-*\n"
                                      "other " + Xlfd("other") + "\n");
    WriteFile(destination / "fonts.dir", kEmptyIndex);
  }
};

TEST_F(SourceAliasOfferTest, YesAddsTheAliasesOfTheFontsConvertedNow) {
  Open();
  Select(kBdfList, {"a.bdf", "b.bdf"});
  STRICT_TEST_DIALOG(Press(kConvert), ExpectMessage(kConverted + "2", wxICON_INFORMATION),
                     ExpectOffer(wxID_YES, 3, "fa, FB, tens"));
  EXPECT_EQ(ReadFile(destination / "fonts.ali"), "FILE_NAMES_ALIASES\r\nfa\t" + Xlfd("a") + "\r\nFB\t" + Xlfd("b") +
                                                     "\r\ntens\t-test-*-medium-r-normal--10-*");
}

TEST_F(SourceAliasOfferTest, NoLeavesTheAliasFileAlone) {
  Open();
  Select(kBdfList, {"a.bdf", "b.bdf"});
  STRICT_TEST_DIALOG(Press(kConvert), ExpectMessage(kConverted + "2", wxICON_INFORMATION),
                     ExpectOffer(wxID_NO, 3, "fa, FB, tens"));
  EXPECT_FALSE(Exists(destination / "fonts.ali"));
}

TEST_F(SourceAliasOfferTest, OnlyTheFontsConvertedNowCount) {
  WriteFile(destination / "fonts.ali", "FILE_NAMES_ALIASES\r\nfa\t" + Xlfd("a") + "\r\n");
  Open();
  Select(kBdfList, {"b.bdf"});
  // fa is there already, and a was not converted now.
  STRICT_TEST_DIALOG(Press(kConvert), ExpectMessage(kConverted + "1", wxICON_INFORMATION),
                     ExpectOffer(wxID_YES, 2, "FB, tens"));
  EXPECT_EQ(ReadFile(destination / "fonts.ali"), "FILE_NAMES_ALIASES\r\nfa\t" + Xlfd("a") + "\r\nFB\t" + Xlfd("b") +
                                                     "\r\ntens\t-test-*-medium-r-normal--10-*");
}

TEST_F(SourceAliasOfferTest, ACancelledBatchOffersNothing) {
  WriteFile(destination / "b.fon", "old");
  Open();
  Select(kBdfList, {"a.bdf", "b.bdf"});
  STRICT_TEST_DIALOG(Press(kConvert), ExpectDialog<CConfirmDlg>(IDCANCEL),
                     ExpectMessage(Cancelled(1, 1), wxICON_INFORMATION));
  EXPECT_FALSE(Exists(destination / "fonts.ali"));
}

TEST_F(SourceAliasOfferTest, NothingToOfferAsksNothing) {
  WriteFile(source / "fonts.alias", "other " + Xlfd("other") + "\n");
  Open();
  Select(kBdfList, {"a.bdf"});
  STRICT_TEST_DIALOG(Press(kConvert), ExpectMessage(kConverted + "1", wxICON_INFORMATION));
  EXPECT_FALSE(Exists(destination / "fonts.ali"));
}

}  // namespace
