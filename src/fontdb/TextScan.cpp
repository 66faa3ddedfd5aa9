#include "fontdb/TextScan.h"

#include <cstring>

namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The offset just past the line end at offset end (CR LF counts as one line
// end) and past every blank after it; end itself when the line ends at NUL.
int SkipLineEndAndBlanks(const char* text, int end) {
  int position = end;
  while (IsBlank(text[position])) ++position;
  return position;
}

}  // namespace

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int FindWholeWord(const char* text, const std::string& word, int start) {
  if (!text || !*text || word.empty()) return -1;
  const size_t length = strlen(text);
  if (start < 0) start = 0;
  size_t from = static_cast<size_t>(start);
  while (from < length) {
    const char* hit = strstr(text + from, word.c_str());
    if (!hit) return -1;
    size_t offset = static_cast<size_t>(hit - text);
    size_t after = offset + word.size();
    bool blankBefore = offset == 0 || IsBlank(text[offset - 1]);
    bool blankAfter = text[after] == '\0' || IsBlank(text[after]);
    if (blankBefore && blankAfter) return static_cast<int>(offset);
    // Resuming past the whole occurrence, never at it, is what guarantees
    // progress.
    from = after;
  }
  return -1;
}

bool IsCommentLine(const std::string& line) {
  size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  return i < line.size() && line[i] == '!';
}

void SplitFirstField(const std::string& line, std::string& first, std::string& rest) {
  size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  if (i < line.size() && line[i] == '"') {
    size_t close = line.find('"', i + 1);
    size_t end = close == std::string::npos ? line.size() : close;
    // The quotes belong to the field: an alias name keeps them when the
    // field is written back.
    first = line.substr(i, end - i) + '"';
    i = close == std::string::npos ? line.size() : close + 1;
  } else {
    size_t start = i;
    while (i < line.size() && !IsBlank(line[i])) ++i;
    first = line.substr(start, i - start);
  }
  while (i < line.size() && IsBlank(line[i])) ++i;
  rest = line.substr(i);
}

int SplitLineAt(const char* text, std::string& first, std::string& rest) {
  int end = 0;
  while (text[end] != '\0' && !IsLineEnd(text[end])) ++end;
  SplitFirstField(std::string(text, static_cast<size_t>(end)), first, rest);
  return SkipLineEndAndBlanks(text, end);
}

void ExtractLineAt(const char* text, std::string& line, int& position) {
  // A position outside the text is taken to its nearest end, so that a
  // stale offset can never read past the terminating NUL.
  if (position < 0) position = 0;
  int limit = static_cast<int>(strnlen(text, static_cast<size_t>(position)));
  if (limit < position) position = limit;
  int begin = position;
  while (begin > 0 && !IsLineEnd(text[begin - 1])) --begin;
  int end = position;
  while (text[end] != '\0' && !IsLineEnd(text[end])) ++end;
  line.assign(text + begin, static_cast<size_t>(end - begin));
  position = SkipLineEndAndBlanks(text, end);
}
