// SPDX-License-Identifier: MIT
// How the X server would read a name the alias editor stores, for tests
// that hold the editor's own checks to the server's reading.
#pragma once

#include <string>

namespace testing_support {

// Why an alias name would make the server refuse or misread the alias
// line of the alias dialog, or kNone.
enum class AliasNameFault {
  kNone,
  kDoubleQuote,   // a double quote other than a pair enclosing the whole name
  kBackslash,     // a backslash, which escapes the next byte
  kNotOneName,    // the server would not read it as one name (blanks outside
                  // quotes, a line break, '!' at its start, nothing at all)
  kTooLong,       // 1024 bytes or more as the server stores it
  kSameAsTarget,  // equal to its target without regard to Latin-1 case
};

// Checks name for an alias line "name TAB target": both in the form the
// alias file stores (a name or target holding a blank is enclosed in double
// quotes, which the server takes off); target is one name the server takes,
// such as an XLFD. The faults are tried in the order of the enumeration; the
// first found is returned. kNone only when the directory check's reader of
// alias files (ReadAliasText, which a real server holds to) also takes the
// line as an alias of exactly that name.
AliasNameFault CheckAliasNameForServer(const std::string& name, const std::string& target);

// A plain explanation of fault ("holds a backslash ..."), to follow the
// name in a sentence; empty for kNone.
const char* AliasNameFaultText(AliasNameFault fault);

}  // namespace testing_support
