// SPDX-License-Identifier: MIT
// Whether the X server can use a font directory, and what it would quietly
// make of the lines it does take: its fonts.dir and alias files read as the
// server reads them (fontdb/ServerFontsDir.h, alias/ServerAliasFile.h),
// with what the server does with the files they name.
//
// Nothing here changes a file or shows a message.
#pragma once

#include <string>
#include <vector>

#include "alias/ServerAliasFile.h"
#include "fontdb/ServerFontsDir.h"
#include "fontdb/ServerReading.h"

// Checks directory (which may or may not end with '/'): its fonts.dir, the
// files that fonts.dir lists, its .fon files, and each alias file that is
// there: fonts.ali, the program's own (found without regard to letter case,
// as the program finds its files), and fonts.alias, the name under which the
// stock X font library reads one. The problems come file by file (fonts.dir,
// the .fon files, the alias files), each file's in line order. An empty
// result means the server takes the directory as it is.
//
// The server looks for fonts.dir under exactly that name and refuses a
// directory without it, unless a fonts.alias is there, whose aliases are
// then all it takes; a FONTS.DIR in another letter case is reported so, and
// its lines are still checked. Entries count as existing when their
// files exist without regard to case, as the program finds them.
std::vector<DirectoryProblem> CheckFontDirectory(const std::string& directory);

