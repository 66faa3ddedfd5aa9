// SPDX-License-Identifier: MIT
#include "alias/ServerAliasFile.h"

#include <map>

#include "fontdb/TextScan.h"

namespace server_reading {
namespace {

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

}  // namespace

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

}  // namespace server_reading

AliasFileReading ReadAliasText(const std::string& text, const std::string& file) {
  server_reading::ByteSource in(text);
  return server_reading::ReadAliases(in, file);
}
