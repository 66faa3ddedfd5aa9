// SPDX-License-Identifier: MIT
#include "fontdb/TextScan.h"

#include <cstdint>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace {

// The offset just past the line end at offset end (CR LF counts as one line
// end) and past every blank after it; end itself when the line ends at NUL.
int SkipLineEndAndBlanks(const char* text, int end) {
  int position = end;
  while (IsBlank(text[position])) ++position;
  return position;
}

// The offset just after the nearest CR or LF before position, or 0.
size_t LineStartIn(const char* text, size_t position) {
  while (position > 0 && !IsLineEnd(text[position - 1])) --position;
  return position;
}

}  // namespace

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

bool EndsWithLineEnd(const std::string& text) { return !text.empty() && IsLineEnd(text.back()); }

size_t FindLineStart(const std::string& text, size_t position) {
  return LineStartIn(text.data(), std::min(position, text.size()));
}

size_t FindLineEnd(const std::string& text, size_t begin) {
  const size_t end = text.find_first_of("\r\n", begin);
  return end == std::string::npos ? text.size() : end;
}

size_t LineEndLength(const std::string& text, size_t at) {
  if (at >= text.size() || !IsLineEnd(text[at])) return 0;
  return text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? 2 : 1;
}

size_t LineEndLengthBefore(const std::string& text, size_t end) {
  if (end == 0 || end > text.size() || !IsLineEnd(text[end - 1])) return 0;
  return end >= 2 && text[end - 2] == '\r' && text[end - 1] == '\n' ? 2 : 1;
}

std::string NextLine(const std::string& text, size_t& position) {
  if (position >= text.size()) return std::string();
  const size_t end = FindLineEnd(text, position);
  std::string line = text.substr(position, end - position);
  position = end + LineEndLength(text, end);
  return line;
}

std::string TrimBlanks(const std::string& s) {
  size_t begin = 0, end = s.size();
  while (begin < end && IsBlank(s[begin])) ++begin;
  while (end > begin && IsBlank(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

bool IsQuotedField(const std::string& field) {
  return field.size() >= 2 && field.front() == '"' && field.back() == '"';
}

std::string Unquoted(const std::string& field) {
  return IsQuotedField(field) ? field.substr(1, field.size() - 2) : field;
}

int LeadingCount(const std::string& text, CountSign sign) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (sign == CountSign::kAllowed && i < text.size() && (text[i] == '+' || text[i] == '-'))
    negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = std::min<long long>(value * 10 + (text[i] - '0'), INT_MAX);
  return negative ? 0 : static_cast<int>(value);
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
  const int begin = static_cast<int>(LineStartIn(text, static_cast<size_t>(position)));
  int end = position;
  while (text[end] != '\0' && !IsLineEnd(text[end])) ++end;
  line.assign(text + begin, static_cast<size_t>(end - begin));
  position = SkipLineEndAndBlanks(text, end);
}

bool IsValidUtf8(const std::string& text) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    int length = 0;
    uint32_t code = 0, least = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2, code = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3, code = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4, code = lead & 0x07, least = 0x10000;
    } else {
      return false;
    }
    if (text.size() - i < size_t(length)) return false;
    for (int k = 1; k < length; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

std::string PrintableName(const std::string& name) {
  const bool utf8 = IsValidUtf8(name);
  std::string out;
  char hex[8];
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(name[i]);
    const bool c1 = utf8 ? byte == 0xC2 && i + 1 < name.size() &&
                               (static_cast<unsigned char>(name[i + 1]) & 0xE0) == 0x80
                         : byte >= 0x80 && byte <= 0x9F;
    if (byte >= 0x20 && byte != 0x7F && !c1) {
      out += name[i];
      continue;
    }
    snprintf(hex, sizeof hex, "\\x%02X", byte);
    out += hex;
    if (c1 && utf8) {
      snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(name[++i]));
      out += hex;
    }
  }
  return out;
}
