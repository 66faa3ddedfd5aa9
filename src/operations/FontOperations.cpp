// SPDX-License-Identifier: MIT
#include "operations/FontOperations.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "convert/FontFileType.h"
#include "convert/PcfCheck.h"
#include "convert/SourceFont.h"
#include "fontdb/BuildFontsDir.h"
#include "fontdb/FontsDir.h"
#include "fontdb/FontsDirLock.h"
#include "fontdb/TextScan.h"
#include "operations/ConvertFont.h"
#include "operations/ConvertFaceFont.h"
#include "operations/ConvertWindowsFont.h"
#include "platform/posix/CaseIndex.h"
#include "platform/posix/Files.h"
#include "res/StringTable.h"

namespace {

// Why the index is no file to read or replace at all, or empty: no regular
// file of ours (platform::CheckAdminFile), or larger than any index.
std::string UnusableIndexText(const std::string& index) {
  switch (platform::CheckAdminFile(index)) {
    case platform::AdminFile::kRefused:
      return FormatString(ids::kNotAnAdminFile, PrintableName(index).c_str());
    case platform::AdminFile::kMissing:
      return std::string();
    default:
      break;
  }
  if (platform::FileSize(index) > platform::kMaxAdminFileBytes)
    return FormatString(ids::kAdminFileTooLarge, PrintableName(index).c_str(),
                        int(platform::kMaxAdminFileBytes >> 20));
  return std::string();
}

bool IndexIsNoUsableFile(const std::string& index) { return !UnusableIndexText(index).empty(); }

}  // namespace

bool IndexRefusesWrites(const std::string& destination) {
  const std::string index = fontdb::FontsDirPath(destination);
  return IndexIsNoUsableFile(index) || platform::IsReadOnlyFile(index) == platform::kReadOnly ||
         platform::IsUnwritableFile(index);
}

std::string IndexRefusalText(const std::string& destination, int readOnlyMessage) {
  const std::string directory = platform::WithSlash(destination);
  const std::string index = fontdb::FontsDirPath(directory);
  const std::string unusable = UnusableIndexText(index);
  if (!unusable.empty()) return unusable;
  return FormatString(readOnlyMessage, PrintableName(directory).c_str(), PrintableName(index).c_str());
}

ConvertDestination CheckConvertDestination(const std::string& destination) {
  if (platform::IsReadOnlyFile(destination) == platform::kReadOnly)
    return ConvertDestination::kReadOnlyDirectory;
  const std::string index = fontdb::FontsDirPath(destination);
  if (platform::CheckAdminFile(index) == platform::AdminFile::kMissing)
    return ConvertDestination::kNeedsIndex;
  if (IndexRefusesWrites(destination)) return ConvertDestination::kReadOnlyIndex;
  return ConvertDestination::kReady;
}

void BeginConvertBatch(const std::string& destination) {
  platform::RemoveStaleTemporaryFiles(destination);
}

std::string ConvertedPath(const std::string& destination, const std::string& source) {
  return platform::WithSlash(destination) + ConvertedFileName(source);
}

namespace {

// Whether the source was read; when not, its outcome is out's result.
bool ReadResultInto(SourceOutcome read, ConvertedSource& out) {
  if (read == SourceOutcome::kDone) return true;
  out.result = read;
  return false;
}

// Reads source whole into bytes (readType: how its bytes are read); false
// after setting out's result when it cannot be.
bool ReadSourceInto(const std::string& source, int type, std::string& bytes, int& readType,
                    ConvertedSource& out) {
  readType = type;
  return ReadResultInto(ReadSourceFont(source, type, bytes, readType), out);
}

// PrepareFontBytes' result for a font a worker prepared, and its file as
// the worker wrote it.
int TakeWorkerFont(const platform::Directory& destination, const std::string& source,
                   WorkerAnswer answer, std::unique_ptr<platform::PendingFile> written,
                   PreparedFont& prepared) {
  prepared.destination = &destination;
  prepared.directory = destination.path();
  prepared.outputPath = prepared.directory + ConvertedFileName(source);
  prepared.indexName = std::move(answer.indexName);
  prepared.xlfd = std::move(answer.xlfd);
  prepared.file = std::move(written);
  return answer.status;
}

void SetStatus(ConvertedSource& out, int status) {
  out.status = status;
  out.result = status == Successful ? SourceOutcome::kDone : SourceOutcome::kFailed;
  if (out.result != SourceOutcome::kDone) out.resultName.clear();
  if (out.result == SourceOutcome::kDone) out.resultNames.push_back(out.resultName);
}

}  // namespace

BatchConversion::BatchConversion(const std::string& destination, size_t jobs)
    : destination_(platform::WithSlash(destination)),
      jobs_(jobs != 0 ? jobs : std::min(platform::OnlineProcessors(), kDefaultMaxJobs)),
      directory_(destination_) {}

void BatchConversion::Announce(const std::vector<std::pair<std::string, int>>& sources) {
  // Console, OpenType and outline fonts are converted here, in this
  // process, from the bytes it reads.
  for (const auto& [source, type] : sources)
    if (!IsFaceFontType(type)) announced_.push_back({source, type, false, 0, std::string()});
  if (!workers_) {
    // The workers fork before the writer thread starts: each begins as a
    // copy of this process with one thread.
    // Each keeps the destination open: it writes its fonts' files there.
    const platform::Directory& directory = directory_;
    workers_ = std::make_unique<platform::WorkerProcesses>(
        jobs_,
        [&directory](const std::string& request) { return AnswerSourceRequest(directory, request); },
        kWorkerPatience, std::vector<int>{directory_.fd()});
  }
  SubmitAhead();
}

void BatchConversion::SubmitAhead() {
  // Four sources a worker: one in hand, the others answered or waiting,
  // so that no worker waits while the batch commits or asks, or while the
  // source it waits for in turn is a large one that another worker builds.
  // What an answer holds here is a file's descriptor and names.
  const size_t ahead = 4 * workers_->size();
  for (size_t i = 0; i < announced_.size() && i < ahead; ++i) {
    Announced& next = announced_[i];
    if (next.submitted) continue;
    next.temporaryName = platform::NewTemporaryName();
    next.ticket = workers_->Submit(SourceRequest(next.source, next.type, next.temporaryName));
    next.submitted = true;
  }
}

bool BatchConversion::TakeAnswer(const std::string& source, int type, bool& lost,
                                 WorkerAnswer& answer,
                                 std::unique_ptr<platform::PendingFile>& written) {
  const auto match = std::find_if(announced_.begin(), announced_.end(), [&](const Announced& a) {
    return a.source == source && a.type == type;
  });
  if (match == announced_.end()) return false;
  for (auto it = announced_.begin(); it != match; ++it)
    if (it->submitted) {
      workers_->Forget(it->ticket);
      abandoned_.push_back(it->temporaryName);
    }
  announced_.erase(announced_.begin(), match);
  Announced next = std::move(announced_.front());
  announced_.pop_front();
  if (!next.submitted) {
    next.temporaryName = platform::NewTemporaryName();
    next.ticket = workers_->Submit(SourceRequest(source, type, next.temporaryName));
  }
  SubmitAhead();
  std::string reply;
  int fd = -1;
  lost = !workers_->Await(next.ticket, reply, &fd) || !ReadWorkerAnswer(reply, answer);
  // A descriptor of no answer is only closed: the name is not known.
  if (fd >= 0)
    written = std::make_unique<platform::PendingFile>(directory_, fd,
                                                      lost ? std::string() : answer.temporaryName);
  // A worker that ended left its file unfinished, if it made one: it goes.
  if (lost) {
    written.reset();
    platform::RemoveAbandonedTemporary(directory_, next.temporaryName);
  }
  SubmitAhead();
  return true;
}

int BatchConversion::WorkerProcessOf(const std::string& source) const {
  if (!workers_) return 0;
  for (const Announced& a : announced_)
    if (a.source == source && a.submitted) return workers_->ProcessOf(a.ticket);
  return 0;
}

BatchConversion::~BatchConversion() {
  CommitPending();
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (writer_.joinable()) writer_.join();
  // The files the workers made for sources never taken go, once no
  // worker holds one.
  for (const Announced& untaken : announced_)
    if (untaken.submitted) abandoned_.push_back(untaken.temporaryName);
  workers_.reset();
  for (const std::string& name : abandoned_) platform::RemoveAbandonedTemporary(directory_, name);
}

ConvertedSource BatchConversion::Convert(const std::string& source, int type,
                                         const ReplacePolicy& mayReplace,
                                         const StopRequest& stopped) {
  ConvertedSource out;
  // The destination refuses writes: the batch stops here, as it would
  // have at the font that failed. So it does once the destination's path
  // leads elsewhere (renamed, replaced, a link put in a component's
  // place): the batch writes only where it began.
  if (WriterFailed() || !directory_.AtItsPath()) {
    CommitPending();
    SetStatus(out, FonWriteError);
    if (!WriterFailed()) {
      out.error = ENOENT;
      out.failedFile = destination_;
    }
    return out;
  }
  std::string bytes;
  int readType = type;
  bool lost = false;
  WorkerAnswer answer;
  std::unique_ptr<platform::PendingFile> written;  // removed unless queued
  const bool inWorker = workers_ && TakeAnswer(source, type, lost, answer, written);
  if (lost) {
    SetStatus(out, WorkerLost);
    return out;
  }
  if (inWorker) {
    if (!ReadResultInto(answer.read, out)) return out;
    out.xServerRefusesSource = answer.xServerRefuses;
  } else {
    if (!ReadSourceInto(source, type, bytes, readType, out)) return out;
    out.xServerRefusesSource = readType != kTypeBdfFile && XServerRefusesPcf(bytes);
  }
  // Read once: what is no regular file is refused here, and the Windows
  // font reader works on the bytes read (a worker's answer says what the
  // source is; its bytes are read here then). Its faces are put in place at
  // once, after the fonts before them.
  if (inWorker ? answer.windowsFont : ConvertsAsWindowsFontBytes(bytes, type)) {
    if (inWorker && !ReadSourceInto(source, type, bytes, readType, out)) return out;
    CommitPending();
    return ConvertWindowsFontSource(directory_, source, bytes, type, mayReplace, stopped);
  }
  if (IsFaceFontType(type)) {
    CommitPending();
    return ConvertFaceFontSource(directory_, source, std::move(bytes), type, faceOptions_,
                                 mayReplace, stopped);
  }
  const std::string output = ConvertedPath(destination_, source);
  const std::string outputName = platform::BaseName(output);
  const std::string folded = platform::CaseFolded(outputName);
  const bool inBatch = pendingByName_.count(folded) != 0 || Committing(folded);
  if ((inBatch || platform::ExistsAt(directory_, outputName)) && !mayReplace(output)) {
    out.result = SourceOutcome::kKept;
    out.keptOutputs.push_back(output);
    if (inBatch) return out;  // its line comes with its group
    // A run that stopped between the font and its line left the font
    // unlisted; the kept file, read back, gets its line now, after the
    // lines of the fonts before it.
    CommitPending();
    if (directory_.AtItsPath())
      AddFontsDirEntry(FontsDirFileName(source), directory_,
                       platform::ResolveCaseAt(directory_, outputName));
    return out;
  }
  PreparedFont prepared;
  const int writeStatus = inWorker ? answer.writeStatus : Successful;
  const int writeError = inWorker ? answer.writeError : 0;
  int status = inWorker ? TakeWorkerFont(directory_, source, std::move(answer), std::move(written),
                                         prepared)
                        : PrepareFontBytes(directory_, source, bytes, readType, prepared);
  out.resultName = prepared.indexName;
  const std::string xlfd = prepared.xlfd;
  if (status == Successful && writeStatus == Successful && prepared.xlfd.empty()) {
    // A font without an XLFD is put in place at once, and the index
    // refuses its line, as for a single conversion.
    CommitPending();
    status = CommitPreparedFont(prepared);
    out.error = prepared.writeError;
    out.failedFile = prepared.failedFile;
  } else if (status == Successful) {
    Queue(std::move(prepared), folded, writeStatus, writeError);
  }
  SetStatus(out, status);
  if (out.result == SourceOutcome::kDone) out.resultXlfds.push_back(xlfd);
  return out;
}

void BatchConversion::Queue(PreparedFont prepared, const std::string& foldedName, int writeStatus,
                            int writeError) {
  pendingBytes_ += prepared.imageSize;
  const auto found = pendingByName_.find(foldedName);
  PendingFont* font = nullptr;
  if (found != pendingByName_.end()) {
    // A later source of the same output replaces the earlier one, whose
    // temporary file goes; its name and its line keep their places, as
    // when the earlier font is in place already.
    WaitForWriter();
    font = pending_[found->second].get();
    prepared.outputPath = font->font->outputPath;
    font->font = std::make_unique<PreparedFont>(std::move(prepared));
    font->writeStatus = Successful;
  } else {
    pendingByName_.emplace(foldedName, pending_.size());
    pending_.push_back(std::make_unique<PendingFont>());
    font = pending_.back().get();
    font->font = std::make_unique<PreparedFont>(std::move(prepared));
    font->foldedName = foldedName;
  }
  // A file a worker wrote, or could not write, is in hand already; the
  // batch stops at a font that could not be written as the writer's
  // thread would have stopped it.
  font->writeStatus = writeStatus;
  font->writeError = writeError;
  if (writeStatus != Successful) {
    const std::lock_guard<std::mutex> lock(mutex_);
    writeFailed_ = true;
  } else if (!font->font->file) {
    Write(font);
  }
  if (pending_.size() >= kBatchGroupFonts || pendingBytes_ >= kBatchGroupBytes) HandOver();
}

void BatchConversion::Write(PendingFont* font) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!writer_.joinable()) writer_ = std::thread(&BatchConversion::WriterLoop, this);
  // Loading goes on while the writer catches up, within a bound of memory.
  // The wait ends at the latest when the writer has done all it was
  // given: with nothing left to write it holds nothing, and a count that
  // says otherwise would keep the batch waiting for ever.
  const auto idle = [&] { return toWrite_.empty() && !writing_; };
  changed_.wait(lock, [&] { return queuedBytes_ < kMaxQueuedBytes || idle(); });
  if (idle() && queuedBytes_ != 0) {
    font->writeStatus = FonWriteError;
    writeFailed_ = true;
    throw std::logic_error("the batch's writer thread has written every font it was given, yet counts " +
                           std::to_string(queuedBytes_) + " bytes still queued; " +
                           font->font->outputPath + " is not written");
  }
  WriterJob job;
  job.font = font;
  toWrite_.push_back(std::move(job));
  queuedBytes_ += font->font->imageSize;
  changed_.notify_all();
}

void BatchConversion::HandOver() {
  if (pending_.empty()) return;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (!writer_.joinable()) writer_ = std::thread(&BatchConversion::WriterLoop, this);
    for (const std::unique_ptr<PendingFont>& pending : pending_) committing_.insert(pending->foldedName);
    WriterJob job;
    job.group = std::move(pending_);
    toWrite_.push_back(std::move(job));
  }
  ++groupsHandedOver_;
  changed_.notify_all();
  pending_.clear();
  pendingByName_.clear();
  pendingBytes_ = 0;
}

bool BatchConversion::Committing(const std::string& foldedName) {
  const std::lock_guard<std::mutex> lock(mutex_);
  return committing_.count(foldedName) != 0;
}

void BatchConversion::WaitForWriter() {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [&] { return toWrite_.empty() && !writing_; });
}

void BatchConversion::WriterLoop() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !toWrite_.empty(); });
    if (toWrite_.empty()) return;
    WriterJob job = std::move(toWrite_.front());
    toWrite_.pop_front();
    writing_ = true;
    if (!job.font) {
      lock.unlock();
      CommitGroup(job.group);
      lock.lock();
      for (const std::unique_ptr<PendingFont>& done : job.group) committing_.erase(done->foldedName);
      job.group.clear();
      writing_ = false;
      changed_.notify_all();
      continue;
    }
    PendingFont* font = job.font;
    const size_t size = font->font->imageSize;
    lock.unlock();
    const int status = WritePreparedFont(*font->font);
    lock.lock();
    font->writeStatus = status;
    font->writeError = font->font->writeError;
    if (status != Successful) writeFailed_ = true;
    writing_ = false;
    queuedBytes_ -= size;
    changed_.notify_all();
  }
}

bool BatchConversion::WriterFailed() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return writeFailed_;
}

void BatchConversion::CommitPending() {
  HandOver();
  WaitForWriter();
}

void BatchConversion::CommitGroup(std::vector<std::unique_ptr<PendingFont>>& group) {
  BatchCommit found;
  // A destination whose path leads elsewhere now (moved while a question
  // was open, say) gets none of the group: the batch writes only where its
  // user still sees it.
  const bool inPlace = directory_.AtItsPath();
  std::vector<platform::PendingFile*> files;
  std::vector<std::string> paths;
  std::vector<const PreparedFont*> written;
  // The first failure of the group, what struck it and where.
  const auto fail = [&found](int status, int error, const std::string& file) {
    if (found.status != Successful) return;
    found.status = status;
    found.error = error;
    found.file = file;
  };
  for (const std::unique_ptr<PendingFont>& pending : group) {
    if (!inPlace && pending->writeStatus == Successful) {
      pending->writeStatus = FonWriteError;
      pending->writeError = ENOENT;
    }
    if (pending->writeStatus != Successful) {
      found.notWritten.push_back(pending->font->indexName);
      fail(pending->writeStatus, pending->writeError, pending->font->outputPath);
      continue;
    }
    files.push_back(pending->font->file.get());
    paths.push_back(pending->font->outputPath);
    written.push_back(pending->font.get());
  }
  const std::vector<int> placeErrors = platform::CommitAll(files, paths);
  std::vector<FontsDirLine> lines;
  std::vector<std::string> listed;
  for (size_t i = 0; i < written.size(); ++i) {
    if (placeErrors[i] != 0) {
      found.notWritten.push_back(written[i]->indexName);
      fail(FonWriteError, placeErrors[i], written[i]->outputPath);
      continue;
    }
    lines.push_back({written[i]->indexName, written[i]->xlfd});
    listed.push_back(written[i]->indexName);
    found.namesOnDisk[written[i]->indexName] = platform::BaseName(files[i]->PlacedName());
  }
  const int status = AddFontsDirLines(directory_, lines);
  if (status != Successful) {
    const int indexError = errno;
    found.notListed = listed;
    fail(status, indexError, fontdb::FontsDirPath(directory_.path()));
  }
  const std::lock_guard<std::mutex> lock(mutex_);
  if (report_.status == Successful) {
    report_.status = found.status;
    report_.error = found.error;
    report_.file = found.file;
  }
  report_.notWritten.insert(report_.notWritten.end(), found.notWritten.begin(), found.notWritten.end());
  report_.notListed.insert(report_.notListed.end(), found.notListed.begin(), found.notListed.end());
  for (auto& [indexName, onDisk] : found.namesOnDisk) report_.namesOnDisk[indexName] = std::move(onDisk);
  // Counted with its report: a group counted as placed has its failures in
  // the report taken with the count.
  ++groupsPlaced_;
}

BatchCommit BatchConversion::Commit() {
  CommitPending();
  size_t groupsPlaced = 0;
  return TakePlaced(groupsPlaced);
}

BatchCommit BatchConversion::TakePlaced(size_t& groupsPlaced) {
  const std::lock_guard<std::mutex> lock(mutex_);
  groupsPlaced = groupsPlaced_;
  BatchCommit report = std::move(report_);
  report_ = BatchCommit();
  return report;
}

ConvertedSource ConvertSourceFile(const std::string& destination, const std::string& source,
                                  int type, const ReplacePolicy& mayReplace,
                                  const StopRequest& stopped, const FaceFontOptions& options) {
  BatchConversion batch(destination);
  batch.SetFaceFontOptions(options);
  ConvertedSource out = batch.Convert(source, type, mayReplace, stopped);
  const BatchCommit committed = batch.Commit();
  if (!committed.ok()) {
    SetStatus(out, committed.status);
    out.resultNames.clear();
    out.resultXlfds.clear();
  }
  return out;
}

BuildOutcome BuildIndex(const std::string& destination, const std::vector<std::string>& names) {
  BuildOutcome out;
  std::vector<std::string> unusable;
  const std::string index = fontdb::FontsDirPath(destination);
  out.failureText = UnusableIndexText(index);
  if (!out.failureText.empty()) return out;
  out.built = BuildFontsDirFile(platform::WithSlash(destination), names, unusable) ==
              BuildResult::kBuilt;
  if (!out.built) out.failureText = FormatString(ids::kBuildNoPermission, PrintableName(index).c_str());
  if (!out.built || unusable.empty()) return out;
  out.unusableText = StringText(ids::kUnusableFonts);
  for (const std::string& name : unusable) out.unusableText += PrintableName(name) + " ";
  return out;
}
