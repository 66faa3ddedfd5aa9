// SPDX-License-Identifier: MIT
// convert, delete and build: the main window's commands without dialogs.
#include <algorithm>
#include <cstdio>

#include "cli/Commands.h"
#include "alias/ServerAliasFile.h"
#include "cli/Options.h"
#include "convert/WinFontReader.h"
#include "convert/Decompress.h"
#include "convert/FontFileType.h"
#include "convert/FontStatus.h"
#include "fontdb/BuildFontsDir.h"
#include "fontdb/FontsDir.h"
#include "fontdb/TextScan.h"
#include "operations/ConvertRun.h"
#include "operations/DeleteFonts.h"
#include "operations/FontOperations.h"
#include "operations/FontProperties.h"
#include "operations/SourceVerdict.h"
#include "platform/posix/Files.h"
#include "res/StringTable.h"

namespace {

bool CheckDirectory(const std::string& directory) {
  if (platform::IsDirectory(directory)) return true;
  Complain("glyphdesk-cli: " + PrintableName(directory) + ": no such directory");
  return false;
}

// The message box's notice of a new index, as one line for a terminal:
// the index is named as it will be written, and the box's line break (a CR
// a terminal would act on) becomes a space.
std::string IndexCreatedNotice(const std::string& destination) {
  std::string text = FormatString(ids::kFontsDirCreated, PrintableName(destination).c_str());
  const size_t name = text.rfind("FONTS.DIR");
  if (name != std::string::npos) text.replace(name, 9, "fonts.dir");
  for (size_t end; (end = text.find_first_of("\r\n")) != std::string::npos;) {
    size_t begin = end;
    while (begin > 0 && text[begin - 1] == ' ') --begin;
    while (end < text.size() && (text[end] == '\r' || text[end] == '\n' || text[end] == ' ')) ++end;
    text.replace(begin, end - begin, " ");
  }
  return text;
}

// Builds directory's fonts.dir from its .fon files; false after telling why
// it could not be written.
bool BuildIndexOf(const std::string& directory) {
  const BuildOutcome outcome = BuildIndex(directory, ListFonFiles(directory));
  if (!outcome.built) {
    Complain(outcome.failureText);
    return false;
  }
  if (!outcome.unusableText.empty()) Say(outcome.unusableText);
  return true;
}

// Says what became of source (done): the outputs kept, the notes on a
// source converted, and why one was not.
void TellSource(const std::string& source, const ConvertedSource& done) {
  const std::string shown = PrintableName(source);
  // A Windows raster font makes a file per face and may keep some of them.
  for (const std::string& kept : done.keptOutputs)
    Say(PrintableName(kept) + " exists; kept (--replace converts again)");
  // The notes the run keeps for the window's list, said as they come.
  SourceNote note;
  if (NoteOf(source, done, note))
    for (const std::string& text : NoteTexts(note)) Say(shown + ": " + text);
  if (done.result == SourceOutcome::kDone || done.result == SourceOutcome::kKept) return;
  const int type = FontFileType(platform::BaseName(source));
  if (done.result != SourceOutcome::kFailed)
    // The source itself could not be read: the string table's reason, as
    // the window gives it.
    Complain(shown + ": not converted: " + StringText(SourceOutcomeReason(done.result)));
  else if (IsFaceFontType(type) && done.status == BadFontFormat)
    Complain(shown + ": not a " + (IsConsoleFontType(type) ? "console" : "FreeType") +
             " font it can read, or damaged");
  else if (IsFaceFontType(type) && done.status == FonTooLarge)
    Complain(shown + ": would make more faces or glyphs than one source may (" +
             std::to_string(kMaxFacesPerFile) + " faces, " +
             std::to_string(kMaxFaceGlyphBytes >> 20) + " MiB of glyphs a face, " +
             std::to_string(kMaxFileGlyphBytes >> 20) + " MiB a file); not converted");
  else if (done.status == FonTooLarge)
    Complain(shown + ": the font is too large for a .FON file");
  else if (done.status == WindowsFontTooLarge)
    Complain(shown + ": a Windows raster font of more faces or glyph cells than any real font (" +
             std::to_string(kMaxWindowsFaces) + " faces, " +
             std::to_string(kMaxWindowsCellBytes >> 20) + " MiB of cells): refused");
  else if (done.status == UnusableFontName)
    Complain(shown + ": the font's name or the file's name is empty or holds a control "
                     "character, and cannot go into fonts.dir");
  else if (const int reason = UnusableSourceReason(done))
    Complain(shown + ": not converted: " + StringText(reason));
  else
    Complain(shown + ": not converted: its .FON file could not be created or written");
}

// The most worker processes --jobs asks for.
constexpr size_t kMaxJobs = 64;

// A --jobs count: a decimal number from 1 to kMaxJobs.
bool ParseJobs(const std::string& text, size_t& jobs) {
  if (text.empty() || text.size() > 2 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  jobs = size_t(std::stoi(text));
  return jobs >= 1 && jobs <= kMaxJobs;
}

// Names the fonts of the run that could not be put in place or listed.
void ReportCommit(const std::string& destination, const BatchCommit& committed) {
  for (const std::string& name : committed.notWritten)
    Complain(PrintableName(destination + name) + ": converted, but could not be written in its place");
  for (const std::string& name : committed.notListed)
    Complain(PrintableName(destination + name) + ": written, but fonts.dir could not take its line");
}

// The directory of a source path, ending in '/'.
std::string SourceDirectoryOf(const std::string& source) {
  const size_t slash = source.rfind('/');
  return slash == std::string::npos ? std::string("./") : source.substr(0, slash + 1);
}

// Imports the fonts.alias of each directory of sources, each once, in the
// order of the sources; false when an import failed.
bool ImportSourceAliases(const std::string& destination, const Arguments& sources) {
  std::vector<std::string> done;
  bool ok = true;
  for (const std::string& source : sources) {
    const std::string file = SourceDirectoryOf(source) + kStockAliasFile;
    if (std::find(done.begin(), done.end(), file) != done.end()) continue;
    done.push_back(file);
    if (platform::EntryAt(file) == platform::EntryKind::kNone) continue;
    ok = ImportAliases(destination, file) == kExitOk && ok;
  }
  return ok;
}

}  // namespace

namespace {

// text with every control character written as \xHH but the line breaks
// and TABs the string table's texts are laid out with. The names in a
// message are escaped whole already (PrintableName); this keeps what else
// a message holds from reaching the terminal as escape sequences.
std::string PrintableLines(const std::string& text) {
  std::string out, run;
  for (const char c : text) {
    if (c != '\n' && c != '\r' && c != '\t') {
      run += c;
      continue;
    }
    out += PrintableName(run) + c;
    run.clear();
  }
  return out + PrintableName(run);
}

}  // namespace

void Say(const std::string& text) { printf("%s\n", PrintableLines(text).c_str()); }
void Complain(const std::string& text) { fprintf(stderr, "%s\n", PrintableLines(text).c_str()); }

bool ReadConvertedOrComplain(const std::string& path, int status) {
  if (status == Successful) return true;
  Complain(UnreadableConvertedFontText(PrintableName(path), status));
  return false;
}

namespace {

constexpr char kConvertUsage[] =
    "Usage: glyphdesk-cli convert [--replace] [--aliases] [--sizes N,N...] [--resolution 75|100] "
    "[--jobs N] DEST SRC...";

// The values of --sizes and --resolution; false after saying what is wrong.
bool ReadFaceOptions(const ParsedArguments& args, FaceFontOptions& faces) {
  if (args.Has("--sizes")) {
    const std::string& value = args.values.at("--sizes");
    if (!ParsePixelSizes(value, faces.outlineSizes)) {
      Complain("glyphdesk-cli convert: --sizes takes pixel sizes from " +
               std::to_string(kMinOutlinePixels) + " to " + std::to_string(kMaxOutlinePixels) +
               " separated by commas, such as 10,12,16, not '" + PrintableName(value) + "'");
      return false;
    }
  }
  if (args.Has("--resolution")) {
    const std::string& value = args.values.at("--resolution");
    faces.resolution = value == "75" ? 75 : value == "100" ? 100 : 0;
    if (!IsFaceResolution(faces.resolution)) {
      Complain("glyphdesk-cli convert: --resolution takes 75 or 100, not '" + PrintableName(value) +
               "'");
      return false;
    }
  }
  return true;
}

}  // namespace

int RunConvert(const ParsedArguments& args) {
  const Arguments& rest = args.operands;
  const bool replace = args.Has("--replace"), aliases = args.Has("--aliases");
  FaceFontOptions faceOptions;
  if (!ReadFaceOptions(args, faceOptions)) return kExitUsage;
  size_t jobs = 0;
  if (args.Has("--jobs") && !ParseJobs(args.values.at("--jobs"), jobs)) {
    Complain("glyphdesk-cli convert: --jobs takes a number of processes from 1 to " +
             std::to_string(kMaxJobs) + ", not '" + PrintableName(args.values.at("--jobs")) + "'");
    return kExitUsage;
  }
  if (rest.size() < 2) {
    Complain(kConvertUsage);
    return kExitUsage;
  }
  const std::string destination = platform::WithSlash(rest.front());
  if (!CheckDirectory(destination)) return kExitUsage;
  switch (CheckConvertDestination(destination)) {
    case ConvertDestination::kReadOnlyDirectory:
      Complain(FormatString(ids::kConvertReadOnlyDir, PrintableName(destination).c_str()));
      return kExitFailed;
    case ConvertDestination::kReadOnlyIndex:
      Complain(IndexRefusalText(destination, ids::kConvertReadOnlyFontsDir));
      return kExitFailed;
    case ConvertDestination::kNeedsIndex:
      Say(IndexCreatedNotice(destination));
      if (!BuildIndexOf(destination)) return kExitFailed;
      break;
    case ConvertDestination::kReady:
      break;
  }
  ConvertRunOptions options;
  options.jobs = jobs;
  options.faces = faceOptions;
  std::vector<std::pair<std::string, int>> sources;
  for (size_t i = 1; i < rest.size(); ++i)
    sources.emplace_back(rest[i], FontFileType(platform::BaseName(rest[i])));
  // Existing outputs are replaced with --replace and kept otherwise; the
  // first source that is not converted ends the run.
  ConvertRunCallbacks callbacks;
  callbacks.replace = [replace](const std::string&) {
    return replace ? ReplaceAnswer::kReplaceAll : ReplaceAnswer::kKeepAll;
  };
  callbacks.converted = TellSource;
  const ConvertRunOutcome outcome = ConvertSources(destination, sources, options, callbacks);
  ReportCommit(destination, outcome.failure);
  if (outcome.stop != RunStop::kDone || !outcome.unusable.empty() || !outcome.failure.ok()) {
    // A source that is no font has been named; a destination that could
    // not be written is told as the window tells it.
    if (outcome.stop == RunStop::kFailed) Complain(RunFailureText(outcome));
    return kExitFailed;
  }
  const int converted = int(outcome.fonts.size());
  Say(FormatString(ids::kConvertedCount, converted));
  if (aliases && !ImportSourceAliases(destination, Arguments(rest.begin() + 1, rest.end())))
    return kExitFailed;
  return kExitOk;
}

int RunDelete(const Arguments& args) {
  if (args.size() < 2) {
    Complain("Usage: glyphdesk-cli delete DEST NAME...");
    return kExitUsage;
  }
  const std::string destination = platform::WithSlash(args.front());
  if (!CheckDirectory(destination)) return kExitUsage;
  if (IndexRefusesWrites(destination)) {
    Complain(IndexRefusalText(destination, ids::kDeleteReadOnlyFontsDir));
    return kExitFailed;
  }
  // Only what the FON Files list could offer: a .fon file of DEST itself.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& name = args[i];
    const std::string path = destination + name;
    if (name.find('/') != std::string::npos || !HasFonExtension(name) ||
        !platform::PathExists(path) || platform::IsDirectory(path)) {
      Complain("glyphdesk-cli: " + PrintableName(name) + ": not the name of a .fon file in " +
               PrintableName(destination));
      return kExitUsage;
    }
  }
  const DeleteOutcome outcome = DeleteFontFiles(destination, Arguments(args.begin() + 1, args.end()));
  if (outcome.result != DeleteResult::kDeleted) {
    Complain(StringText(ids::kDeleteDiskError));
    return kExitFailed;
  }
  Say(FormatString(ids::kDeletedCount, int(outcome.deleted)));
  return kExitOk;
}

int RunBuild(const Arguments& args) {
  if (args.size() != 1) {
    Complain("Usage: glyphdesk-cli build DEST");
    return kExitUsage;
  }
  if (!CheckDirectory(args.front())) return kExitUsage;
  return BuildIndexOf(args.front()) ? kExitOk : kExitFailed;
}
