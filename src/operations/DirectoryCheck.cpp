// SPDX-License-Identifier: MIT
#include "operations/DirectoryCheck.h"


#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <unordered_map>
#include <algorithm>

#include "alias/FontsDatabase.h"
#include "convert/FontFileType.h"
#include "convert/PcfCheck.h"
#include "convert/SourceFont.h"
#include "convert/XFontLib.h"
#include "fontdb/BuildFontsDir.h"
#include "fontdb/FontsDir.h"
#include "fontdb/FontNamePattern.h"
#include "fontdb/TextScan.h"
#include "platform/posix/CaseIndex.h"
#include "platform/posix/Files.h"

namespace {

// The server refuses an alias name of 1024 bytes or more, and cuts a
// fonts.dir file or font name after 1023 bytes.
constexpr size_t kMaxNameBytes = 1023;
// The alias file the stock X font library reads.
constexpr char kStockAliasFile[] = "fonts.alias";

// The server makes room for its fonts.dir table from the count, 48 bytes an
// entry, in a size that must stay below 2 GiB: one entry more and it
// refuses the directory however many entries follow.
constexpr long long kMaxEntryCount = 44739242;

// A name in a message: control bytes spelled out, and long names cut, so
// that one message stays one readable line.
std::string Shown(const std::string& name) {
  constexpr size_t kShownBytes = 60;
  std::string out = "'";
  for (size_t i = 0; i < name.size() && i < kShownBytes; ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    switch (c) {
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          char hex[8];
          snprintf(hex, sizeof hex, "\\x%02x", c);
          out += hex;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  if (name.size() > kShownBytes) out += "...";
  return out + "'";
}

// The server's names are C strings: whatever follows a NUL byte is no part
// of them when it compares.
std::string UpToNul(const std::string& s) { return s.substr(0, s.find('\0')); }

std::string ServerLowered(const std::string& s) { return xfont::Lowered(UpToNul(s)); }

// A byte of a ByteSource (-1 at the end) that ends a line.
bool IsLineEndByte(int c) { return c != -1 && IsLineEnd(static_cast<char>(c)); }

// The bytes of a text or of an open file, one at a time. A file is read in
// blocks, so that no file, however large, is held whole; only what a reader
// keeps of it grows.
class ByteSource {
 public:
  explicit ByteSource(const std::string& text) : text_(&text) {}
  explicit ByteSource(FILE* file) : file_(file) {}

  // The next byte (0 to 255) without taking it; -1 at the end.
  int Peek() {
    if (text_) return position_ < text_->size() ? static_cast<unsigned char>((*text_)[position_]) : -1;
    if (position_ == buffer_.size() && !Fill()) return -1;
    return static_cast<unsigned char>(buffer_[position_]);
  }

  // The next byte, taken; -1 at the end. Counts the lines: CR, LF and the
  // pair CR LF each end one.
  int Get() {
    const int c = Peek();
    if (c == -1) return -1;
    ++position_;
    if (c == '\r' || (c == '\n' && previous_ != '\r')) ++line_;
    previous_ = c;
    return c;
  }

  // The line the next byte is on, from 1.
  int line() const { return line_; }
  // Whether reading the file failed before its end.
  bool failed() const { return failed_; }

 private:
  bool Fill() {
    if (!file_ || failed_) return false;
    constexpr size_t kBlock = 64 * 1024;
    buffer_.resize(kBlock);
    const size_t n = fread(&buffer_[0], 1, kBlock, file_);
    if (n == 0 && ferror(file_)) failed_ = true;
    buffer_.resize(n);
    position_ = 0;
    return n > 0;
  }

  const std::string* text_ = nullptr;
  FILE* file_ = nullptr;
  std::string buffer_;
  size_t position_ = 0;
  int line_ = 1;
  int previous_ = -1;
  bool failed_ = false;
};

// The alias file's lexemes as the server splits them.
enum class LexKind { kName, kLineEnd, kEnd };

struct Lexeme {
  LexKind kind = LexKind::kEnd;
  std::string name;       // the stored bytes, at most kMaxNameBytes + 1 kept
  size_t length = 0;      // the stored bytes in all
  int line = 0;           // the line the lexeme starts on
  bool openQuote = false; // the name ended inside quotes
};

class AliasLexer {
 public:
  explicit AliasLexer(ByteSource& in) : in_(in) {}

  Lexeme Next() {
    while (in_.Peek() == ' ' || in_.Peek() == '\t') in_.Get();
    Lexeme lexeme;
    lexeme.line = in_.line();
    int c = in_.Peek();
    if (c == -1) return lexeme;
    if (IsLineEndByte(c)) {
      in_.Get();
      lexeme.kind = LexKind::kLineEnd;
      return lexeme;
    }
    if (c == '!') return Comment(lexeme);
    lexeme.kind = LexKind::kName;
    bool quoted = false;
    while ((c = in_.Peek()) != -1 && !IsLineEndByte(c) && (quoted || (c != ' ' && c != '\t'))) {
      in_.Get();
      if (c == '"') {
        quoted = !quoted;
        continue;
      }
      if (c == '\\' && (c = in_.Get()) == -1) break;
      Store(lexeme, static_cast<char>(c));
    }
    lexeme.openQuote = quoted;
    return lexeme;
  }

 private:
  // A comment ends with its line; an escaped byte, a line end too, is part
  // of it. The server gives the line end of a comment as a line end, but
  // the end of the file as the end: a keyword before a last comment still
  // lacks its line end.
  Lexeme Comment(Lexeme& lexeme) {
    in_.Get();
    for (;;) {
      int c = in_.Get();
      if (c == -1) return lexeme;
      if (c == '\\') {
        if (in_.Get() == -1) return lexeme;
        continue;
      }
      if (IsLineEndByte(c)) {
        lexeme.kind = LexKind::kLineEnd;
        return lexeme;
      }
    }
  }

  static void Store(Lexeme& lexeme, char c) {
    if (lexeme.name.size() <= kMaxNameBytes) lexeme.name += c;
    ++lexeme.length;
  }

  ByteSource& in_;
};

DirectoryProblem Problem(const std::string& file, int line, ProblemSeverity severity,
                         std::string explanation) {
  DirectoryProblem p;
  p.file = file;
  p.line = line;
  p.severity = severity;
  p.explanation = std::move(explanation);
  return p;
}

DirectoryProblem Rejection(const std::string& file, int line, std::string explanation) {
  return Problem(file, line, ProblemSeverity::kRejectsDirectory, std::move(explanation));
}

DirectoryProblem Warning(const std::string& file, int line, std::string explanation) {
  return Problem(file, line, ProblemSeverity::kIgnoredByServer, std::move(explanation));
}

// The length the server measures a name by: up to its first NUL byte, as
// its strings end there.
size_t ServerLength(const Lexeme& name) {
  const size_t nul = name.name.find('\0');
  return nul == std::string::npos ? name.length : nul;
}

std::string TooLongText(const Lexeme& name) {
  return "holds a name of " + std::to_string(ServerLength(name)) + " bytes (" + Shown(name.name) +
         "): the X server takes names of at most 1023 bytes";
}

// Whether the server takes name as the keyword: compared with case, up to a
// NUL byte.
bool IsKeyword(const Lexeme& name) { return UpToNul(name.name) == kFileNamesAliases; }

// Why a name that has no partner was refused, with what most likely made it
// stand alone.
std::string LoneNameText(const Lexeme& name, bool atEnd) {
  std::string text;
  if (IsKeyword(name))
    return "ends with FILE_NAMES_ALIASES without a line end, which the X server requires after it";
  text = "holds the name " + Shown(name.name) + " alone" +
         (atEnd ? std::string(" at the end of the file") : std::string()) +
         ": an alias line needs an alias and its font name, and only FILE_NAMES_ALIASES may "
         "stand alone";
  if (name.openQuote) text += " (a double quote in it is not closed before the line end)";
  else if (!name.name.empty() && name.name[0] == '#') text += " ('#' starts no comment here; '!' does)";
  return text;
}

AliasFileReading ReadAliases(ByteSource& in, const std::string& file) {
  AliasFileReading reading;
  AliasLexer lexer(in);
  // The line of each alias's latest definition, by the name the server
  // files it under.
  std::map<std::string, int> defined;
  for (;;) {
    Lexeme first = lexer.Next();
    if (first.kind == LexKind::kEnd) break;
    if (first.kind == LexKind::kLineEnd) continue;
    if (ServerLength(first) > kMaxNameBytes) {
      reading.problems.push_back(Rejection(file, first.line, TooLongText(first)));
      break;
    }
    Lexeme second = lexer.Next();
    if (second.kind == LexKind::kName) {
      if (ServerLength(second) > kMaxNameBytes) {
        reading.problems.push_back(Rejection(file, second.line, TooLongText(second)));
        break;
      }
      const std::string key = ServerLowered(first.name);
      if (key == ServerLowered(second.name)) {
        reading.problems.push_back(Rejection(
            file, first.line,
            "makes " + Shown(first.name) + " an alias of " + Shown(second.name) +
                ", the same name to the X server, which compares names without regard to "
                "letter case"));
        break;
      }
      auto it = defined.find(key);
      if (it != defined.end()) {
        reading.problems.push_back(
            Warning(file, first.line,
                    "defines the alias " + Shown(first.name) + " again (as on line " +
                        std::to_string(it->second) +
                        "): the X server keeps this later definition and ignores the earlier"));
      }
      defined[key] = first.line;
      reading.aliases.push_back({first.name, second.name, first.line});
      continue;
    }
    if (second.kind == LexKind::kLineEnd && IsKeyword(first)) {
      reading.fileNamesAliases = true;
      continue;
    }
    reading.problems.push_back(
        Rejection(file, first.line, LoneNameText(first, second.kind == LexKind::kEnd)));
    break;
  }
  return reading;
}

bool IsFontsDirBlank(int c) { return c != -1 && IsBlank(static_cast<char>(c)); }

void SkipFontsDirBlanks(ByteSource& in) {
  while (IsFontsDirBlank(in.Peek())) in.Get();
}

// The count as the server holds it: the decimal number saturated at the
// limits of 64 bits, then kept in 32, where it may wrap. Returns false when
// there is no number. This is not LeadingCount, the program's own reading:
// the server keeps the sign and the low 32 bits, and refuses a directory
// whose count is missing or negative, where the program reads 0.
bool ReadCount(ByteSource& in, long long& count) {
  SkipFontsDirBlanks(in);
  bool negative = false;
  if (in.Peek() == '+' || in.Peek() == '-') negative = in.Get() == '-';
  if (in.Peek() < '0' || in.Peek() > '9') return false;
  unsigned long long magnitude = 0;
  bool overflow = false;
  while (in.Peek() >= '0' && in.Peek() <= '9') {
    const unsigned digit = static_cast<unsigned>(in.Get() - '0');
    if (magnitude > (ULLONG_MAX - digit) / 10) overflow = true;
    else magnitude = magnitude * 10 + digit;
  }
  const unsigned long long limit = negative ? 1ULL << 63 : (1ULL << 63) - 1;
  if (overflow || magnitude > limit) magnitude = limit;
  const unsigned long long bits = negative ? 0ULL - magnitude : magnitude;
  count = static_cast<int32_t>(static_cast<uint32_t>(bits));
  return true;
}

// Up to kMaxNameBytes bytes while more(c) holds for the next byte.
template <typename More>
std::string ReadField(ByteSource& in, More more) {
  std::string field;
  while (field.size() < kMaxNameBytes && in.Peek() != -1 && more(in.Peek()))
    field += static_cast<char>(in.Get());
  return field;
}

// Reads the entry count that starts the text into reading, and the line it
// is on into countLine. False, with the refusal in reading's problems, when
// the server would refuse the directory for it.
bool ReadHeaderCount(ByteSource& in, const std::string& file, FontsDirReading& reading,
                     int& countLine) {
  SkipFontsDirBlanks(in);
  if (in.Peek() == -1) {
    reading.problems.push_back(Rejection(
        file, 0, "holds no entry count: the X server requires the number of entries first"));
    return false;
  }
  countLine = in.line();
  if (!ReadCount(in, reading.count)) {
    reading.problems.push_back(Rejection(
        file, countLine, "does not begin with the entry count, which the X server requires"));
    return false;
  }
  if (reading.count < 0) {
    reading.problems.push_back(
        Rejection(file, countLine, "holds an entry count that the X server reads as negative"));
    return false;
  }
  if (reading.count > kMaxEntryCount) {
    reading.problems.push_back(Rejection(
        file, countLine,
        "holds the entry count " + std::to_string(reading.count) +
            ", more than the X server can make room for (" + std::to_string(kMaxEntryCount) +
            " at most)"));
    return false;
  }
  return true;
}

// How an entry read by the server looks beside the line it came from.
struct EntryShape {
  bool restOfCut = false;  // it is what the cut of the previous font name left
  bool fileCut = false;    // its file name was cut at the limit
  int fontLine = 0;        // the line its font name is on
};

// The warnings for an entry the server reads otherwise than it looks.
void AddEntryWarnings(const std::string& file, const FontsDirEntry& entry, const EntryShape& shape,
                      std::vector<DirectoryProblem>& problems) {
  if (shape.restOfCut)
    problems.push_back(Warning(
        file, entry.line,
        "holds a font name of 1024 bytes or more: the X server cuts it after 1023 bytes and "
        "reads the rest as another entry"));
  if (shape.fileCut)
    problems.push_back(Warning(
        file, entry.line,
        "holds a file name of 1024 bytes or more: the X server cuts it after 1023 bytes and "
        "reads the rest as the font name"));
  if (shape.fontLine != entry.line)
    problems.push_back(Warning(
        file, entry.line,
        "holds the file name " + Shown(entry.fileName) +
            " without a font name: the X server takes line " + std::to_string(shape.fontLine) +
            " (" + Shown(entry.fontName) + ") for its font name"));
  else if (entry.fileName[0] == '!')
    problems.push_back(Warning(
        file, entry.line,
        "is no comment: '!' starts none in fonts.dir, and the X server reads the line as the "
        "entry of a file " + Shown(entry.fileName)));
}

enum class EntryRead { kEntry, kEnd, kRefused };

// Reads the next entry into reading. cutLine is the line whose font name
// was cut at the limit, so that the rest of it is explained when it turns
// up as an entry of its own; it is kept up to date.
EntryRead ReadEntry(ByteSource& in, const std::string& file, int& cutLine,
                    FontsDirReading& reading) {
  SkipFontsDirBlanks(in);
  if (in.Peek() == -1) return EntryRead::kEnd;
  FontsDirEntry entry;
  EntryShape shape;
  entry.line = in.line();
  shape.restOfCut = entry.line == cutLine;
  entry.fileName = ReadField(in, [](int c) { return !IsFontsDirBlank(c); });
  shape.fileCut = in.Peek() != -1 && !IsFontsDirBlank(in.Peek());
  SkipFontsDirBlanks(in);
  if (in.Peek() == -1) {
    reading.problems.push_back(Rejection(
        file, entry.line,
        shape.restOfCut ? "holds a font name of 1024 bytes or more: the X server cuts it after 1023 "
                          "bytes and reads the rest as a file name without a font name"
                        : "holds the file name " + Shown(entry.fileName) +
                              " without a font name, which the X server does not take"));
    return EntryRead::kRefused;
  }
  shape.fontLine = in.line();
  entry.fontName = ReadField(in, [](int c) { return c != '\n'; });
  const bool fontCut = in.Peek() != -1 && in.Peek() != '\n';
  AddEntryWarnings(file, entry, shape, reading.problems);
  cutLine = fontCut ? shape.fontLine : 0;
  reading.entries.push_back(std::move(entry));
  return EntryRead::kEntry;
}

FontsDirReading ReadFontsDir(ByteSource& in, const std::string& file) {
  FontsDirReading reading;
  int countLine = 0;
  if (!ReadHeaderCount(in, file, reading, countLine)) return reading;
  int cutLine = 0;
  EntryRead read = EntryRead::kEntry;
  while (read == EntryRead::kEntry) read = ReadEntry(in, file, cutLine, reading);
  if (read == EntryRead::kRefused) return reading;
  const long long found = static_cast<long long>(reading.entries.size());
  if (reading.count != found)
    reading.problems.push_back(Warning(
        file, countLine,
        "gives the entry count " + std::to_string(reading.count) + ", but " + std::to_string(found) +
            (found == 1 ? " entry follows" : " entries follow") +
            ": the X server reads them all, the fonts database dialog only as many as counted"));
  return reading;
}


// The alias FILE_NAMES_ALIASES makes of a font file: its name without the
// font format's extension, a compression suffix counted with it.
std::string FileNameAliasOf(const std::string& fileName) {
  std::string name = fileName;
  for (const char* suffix : {".gz", ".Z", ".bz2"}) {
    const size_t n = strlen(suffix);
    if (name.size() > n && name.compare(name.size() - n, n, suffix) == 0) {
      name.resize(name.size() - n);
      break;
    }
  }
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0 && name.find('/', dot) == std::string::npos) name.resize(dot);
  return name;
}

// The errno of opening path, 0 when it opened; the file comes back in file.
// Opened without blocking and by the file services' link rule: a FIFO or
// device is refused (EINVAL) rather than waited on, a link another user
// made (EPERM) is not followed, a directory is not opened (EISDIR), and a
// file larger than any index (EFBIG) is not read.
int Open(const std::string& path, FILE*& file) {
  file = platform::OpenExactFile(path);
  if (!file) return errno ? errno : EIO;
  if (platform::StreamSize(file) > platform::kMaxAdminFileBytes) {
    fclose(file);
    file = nullptr;
    return EFBIG;
  }
  return 0;
}

// How reading a file that opened went.
enum class FileRead { kRead, kDirectory, kStoppedEarly };

// Opens path as the server does (no letter case resolved) and, unless it is
// a directory, hands its bytes to read. Returns the errno of the open, 0
// when it opened; outcome then says how the reading went.
template <typename Read>
int ReadServerFile(const std::string& path, Read read, FileRead& outcome) {
  FILE* file = nullptr;
  const int error = Open(path, file);
  if (error == EISDIR) {
    outcome = FileRead::kDirectory;
    return 0;
  }
  if (error) return error;
  ByteSource in(file);
  read(in);
  outcome = in.failed() ? FileRead::kStoppedEarly : FileRead::kRead;
  fclose(file);
  return 0;
}

// Reads the alias file at path, when there is one, and adds its problems.
// Returns whether there was a file to read.
bool CheckAliasFile(const std::string& path, std::vector<DirectoryProblem>& problems,
                    AliasFileReading& reading) {
  const platform::EntryKind kind = platform::EntryAt(path);
  if (kind == platform::EntryKind::kNone) return false;
  if (kind == platform::EntryKind::kLink)
    problems.push_back(Rejection(path, 0,
                                 "is a symbolic link: the X server opens alias files without "
                                 "following links and refuses the directory"));
  FileRead outcome = FileRead::kRead;
  const int error =
      ReadServerFile(path, [&](ByteSource& in) { reading = ReadAliases(in, path); }, outcome);
  if (error == ENOENT) return false;
  if (error) {
    problems.push_back(Rejection(path, 0, std::string("cannot be opened (") + strerror(error) +
                                              "): the X server refuses a directory whose alias "
                                              "file it cannot open"));
    return false;
  }
  if (outcome == FileRead::kDirectory) {
    problems.push_back(Warning(path, 0, "is a directory: the X server reads no aliases from it"));
    return false;
  }
  problems.insert(problems.end(), reading.problems.begin(), reading.problems.end());
  if (outcome == FileRead::kStoppedEarly)
    problems.push_back(Warning(path, 0, "could not be read to its end; the lines after that are unchecked"));
  return true;
}

// Sorts problems of one file into line order; those of the same line keep
// the order they were found in.
void SortByLine(std::vector<DirectoryProblem>& problems) {
  std::stable_sort(problems.begin(), problems.end(),
                   [](const DirectoryProblem& a, const DirectoryProblem& b) { return a.line < b.line; });
}

// The fonts.dir whose lines are to be read, or empty when there is none,
// and the problems of its name. The server opens it by exactly that name
// and without following a link; its lines are still worth checking when it
// would not.
std::string FindFontsDir(const std::string& dir, std::vector<DirectoryProblem>& problems) {
  const std::string exact = fontdb::FontsDirPath(dir);
  const platform::EntryKind kind = platform::EntryAt(exact);
  if (kind == platform::EntryKind::kLink)
    problems.push_back(Rejection(exact, 0,
                                 "is a symbolic link: the X server opens fonts.dir without "
                                 "following links and refuses the directory"));
  if (kind != platform::EntryKind::kNone) return exact;
  // Without fonts.dir the server still takes a directory for the aliases
  // of its fonts.alias, and lists none of its font files.
  const bool aliasesAlone = platform::EntryAt(dir + kStockAliasFile) == platform::EntryKind::kFile;
  const std::string resolved = platform::ResolveCase(exact);
  if (resolved != exact && platform::EntryAt(resolved) != platform::EntryKind::kNone) {
    const std::string text = "is not named fonts.dir: the X server looks for that name in exactly "
                             "that letter case and ";
    problems.push_back(aliasesAlone
                           ? Warning(resolved, 0, text + "reads only the aliases of " + kStockAliasFile)
                           : Rejection(resolved, 0, text + "refuses the directory without it"));
    return resolved;
  }
  problems.push_back(aliasesAlone
                         ? Warning(exact, 0, std::string("is missing: the X server reads only the "
                                                         "aliases of ") + kStockAliasFile +
                                                 " and uses none of the font files")
                         : Rejection(exact, 0, "is missing: the X server refuses a directory "
                                               "without fonts.dir or fonts.alias"));
  return std::string();
}

// Reads the fonts.dir at path as the server does; problems gets what keeps
// it from being read at all, the reading what its lines hold.
FontsDirReading ReadFontsDirFile(const std::string& path, std::vector<DirectoryProblem>& problems) {
  FontsDirReading index;
  FileRead outcome = FileRead::kRead;
  const int error = ReadServerFile(path, [&](ByteSource& in) { index = ReadFontsDir(in, path); }, outcome);
  if (error)
    problems.push_back(Rejection(path, 0, std::string("cannot be opened (") + strerror(error) +
                                              "): the X server refuses the directory"));
  else if (outcome == FileRead::kDirectory)
    problems.push_back(Rejection(path, 0, "is a directory: the X server refuses the directory"));
  else if (outcome == FileRead::kStoppedEarly)
    problems.push_back(Rejection(path, 0, "cannot be read to its end: the X server refuses the directory"));
  return index;
}

// Whether the file an entry names exists, found as the program finds it,
// and the name it has in the directory. listing is the directory read once;
// a name with a '/' is looked up in its own directory.
bool FindListedFile(const std::string& dir, const platform::DirectoryListing& listing,
                    const std::string& fileName, std::string& found) {
  if (fileName.empty() || fileName.find('/') != std::string::npos) {
    const std::string path = platform::ResolveCase(dir + fileName);
    found = platform::BaseName(path);
    return platform::PathExists(path);
  }
  const platform::DirectoryListing::Entry* entry = listing.Resolve(fileName);
  found = entry ? entry->name : fileName;
  return entry && entry->exists;
}

// Adds to the index's problems the entries whose files do not exist and the
// files listed by more than one entry, and returns the names of the files
// the entries lead to. A '!' line has been explained as what it is already.
std::set<std::string> CheckListedFiles(const std::string& dir, const platform::DirectoryListing& listing,
                                       const std::string& fontsDir, FontsDirReading& index) {
  std::set<std::string> listed;
  // The line of each file name's first entry, the name as the server
  // compares it.
  std::unordered_map<std::string, int> firstLine;
  for (const FontsDirEntry& entry : index.entries) {
    std::string name;
    const bool exists = FindListedFile(dir, listing, entry.fileName, name);
    listed.insert(name);
    if (entry.fileName[0] == '!') continue;
    const auto first = firstLine.emplace(entry.fileName, entry.line);
    if (!first.second)
      index.problems.push_back(Warning(
          fontsDir, entry.line,
          "lists " + Shown(entry.fileName) + " again, as line " + std::to_string(first.first->second) +
              " does: the X server takes the file's font under the font name of each line, and "
              "this program keeps one line for each file"));
    if (exists) continue;
    index.problems.push_back(Warning(fontsDir, entry.line,
                                     "lists " + Shown(entry.fileName) +
                                         ", which does not exist: the X server ignores the entry"));
  }
  return listed;
}

// The .fon files of the listing as ListFonFiles gives them: no names
// beginning with '.', no subdirectories, in the file list's order.
std::vector<std::string> FonFilesOf(const platform::DirectoryListing& listing) {
  std::vector<std::string> files;
  for (const platform::DirectoryListing::Entry& entry : listing.entries())
    if (entry.name[0] != '.' && !entry.directory && HasFonExtension(entry.name))
      files.push_back(entry.name);
  std::sort(files.begin(), files.end(), FileListLess);
  return files;
}

void CheckUnlistedFonFiles(const std::string& dir, const platform::DirectoryListing& listing,
                           const std::set<std::string>& listed, std::vector<DirectoryProblem>& problems) {
  for (const std::string& fon : FonFilesOf(listing))
    if (!listed.count(fon))
      problems.push_back(Warning(dir + fon, 0, "is not listed in fonts.dir: the X server does not know its fonts"));
}

// Warns of each PCF font the index lists (a source directory's, made by
// mkfontdir) that the X server refuses to open, though it takes the rest
// of the directory.
void CheckListedPcfSources(const std::string& dir, const std::set<std::string>& listed,
                           std::vector<DirectoryProblem>& problems) {
  for (const std::string& name : listed) {
    const int type = FontFileType(name);
    if (type != kTypePcfFile && type != kTypePcfZ && type != kTypePcfGz) continue;
    std::string bytes;
    int readType = 0;
    if (ReadSourceFont(dir + name, type, bytes, readType) == SourceRead::kRead && XServerRefusesPcf(bytes))
      problems.push_back(Warning(dir + name, 0, kXServerRefusesPcfText));
  }
}

// Whether an alias's target is among names, or a pattern that one of them
// matches.
bool IsKnownTarget(const std::string& target, const std::set<std::string>& names) {
  if (names.count(target) != 0) return true;
  if (target.find_first_of("*?") == std::string::npos) return false;
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& name) { return MatchesFontNamePattern(target, name); });
}

// The fields of an XLFD, the empty one before its first '-' left out; fewer
// than 14 for a name that is none.
std::vector<std::string> XlfdFields(const std::string& name) {
  std::vector<std::string> fields;
  if (name.empty() || name[0] != '-') return fields;
  size_t at = 1;
  for (size_t dash; (dash = name.find('-', at)) != std::string::npos; at = dash + 1)
    fields.push_back(name.substr(at, dash - at));
  fields.push_back(name.substr(at));
  return fields;
}

// The font of fonts that the X server opens for target, an XLFD no font
// has, by scaling: one whose name differs from it only in the fields of
// size (pixel and point size, resolutions, average width). Empty when
// there is none, or target is a pattern.
std::string FontScaledTo(const std::string& target, const std::set<std::string>& fonts) {
  const std::vector<std::string> wanted = XlfdFields(target);
  if (wanted.size() != 14 || target.find_first_of("*?") != std::string::npos) return std::string();
  for (const std::string& font : fonts) {
    const std::vector<std::string> have = XlfdFields(font);
    if (have.size() != 14) continue;
    bool same = true;
    for (size_t i = 0; i < 14 && same; ++i)
      same = (i >= 6 && i <= 9) || i == 11 || have[i] == wanted[i];
    if (same) return font;
  }
  return std::string();
}

// Adds to found the aliases of reading that lead to no font or alias of
// the directory. fonts are the directory's font names as the server files
// them.
void CheckAliasTargets(const std::string& path, const AliasFileReading& reading,
                       const FontsDirReading& index, const std::set<std::string>& fonts,
                       std::vector<DirectoryProblem>& found) {
  std::set<std::string> names = fonts;
  for (const AliasPair& alias : reading.aliases) names.insert(ServerLowered(alias.name));
  if (reading.fileNamesAliases)
    for (const FontsDirEntry& entry : index.entries) names.insert(ServerLowered(FileNameAliasOf(entry.fileName)));
  for (const AliasPair& alias : reading.aliases) {
    if (IsKnownTarget(ServerLowered(alias.target), names)) continue;
    const std::string scaled = FontScaledTo(ServerLowered(alias.target), fonts);
    if (!scaled.empty()) {
      found.push_back(Warning(path, alias.line,
                              "makes " + Shown(alias.name) + " an alias of " + Shown(alias.target) +
                                  ", which is no font of this directory: the X server opens " +
                                  Shown(scaled) + " of this directory for it, at that size "
                                  "(scaled where the size differs, not on a font path element "
                                  "marked :unscaled)"));
      continue;
    }
    found.push_back(Warning(path, alias.line,
                            "makes " + Shown(alias.name) + " an alias of " + Shown(alias.target) +
                                ", which is no font or alias of this directory: the X server "
                                "finds it only if another directory of the font path has it"));
  }
}

// Checks the program's alias file and the stock one, in that order.
void CheckAliasFiles(const std::string& dir, const FontsDirReading& index,
                     std::vector<DirectoryProblem>& problems) {
  // What an alias may lead to within the directory. Font names keep a CR
  // from CR LF line ends for the server; they are compared without it, as
  // the program writes them so.
  std::set<std::string> fonts;
  for (const FontsDirEntry& entry : index.entries) fonts.insert(ServerLowered(TrimBlanks(entry.fontName)));

  for (const std::string& path : {platform::ResolveCase(AliasFilePath(dir)), dir + kStockAliasFile}) {
    std::vector<DirectoryProblem> found;
    AliasFileReading reading;
    if (CheckAliasFile(path, found, reading)) {
      CheckAliasTargets(path, reading, index, fonts, found);
      SortByLine(found);
    }
    problems.insert(problems.end(), found.begin(), found.end());
  }
}

}  // namespace

AliasFileReading ReadAliasText(const std::string& text, const std::string& file) {
  ByteSource in(text);
  return ReadAliases(in, file);
}

FontsDirReading ReadFontsDirText(const std::string& text, const std::string& file) {
  ByteSource in(text);
  return ReadFontsDir(in, file);
}

bool RejectsDirectory(const std::vector<DirectoryProblem>& problems) {
  return FirstRejection(problems) != nullptr;
}

const DirectoryProblem* FirstRejection(const std::vector<DirectoryProblem>& problems) {
  for (const DirectoryProblem& p : problems)
    if (p.severity == ProblemSeverity::kRejectsDirectory) return &p;
  return nullptr;
}

std::vector<DirectoryProblem> CheckFontDirectory(const std::string& directory) {
  const std::string dir = platform::WithSlash(directory);
  std::vector<DirectoryProblem> problems;
  const std::string fontsDir = FindFontsDir(dir, problems);
  FontsDirReading index;
  if (!fontsDir.empty()) index = ReadFontsDirFile(fontsDir, problems);
  platform::DirectoryListing listing;
  listing.Read(dir);
  const std::set<std::string> listed = CheckListedFiles(dir, listing, fontsDir, index);
  SortByLine(index.problems);
  problems.insert(problems.end(), index.problems.begin(), index.problems.end());
  CheckUnlistedFonFiles(dir, listing, listed, problems);
  CheckListedPcfSources(dir, listed, problems);
  CheckAliasFiles(dir, index, problems);
  return problems;
}

std::string FileNameAliasOfFontFile(const std::string& fileName) { return FileNameAliasOf(fileName); }
