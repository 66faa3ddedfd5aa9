// SPDX-License-Identifier: MIT
// The font names a font directory gives the X server, found without a
// server: what xlsfonts would list of that directory alone.
//
// The names are read with the server's own rules (DirectoryCheck): every
// entry of fonts.dir, and every alias of the directory's alias files
// (fonts.ali and fonts.alias), the file-name aliases of FILE_NAMES_ALIASES
// included. The server lowers every name with CopyISOLatin1Lowered; so are
// the names here.
#pragma once

#include <string>
#include <vector>

#include "operations/DirectoryCheck.h"

// One name the server would list.
struct FontNameEntry {
  std::string name;    // lowered, as the server lists it
  std::string file;    // for a font: its file as fonts.dir names it; empty for an alias
  std::string target;  // for an alias: the font name or pattern it leads to, lowered
  bool IsAlias() const { return file.empty(); }
};

// Every name of one directory.
struct DirectoryFontNames {
  std::vector<FontNameEntry> names;  // fonts.dir's first, then each alias file's, in file order
  // Whether fonts.dir or an alias file was there to read.
  bool anyFileRead = false;
  // The refusals met in reading (reading a file stops at its first, as the
  // server's does), and the files that could not be read.
  std::vector<DirectoryProblem> problems;
};

// Reads directory's fonts.dir (found as the program finds it) and its alias
// files. A later definition of an alias replaces an earlier one of the same
// file, as the server keeps only the later; an alias and a font, or two
// fonts, of one name both stay, as the server lists both.
DirectoryFontNames ReadDirectoryFontNames(const std::string& directory);

// The entries of names whose name matches pattern (MatchesFontNamePattern),
// sorted by name, then file, then target (byte order); each once.
std::vector<FontNameEntry> MatchingFontNames(const DirectoryFontNames& names, const std::string& pattern);

// The entries of listed that the server would list with fontPath on its
// font path (the names of every directory of the path): a font always, an
// alias only when its target, a name or a pattern, leads to a font of
// fontPath, directly or through at most 20 aliases, as the server drops
// from its lists an alias whose font it cannot find. In the order of
// listed.
std::vector<FontNameEntry> NamesTheServerLists(const std::vector<FontNameEntry>& listed,
                                               const std::vector<FontNameEntry>& fontPath);
