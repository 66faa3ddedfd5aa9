// SPDX-License-Identifier: MIT
// The one Convert run of both front ends: many sources into one
// destination, through one BatchConversion, with the replace question, a
// source that is no usable font, progress and Cancel as callbacks. It
// reports every font it put in place with its index name, its name on disk
// and its XLFD, so a front end shows them without reading fonts.dir again.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "convert/FaceFontFile.h"
#include "operations/FontOperations.h"

// An answer to "replace this existing output?".
enum class ReplaceAnswer {
  kReplace,
  kKeep,
  kReplaceAll,  // this and every later existing output, without asking
  kKeepAll,     // keep this and every later existing output, without asking
  kStop,        // keep it, and convert nothing more
};

// A font the run put in place and listed in the index.
struct PlacedFont {
  std::string source;      // the source it came from, as the run was given it
  std::string indexName;   // its file's name in fonts.dir
  std::string nameOnDisk;  // its file's name as the directory has it
  std::string xlfd;        // the font name of its fonts.dir line
};

// What the run asks and tells its front end. Every member may be empty:
// an empty replace keeps every existing output; an empty unusable stops at
// the first source that is no usable font.
struct ConvertRunCallbacks {
  // The output at path exists: may it be replaced? Asked with the fonts
  // converted before it in place.
  std::function<ReplaceAnswer(const std::string& output)> replace;
  // source is no usable font (done says why: UnusableSourceReason): true
  // skips it and goes on, false stops the run there. Asked with the fonts
  // before it in place.
  std::function<bool(const std::string& source, const ConvertedSource& done)> unusable;
  // What became of each source, as it comes.
  std::function<void(const std::string& source, const ConvertedSource& done)> converted;
  // Between sources: whether to show progress now. When it says yes, the
  // fonts whose groups are in place by then are told to placed (the run
  // does not wait for the rest), then progress is called.
  std::function<bool()> progressDue;
  // done sources of the run are through and next comes; false cancels the
  // run, with next and the sources after it left as they are.
  std::function<bool(size_t done, const std::string& next)> progress;
  // Checked before each source: true cancels the run there (a Cancel
  // pressed while the source before was in hand).
  std::function<bool()> cancelled;
  // The fonts put in place and listed since the last call, in order.
  std::function<void(const std::vector<PlacedFont>& fonts)> placed;
};

// What a source converted all the same calls for the user to know: the X
// server would not open the source itself, or codes past U+FFFF its faces
// could not hold were left out.
struct SourceNote {
  std::string source;  // as the run was given it
  bool xServerRefuses = false;
  unsigned codesLeftOut = 0;
};

// The note done gives source; false when there is nothing to say.
bool NoteOf(const std::string& source, const ConvertedSource& done, SourceNote& note);

// What the note says, a text for each thing noted, in the string table's
// words; a front end puts the source's name before each.
std::vector<std::string> NoteTexts(const SourceNote& note);

struct ConvertRunOptions {
  size_t jobs = 0;  // the worker processes (BatchConversion)
  FaceFontOptions faces;
};

// How a run ended.
enum class RunStop {
  kDone,       // every source was answered for (also a single source kept)
  kCancelled,  // Cancel (a question's or progress's), or a stop at an unusable source
  kFailed,     // the destination could not be written
};

struct ConvertRunOutcome {
  RunStop stop = RunStop::kDone;
  // The fonts in place and listed, in order (placed was told each).
  std::vector<PlacedFont> fonts;
  // The sources skipped, or stopped at, as no usable font.
  std::vector<std::string> unusable;
  // The notes on the sources converted, in their order (NoteOf).
  std::vector<SourceNote> notes;
  size_t left = 0;  // the sources not reached when the run was cancelled
  // When kFailed: the first failure putting fonts in place, with its errno
  // and file when a commit found it (file empty otherwise: the failure
  // came with a source, done says it).
  BatchCommit failure;
  // When a source's own conversion failed to write: its result.
  ConvertedSource done;
};

// What a run that could not write its destination says (kFailed): the
// file that failed, why and how many fonts are in place
// (failure_text::WriteFailure), or the general disk error when the
// failure came without its file.
std::string RunFailureText(const ConvertRunOutcome& outcome);

// The name a new .FON file has on disk in destination: the index name
// lower-cases it, and sourceName gives its planned name.
std::string NameOnDisk(const std::string& destination, const std::string& sourceName,
                       const std::string& indexName);

// Converts sources (each a path and its font file type) into destination,
// whose index must exist, in their order: the temporary files an earlier
// run left go first (BeginConvertBatch). What was converted before a stop
// is put in place all the same. A run of a single source is never
// kCancelled: its Cancel is its answer alone.
ConvertRunOutcome ConvertSources(const std::string& destination,
                                 const std::vector<std::pair<std::string, int>>& sources,
                                 const ConvertRunOptions& options,
                                 const ConvertRunCallbacks& callbacks);
