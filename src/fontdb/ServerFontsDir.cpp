// SPDX-License-Identifier: MIT
#include "fontdb/ServerFontsDir.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "fontdb/FontsDir.h"
#include "fontdb/TextScan.h"
#include "platform/posix/Files.h"

namespace server_reading {
namespace {

// The server makes room for its fonts.dir table from the count, 48 bytes an
// entry, in a size that must stay below 2 GiB: one entry more and it
// refuses the directory however many entries follow.
constexpr long long kMaxEntryCount = 44739242;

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

}  // namespace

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

}  // namespace server_reading

using namespace server_reading;

FontsDirReading ReadFontsDirText(const std::string& text, const std::string& file) {
  ByteSource in(text);
  return ReadFontsDir(in, file);
}

std::string FileNameAliasOfFontFile(const std::string& fileName) {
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


std::unordered_map<std::string, std::string> ReadIndexedFontNames(const std::string& directory) {
  std::unordered_map<std::string, std::string> names;
  const std::string index = fontdb::FontsDirPath(directory);
  const platform::AdminFile kind = platform::CheckAdminFile(index);
  if (kind != platform::AdminFile::kRegular && kind != platform::AdminFile::kTrustedLink)
    return names;
  if (platform::FileSize(index) > platform::kMaxAdminFileBytes) return names;
  std::string text;
  if (!platform::ReadWholeFile(index, text)) return names;
  for (const FontsDirEntry& entry : ReadFontsDirText(text, index).entries) {
    std::string xlfd = entry.fontName;
    // The CR of the program's CR LF line ends is kept in the server's name.
    while (!xlfd.empty() && IsBlank(xlfd.back())) xlfd.pop_back();
    names.emplace(entry.fileName, xlfd);
  }
  return names;
}
