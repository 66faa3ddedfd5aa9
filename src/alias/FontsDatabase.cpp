// SPDX-License-Identifier: MIT
#include "alias/FontsDatabase.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <unordered_set>

#include "convert/XFontLib.h"
#include "fontdb/FontsDir.h"
#include "fontdb/FontsDirLock.h"
#include "fontdb/TextScan.h"
#include "platform/posix/Files.h"
#include "res/StringTable.h"

namespace {

constexpr size_t kKeywordLength = sizeof kFileNamesAliases - 1;

// Alias names pass through the dialogs' 256-byte fields.
constexpr size_t kMaxNameLength = 255;
// The X font library drops a directory whose alias file holds a token of
// 1024 bytes or more; a target from FONTS.DIR may be longer than a name.
constexpr size_t kMaxTargetLength = 1023;

// Blanks that split a field for the text scan. CR and LF are no part of a
// field at all; the field checks refuse them.
bool HoldsFieldBlank(const std::string& s) { return s.find_first_of(" \t\v\f") != std::string::npos; }

// Whether the field holds nothing but its quotes and blanks.
bool IsEmptyField(const std::string& s) { return TrimBlanks(Unquoted(TrimBlanks(s))).empty(); }

// The problems that keep a stored field (name or target) out of an alias
// line, for the reading of both the X server and this editor.
AliasResult CheckField(const std::string& field, size_t limit, AliasResult whenEmpty) {
  if (IsEmptyField(field)) return whenEmpty;
  if (field.find_first_of("\r\n") != std::string::npos) return AliasResult::kLineBreak;
  for (const char c : field) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\t' && c != '\v' && c != '\f') || byte == 0x7F)
      return AliasResult::kControlByte;
  }
  // The server toggles quoting at every double quote and ends a quoted
  // token at the line end: only an enclosing pair leaves the line whole.
  size_t quotes = 0;
  for (char c : field) quotes += c == '"';
  if (quotes != 0 && !(quotes == 2 && IsQuotedField(field))) return AliasResult::kStrayQuote;
  if (quotes == 0 && HoldsFieldBlank(field)) return AliasResult::kUnquotedBlank;
  if (field.find('\\') != std::string::npos) return AliasResult::kBackslash;
  if (field.front() == '!') return AliasResult::kCommentMark;
  if (field.size() > limit) return AliasResult::kTooLong;
  return AliasResult::kDone;
}

// The server lower-cases both fields of a pair (Latin-1) and drops the
// directory when they are then equal.
bool NamesItself(const std::string& name, const std::string& target) {
  return xfont::Lowered(Unquoted(name)) == xfont::Lowered(Unquoted(target));
}

AliasResult CheckLine(const std::string& name, const std::string& target) {
  AliasResult result = CheckField(name, kMaxNameLength, AliasResult::kEmptyName);
  if (result != AliasResult::kDone) return result;
  result = CheckField(target, kMaxTargetLength, AliasResult::kNoTarget);
  if (result != AliasResult::kDone) return result;
  return NamesItself(name, target) ? AliasResult::kSameAsTarget : AliasResult::kDone;
}

// The text scan works with int offsets.
bool FitsScan(size_t size) { return size < static_cast<size_t>(INT_MAX); }

// Puts the edited text in place of db's alias text and marks the change;
// kOutOfMemory, with the alias text as it was, when the text scan could not
// take the edited text.
AliasResult TakeEditedText(FontsDatabase& db, std::string& text) {
  if (!FitsScan(text.size())) return AliasResult::kOutOfMemory;
  db.aliasText.swap(text);
  db.modified = true;
  return AliasResult::kDone;
}

// One line of the text, offsets into it.
struct LineSpan {
  size_t begin;  // first byte of the line
  size_t end;    // its line break, or the end of the text
  size_t field;  // first byte of its first field
  std::string first, rest;
};

// The first non-comment line whose first field is name and that has a
// target. Only the defining field counts: the same word as a target or
// inside a comment is another line's business, and editing it there would
// break that line instead. Requiring a target keeps the keyword line out.
bool FindAliasLine(const std::string& text, const std::string& name, LineSpan& span) {
  const char* scan = text.c_str();
  const int length = static_cast<int>(strlen(scan));
  int position = FindWholeWord(scan, name, 0);
  while (position != -1 && position < length) {
    const size_t hit = static_cast<size_t>(position);
    std::string line;
    ExtractLineAt(scan, line, position);
    if (!IsCommentLine(line)) {
      const size_t begin = FindLineStart(text, hit);
      size_t field = begin;
      while (field < hit && IsBlank(text[field])) ++field;
      SplitFirstField(line, span.first, span.rest);
      if (field == hit && span.first == name && !TrimBlanks(span.rest).empty()) {
        span.begin = begin;
        span.end = begin + line.size();
        span.field = field;
        return true;
      }
    }
    position = FindWholeWord(scan, name, position);
  }
  return false;
}

bool BeginsWithKeywordLine(const std::string& text) {
  return text.compare(0, kKeywordLength, kFileNamesAliases) == 0 &&
         (text.size() == kKeywordLength || IsBlank(text[kKeywordLength]));
}

enum class ReadOutcome { kRead, kFailed, kNoMemory };

ReadOutcome ReadText(const std::string& path, std::string& text) {
  try {
    if (!platform::ReadWholeFile(path, text)) return ReadOutcome::kFailed;
  } catch (const std::bad_alloc&) {
    text.clear();
    return ReadOutcome::kNoMemory;
  }
  if (FitsScan(text.size())) return ReadOutcome::kRead;
  std::string().swap(text);
  return ReadOutcome::kNoMemory;
}

// Reads one file of the database whole; 0, or the message to show when it
// was not read: what it is when it is no file to read (a FIFO, a device, a
// link to another owner's file, not followed) or too large, else that it
// could not be found.
int ReadDatabaseFile(const std::string& path, std::string& text) {
  if (platform::CheckAdminFile(path) == platform::AdminFile::kRefused) return ids::kNotAnAdminFile;
  switch (ReadText(path, text)) {
    case ReadOutcome::kRead: return 0;
    case ReadOutcome::kNoMemory: return ids::kOutOfMemory;
    case ReadOutcome::kFailed: break;
  }
  if (platform::FileSize(path) > platform::kMaxAdminFileBytes) return ids::kAdminFileTooLarge;
  return ids::kFileNotFound;
}

}  // namespace

std::string AliasMessageText(const AliasMessage& message) {
  const std::string path = PrintableName(message.path);
  if (message.id == ids::kAdminFileTooLarge)
    return FormatString(message.id, path.c_str(), int(platform::kMaxAdminFileBytes >> 20));
  return FormatString(message.id, path.c_str());
}

int AliasMessageId(AliasResult result) {
  switch (result) {
    case AliasResult::kOutOfMemory: return ids::kOutOfMemory;
    case AliasResult::kSaveFailed: return ids::kAliasSaveError;
    case AliasResult::kNameTaken: return ids::kAliasTaken;
    case AliasResult::kEmptyName: return ids::kAliasEmpty;
    default: return 0;
  }
}

const char* AliasProblemText(AliasResult result) {
  switch (result) {
    case AliasResult::kLineBreak: return StringText(ids::kAliasHoldsLineBreak);
    case AliasResult::kControlByte: return StringText(ids::kAliasHoldsControlByte);
    case AliasResult::kStrayQuote: return StringText(ids::kAliasHoldsStrayQuote);
    case AliasResult::kUnquotedBlank: return StringText(ids::kAliasHoldsUnquotedBlank);
    case AliasResult::kBackslash: return StringText(ids::kAliasHoldsBackslash);
    case AliasResult::kCommentMark: return StringText(ids::kAliasBeginsWithCommentMark);
    case AliasResult::kTooLong: return StringText(ids::kAliasTooLong);
    case AliasResult::kSameAsTarget: return StringText(ids::kAliasOfItself);
    case AliasResult::kNoTarget: return StringText(ids::kAliasWithoutTarget);
    default: return "";
  }
}

std::string AliasFilePath(const std::string& directory) {
  return platform::WithSlash(directory) + "fonts.ali";
}

std::vector<AliasMessage> LoadFontsDatabase(FontsDatabase& db, const std::string& directory) {
  db = FontsDatabase();
  std::vector<AliasMessage> messages;
  const std::string fontsDir = fontdb::FontsDirPath(directory);
  const std::string alias = AliasFilePath(directory);

  if (const int message = ReadDatabaseFile(fontsDir, db.fontsDirText))
    messages.push_back({message, fontsDir});
  if (platform::PathExists(alias)) {
    if (const int message = ReadDatabaseFile(alias, db.aliasText)) {
      messages.push_back({message, alias});
      db.aliasUnreadable = true;
    }
  }
  db.keywordPresent = BeginsWithKeywordLine(db.aliasText);

  // Digits only: the number of names FontFileNames takes. The index
  // updates also take a sign, and the X server reads the count by rules of
  // its own; the readings differ only on headers the program never writes.
  std::string countLine;
  ReadNextFontsDirLine(db, countLine);
  db.fontCount = LeadingCount(countLine, CountSign::kDigitsOnly);
  return messages;
}

bool ReadNextFontsDirLine(FontsDatabase& db, std::string& line) {
  size_t position = static_cast<size_t>(db.readPosition < 0 ? 0 : db.readPosition);
  if (position >= db.fontsDirText.size()) {
    line.clear();
    return false;
  }
  line = NextLine(db.fontsDirText, position);
  db.readPosition = static_cast<int>(position);
  return true;
}

std::vector<std::string> FontFileNames(FontsDatabase& db) {
  std::vector<std::string> names;
  db.readPosition = 0;
  std::string line;
  ReadNextFontsDirLine(db, line);
  while (static_cast<int>(names.size()) < db.fontCount && ReadNextFontsDirLine(db, line)) {
    if (IsCommentLine(line) || TrimBlanks(line).empty()) continue;
    std::string first, rest;
    SplitFirstField(line, first, rest);
    names.push_back(first);
  }
  return names;
}

std::string LogicalNameOfFile(const FontsDatabase& db, const std::string& fileName) {
  const std::string& text = db.fontsDirText;
  size_t position = 0;
  while (position < text.size()) {
    std::string first, rest;
    SplitFirstField(NextLine(text, position), first, rest);
    if (first != fileName) continue;
    std::string xlfd = TrimBlanks(rest);
    // An XLFD that FONTS.DIR already quotes would otherwise get a second
    // pair and no longer match the one the server knows.
    if (HoldsFieldBlank(xlfd) && !IsQuotedField(xlfd)) xlfd = '"' + xlfd + '"';
    return xlfd;
  }
  return std::string();
}

std::string FileNameAlias(const std::string& fileName) {
  return fileName.size() > 4 ? fileName.substr(0, fileName.size() - 4) : std::string();
}

std::vector<std::string> AliasesOfFont(const FontsDatabase& db, const std::string& xlfd) {
  std::vector<std::string> names;
  // The X server compares alias names without regard to Latin-1 case.
  std::unordered_set<std::string> seen;
  auto add = [&](const std::string& name) {
    if (seen.insert(xfont::Lowered(name)).second) names.push_back(name);
  };
  const char* text = db.aliasText.c_str();
  const int length = static_cast<int>(strlen(text));
  std::string line, first, rest;
  int position = FindWholeWord(text, xlfd, 0);
  while (position != -1 && position < length) {
    ExtractLineAt(text, line, position);
    if (!IsCommentLine(line)) {
      SplitFirstField(line, first, rest);
      add(first);
      // Both offsets only move forward, so a cycle of aliases ends too.
      std::string current = first;
      int second = 0;
      while (second < length) {
        int hit = FindWholeWord(text, current, second);
        if (hit == -1) break;
        second = hit;
        ExtractLineAt(text, line, second);
        if (IsCommentLine(line)) continue;
        SplitFirstField(line, first, rest);
        current = first;
        add(first);
      }
    }
    position = FindWholeWord(text, xlfd, position);
  }
  return names;
}

namespace {

// The XLFD as LogicalNameOfFile shows it, from the rest of a FONTS.DIR line.
std::string ShownXlfd(const std::string& rest) {
  std::string xlfd = TrimBlanks(rest);
  if (HoldsFieldBlank(xlfd) && !IsQuotedField(xlfd)) xlfd = '"' + xlfd + '"';
  return xlfd;
}

// ExtractLineAt for an offset known to lie inside text of length length.
void LineAt(const char* text, int length, std::string& line, int& position) {
  int begin = position;
  while (begin > 0 && !IsLineEnd(text[begin - 1])) --begin;
  int end = position;
  while (end < length && !IsLineEnd(text[end])) ++end;
  line.assign(text + begin, size_t(end - begin));
  position = end;
  while (position < length && IsBlank(text[position])) ++position;
}

}  // namespace

AliasWordIndex::AliasWordIndex(const std::string& text) : text_(text) { Extend(); }

void AliasWordIndex::Extend() {
  if (ended_ || !FitsScan(text_.size())) return;
  const char* text = text_.c_str();
  int i = length_;
  // A word the last reading ended in may go on in what was added.
  if (i > 0 && !IsBlank(text[i - 1])) {
    while (i > 0 && !IsBlank(text[i - 1])) --i;
    auto last = words_.find(std::string(text + i, size_t(length_ - i)));
    if (last != words_.end() && !last->second.empty() && last->second.back() == i) {
      last->second.pop_back();
      if (last->second.empty()) words_.erase(last);
    }
  }
  const size_t nul = text_.find('\0', size_t(length_));
  ended_ = nul != std::string::npos;
  length_ = static_cast<int>(ended_ ? nul : text_.size());
  while (i < length_) {
    if (IsBlank(text[i])) {
      ++i;
      continue;
    }
    const int begin = i;
    while (i < length_ && !IsBlank(text[i])) ++i;
    words_[std::string(text + begin, size_t(i - begin))].push_back(begin);
  }
}

int AliasWordIndex::Find(const std::string& word, int start) const {
  const char* text = text_.c_str();
  if (word.empty() || IsBlank(word[0])) return FindWholeWord(text, word, start);
  // A whole occurrence starts where a word of the text does, one that is
  // the part of word before its first blank; a word holding blanks is then
  // compared with the text that follows.
  const size_t blank = static_cast<size_t>(std::find_if(word.begin(), word.end(), IsBlank) - word.begin());
  const auto found = words_.find(blank == word.size() ? word : word.substr(0, blank));
  if (found == words_.end()) return -1;
  const std::vector<int>& offsets = found->second;
  for (auto at = std::lower_bound(offsets.begin(), offsets.end(), std::max(start, 0));
       at != offsets.end(); ++at) {
    const size_t end = size_t(*at) + word.size();
    if (blank == word.size()) return *at;
    if (end <= size_t(length_) && text_.compare(size_t(*at), word.size(), word) == 0 &&
        (end == size_t(length_) || IsBlank(text[end])))
      return *at;
  }
  return -1;
}

FontsDatabaseLookup::FontsDatabaseLookup(const FontsDatabase& db) : db_(db), words_(db.aliasText) {
  const std::string& index = db.fontsDirText;
  for (size_t position = 0; position < index.size();) {
    std::string first, rest;
    SplitFirstField(NextLine(index, position), first, rest);
    logicalNames_.emplace(first, rest);
  }
}

std::string FontsDatabaseLookup::LogicalNameOfFile(const std::string& fileName) const {
  const auto found = logicalNames_.find(fileName);
  return found == logicalNames_.end() ? std::string() : ShownXlfd(found->second);
}

std::vector<std::string> FontsDatabaseLookup::AliasesOfFont(const std::string& xlfd) const {
  // The same walk as AliasesOfFont's, each search answered from the index.
  std::vector<std::string> names;
  std::unordered_set<std::string> seen;
  auto add = [&](const std::string& name) {
    if (seen.insert(xfont::Lowered(name)).second) names.push_back(name);
  };
  const char* text = db_.aliasText.c_str();
  const int length = words_.length();
  std::string line, first, rest;
  int position = words_.Find(xlfd, 0);
  while (position != -1 && position < length) {
    LineAt(text, length, line, position);
    if (!IsCommentLine(line)) {
      SplitFirstField(line, first, rest);
      add(first);
      std::string current = first;
      int second = 0;
      while (second < length) {
        int hit = words_.Find(current, second);
        if (hit == -1) break;
        second = hit;
        LineAt(text, length, line, second);
        if (IsCommentLine(line)) continue;
        SplitFirstField(line, first, rest);
        current = first;
        add(first);
      }
    }
    position = words_.Find(xlfd, position);
  }
  return names;
}

std::string NormalizeAliasName(const std::string& typed) {
  std::string name = TrimBlanks(typed);
  if (HoldsFieldBlank(name)) {
    if (name.front() != '"') name.insert(name.begin(), '"');
    if (name.size() < 2 || name.back() != '"') name.push_back('"');
  } else {
    if (!name.empty() && name.front() == '"') name.erase(0, 1);
    if (!name.empty() && name.back() == '"') name.pop_back();
  }
  return name;
}

bool IsNameTaken(const FontsDatabase& db, const std::string& name, const std::string& fileName) {
  if (name.empty()) return false;
  return FindWholeWord(db.aliasText.c_str(), name, 0) != -1 || name == FileNameAlias(fileName);
}

namespace {

// CheckAliasName, with whether the alias text holds name as a word found
// already.
AliasResult CheckName(const std::string& name, bool inText, const std::string& fileName,
                      const std::string& target) {
  if (IsEmptyField(name)) return AliasResult::kEmptyName;
  if (!name.empty() && (inText || name == FileNameAlias(fileName))) return AliasResult::kNameTaken;
  AliasResult result = CheckField(name, kMaxNameLength, AliasResult::kEmptyName);
  if (result != AliasResult::kDone) return result;
  return NamesItself(name, target) ? AliasResult::kSameAsTarget : AliasResult::kDone;
}

}  // namespace

AliasResult CheckAliasName(const FontsDatabase& db, const std::string& name,
                           const std::string& fileName, const std::string& target) {
  return CheckName(name, !name.empty() && FindWholeWord(db.aliasText.c_str(), name, 0) != -1,
                   fileName, target);
}

// Appended in place: a copy of the whole text for each line would make an
// import of many aliases cost the square of their number. The room is
// made first, so that a failure leaves the text as it was.
AliasResult AddAlias(FontsDatabase& db, const std::string& name, const std::string& xlfd) {
  AliasResult check = CheckLine(name, xlfd);
  if (check != AliasResult::kDone) return check;
  std::string& text = db.aliasText;
  const bool breakFirst = !text.empty() && !EndsWithLineEnd(text);
  const size_t size = text.size() + (breakFirst ? 2 : 0) + name.size() + 1 + xlfd.size();
  if (!FitsScan(size)) return AliasResult::kOutOfMemory;
  try {
    if (text.capacity() < size) text.reserve(std::max(size, 2 * text.capacity()));
  } catch (const std::bad_alloc&) {
    return AliasResult::kOutOfMemory;
  }
  if (breakFirst) text += "\r\n";
  text += name;
  text += '\t';
  text += xlfd;
  db.modified = true;
  return AliasResult::kDone;
}

AliasResult AliasAdditions::Check(const std::string& name, const std::string& fileName,
                                  const std::string& target) const {
  return CheckName(name, !name.empty() && words_.Find(name, 0) != -1, fileName, target);
}

AliasResult AliasAdditions::Add(const std::string& name, const std::string& xlfd) {
  const AliasResult result = AddAlias(db_, name, xlfd);
  if (result == AliasResult::kDone) words_.Extend();
  return result;
}

AliasResult RenameAlias(FontsDatabase& db, const std::string& oldName, const std::string& newName) {
  try {
    LineSpan span;
    if (!FindAliasLine(db.aliasText, oldName, span)) return AliasResult::kNotFound;
    AliasResult check = CheckLine(newName, TrimBlanks(span.rest));
    if (check != AliasResult::kDone) return check;
    std::string text = db.aliasText;
    text.replace(span.field, oldName.size(), newName);
    return TakeEditedText(db, text);
  } catch (const std::bad_alloc&) {
    return AliasResult::kOutOfMemory;
  }
}

AliasResult DeleteAlias(FontsDatabase& db, const std::string& name) {
  std::string& text = db.aliasText;
  try {
    LineSpan span;
    if (!FindAliasLine(text, name, span)) return AliasResult::kNotFound;
    size_t begin = span.begin;
    size_t end = span.end + LineEndLength(text, span.end);
    if (end == span.end) {
      // The last line has no line break: take the one in front of it, so
      // that the text does not end in a line of nothing. The keyword keeps
      // its line end, without which the server drops the directory.
      size_t before = LineEndLengthBefore(text, begin);
      const size_t previous = FindLineStart(text, begin - before);
      if (TrimBlanks(text.substr(previous, begin - before - previous)) != kFileNamesAliases) begin -= before;
    }
    text.erase(begin, end - begin);
  } catch (const std::bad_alloc&) {
    return AliasResult::kOutOfMemory;
  }
  db.modified = true;
  return AliasResult::kDone;
}

AliasResult WriteAliasFile(const FontsDatabase& db, const std::string& directory) {
  if (db.aliasUnreadable) return AliasResult::kSaveFailed;
  const std::string path = AliasFilePath(directory);
  // Replacing by rename would get round the read-only attribute that
  // opening the file for writing respects.
  if (platform::IsReadOnlyFile(path) == 1) return AliasResult::kSaveFailed;
  try {
    std::string data;
    if (!db.keywordPresent) data = std::string(kFileNamesAliases) + "\r\n";
    data += db.aliasText;
    return platform::ReplaceFile(path, data) ? AliasResult::kDone : AliasResult::kSaveFailed;
  } catch (const std::bad_alloc&) {
    return AliasResult::kSaveFailed;
  }
}

AliasResult ApplyAliasEdit(FontsDatabase& db, const AliasEdit& edit) {
  switch (edit.kind) {
    case AliasEdit::Kind::kAdd: {
      const AliasResult check = CheckAliasName(db, edit.name, edit.fileName, edit.target);
      return check == AliasResult::kDone ? AddAlias(db, edit.name, edit.target) : check;
    }
    case AliasEdit::Kind::kRename: {
      // The dialog leaves a name it is given again alone; taken it is by
      // its own line.
      if (edit.newName != edit.name) {
        const AliasResult check = CheckAliasName(db, edit.newName, edit.fileName, edit.target);
        if (check != AliasResult::kDone) return check;
      }
      return RenameAlias(db, edit.name, edit.newName);
    }
    case AliasEdit::Kind::kDelete: {
      const AliasResult result = DeleteAlias(db, edit.name);
      return result == AliasResult::kNotFound ? AliasResult::kDone : result;
    }
  }
  return AliasResult::kDone;
}

AliasResult SaveAliasEdits(const std::string& directory, const std::vector<AliasEdit>& edits,
                           AliasEdit* refused) {
  const fontdb::FontsDirLock lock(directory);
  if (lock.busy()) return AliasResult::kSaveFailed;
  FontsDatabase now;
  // Messages of FONTS.DIR do not matter here: only the alias file is
  // written, and only from a whole reading of it.
  LoadFontsDatabase(now, directory);
  if (now.aliasUnreadable) return AliasResult::kSaveFailed;
  for (const AliasEdit& edit : edits) {
    const AliasResult result = ApplyAliasEdit(now, edit);
    if (result == AliasResult::kDone) continue;
    if (refused) *refused = edit;
    return result;
  }
  return WriteAliasFile(now, directory);
}
