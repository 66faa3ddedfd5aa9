// SPDX-License-Identifier: MIT
#include "fontdb/FontNamePattern.h"

#include <vector>

#include "convert/XFontLib.h"

namespace {

// One step of a pattern: a run of any bytes, any one byte, or one byte
// itself.
struct PatternToken {
  enum Kind { kAnyRun, kAnyByte, kByte } kind;
  char byte = 0;
};

// The server reads the byte after a '*' as itself, so "*c" is a run and the
// byte c, whatever c is.
std::vector<PatternToken> Tokens(const std::string& pattern) {
  std::vector<PatternToken> tokens;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '*') {
      tokens.push_back({PatternToken::kAnyRun});
      if (i + 1 < pattern.size()) tokens.push_back({PatternToken::kByte, pattern[++i]});
    } else if (c == '?') {
      tokens.push_back({PatternToken::kAnyByte});
    } else {
      tokens.push_back({PatternToken::kByte, c});
    }
  }
  return tokens;
}

bool TakesByte(const PatternToken& token, char c) {
  return token.kind == PatternToken::kAnyByte || (token.kind == PatternToken::kByte && token.byte == c);
}

// Matches with one resumption point, the latest run: a later run can take
// up whatever an earlier one could, so going back further never helps. At
// most pattern length times name length steps, whatever the pattern.
bool MatchTokens(const std::vector<PatternToken>& tokens, const std::string& name) {
  size_t t = 0, n = 0;
  size_t runToken = std::string::npos, runEnd = 0;
  while (n < name.size()) {
    if (t < tokens.size() && tokens[t].kind == PatternToken::kAnyRun) {
      runToken = t++;
      runEnd = n;
    } else if (t < tokens.size() && TakesByte(tokens[t], name[n])) {
      ++t;
      ++n;
    } else if (runToken != std::string::npos) {
      t = runToken + 1;
      n = ++runEnd;
    } else {
      return false;
    }
  }
  while (t < tokens.size() && tokens[t].kind == PatternToken::kAnyRun) ++t;
  return t == tokens.size();
}

}  // namespace

std::string FontNameKey(const std::string& text) { return xfont::Lowered(text.substr(0, text.find('\0'))); }

bool MatchesFontNamePattern(const std::string& pattern, const std::string& name) {
  return MatchTokens(Tokens(FontNameKey(pattern)), FontNameKey(name));
}

bool IsFontNamePattern(const std::string& text) {
  return FontNameKey(text).find_first_of("*?") != std::string::npos;
}
