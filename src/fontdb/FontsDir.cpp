// SPDX-License-Identifier: MIT
#include "fontdb/FontsDir.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <memory>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <vector>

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

const char kIndexName[] = "fonts.dir";

// Reads the whole file and returns Successful, BadFontName or AllocError.
// The text scan works with int offsets, so a larger file cannot be scanned.
int ReadImage(FILE* file, std::string& image) {
  try {
    if (!platform::ReadOpenFile(file, image)) return BadFontName;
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

// Appends entry and raises the count in the header's six positions. The
// writes go straight to the descriptor, so that each failure shows at once
// and the old state can be put back: a half-written index would hide fonts
// from the X server.
// The new lines and count reach the disk before success is reported.
int AppendInPlace(platform::UpdateFile& file, const std::string& image, const std::string& entry,
                  int count) {
  const long long oldSize = static_cast<long long>(image.size());
  std::string tail = EndsWithLineEnd(image) ? entry : "\r\n" + entry;
  std::string counter = FontsDirHeader(count).substr(0, kCountWidth);
  FILE* stream = file.stream();
  if (platform::WriteAt(stream, tail, oldSize) && platform::WriteAt(stream, counter, 0) &&
      file.Flush())
    return Successful;
  // Put back as it was: in place, else by a replacement with the old text,
  // so that the count never stays out of step with the lines.
  if (platform::TruncateFile(stream, oldSize) &&
      platform::WriteAt(stream, image.substr(0, kCountWidth), 0) && file.Flush())
    return FonWriteError;
  file.Replace(image);
  return FonWriteError;
}

struct LineSpan {
  size_t begin = 0;
  size_t next = 0;  // the start of the following line
};

// The line of image that holds offset at.
LineSpan LineAround(const std::string& image, size_t at) {
  const size_t end = FindLineEnd(image, at);
  return {FindLineStart(image, at), end + LineEndLength(image, end)};
}

// The lines from offset begin on (begin starts a line) whose first field is
// name, comment lines aside, in file order. Such a line holds name (up to a
// closing quote SplitFirstField supplies), so only the lines where it occurs
// are split, and finding them costs one pass over the text.
std::vector<LineSpan> LinesNamed(const std::string& image, size_t begin, const std::string& name) {
  std::vector<LineSpan> found;
  if (name.empty()) return found;
  const std::string needle =
      name.size() > 1 && name.back() == '"' ? name.substr(0, name.size() - 1) : name;
  for (size_t at = image.find(needle, begin); at != std::string::npos;) {
    const LineSpan line = LineAround(image, at);
    size_t position = line.begin;
    const std::string text = NextLine(image, position);
    std::string first, rest;
    if (line.begin >= begin && !IsCommentLine(text)) {
      SplitFirstField(text, first, rest);
      if (first == name) found.push_back(line);
    }
    at = line.next < image.size() ? image.find(needle, line.next) : std::string::npos;
  }
  return found;
}

// For each of names (distinct), the lines from offset begin on whose first
// field is it, comment lines aside, in file order: one pass over the text
// for all of them, where LinesNamed makes one per name.
std::vector<std::vector<LineSpan>> LinesNamedEach(const std::string& image, size_t begin,
                                                  const std::vector<std::string>& names) {
  if (names.size() == 1) return {LinesNamed(image, begin, names.front())};
  std::unordered_map<std::string, size_t> wanted;
  for (size_t i = 0; i < names.size(); ++i)
    if (!names[i].empty()) wanted.emplace(names[i], i);
  std::vector<std::vector<LineSpan>> found(names.size());
  for (size_t position = begin; position < image.size();) {
    const size_t lineBegin = position;
    const std::string text = NextLine(image, position);
    if (IsCommentLine(text)) continue;
    std::string first, rest;
    SplitFirstField(text, first, rest);
    const auto it = wanted.find(first);
    if (it != wanted.end()) found[it->second].push_back({lineBegin, position});
  }
  return found;
}

// Whether the line holds xlfd as a whole word, as the entry of a font
// already recorded does.
bool HoldsName(const std::string& image, const LineSpan& line, const std::string& xlfd) {
  size_t position = line.begin;
  return FindWholeWord(NextLine(image, position).c_str(), xlfd, 0) != -1;
}

// The index text without the first line after the header of each of
// names; removed counts the lines taken out.
std::string WithoutLines(const std::string& image, const std::vector<std::string>& names,
                         int& removed) {
  std::unordered_set<std::string> pending;
  for (const std::string& name : names)
    if (!name.empty()) pending.insert(name);  // an empty name would match a blank line
  const size_t entries = AfterFirstLine(image);
  std::string kept;
  removed = 0;
  for (size_t position = entries; position < image.size();) {
    const size_t lineBegin = position;
    std::string first, rest;
    SplitFirstField(NextLine(image, position), first, rest);
    if (pending.erase(first) != 0) {
      ++removed;
      continue;
    }
    kept.append(image, lineBegin, position - lineBegin);
  }
  return FontsDirHeader(std::max(ParseCount(image) - removed, 0)) + kept;
}

// A line of the index to be replaced by entry, or dropped when entry is
// null.
struct LineEdit {
  LineSpan line;
  const std::string* entry = nullptr;
};

// The whole file anew: the header of count, the lines after the first with
// edits made, then appended (on a line of its own).
std::string Rewritten(const std::string& image, std::vector<LineEdit> edits,
                      const std::string& appended, int count) {
  std::sort(edits.begin(), edits.end(),
            [](const LineEdit& a, const LineEdit& b) { return a.line.begin < b.line.begin; });
  std::string data = FontsDirHeader(count);
  const size_t headerSize = data.size();
  size_t from = AfterFirstLine(image);
  for (const LineEdit& edit : edits) {
    data.append(image, from, edit.line.begin - from);
    if (edit.entry) data += *edit.entry;
    from = edit.line.next;
  }
  data.append(image, from, std::string::npos);
  if (appended.empty()) return data;
  if (data.size() > headerSize && !EndsWithLineEnd(data)) data += "\r\n";
  return data + appended;
}

// A line to add: the file's index name and its XLFD, both lowered.
struct NewLine {
  std::string name;
  std::string xlfd;
};

// The lines with one line per name: a later line of a name takes the place
// of an earlier one.
std::vector<NewLine> OneLinePerName(const std::vector<NewLine>& lines) {
  std::vector<NewLine> out;
  std::unordered_map<std::string, size_t> at;
  for (const NewLine& line : lines) {
    const auto found = at.find(line.name);
    if (found != at.end()) {
      out[found->second] = line;
      continue;
    }
    at.emplace(line.name, out.size());
    out.push_back(line);
  }
  return out;
}

// Adds lines to the open index file at path in one update: a name without a
// line gets one at the end, counted in the header; a name whose single line
// holds its XLFD keeps it; otherwise the first line of the name is replaced
// and its later ones dropped. Appends alone go in place into an index with
// the 8-byte header; anything else rewrites the file whole, atomically.
// The status AddFontsDirEntry gives.
int AddLines(platform::UpdateFile& file, const std::vector<NewLine>& wanted) {
  // A name that would make another line, or none, of the index.
  for (const NewLine& line : wanted)
    if (!IsIndexName(line.xlfd) || !IsIndexName(line.name)) return BadFontFormat;
  const std::vector<NewLine> lines = OneLinePerName(wanted);
  std::string image;
  int status = ReadImage(file.stream(), image);
  if (status != Successful) return status;
  std::vector<std::string> names;
  for (const NewLine& line : lines) names.push_back(line.name);
  const std::vector<std::vector<LineSpan>> found =
      LinesNamedEach(image, AfterFirstLine(image), names);

  std::vector<std::string> entries;
  entries.reserve(lines.size());  // the edits point into it
  std::vector<LineEdit> edits;
  std::string appended;
  long long count = ParseCount(image);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::vector<LineSpan>& spans = found[i];
    if (spans.size() == 1 && HoldsName(image, spans.front(), lines[i].xlfd)) continue;
    entries.push_back(FontsDirEntryLine(lines[i].name, lines[i].xlfd));
    if (spans.empty()) {
      appended += entries.back();
      ++count;
      continue;
    }
    edits.push_back({spans.front(), &entries.back()});
    for (size_t j = 1; j < spans.size(); ++j) edits.push_back({spans[j], nullptr});
    count = std::max(count - static_cast<long long>(spans.size() - 1), 0LL);
  }
  if (entries.empty()) return Successful;
  const int newCount = static_cast<int>(std::min(count, static_cast<long long>(kMaxCount)));
  // A file with other names is replaced: an append would change the
  // index of every directory that shares it.
  if (edits.empty() && HasStandardHeader(image) && FontsDirHeader(newCount).size() == kHeaderSize &&
      !file.HasOtherNames())
    return AppendInPlace(file, image, appended, newCount);
  return file.Replace(Rewritten(image, edits, appended, newCount)) ? Successful : FonWriteError;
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
  return AddFontsDirEntry(fileName, platform::Directory(directory), fontFile);
}

int AddFontsDirEntry(const std::string& fileName, const platform::Directory& directory,
                     const std::string& fontFile) {
  // Taken before the open, so that the file read is the one a concurrent
  // rebuild or removal renamed into place, not the inode it replaced.
  const fontdb::FontsDirLock lock(directory);
  if (lock.busy()) return FonWriteError;
  platform::UpdateFile file;
  if (!file.Open(directory, kIndexName)) return BadFontName;
  std::string fontDirectory = directory.path();
  std::string xlfd;
  int status = ConvertedFontName(fontDirectory, fontFile.empty() ? fileName : fontFile, xlfd);
  if (status != Successful) return status;
  if (xlfd.empty()) return BadFontFormat;
  return AddLines(file, {{IndexFileName(fileName), xfont::Lowered(xlfd)}});
}

int AddFontsDirLine(const std::string& fileName, const std::string& directory,
                    const std::string& xlfd) {
  return AddFontsDirLine(fileName, platform::Directory(directory), xlfd);
}

int AddFontsDirLine(const std::string& fileName, const platform::Directory& directory,
                    const std::string& xlfd) {
  if (xlfd.empty()) {
    platform::UpdateFile file;
    return file.Open(directory, kIndexName) ? BadFontFormat : BadFontName;
  }
  return AddFontsDirLines(directory, {{fileName, xlfd}});
}

int AddFontsDirLines(const std::string& directory, const std::vector<FontsDirLine>& lines) {
  if (lines.empty()) return Successful;
  return AddFontsDirLines(platform::Directory(directory), lines);
}

int AddFontsDirLines(const platform::Directory& directory, const std::vector<FontsDirLine>& lines) {
  if (lines.empty()) return Successful;
  const fontdb::FontsDirLock lock(directory);
  if (lock.busy()) return FonWriteError;
  platform::UpdateFile file;
  if (!file.Open(directory, kIndexName)) return BadFontName;
  std::vector<NewLine> wanted;
  wanted.reserve(lines.size());
  for (const FontsDirLine& line : lines) {
    if (line.xlfd.empty()) return BadFontFormat;
    wanted.push_back({IndexFileName(line.fileName), xfont::Lowered(line.xlfd)});
  }
  return AddLines(file, wanted);
}

int RemoveFontsDirEntry(const std::string& directory, const std::string& fileName) {
  return RemoveFontsDirEntries(directory, {fileName});
}

int RemoveFontsDirEntries(const std::string& directory, const std::vector<std::string>& fileNames) {
  return RemoveFontsDirEntries(platform::Directory(directory), fileNames);
}

int RemoveFontsDirEntries(const platform::Directory& dir, const std::vector<std::string>& fileNames) {
  const fontdb::FontsDirLock lock(dir);
  if (lock.busy()) return 0;
  platform::UpdateFile file;
  std::string image;
  if (!file.Open(dir, kIndexName) || ReadImage(file.stream(), image) != Successful) return 0;
  std::vector<std::string> names;
  names.reserve(fileNames.size());
  for (const std::string& name : fileNames) names.push_back(IndexFileName(name));
  int removed = 0;
  const std::string data = WithoutLines(image, names, removed);
  if (removed == 0) return 1;
  return file.Replace(data) ? 1 : 0;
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
