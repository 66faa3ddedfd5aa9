// SPDX-License-Identifier: MIT
#include "support/ServerAliasRules.h"

#include "convert/XFontLib.h"
#include "operations/DirectoryCheck.h"
#include "fontdb/TextScan.h"

namespace testing_support {
namespace {

// The server refuses an alias name of 1024 bytes or more.
constexpr size_t kMaxNameBytes = 1023;

// The server's names are C strings: a NUL byte ends them when it measures
// and compares.
std::string UpToNul(const std::string& s) { return s.substr(0, s.find('\0')); }

std::string ServerLowered(const std::string& s) { return xfont::Lowered(UpToNul(s)); }

// The name as the server stores it when it reads name, which holds no
// backslash and no double quote but an enclosing pair, at the start of a
// line: false when it reads no name or more than one. A line end ends a
// name, quoted or not. Outside quotes a space or TAB ends it too (those
// around it are skipped), and a '!' at its start makes the line a comment.
bool ReadsOneName(const std::string& name, std::string& stored) {
  if (IsQuotedField(name)) {
    stored = Unquoted(name);
  } else {
    const size_t begin = name.find_first_not_of(" \t");
    const size_t end = name.find_last_not_of(" \t");
    stored = begin == std::string::npos ? std::string() : name.substr(begin, end + 1 - begin);
    if (stored.find_first_of(" \t") != std::string::npos || stored[0] == '!') return false;
  }
  return !stored.empty() && stored.find_first_of("\r\n") == std::string::npos;
}

// Whether the directory check's reader takes "name TAB target" as one
// alias named stored.
bool ReaderTakesAlias(const std::string& name, const std::string& stored,
                      const std::string& target) {
  const AliasFileReading reading = ReadAliasText(name + "\t" + target + "\n", "fonts.ali");
  return !RejectsDirectory(reading.problems) && reading.aliases.size() == 1 &&
         reading.aliases[0].name == stored;
}

}  // namespace

AliasNameFault CheckAliasNameForServer(const std::string& name, const std::string& target) {
  if (Unquoted(name).find('"') != std::string::npos) return AliasNameFault::kDoubleQuote;
  if (name.find('\\') != std::string::npos) return AliasNameFault::kBackslash;
  std::string stored;
  if (!ReadsOneName(name, stored)) return AliasNameFault::kNotOneName;
  if (UpToNul(stored).size() > kMaxNameBytes) return AliasNameFault::kTooLong;
  if (ServerLowered(stored) == ServerLowered(Unquoted(target))) return AliasNameFault::kSameAsTarget;
  if (!ReaderTakesAlias(name, stored, target)) return AliasNameFault::kNotOneName;
  return AliasNameFault::kNone;
}

const char* AliasNameFaultText(AliasNameFault fault) {
  switch (fault) {
    case AliasNameFault::kDoubleQuote:
      return "holds a double quote, which the X server reads as the start or end of quoting";
    case AliasNameFault::kBackslash:
      return "holds a backslash, which the X server reads as an escape";
    case AliasNameFault::kNotOneName:
      return "is not one name as the X server reads an alias line";
    case AliasNameFault::kTooLong:
      return "is 1024 bytes or longer, and the X server refuses a directory with such a name";
    case AliasNameFault::kSameAsTarget:
      return "equals its font's name without regard to letter case, and the X server refuses a "
             "directory with an alias of itself";
    case AliasNameFault::kNone: break;
  }
  return "";
}

}  // namespace testing_support
