// SPDX-License-Identifier: MIT
// The rules of Convert and Build FONTS.DIR that the main window and
// the command-line tool share. Each front end only shows or prints what
// these return, with the string table's texts.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "convert/FaceFontFile.h"
#include "convert/SourceOutcome.h"
#include "operations/ConvertFont.h"
#include "operations/SourceInWorker.h"
#include "platform/posix/WorkerProcesses.h"

// Whether fonts may be converted into a destination directory.
enum class ConvertDestination {
  kReady,              // the directory and its index may be written
  kNeedsIndex,         // no index yet: it is built before the first font
  kReadOnlyDirectory,  // the directory carries the read-only attribute
  kReadOnlyIndex,      // the index refuses writes (IndexRefusesWrites)
};

// The state of destination (a directory, with or without its final '/').
ConvertDestination CheckConvertDestination(const std::string& destination);

// Whether destination's index exists and refuses writes: it carries the
// read-only attribute, it is another user's that this user may not write,
// or it is no file the program uses (a FIFO, a device, a link to another
// owner's file: platform::CheckAdminFile). Deletion and conversion both stop
// before touching anything then.
bool IndexRefusesWrites(const std::string& destination);

// The message for an index that refuses writes: readOnlyMessage (a format
// of the string table taking the directory and the index's path) for one
// that is read-only or another user's, the refusal of a file that is not
// used at all otherwise. Paths are written as PrintableName writes them.
std::string IndexRefusalText(const std::string& destination, int readOnlyMessage);

struct ConvertedSource {
  // kDone: the .FON file is written and listed; kKept: its output exists
  // and was not to be replaced; a read outcome (kMissing .. kUnreadable)
  // when the source could not be read; kFailed when loading, writing or
  // the index failed (status says which).
  SourceOutcome result = SourceOutcome::kFailed;
  int status = 0;          // ConvertFont's status when kDone or kFailed
  std::string resultName;  // the index name of the new file when kDone
  // Every index name made, in order: resultName alone for an X font; one
  // per face converted for a Windows raster font, also before a failure.
  std::vector<std::string> resultNames;
  // The XLFD each of resultNames carries, in the same order.
  std::vector<std::string> resultXlfds;
  // When a file could not be written where it was to go: the errno and the
  // file (the .FON file, the index, or the destination itself once its path
  // leads elsewhere); empty when the batch's Commit reports it instead.
  int error = 0;
  std::string failedFile;
  // The outputs that existed and were kept (kKept; or faces of a Windows
  // raster font whose other faces were converted).
  std::vector<std::string> keptOutputs;
  // A PCF source the X server would not open itself (XServerRefusesPcf),
  // though its glyphs convert whole.
  bool xServerRefusesSource = false;
  // Codes past U+FFFF that an OpenType, outline or console font maps but
  // an X font cannot hold: left out of its faces.
  unsigned codesLeftOut = 0;
};

// What a batch of conversions into destination does first: the temporary
// files a stopped run left there are removed (platform::
// RemoveStaleTemporaryFiles).
void BeginConvertBatch(const std::string& destination);

// Called with the output's path when it exists already; true replaces it.
using ReplacePolicy = std::function<bool(const std::string& output)>;
// Asked before each further face of a Windows raster font; true stops the
// conversion of that file there (a Cancel given for an earlier face).
using StopRequest = std::function<bool()>;

// The .FON file that source becomes in destination: its name without the
// ".Z" or ".gz" of a compressed source, made an output name by
// ConvertedFileName (fixed.pcf.gz gives fixed.fon).
std::string ConvertedPath(const std::string& destination, const std::string& source);

// Converts source, of font file type type, into destination, whose index
// must exist. A Windows raster font (ConvertsAsWindowsFont) becomes one
// file per face, by ConvertWindowsFontSource; so does a console, OpenType
// bitmap or outline font (IsFaceFontType), by ConvertFaceFontSource with
// options (its outline sizes and resolution). Any other source is read
// whole, without blocking on what is no regular file, and a compressed one
// is decompressed in memory, each within kMaxFontFileBytes. When the output
// exists, mayReplace decides, once the source is read; the old file stays
// until the new one is complete, so a failure leaves the font that was there.
// A kept output whose fonts.dir line is missing gets it (the file read back
// as a converted font first): a rerun heals a run that stopped between the
// font and its line.
ConvertedSource ConvertSourceFile(const std::string& destination, const std::string& source,
                                  int type, const ReplacePolicy& mayReplace,
                                  const StopRequest& stopped = nullptr,
                                  const FaceFontOptions& options = FaceFontOptions());

// What putting the fonts of a batch in place found, since it was last asked.
struct BatchCommit {
  // Successful, or the first failure: FonWriteError when a file could not
  // be put in place, else the status of AddFontsDirLines.
  int status = Successful;
  // The first failure's errno (0 when the system gave none) and the path
  // of the file it struck: a .FON file, or the index.
  int error = 0;
  std::string file;
  // The index names of fonts converted whose files could not be put in
  // place: an old file of that name stays as it was.
  std::vector<std::string> notWritten;
  // The index names of fonts put in place whose lines the index could not
  // take.
  std::vector<std::string> notListed;
  // The index name of each font put in place, and its file's name as the
  // directory has it.
  std::unordered_map<std::string, std::string> namesOnDisk;
  bool ok() const { return notWritten.empty() && notListed.empty(); }
};

// Conversions of many sources into one destination, whose index must exist.
// Each source is converted as ConvertSourceFile converts it, but the new
// .FON files are put in place and listed a group at a time (at most
// kBatchGroupFonts files or kBatchGroupBytes bytes, and whenever Commit is
// called): the files of a group reach the disk together, then take their
// names, then their lines go into the index in one update, on the writer's
// thread while the next sources load. A crash leaves each name with its old
// file or its complete new one, and a file listed only once in place. Until its group is committed a converted font exists
// only under a temporary name, which a later batch removes if this one
// never finished (BeginConvertBatch); later sources of the batch see it as
// existing all the same.
class BatchConversion {
 public:
  static constexpr size_t kBatchGroupFonts = 64;
  static constexpr unsigned long long kBatchGroupBytes = 64ull << 20;

  // The most worker processes a batch starts by default.
  static constexpr size_t kDefaultMaxJobs = 8;
  // The longest a worker may take over one source before it is taken
  // for hung.
  static constexpr std::chrono::seconds kWorkerPatience{120};

  // jobs: the worker processes for announced sources (Announce); 0 for one
  // per processor online, at most kDefaultMaxJobs.
  explicit BatchConversion(const std::string& destination, size_t jobs = 0);
  // The outline sizes and resolution of the faces of console, OpenType
  // and outline fonts converted from now on.
  void SetFaceFontOptions(const FaceFontOptions& options) { faceOptions_ = options; }
  // Commits what is pending; what that finds is lost unless Commit was
  // called first.
  ~BatchConversion();
  BatchConversion(const BatchConversion&) = delete;
  BatchConversion& operator=(const BatchConversion&) = delete;

  // Converts source as ConvertSourceFile does. kDone here means the
  // font is built and will be written and put in place by the next commit;
  // what goes wrong there, Commit reports. Once a font of the batch could
  // not be written, nothing more is converted: the fonts pending are put in
  // place, and source fails with FonWriteError, as the destination does.
  ConvertedSource Convert(const std::string& source, int type, const ReplacePolicy& mayReplace,
                          const StopRequest& stopped = nullptr);
  // The sources (path and font file type) the caller converts next, in
  // this order: worker processes read, load and build them ahead, and
  // write each one's file under a temporary name, while the fonts before
  // them are answered for, asked about and put in place, and Convert takes
  // each one's result in turn. Only that work moves: what Convert decides,
  // asks, returns and puts in place is the same, and a file not taken goes.
  // A worker that ends or hangs fails its source (WorkerLost); a source
  // converted out of this order is converted here, in this process.
  void Announce(const std::vector<std::pair<std::string, int>>& sources);
  // The process working on an announced source now, 0 when none is.
  int WorkerProcessOf(const std::string& source) const;
  // Puts every pending font in place and lists it, and returns what went
  // wrong with any font converted since the last call.
  BatchCommit Commit();
  // Puts every pending font in place and lists it now; what went wrong,
  // the next Commit reports. For a front end about to ask its user
  // something, who may look at the directory meanwhile.
  void CommitPending();
  // The groups handed over to be put in place so far, and whether fonts
  // wait for the next one: a font converted by now is in place once
  // GroupsHandedOver() + (HasPending() ? 1 : 0) groups are.
  size_t GroupsHandedOver() const { return groupsHandedOver_; }
  bool HasPending() const { return !pending_.empty(); }
  // What Commit would return, without waiting for the writer: what went
  // wrong with the groups put in place since the last call. groupsPlaced:
  // how many groups of the batch are in place and listed by now.
  BatchCommit TakePlaced(size_t& groupsPlaced);

 private:
  // A converted font of the group, and how writing it went.
  struct PendingFont {
    std::unique_ptr<PreparedFont> font;
    std::string foldedName;  // its output name, case folded
    int writeStatus = Successful;
    int writeError = 0;  // errno of a failed write
  };
  // What the writer does next: write a font, or put a group in place and
  // list it (font null).
  struct WriterJob {
    PendingFont* font = nullptr;
    std::vector<std::unique_ptr<PendingFont>> group;
  };
  // What the writer may hold in memory beyond the font it writes.
  static constexpr size_t kMaxQueuedBytes = 32u << 20;

  // writeStatus and writeError (errno): how writing its file went where it
  // was written already (by a worker).
  void Queue(PreparedFont prepared, const std::string& foldedName, int writeStatus = Successful,
             int writeError = 0);
  // The writer: a thread that writes the files of the fonts converted in
  // this process while the next fonts load, in the order they came (a
  // worker writes its fonts' files itself), and puts each group in place and
  // lists it when the group is handed over, so that the group's flushes
  // wait on the writer's thread, not on the one that loads fonts.
  void Write(PendingFont* font);
  // Hands the group to the writer, after the fonts it is writing.
  void HandOver();
  // Puts group in place and lists it; on the writer's thread.
  void CommitGroup(std::vector<std::unique_ptr<PendingFont>>& group);
  void WaitForWriter();
  void WriterLoop();
  bool WriterFailed();
  // Whether a group handed over and not yet listed holds the output name.
  bool Committing(const std::string& foldedName);

  // An announced source and the request its worker has in hand.
  struct Announced {
    std::string source;
    int type = 0;
    bool submitted = false;
    platform::WorkerProcesses::Ticket ticket = 0;
    std::string temporaryName;  // where its worker writes its file
  };
  // Keeps the workers busy on the sources ahead, within a bound of memory.
  void SubmitAhead();
  // The worker's answer for source when it is the next one announced:
  // false when it is not (dropping announcements the caller passed over).
  // The file the worker wrote goes to written.
  bool TakeAnswer(const std::string& source, int type, bool& lost, WorkerAnswer& answer,
                  std::unique_ptr<platform::PendingFile>& written);

  std::string destination_;
  size_t jobs_;
  std::unique_ptr<platform::WorkerProcesses> workers_;
  std::deque<Announced> announced_;
  // The files of answers not taken (sources passed over), removed when
  // the batch ends.
  std::vector<std::string> abandoned_;
  FaceFontOptions faceOptions_;
  // The destination, held open for the whole batch: every file is made,
  // renamed and listed there, whatever becomes of its path.
  platform::Directory directory_;
  std::vector<std::unique_ptr<PendingFont>> pending_;
  // A pending font's output name, case folded, and its place in pending_.
  std::unordered_map<std::string, size_t> pendingByName_;
  unsigned long long pendingBytes_ = 0;
  size_t groupsHandedOver_ = 0;

  std::thread writer_;
  std::mutex mutex_;
  std::condition_variable changed_;
  // Under mutex_, as are the members below.
  std::deque<WriterJob> toWrite_;
  std::unordered_set<std::string> committing_;  // the output names of groups handed over
  BatchCommit report_;
  size_t groupsPlaced_ = 0;  // the groups report_ has answered for
  size_t queuedBytes_ = 0;
  bool writing_ = false;
  bool stopping_ = false;
  bool writeFailed_ = false;  // a font of the batch could not be written
};

// How a rebuild of the index from the FON Files list ended.
struct BuildOutcome {
  bool built = false;  // false: the index could not be written; it is as it was
  // Why not, when not built: the string table's refusal naming the index.
  std::string failureText;
  // The string table's report of the names that gave no XLFD; empty when
  // every name gave one. Names and paths in both as PrintableName writes
  // them.
  std::string unusableText;
};

// Rebuilds destination's index from names (every name of the FON Files
// list, in its order).
BuildOutcome BuildIndex(const std::string& destination, const std::vector<std::string>& names);
