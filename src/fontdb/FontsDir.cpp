#include "fontdb/FontsDir.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <memory>
#include <new>

#include "convert/ConvertedFontInfo.h"
#include "fontdb/FontsDirLock.h"
#include "fontdb/TextScan.h"
#include "platform/posix/Files.h"

namespace {

// The header's layout: the count in six positions, then CR LF.
constexpr size_t kCountWidth = 6;
constexpr size_t kHeaderSize = kCountWidth + 2;
// Above this a count could not be raised by one without overflow; no
// directory comes near it.
constexpr int kMaxCount = INT_MAX - 1;

using FileHandle = std::unique_ptr<FILE, int (*)(FILE*)>;

FileHandle OpenForUpdate(const std::string& path) {
  return FileHandle(platform::OpenFile(path, "r+b"), fclose);
}

// Reads the stream from its start to its end. Throws std::bad_alloc when the
// image does not fit in memory.
bool ReadStream(FILE* file, std::string& image) {
  image.clear();
  char chunk[16384];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, file)) > 0) image.append(chunk, n);
  return !ferror(file);
}

// Reads the whole file and returns Successful, BadFontName or AllocError.
// The text scan works with int offsets, so a larger file cannot be scanned.
int ReadImage(FILE* file, std::string& image) {
  try {
    if (!ReadStream(file, image)) return BadFontName;
  } catch (const std::bad_alloc&) {
    return AllocError;
  }
  return image.size() < static_cast<size_t>(INT_MAX) ? Successful : AllocError;
}

// The offset of the second line, whatever the first line looks like.
size_t AfterFirstLine(const std::string& image) {
  size_t position = 0;
  NextLine(image, position);
  return position;
}

bool HasStandardHeader(const std::string& image) {
  return image.size() >= kHeaderSize && FindLineEnd(image, 0) == kCountWidth &&
         image.compare(kCountWidth, 2, "\r\n") == 0;
}

// The count in the header's 8 bytes, read the way atoi reads it: a sign is
// taken, so that a header "+3" becomes 4 when an entry is added. The fonts
// database takes digits only for the number of names it lists, and the X
// server reads the count by rules of its own (see LeadingCount).
int ParseCount(const std::string& image) {
  return std::min(LeadingCount(image.substr(0, kHeaderSize), CountSign::kAllowed), kMaxCount);
}

// Whether a non-comment line holds xlfd as a whole word and has name as its
// first field. The search goes from one occurrence of the XLFD to the next
// because a file name can occur in many places, an XLFD rarely.
bool HasIdenticalEntry(const std::string& image, const std::string& name,
                       const std::string& xlfd) {
  const char* text = image.c_str();
  const int length = static_cast<int>(image.size());
  int position = FindWholeWord(text, xlfd, 0);
  while (position != -1 && position < length) {
    std::string line;
    ExtractLineAt(text, line, position);
    if (!IsCommentLine(line)) {
      std::string first, rest;
      SplitLineAt(line.c_str(), first, rest);
      if (first == name) return true;
    }
    position = FindWholeWord(text, xlfd, position);
  }
  return false;
}

// Appends entry and raises the count in the header's six positions. The
// writes go straight to the descriptor, so that each failure shows at once
// and the old state can be put back: a half-written index would hide fonts
// from the X server.
int AppendInPlace(FILE* file, const std::string& image, const std::string& entry, int count) {
  const long long oldSize = static_cast<long long>(image.size());
  std::string tail = EndsWithLineEnd(image) ? entry : "\r\n" + entry;
  std::string counter = FontsDirHeader(count).substr(0, kCountWidth);
  if (platform::WriteAt(file, tail, oldSize) && platform::WriteAt(file, counter, 0)) return Successful;
  if (platform::TruncateFile(file, oldSize)) platform::WriteAt(file, image.substr(0, kCountWidth), 0);
  return FonWriteError;
}

// The whole file anew for a first line that is no 8-byte header: that line
// is taken as the count, the rest is kept as it is.
std::string RewrittenWithEntry(const std::string& image, const std::string& entry, int count) {
  std::string lines = image.substr(AfterFirstLine(image));
  if (!lines.empty() && !EndsWithLineEnd(lines)) lines += "\r\n";
  return FontsDirHeader(count) + lines + entry;
}

struct LineSpan {
  size_t begin = 0;
  size_t next = 0;  // the start of the following line
};

// The first line from offset begin on whose first field is name.
bool FindEntryLine(const std::string& image, size_t begin, const std::string& name,
                   LineSpan& found) {
  for (size_t position = begin; position < image.size();) {
    const size_t lineBegin = position;
    std::string first, rest;
    SplitFirstField(NextLine(image, position), first, rest);
    if (first == name) {
      found.begin = lineBegin;
      found.next = position;
      return true;
    }
  }
  return false;
}

}  // namespace

std::string FontsDirHeader(int count) {
  std::string header = std::to_string(count);
  if (header.size() < kCountWidth) header.resize(kCountWidth, ' ');
  return header + "\r\n";
}

std::string FontsDirEntryLine(const std::string& fileName, const std::string& xlfd) {
  return fileName + '\t' + xlfd + "\r\n";
}

int AddFontsDirEntry(const std::string& fileName, const std::string& directory,
                     const std::string& fontFile) {
  // Taken before the open, so that the file read is the one a concurrent
  // rebuild or removal renamed into place, not the inode it replaced.
  const fontdb::FontsDirLock lock(directory);
  const std::string path = fontdb::FontsDirPath(directory);
  FileHandle file = OpenForUpdate(path);
  if (!file) return BadFontName;
  std::string fontDirectory = directory;
  std::string xlfd;
  int status = ConvertedFontName(fontDirectory, fontFile.empty() ? fileName : fontFile, xlfd);
  if (status != Successful) return status;
  if (xlfd.empty()) return BadFontFormat;
  xlfd = xfont::Lowered(xlfd);
  const std::string name = IndexFileName(fileName);
  // A name that would make another line, or none, of the index.
  if (!IsIndexName(xlfd) || !IsIndexName(name)) return BadFontFormat;

  std::string image;
  status = ReadImage(file.get(), image);
  if (status != Successful) return status;
  if (HasIdenticalEntry(image, name, xlfd)) return Successful;

  const std::string entry = FontsDirEntryLine(name, xlfd);
  const int count = ParseCount(image) + 1;
  if (HasStandardHeader(image) && FontsDirHeader(count).size() == kHeaderSize)
    return AppendInPlace(file.get(), image, entry, count);
  file.reset();
  return platform::ReplaceFile(path, RewrittenWithEntry(image, entry, count)) ? Successful
                                                                              : FonWriteError;
}

int RemoveFontsDirEntry(const std::string& directory, const std::string& fileName) {
  const fontdb::FontsDirLock lock(directory);
  const std::string path = fontdb::FontsDirPath(directory);
  const std::string name = IndexFileName(fileName);
  std::string image;
  {
    FileHandle file = OpenForUpdate(path);
    if (!file || ReadImage(file.get(), image) != Successful) return 0;
  }
  // An empty name would match the first blank line.
  if (name.empty()) return 1;
  const size_t entries = AfterFirstLine(image);
  LineSpan line;
  if (!FindEntryLine(image, entries, name, line)) return 1;

  std::string data = FontsDirHeader(std::max(ParseCount(image) - 1, 0));
  data.append(image, entries, line.begin - entries);
  data.append(image, line.next, std::string::npos);
  return platform::ReplaceFile(path, data) ? 1 : 0;
}

std::string fontdb::FontsDirPath(const std::string& directory) {
  return platform::WithSlash(directory) + "fonts.dir";
}

bool FontsDirExists(const std::string& directory) {
  // An empty directory leaves the path relative: the current directory.
  const std::string path = fontdb::FontsDirPath(directory);
  return platform::PathExists(path) && !platform::IsDirectory(path);
}

bool IsIndexName(const std::string& text) {
  bool visible = false;
  for (const char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return false;
    if (byte != ' ') visible = true;
  }
  return visible;
}

std::string IndexFileName(const std::string& fileName) {
  if (!IsValidUtf8(fileName)) return xfont::Lowered(fileName);
  std::string out = fileName;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}
