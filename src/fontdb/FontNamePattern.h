// SPDX-License-Identifier: MIT
// Font name patterns as the X server matches them when a client lists
// fonts (xlsfonts -fn PATTERN) or an alias names its font by a pattern.
//
// The server lowers the pattern and every name it holds with
// CopyISOLatin1Lowered, then compares byte by byte:
// - '*' stands for any run of bytes, none included and '-' included;
// - the byte right after a '*' is always taken as itself, even a '?' or a
//   second '*': "*?" only matches names holding a '?', "**" only names
//   holding a '*';
// - '?' elsewhere stands for exactly one byte, '-' included;
// - every other byte stands for itself; there is no escape.
// Names and patterns end at a NUL byte, as the server's strings do.
#pragma once

#include <string>

// Whether name matches pattern under the rules above. Both are taken as
// written; the letter case of either does not matter.
bool MatchesFontNamePattern(const std::string& pattern, const std::string& name);

// Whether text holds a '*' or a '?', so that the server takes it for a
// pattern; a name without them matches only itself, without regard to case.
bool IsFontNamePattern(const std::string& text);

// The form the server compares a name in: lowered, up to a NUL byte. A
// name that is no pattern matches exactly the names of its own form.
std::string FontNameKey(const std::string& text);
