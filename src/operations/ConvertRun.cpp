// SPDX-License-Identifier: MIT
#include "operations/ConvertRun.h"

#include <strings.h>

#include <algorithm>

#include "convert/PcfCheck.h"
#include "convert/XFontLib.h"
#include "operations/ConvertFont.h"
#include "operations/FailureText.h"
#include "operations/SourceVerdict.h"
#include "platform/posix/Files.h"
#include "res/StringTable.h"

std::string NameOnDisk(const std::string& destination, const std::string& sourceName,
                       const std::string& indexName) {
  const std::string planned = ConvertedFileName(sourceName);
  const std::string& asked = strcasecmp(planned.c_str(), indexName.c_str()) == 0 ? planned : indexName;
  return platform::BaseName(platform::ResolveCase(platform::WithSlash(destination) + asked));
}

bool NoteOf(const std::string& source, const ConvertedSource& done, SourceNote& note) {
  note = SourceNote();
  note.source = source;
  // A refused source that was not converted has its own failure to tell.
  note.xServerRefuses = done.xServerRefusesSource && done.result == SourceOutcome::kDone;
  note.codesLeftOut = done.codesLeftOut;
  return note.xServerRefuses || note.codesLeftOut > 0;
}

std::vector<std::string> NoteTexts(const SourceNote& note) {
  std::vector<std::string> texts;
  if (note.xServerRefuses) texts.push_back(FormatString(ids::kNoteServerRefuses, kXServerRefusesPcfText));
  if (note.codesLeftOut > 0) texts.push_back(FormatString(ids::kNoteCodesLeftOut, note.codesLeftOut));
  return texts;
}

std::string RunFailureText(const ConvertRunOutcome& outcome) {
  if (outcome.failure.file.empty()) return StringText(ids::kConvertDiskError);
  return failure_text::WriteFailure(outcome.failure.file, outcome.failure.error,
                                    int(outcome.fonts.size()));
}

namespace {

bool Holds(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// One run: the batch, the replace answer that holds for the rest of it,
// and the fonts converted since they were last put in place.
class Run {
 public:
  Run(const std::string& destination, const std::vector<std::pair<std::string, int>>& sources,
      const ConvertRunOptions& options, const ConvertRunCallbacks& callbacks)
      : destination_(platform::WithSlash(destination)),
        sources_(sources),
        callbacks_(callbacks),
        batch_(destination_, options.jobs) {
    batch_.SetFaceFontOptions(options.faces);
    batch_.Announce(sources_);
  }

  ConvertRunOutcome Go() {
    for (size_t i = 0; i < sources_.size(); ++i) {
      if (callbacks_.cancelled && callbacks_.cancelled()) {
        Cancel(i);
        break;
      }
      if (!ConvertOne(i)) break;
      if (i + 1 < sources_.size() && callbacks_.progressDue && callbacks_.progressDue()) {
        if (!PlaceWhatIsWritten()) {
          outcome_.stop = RunStop::kFailed;
          break;
        }
        if (callbacks_.progress && !callbacks_.progress(i + 1, sources_[i + 1].first)) {
          Cancel(i + 1);
          break;
        }
      }
    }
    // What was converted before a stop is put in place all the same.
    if (!Commit()) outcome_.stop = RunStop::kFailed;
    // A source that failed in its own write, with no group's failure
    // before it, says where.
    BatchCommit& failure = outcome_.failure;
    const ConvertedSource& done = outcome_.done;
    if (outcome_.stop == RunStop::kFailed && failure.file.empty() && !done.failedFile.empty()) {
      if (failure.status == Successful) failure.status = done.status;
      failure.error = done.error;
      failure.file = done.failedFile;
    }
    return std::move(outcome_);
  }

 private:
  struct Converted {
    std::string source, indexName, xlfd;
    size_t group;  // in place once the batch has placed this many groups
  };

  // Converts source i; false when the run stops there.
  bool ConvertOne(size_t i) {
    const std::string& source = sources_[i].first;
    const ReplacePolicy mayReplace = [this](const std::string& output) { return MayReplace(output); };
    // A Stop given for one face of a Windows raster font leaves its later faces.
    const StopRequest stopped = [this] { return answer_ == ReplaceAnswer::kStop; };
    const ConvertedSource done = batch_.Convert(source, sources_[i].second, mayReplace, stopped);
    // The faces of a Windows raster font converted before one failed stay.
    // Its fonts are in place once the group now filling is, or once the
    // last group handed over is when none is filling.
    const size_t group = batch_.GroupsHandedOver() + (batch_.HasPending() ? 1 : 0);
    for (size_t f = 0; f < done.resultNames.size(); ++f)
      converted_.push_back({source, done.resultNames[f],
                            f < done.resultXlfds.size() ? done.resultXlfds[f] : std::string(), group});
    SourceNote note;
    if (NoteOf(source, done, note)) outcome_.notes.push_back(note);
    if (callbacks_.converted) callbacks_.converted(source, done);
    switch (JudgeSource(done)) {
      case SourceVerdict::kUnusable:
        outcome_.unusable.push_back(source);
        batch_.CommitPending();  // as for a question to replace
        if (!callbacks_.unusable || !callbacks_.unusable(source, done)) {
          if (i + 1 < sources_.size()) Cancel(i + 1);
          return false;
        }
        break;
      case SourceVerdict::kWriteFailed:
        outcome_.stop = RunStop::kFailed;
        outcome_.done = done;
        return false;
      default:
        break;
    }
    // Stop at this source's question keeps it, and the rest, as they are.
    if (answer_ == ReplaceAnswer::kStop) {
      Cancel(i);
      return false;
    }
    return true;
  }

  bool MayReplace(const std::string& output) {
    if (answer_ == ReplaceAnswer::kReplaceAll) return true;
    if (answer_ == ReplaceAnswer::kKeepAll || answer_ == ReplaceAnswer::kStop) return false;
    if (!callbacks_.replace) return false;
    // The fonts before this one are in their places while the user decides.
    batch_.CommitPending();
    answer_ = callbacks_.replace(output);
    return answer_ == ReplaceAnswer::kReplace || answer_ == ReplaceAnswer::kReplaceAll;
  }

  // Marks the run cancelled with the sources from i on left; a single
  // source's Cancel is its answer alone.
  void Cancel(size_t i) {
    if (sources_.size() < 2) return;
    outcome_.stop = RunStop::kCancelled;
    outcome_.left = sources_.size() - i;
  }

  // Puts the fonts converted so far in place and tells placed of those in
  // place and listed; false when one could not be written or listed.
  bool Commit() {
    const BatchCommit committed = batch_.Commit();
    return Place(committed, converted_.size());
  }

  // Tells placed of the fonts whose groups the writer has put in place by
  // now, without waiting for the rest: progress is shown while the group
  // in hand reaches the disk, as the tool's batch goes on meanwhile.
  bool PlaceWhatIsWritten() {
    size_t groupsPlaced = 0;
    const BatchCommit committed = batch_.TakePlaced(groupsPlaced);
    const auto notYet = std::find_if(converted_.begin(), converted_.end(),
                                     [&](const Converted& font) { return font.group > groupsPlaced; });
    return Place(committed, size_t(notYet - converted_.begin()));
  }

  // Tells placed of the first count fonts converted, less those committed
  // says were not written or listed; false when committed found a failure.
  bool Place(const BatchCommit& committed, size_t count) {
    Note(committed);
    std::vector<PlacedFont> placed;
    for (size_t i = 0; i < count; ++i) {
      const Converted& font = converted_[i];
      if (Holds(committed.notWritten, font.indexName) || Holds(committed.notListed, font.indexName))
        continue;
      // The index holds the font name lowered, as the font library lowers it.
      placed.push_back({font.source, font.indexName, NameOnDisk(committed, font),
                        xfont::Lowered(font.xlfd)});
    }
    converted_.erase(converted_.begin(), converted_.begin() + count);
    outcome_.fonts.insert(outcome_.fonts.end(), placed.begin(), placed.end());
    if (callbacks_.placed && !placed.empty()) callbacks_.placed(placed);
    return committed.ok();
  }

  // The name font's file has on disk: the one the commit renamed it to,
  // or else (a kept output listed again, say) the directory's.
  std::string NameOnDisk(const BatchCommit& committed, const Converted& font) const {
    const auto renamed = committed.namesOnDisk.find(font.indexName);
    if (renamed != committed.namesOnDisk.end() &&
        strcasecmp(renamed->second.c_str(), font.indexName.c_str()) == 0)
      return renamed->second;
    return ::NameOnDisk(destination_, platform::BaseName(font.source), font.indexName);
  }

  // Adds what a commit found to the run's failure: the first status,
  // errno and file, every font not written or not listed.
  void Note(const BatchCommit& committed) {
    BatchCommit& failure = outcome_.failure;
    if (failure.status == Successful && committed.status != Successful) {
      failure.status = committed.status;
      failure.error = committed.error;
      failure.file = committed.file;
    }
    failure.notWritten.insert(failure.notWritten.end(), committed.notWritten.begin(),
                              committed.notWritten.end());
    failure.notListed.insert(failure.notListed.end(), committed.notListed.begin(),
                             committed.notListed.end());
  }

  const std::string destination_;
  const std::vector<std::pair<std::string, int>>& sources_;
  const ConvertRunCallbacks& callbacks_;
  BatchConversion batch_;
  ReplaceAnswer answer_ = ReplaceAnswer::kReplace;
  std::vector<Converted> converted_;
  ConvertRunOutcome outcome_;
};

}  // namespace

ConvertRunOutcome ConvertSources(const std::string& destination,
                                 const std::vector<std::pair<std::string, int>>& sources,
                                 const ConvertRunOptions& options,
                                 const ConvertRunCallbacks& callbacks) {
  BeginConvertBatch(destination);
  Run run(destination, sources, options, callbacks);
  return run.Go();
}
