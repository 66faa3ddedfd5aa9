// SPDX-License-Identifier: MIT
#include "operations/FontOperations.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "convert/FontFileType.h"
#include "convert/PcfCheck.h"
#include "convert/SourceFont.h"
#include "fontdb/BuildFontsDir.h"
#include "fontdb/FontsDir.h"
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
      return FormatString(ids::kNotAnAdminFile, index.c_str());
    case platform::AdminFile::kMissing:
      return std::string();
    default:
      break;
  }
  if (platform::FileSize(index) > platform::kMaxAdminFileBytes)
    return FormatString(ids::kAdminFileTooLarge, index.c_str(),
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
  return FormatString(readOnlyMessage, directory.c_str(), index.c_str());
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

// Reads source whole into bytes (readType: how its bytes are read); false
// after setting out's result when it cannot be.
bool ReadSourceInto(const std::string& source, int type, std::string& bytes, int& readType,
                    ConvertedSource& out) {
  readType = type;
  switch (ReadSourceFont(source, type, bytes, readType)) {
    case SourceRead::kRead: return true;
    case SourceRead::kMissing: out.result = SourceResult::kNoSuchSource; return false;
    case SourceRead::kNotRegular: out.result = SourceResult::kNotAFile; return false;
    case SourceRead::kTooLarge: out.result = SourceResult::kTooLarge; return false;
    case SourceRead::kDamaged: out.result = SourceResult::kBadCompressed; return false;
    case SourceRead::kFailed: out.result = SourceResult::kUnreadable; return false;
  }
  return false;
}

void SetStatus(ConvertedSource& out, int status) {
  out.status = status;
  out.result = status == Successful ? SourceResult::kConverted : SourceResult::kFailed;
  if (out.result != SourceResult::kConverted) out.resultName.clear();
  if (out.result == SourceResult::kConverted) out.resultNames.push_back(out.resultName);
}

}  // namespace

BatchConversion::BatchConversion(const std::string& destination)
    : destination_(platform::WithSlash(destination)) {}

BatchConversion::~BatchConversion() {
  CommitPending();
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (writer_.joinable()) writer_.join();
}

ConvertedSource BatchConversion::Convert(const std::string& source, int type,
                                         const ReplacePolicy& mayReplace,
                                         const StopRequest& stopped) {
  ConvertedSource out;
  // The destination refuses writes: the batch stops here, as it would
  // have at the font that failed.
  if (WriterFailed()) {
    CommitPending();
    SetStatus(out, FonWriteError);
    return out;
  }
  std::string bytes;
  int readType = type;
  if (!ReadSourceInto(source, type, bytes, readType, out)) return out;
  out.xServerRefusesSource = readType != kTypeBdfFile && XServerRefusesPcf(bytes);
  // Read first, so that what is no regular file is refused before the
  // Windows font reader opens it. Its faces are put in place at once, after
  // the fonts before them.
  if (ConvertsAsWindowsFont(source, type)) {
    CommitPending();
    return ConvertWindowsFontSource(destination_, source, type, mayReplace, stopped);
  }
  if (IsFaceFontType(type)) {
    CommitPending();
    return ConvertFaceFontSource(destination_, source, std::move(bytes), type, faceOptions_,
                                 mayReplace, stopped);
  }
  const std::string output = ConvertedPath(destination_, source);
  const std::string folded = platform::CaseFolded(platform::BaseName(output));
  const bool inBatch = pendingByName_.count(folded) != 0;
  if ((inBatch || platform::PathExists(output)) && !mayReplace(output)) {
    out.result = SourceResult::kKept;
    out.keptOutputs.push_back(output);
    if (inBatch) return out;  // its line comes with its group
    // A run that stopped between the font and its line left the font
    // unlisted; the kept file, read back, gets its line now, after the
    // lines of the fonts before it.
    CommitPending();
    AddFontsDirEntry(FontsDirFileName(source), destination_,
                     platform::BaseName(platform::ResolveCase(output)));
    return out;
  }
  PreparedFont prepared;
  int status = PrepareFontBytes(destination_, source, bytes, readType, prepared);
  out.resultName = prepared.indexName;
  if (status == Successful && prepared.xlfd.empty()) {
    // A font without an XLFD is put in place at once, and the index
    // refuses its line, as for a single conversion.
    CommitPending();
    status = CommitPreparedFont(prepared);
  } else if (status == Successful) {
    Queue(std::move(prepared), folded);
  }
  SetStatus(out, status);
  return out;
}

void BatchConversion::Queue(PreparedFont prepared, const std::string& foldedName) {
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
  }
  Write(font);
  if (pending_.size() >= kBatchGroupFonts || pendingBytes_ >= kBatchGroupBytes) CommitPending();
}

void BatchConversion::Write(PendingFont* font) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!writer_.joinable()) writer_ = std::thread(&BatchConversion::WriterLoop, this);
  // Loading goes on while the writer catches up, within a bound of memory.
  // The wait ends at the latest when the writer has written all it was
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
  toWrite_.push_back(font);
  queuedBytes_ += font->font->imageSize;
  changed_.notify_all();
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
    PendingFont* font = toWrite_.front();
    toWrite_.pop_front();
    writing_ = true;
    const size_t size = font->font->imageSize;
    lock.unlock();
    const int status = WritePreparedFont(*font->font);
    lock.lock();
    font->writeStatus = status;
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
  if (pending_.empty()) return;
  WaitForWriter();
  std::vector<platform::PendingFile*> files;
  std::vector<std::string> paths;
  std::vector<const PreparedFont*> written;
  for (const std::unique_ptr<PendingFont>& pending : pending_) {
    if (pending->writeStatus != Successful) {
      report_.notWritten.push_back(pending->font->indexName);
      if (report_.status == Successful) report_.status = pending->writeStatus;
      continue;
    }
    files.push_back(pending->font->file.get());
    paths.push_back(pending->font->outputPath);
    written.push_back(pending->font.get());
  }
  const std::vector<bool> placed = platform::CommitAll(files, paths);
  std::vector<FontsDirLine> lines;
  std::vector<std::string> listed;
  for (size_t i = 0; i < written.size(); ++i) {
    if (!placed[i]) {
      report_.notWritten.push_back(written[i]->indexName);
      if (report_.status == Successful) report_.status = FonWriteError;
      continue;
    }
    lines.push_back({written[i]->indexName, written[i]->xlfd});
    listed.push_back(written[i]->indexName);
  }
  const int status = AddFontsDirLines(destination_, lines);
  if (status != Successful) {
    report_.notListed.insert(report_.notListed.end(), listed.begin(), listed.end());
    if (report_.status == Successful) report_.status = status;
  }
  pending_.clear();
  pendingByName_.clear();
  pendingBytes_ = 0;
}

BatchCommit BatchConversion::Commit() {
  CommitPending();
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
  }
  return out;
}

DeleteResult DeleteFontFile(const std::string& destination, const std::string& name) {
  const std::string directory = platform::WithSlash(destination);
  if (!platform::RemoveFile(directory + name)) return DeleteResult::kFileKept;
  if (RemoveFontsDirEntry(directory, name) == 0) return DeleteResult::kIndexNotFixed;
  return DeleteResult::kDeleted;
}

DeleteOutcome DeleteFontFiles(const std::string& destination, const std::vector<std::string>& names) {
  const std::string directory = platform::WithSlash(destination);
  DeleteOutcome out;
  std::vector<std::string> removed;
  for (size_t i = names.size(); i-- > 0;) {
    if (!platform::RemoveFile(directory + names[i])) {
      out.result = DeleteResult::kFileKept;
      break;
    }
    removed.push_back(names[i]);
  }
  out.deleted = removed.size();
  if (!removed.empty() && RemoveFontsDirEntries(directory, removed) == 0)
    out.result = DeleteResult::kIndexNotFixed;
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
  if (!out.built) out.failureText = FormatString(ids::kBuildNoPermission, index.c_str());
  if (!out.built || unusable.empty()) return out;
  out.unusableText = StringText(ids::kUnusableFonts);
  for (const std::string& name : unusable) out.unusableText += name + " ";
  return out;
}
