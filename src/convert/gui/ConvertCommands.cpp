// SPDX-License-Identifier: MIT
#include "convert/gui/ConvertCommands.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/button.h>
#include <wx/progdlg.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "browse/FilePane.h"
#include "browse/MainContext.h"
#include "convert/FontFileType.h"
#include "convert/FreeTypeFont.h"
#include "convert/gui/CConfirmDlg.h"
#include "convert/gui/SourceAliasOffer.h"
#include "fontdb/FontsDir.h"
#include "fontdb/gui/BuildCommand.h"
#include "operations/ConvertFont.h"
#include "operations/ConvertRun.h"
#include "operations/DeleteFonts.h"
#include "operations/FontOperations.h"
#include "operations/SourceFontName.h"
#include "operations/SourceVerdict.h"
#include "platform/posix/Files.h"
#include "platform/wx/ChoiceGroupsDialog.h"
#include "platform/wx/ReportDialog.h"
#include "res/StringTable.h"

namespace {

// The progress line of the longest name of a batch, at its largest counts:
// the progress dialog is made as wide as that, so that no later line of
// the batch is cut.
std::string WidestProgressLine(const std::vector<std::string>& names) {
  std::string longest;
  for (const std::string& name : names)
    if (name.size() > longest.size()) longest = name;
  const int total = int(names.size());
  return FormatString(ids::kBatchProgress, total, total, longest.c_str());
}

void ShowMessage(wxWindow* owner, const std::string& text, unsigned icon) {
  AppMessageBox(owner, text, StringText(ids::kTitle), MB_OK | icon);
}

// A conversion of hundreds of fonts holds the user-interface thread for a
// long time: the window is let repaint itself between files, while the
// batch's window disabler keeps every other command out.
void RepaintDuringBatch(wxWindow& window) {
  window.Update();
  wxYieldIfNeeded();
}

// Repainting and yielding costs more than converting a small font, so a
// batch does both at most this often.
constexpr std::chrono::milliseconds kBatchRepaintInterval(50);

// A conversion's progress: ten updates a second look as smooth as twenty,
// and each costs the batch a repaint of the window (about 10 ms of the
// user-interface thread, which also feeds the workers). A click on Cancel
// is looked for between updates all the same (CancelClicked).
constexpr std::chrono::milliseconds kConvertProgressInterval(100);

// How often a batch looks for a click on its Cancel between progress
// updates: each look asks the event queue, and a yield costs more than a
// small font, so a look a hundredth of a second sees a click within a few
// fonts of the size users convert and keeps the batch's pace.
constexpr std::chrono::milliseconds kCancelLookInterval(10);

// Whether interval has passed since the last time it said so.
class RepaintClock {
 public:
  // dueAtOnce: the first Due is true.
  explicit RepaintClock(std::chrono::milliseconds interval = kBatchRepaintInterval,
                        bool dueAtOnce = false)
      : interval_(interval) {
    if (dueAtOnce) last_ -= interval;
  }

  bool Due() {
    const auto now = std::chrono::steady_clock::now();
    if (now - last_ < interval_) return false;
    last_ = now;
    return true;
  }

 private:
  std::chrono::milliseconds interval_;
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

// Whether the batch's Cancel was clicked. Between progress updates the
// events queued in the program and the clicks, keys and timers that wait
// are handled (the repaints wait for the next update: handled here they
// would double the batch's repaints), so Cancel stops the batch within a
// few sources, not a tenth of a second of sources later.
bool CancelClicked(wxProgressDialog& progress, RepaintClock& look) {
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  if (!look.Due() || !loop || !wxTheApp) return progress.WasCancelled();
  if (wxTheApp->HasPendingEvents()) wxTheApp->ProcessPendingEvents();
  if (loop->Pending()) loop->YieldFor(wxEVT_CATEGORY_USER_INPUT | wxEVT_CATEGORY_TIMER);
  return progress.WasCancelled();
}

// The sources of names (paths, in selection order) that would write one
// output: by output index name, in the order of each output's first source.
struct SameOutput {
  std::string output;                // the output's file name
  std::vector<std::string> sources;  // two or more, in selection order
};
std::vector<SameOutput> SameOutputSources(const std::vector<std::string>& names) {
  std::vector<SameOutput> groups;
  std::map<std::string, size_t> byOutput;  // index name -> position in groups
  for (const std::string& name : names) {
    // A Windows raster, console, OpenType or outline font names its
    // outputs by its faces.
    const int type = ::FontFileType(name);
    if (IsWindowsFontType(type) || IsFaceFontType(type)) continue;
    const auto found = byOutput.emplace(FontsDirFileName(name), groups.size());
    if (found.second) groups.push_back({ConvertedFileName(name), {}});
    groups[found.first->second].sources.push_back(name);
  }
  groups.erase(std::remove_if(groups.begin(), groups.end(),
                              [](const SameOutput& g) { return g.sources.size() < 2; }),
               groups.end());
  return groups;
}

std::string Joined(const std::vector<std::string>& items, const char* separator) {
  std::string out;
  for (const std::string& item : items) out += (out.empty() ? "" : separator) + item;
  return out;
}

// How the choice between sources of one output names a source: its file
// name when all come from one folder; else its path, with the resolution
// its font name gives where it gives one (the 75dpi and 100dpi fonts of one
// name differ in little else).
std::string SourceChoice(const std::string& path, bool oneFolder) {
  if (oneFolder) return platform::BaseName(path);
  const std::string resolution = XlfdResolution(SourceFontName(path));
  return resolution.empty() ? path : FormatString(ids::kSourceWithResolution, path.c_str(), resolution.c_str());
}

// The folder of a source's path, ending in '/'.
std::string FolderOf(const std::string& path) {
  return path.substr(0, path.size() - platform::BaseName(path).size());
}

bool OneFolder(const std::vector<std::string>& paths) {
  return std::all_of(paths.begin(), paths.end(),
                     [&](const std::string& path) { return FolderOf(path) == FolderOf(paths.front()); });
}

// The index names of fonts by the folder of their sources, folders in the
// order of their first font: each folder's aliases are offered for its own.
std::vector<std::pair<std::string, std::vector<std::string>>> IndexNamesByFolder(
    const std::vector<PlacedFont>& fonts) {
  std::vector<std::pair<std::string, std::vector<std::string>>> byFolder;
  for (const PlacedFont& font : fonts) {
    const std::string folder = FolderOf(font.source);
    auto entry = std::find_if(byFolder.begin(), byFolder.end(),
                              [&](const auto& e) { return e.first == folder; });
    if (entry == byFolder.end()) entry = byFolder.insert(byFolder.end(), {folder, {}});
    entry->second.push_back(font.indexName);
  }
  return byFolder;
}

// Lets the user choose which source of each group of colliding sources is
// converted (the first by default) and leaves the others out of names
// (paths). False when the user cancels the batch.
bool LeaveOutSameOutputs(wxWindow* owner, std::vector<std::string>& names) {
  const std::vector<SameOutput> groups = SameOutputSources(names);
  if (groups.empty()) return true;
  std::vector<ChoiceGroupsDialog::Group> choices;
  for (const SameOutput& group : groups) {
    const bool oneFolder = OneFolder(group.sources);
    std::vector<std::string> shown;
    for (const std::string& path : group.sources) shown.push_back(SourceChoice(path, oneFolder));
    choices.push_back({FormatString(ids::kSameOutputChoice, DisplayText(group.output).utf8_str().data()),
                       shown});
  }
  ChoiceGroupsDialog dialog(owner, StringText(ids::kTitle), StringText(ids::kChooseSameOutput),
                            choices);
  if (dialog.ShowModal() != wxID_OK) return false;
  const std::vector<int> chosen = dialog.Chosen();
  std::set<std::string> leftOut;
  for (size_t g = 0; g < groups.size(); ++g)
    for (size_t s = 0; s < groups[g].sources.size(); ++s)
      if (int(s) != chosen[g]) leftOut.insert(groups[g].sources[s]);
  names.erase(std::remove_if(names.begin(), names.end(),
                             [&](const std::string& n) { return leftOut.count(n) > 0; }),
              names.end());
  return true;
}

// The confirmation dialog as the replace question asks it: with No to All
// beside No when several files are concerned.
class ReplaceQuestion : public CConfirmDlg {
 public:
  ReplaceQuestion(const std::string& path, bool several, wxWindow* parent)
      : CConfirmDlg(StringText(ids::kReplacePrompt), path, several, parent), several_(several) {}

  bool OnInitDialog() override {
    CConfirmDlg::OnInitDialog();
    if (several_) AddNoToAll();
    return true;
  }

 private:
  // The confirmation template has four buttons, as Delete asks with it:
  // No to All goes where Cancel was, and Cancel and the dialog move one
  // button's step to the right.
  void AddNoToAll() {
    wxWindow* cancel = GetDlgItem(IDCANCEL);
    wxWindow* no = GetDlgItem(IDNO);
    if (!cancel || !no) return;
    const int step = cancel->GetPosition().x - no->GetPosition().x;
    auto* noToAll = new wxButton(this, kNoToAllAnswer, wxString::FromUTF8(StringText(ids::kNoToAllLabel)),
                                 cancel->GetPosition(), cancel->GetSize());
    AddDlgItem(kNoToAllAnswer, noToAll);
    noToAll->MoveBeforeInTabOrder(cancel);
    cancel->Move(cancel->GetPosition().x + step, cancel->GetPosition().y);
    for (int id : {1011, 1039})
      if (wxWindow* line = GetDlgItem(id)) line->SetSize(line->GetSize().x + step, line->GetSize().y);
    SetClientSize(GetClientSize().x + step, GetClientSize().y);
  }

  void OnNoToAll(wxCommandEvent&) { EndDialog(kNoToAllAnswer); }

  bool several_;
  wxDECLARE_EVENT_TABLE();
};

wxBEGIN_EVENT_TABLE(ReplaceQuestion, CConfirmDlg)
  EVT_BUTTON(kNoToAllAnswer, ReplaceQuestion::OnNoToAll)
wxEND_EVENT_TABLE()

// IDYES, IDNO, IDOK (Yes to All), kNoToAllAnswer or IDCANCEL.
int AskReplace(const std::string& path, bool several, wxWindow* parent) {
  ReplaceQuestion dialog(path, several, parent);
  const int answer = dialog.DoModal();
  // A dialog that could not be made asks nothing: nothing is replaced
  // without a yes.
  if (answer != IDYES && answer != IDNO && answer != IDOK && answer != kNoToAllAnswer)
    return IDCANCEL;
  return answer;
}

// Asks whether to skip the unusable source path and go on; false stops.
bool SkipUnusable(wxWindow* owner, const std::string& path, int reason) {
  return AppMessageBox(owner, FormatString(ids::kNotUsableFont, path.c_str(), StringText(reason)),
                       StringText(ids::kTitle), MB_OKCANCEL | MB_ICONWARNING,
                       StringText(ids::kSkipLabel), StringText(ids::kStopLabel)) == IDOK;
}

// The run's answer for the confirmation dialog's.
ReplaceAnswer ReplaceAnswerOf(int answer) {
  switch (answer) {
    case IDYES: return ReplaceAnswer::kReplace;
    case IDNO: return ReplaceAnswer::kKeep;
    case IDOK: return ReplaceAnswer::kReplaceAll;
    case kNoToAllAnswer: return ReplaceAnswer::kKeepAll;
    default: return ReplaceAnswer::kStop;
  }
}

std::vector<std::string> NamesOnDisk(const std::vector<PlacedFont>& fonts) {
  std::vector<std::string> names;
  for (const PlacedFont& font : fonts) names.push_back(font.nameOnDisk);
  return names;
}

// The notes on the sources a batch converted, in a list (a batch of
// hundreds may note many), each source named as the choice between
// sources names it.
void ShowNotes(wxWindow* owner, const std::vector<SourceNote>& notes) {
  if (notes.empty()) return;
  std::vector<std::string> sources;
  for (const SourceNote& note : notes) sources.push_back(note.source);
  const bool oneFolder = OneFolder(sources);
  std::vector<ReportDialog::Row> rows;
  for (const SourceNote& note : notes)
    for (const std::string& text : NoteTexts(note))
      rows.push_back({oneFolder ? platform::BaseName(note.source) : note.source, text});
  ReportDialog dialog(owner, StringText(ids::kTitle),
                      {StringText(ids::kFileColumn), StringText(ids::kNoteColumn)});
  dialog.SetReport(StringText(ids::kConvertNotesLabel), rows);
  dialog.FitToScreen();
  dialog.ShowModal();
}

}  // namespace

// Builds a missing index before a batch. One message either way: on a
// read-only file system the build fails, and nothing else is tried.
bool ConvertCommand::PrepareIndex(const std::string& destination) {
  wxWindow* owner = &parts_.owner;
  if (!build_.BuildIndexQuietly()) {
    ShowMessage(owner, FormatString(ids::kBuildNoPermission, fontdb::FontsDirPath(destination).c_str()),
                MB_ICONWARNING);
    return false;
  }
  ShowMessage(owner, FormatString(ids::kFontsDirCreated, destination.c_str()), MB_ICONINFORMATION);
  return true;
}

bool ConvertCommand::Enabled() const {
  return parts_.sources.offersCommand() || !parts_.sources.KeptSources().empty();
}

void ConvertCommand::OnConvert() {
  FileListBox* sources = parts_.sources.list();
  FileListBox* fonts = parts_.destination.list();
  if (!sources || !fonts) return;
  wxWindow* owner = &parts_.owner;
  const std::string& destinationDirectory = parts_.destination.directory();
  // The names selected here, after those selected in other folders.
  std::vector<std::string> names = parts_.sources.SelectedSources();
  const ConvertDestination state = CheckConvertDestination(destinationDirectory);
  if (state == ConvertDestination::kReadOnlyDirectory) {
    ShowMessage(owner, FormatString(ids::kConvertReadOnlyDir, destinationDirectory.c_str()),
                MB_ICONINFORMATION);
    return;
  }
  if (names.empty()) return;
  const std::string destination = platform::WithSlash(destinationDirectory);
  if (state == ConvertDestination::kReadOnlyIndex) {
    ShowMessage(owner, IndexRefusalText(destination, ids::kConvertReadOnlyFontsDir), MB_ICONWARNING);
    return;
  }

  std::vector<int> sizes;
  if (!parts_.sources.OutlineSizes(sizes)) {
    ShowMessage(owner,
                FormatString(ids::kBadOutlineSizes, parts_.sources.OutlineSizesText().c_str(),
                             kMinOutlinePixels, kMaxOutlinePixels),
                MB_ICONWARNING);
    return;
  }
  if (!LeaveOutSameOutputs(owner, names)) return;
  if (names.empty()) return;
  if (state == ConvertDestination::kNeedsIndex && !PrepareIndex(destination)) return;
  const ConvertRunOutcome outcome = ConvertBatch(destination, names);
  // The other folders' sources are done with; a stopped batch leaves the
  // list's own selection for a rerun.
  if (outcome.stop == RunStop::kDone) parts_.sources.ForgetKeptSources();

  fonts->SelectOnly(NamesOnDisk(outcome.fonts));
  parts_.destination.OnSelChange();
  if (outcome.stop == RunStop::kFailed) {
    ShowMessage(owner, RunFailureText(outcome), MB_ICONINFORMATION);
  } else {
    const int converted = int(outcome.fonts.size());
    std::string text = outcome.stop == RunStop::kCancelled
                           ? FormatString(ids::kConvertCancelled, converted, int(outcome.left))
                           : FormatString(ids::kConvertedCount, converted);
    if (!outcome.unusable.empty()) {
      std::vector<std::string> skipped;
      for (const std::string& path : outcome.unusable) skipped.push_back(platform::BaseName(path));
      text += "\n\n" + FormatString(ids::kSkippedSources, Joined(skipped, "\n").c_str());
    }
    ShowMessage(owner, text, MB_ICONINFORMATION);
  }
  ShowNotes(owner, outcome.notes);
  // A cancelled batch is not done: its aliases wait for the rerun.
  if (outcome.stop == RunStop::kDone)
    for (const auto& [folder, indexNames] : IndexNamesByFolder(outcome.fonts))
      OfferSourceAliases(owner, folder, destination, indexNames);
  parts_.destination.OnSelChange();
}

ConvertRunOutcome ConvertCommand::ConvertBatch(const std::string& destination,
                                               const std::vector<std::string>& paths) {
  FileListBox* fonts = parts_.destination.list();
  MainContext& job = parts_.context;
  // The sources' file names, as the progress names them.
  std::vector<std::string> names;
  for (const std::string& path : paths) names.push_back(platform::BaseName(path));
  const bool several = names.size() > 1;
  // The new fonts are the selection afterwards, not added to an old one.
  fonts->SelectAll(false);
  parts_.destination.OnSelChange();
  CWaitCursor wait;
  // Modal for the application: every other command stays out while the
  // batch runs, and Cancel stops it after the file in hand.
  wxProgressDialog progress(wxString::FromUTF8(StringText(ids::kConvertProgressCaption)),
                            DisplayText(WidestProgressLine(names)), int(names.size()), &parts_.owner,
                            wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE | wxPD_ELAPSED_TIME);
  progress.Update(0, DisplayText(FormatString(ids::kBatchProgress, 0, int(names.size()),
                                              names.front().c_str())));
  RepaintClock clock(kConvertProgressInterval);
  // A click that waits when the batch starts is seen at its first source.
  RepaintClock cancelLook(kCancelLookInterval, true);
  ConvertRunOptions options;
  parts_.sources.OutlineSizes(options.faces.outlineSizes);
  std::vector<std::pair<std::string, int>> sources;
  for (const std::string& path : paths) sources.emplace_back(path, FontFileType(platform::BaseName(path)));
  job.workingPath = destination;

  ConvertRunCallbacks callbacks;
  callbacks.replace = [&](const std::string& output) {
    const int answer = AskReplace(output, several, job.mainWindow);
    RepaintDuringBatch(parts_.owner);
    return ReplaceAnswerOf(answer);
  };
  callbacks.unusable = [&](const std::string& path, const ConvertedSource& done) {
    return SkipUnusable(&progress, path, UnusableSourceReason(done));
  };
  callbacks.converted = [&](const std::string& path, const ConvertedSource& done) {
    job.sourcePath = path;
    job.fontFileType = FontFileType(platform::BaseName(path));
    if (JudgeSource(done) == SourceVerdict::kConverted) job.resultName = done.resultName;
  };
  // The fonts put in place join the list with the names the run read for
  // them: fonts.dir is not read again for them.
  callbacks.placed = [&](const std::vector<PlacedFont>& placed) {
    parts_.destination.AddPlacedFonts(placed);
  };
  callbacks.cancelled = [&] { return CancelClicked(progress, cancelLook); };
  callbacks.progressDue = [&] { return clock.Due(); };
  callbacks.progress = [&](size_t done, const std::string& next) {
    parts_.destination.UpdateStatus();
    // The progress dialog's own update lets only paints through: a click
    // on its Cancel waits for a full yield.
    RepaintDuringBatch(parts_.owner);
    const std::string text = FormatString(ids::kBatchProgress, int(done), int(names.size()),
                                          platform::BaseName(next).c_str());
    return !progress.WasCancelled() && progress.Update(int(done), DisplayText(text));
  };
  return ConvertSources(destination, sources, options, callbacks);
}

bool DeleteCommand::Enabled() const { return parts_.destination.offersCommand(); }

void DeleteCommand::OnDelete() {
  FileListBox* fonts = parts_.destination.list();
  if (!fonts) return;
  const std::vector<int> selected = fonts->SelectedIndexes();
  if (selected.empty()) return;
  wxWindow* owner = &parts_.owner;
  const std::string destination = platform::WithSlash(parts_.destination.directory());
  if (IndexRefusesWrites(destination)) {
    ShowMessage(owner, IndexRefusalText(destination, ids::kDeleteReadOnlyFontsDir), MB_ICONWARNING);
    return;
  }
  const bool several = selected.size() >= 2;
  // By name, from the last selected to the first: the list may be read
  // again while a question is open (the window is used again after it), and
  // an index would then name another file. The files removed leave the
  // index in one rewrite at the end, also when the command stops early.
  std::vector<std::string> names;
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) names.push_back(fonts->Name(*it));
  const int total = int(names.size());

  DeleteOutcome outcome;
  {
    wxWindowDisabler batch;
    CWaitCursor wait;
    // One file is asked about and gone at once: no progress to show.
    std::optional<wxProgressDialog> progress;
    if (several) {
      progress.emplace(wxString::FromUTF8(StringText(ids::kDeleteProgressCaption)),
                       DisplayText(WidestProgressLine(names)), total, owner,
                       wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_AUTO_HIDE);
      progress->Update(0, DisplayText(FormatString(ids::kBatchProgress, 0, total,
                                                   names.front().c_str())));
    }
    RepaintClock clock;
    size_t place = 0;  // of the file asked about, in names
    DeleteCallbacks callbacks;
    callbacks.proceed = [&](size_t i, const std::string& name) {
      if (i > 0 && clock.Due()) {
        RepaintDuringBatch(parts_.owner);
        const std::string text = FormatString(ids::kBatchProgress, int(i), total, name.c_str());
        if (progress && !progress->Update(int(i), DisplayText(text))) return false;
      }
      if (progress && progress->WasCancelled()) return false;
      parts_.context.resultName = name;
      place = i;
      return true;
    };
    callbacks.ask = [&](const std::string& name) {
      // The question of several files says how many there are in all.
      const std::string prompt = several ? FormatString(ids::kDeletePromptOfTotal, int(place) + 1, total)
                                         : StringText(ids::kDeletePrompt);
      const int answer = AskConfirmation(prompt, destination + name, several, owner);
      RepaintDuringBatch(parts_.owner);
      switch (answer) {
        case IDOK: return DeleteAnswer::kDeleteAll;
        case IDNO: return DeleteAnswer::kKeep;
        case IDCANCEL: return DeleteAnswer::kStop;
        default: return DeleteAnswer::kDelete;
      }
    };
    callbacks.removed = [&](const std::string& name) { fonts->Delete(fonts->Find(name)); };
    outcome = DeleteFonts(destination, names, callbacks);
  }
  const bool diskError = outcome.result != DeleteResult::kDeleted;
  const int deleted = int(outcome.deleted);
  if (diskError)
    ShowMessage(owner, StringText(ids::kDeleteDiskError), MB_ICONINFORMATION);
  else
    ShowMessage(owner, FormatString(ids::kDeletedCount, deleted), MB_ICONINFORMATION);
  parts_.destination.OnSelChange();
}
