// SPDX-License-Identifier: MIT
#include "operations/DirectoryCheck.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <unordered_map>

#include "alias/FontsDatabase.h"
#include "convert/FontFileType.h"
#include "convert/PcfCheck.h"
#include "convert/SourceFont.h"
#include "fontdb/BuildFontsDir.h"
#include "fontdb/FontNamePattern.h"
#include "fontdb/FontsDir.h"
#include "fontdb/TextScan.h"
#include "platform/posix/CaseIndex.h"
#include "platform/posix/Files.h"

using namespace server_reading;

namespace {

// Reads the alias file at path, when there is one, and adds its problems.
// Returns whether there was a file to read.
bool CheckAliasFile(const std::string& path, std::vector<DirectoryProblem>& problems,
                    AliasFileReading& reading) {
  const platform::EntryKind kind = platform::EntryAt(path);
  if (kind == platform::EntryKind::kNone) return false;
  if (kind == platform::EntryKind::kLink)
    problems.push_back(Rejection(path, 0,
                                 "is a symbolic link: the X server opens alias files without "
                                 "following links and refuses the directory"));
  FileRead outcome = FileRead::kRead;
  const int error =
      ReadServerFile(path, [&](ByteSource& in) { reading = ReadAliases(in, path); }, outcome);
  if (error == ENOENT) return false;
  if (error) {
    problems.push_back(Rejection(path, 0, std::string("cannot be opened (") + strerror(error) +
                                              "): the X server refuses a directory whose alias "
                                              "file it cannot open"));
    return false;
  }
  if (outcome == FileRead::kDirectory) {
    problems.push_back(Warning(path, 0, "is a directory: the X server reads no aliases from it"));
    return false;
  }
  problems.insert(problems.end(), reading.problems.begin(), reading.problems.end());
  if (outcome == FileRead::kStoppedEarly)
    problems.push_back(Warning(path, 0, "could not be read to its end; the lines after that are unchecked"));
  return true;
}

// Sorts problems of one file into line order; those of the same line keep
// the order they were found in.
void SortByLine(std::vector<DirectoryProblem>& problems) {
  std::stable_sort(problems.begin(), problems.end(),
                   [](const DirectoryProblem& a, const DirectoryProblem& b) { return a.line < b.line; });
}

// The fonts.dir whose lines are to be read, or empty when there is none,
// and the problems of its name. The server opens it by exactly that name
// and without following a link; its lines are still worth checking when it
// would not.
std::string FindFontsDir(const std::string& dir, std::vector<DirectoryProblem>& problems) {
  const std::string exact = fontdb::FontsDirPath(dir);
  const platform::EntryKind kind = platform::EntryAt(exact);
  if (kind == platform::EntryKind::kLink)
    problems.push_back(Rejection(exact, 0,
                                 "is a symbolic link: the X server opens fonts.dir without "
                                 "following links and refuses the directory"));
  if (kind != platform::EntryKind::kNone) return exact;
  // Without fonts.dir the server still takes a directory for the aliases
  // of its fonts.alias, and lists none of its font files.
  const bool aliasesAlone = platform::EntryAt(dir + kStockAliasFile) == platform::EntryKind::kFile;
  const std::string resolved = platform::ResolveCase(exact);
  if (resolved != exact && platform::EntryAt(resolved) != platform::EntryKind::kNone) {
    const std::string text = "is not named fonts.dir: the X server looks for that name in exactly "
                             "that letter case and ";
    problems.push_back(aliasesAlone
                           ? Warning(resolved, 0, text + "reads only the aliases of " + kStockAliasFile)
                           : Rejection(resolved, 0, text + "refuses the directory without it"));
    return resolved;
  }
  problems.push_back(aliasesAlone
                         ? Warning(exact, 0, std::string("is missing: the X server reads only the "
                                                         "aliases of ") + kStockAliasFile +
                                                 " and uses none of the font files")
                         : Rejection(exact, 0, "is missing: the X server refuses a directory "
                                               "without fonts.dir or fonts.alias"));
  return std::string();
}

// Reads the fonts.dir at path as the server does; problems gets what keeps
// it from being read at all, the reading what its lines hold.
FontsDirReading ReadFontsDirFile(const std::string& path, std::vector<DirectoryProblem>& problems) {
  FontsDirReading index;
  FileRead outcome = FileRead::kRead;
  const int error = ReadServerFile(path, [&](ByteSource& in) { index = ReadFontsDir(in, path); }, outcome);
  if (error)
    problems.push_back(Rejection(path, 0, std::string("cannot be opened (") + strerror(error) +
                                              "): the X server refuses the directory"));
  else if (outcome == FileRead::kDirectory)
    problems.push_back(Rejection(path, 0, "is a directory: the X server refuses the directory"));
  else if (outcome == FileRead::kStoppedEarly)
    problems.push_back(Rejection(path, 0, "cannot be read to its end: the X server refuses the directory"));
  return index;
}

// Whether the file an entry names exists, found as the program finds it,
// and the name it has in the directory. listing is the directory read once;
// a name with a '/' is looked up in its own directory.
bool FindListedFile(const std::string& dir, const platform::DirectoryListing& listing,
                    const std::string& fileName, std::string& found) {
  if (fileName.empty() || fileName.find('/') != std::string::npos) {
    const std::string path = platform::ResolveCase(dir + fileName);
    found = platform::BaseName(path);
    return platform::PathExists(path);
  }
  const platform::DirectoryListing::Entry* entry = listing.Resolve(fileName);
  found = entry ? entry->name : fileName;
  return entry && entry->exists;
}

// Adds to the index's problems the entries whose files do not exist and the
// files listed by more than one entry, and returns the names of the files
// the entries lead to. A '!' line has been explained as what it is already.
std::set<std::string> CheckListedFiles(const std::string& dir, const platform::DirectoryListing& listing,
                                       const std::string& fontsDir, FontsDirReading& index) {
  std::set<std::string> listed;
  // The line of each file name's first entry, the name as the server
  // compares it.
  std::unordered_map<std::string, int> firstLine;
  for (const FontsDirEntry& entry : index.entries) {
    std::string name;
    const bool exists = FindListedFile(dir, listing, entry.fileName, name);
    listed.insert(name);
    if (entry.fileName[0] == '!') continue;
    const auto first = firstLine.emplace(entry.fileName, entry.line);
    if (!first.second)
      index.problems.push_back(Warning(
          fontsDir, entry.line,
          "lists " + Shown(entry.fileName) + " again, as line " + std::to_string(first.first->second) +
              " does: the X server takes the file's font under the font name of each line, and "
              "this program keeps one line for each file"));
    if (exists) continue;
    index.problems.push_back(Warning(fontsDir, entry.line,
                                     "lists " + Shown(entry.fileName) +
                                         ", which does not exist: the X server ignores the entry"));
  }
  return listed;
}

// The .fon files of the listing as ListFonFiles gives them: no names
// beginning with '.', no subdirectories, in the file list's order.
std::vector<std::string> FonFilesOf(const platform::DirectoryListing& listing) {
  std::vector<std::string> files;
  for (const platform::DirectoryListing::Entry& entry : listing.entries())
    if (entry.name[0] != '.' && !entry.directory && HasFonExtension(entry.name))
      files.push_back(entry.name);
  std::sort(files.begin(), files.end(), FileListLess);
  return files;
}

void CheckUnlistedFonFiles(const std::string& dir, const platform::DirectoryListing& listing,
                           const std::set<std::string>& listed, std::vector<DirectoryProblem>& problems) {
  for (const std::string& fon : FonFilesOf(listing))
    if (!listed.count(fon))
      problems.push_back(Warning(dir + fon, 0, "is not listed in fonts.dir: the X server does not know its fonts"));
}

// Warns of each PCF font the index lists (a source directory's, made by
// mkfontdir) that the X server refuses to open, though it takes the rest
// of the directory.
void CheckListedPcfSources(const std::string& dir, const std::set<std::string>& listed,
                           std::vector<DirectoryProblem>& problems) {
  for (const std::string& name : listed) {
    const int type = FontFileType(name);
    if (type != kTypePcfFile && type != kTypePcfZ && type != kTypePcfGz) continue;
    std::string bytes;
    int readType = 0;
    if (ReadSourceFont(dir + name, type, bytes, readType) == SourceOutcome::kDone && XServerRefusesPcf(bytes))
      problems.push_back(Warning(dir + name, 0, kXServerRefusesPcfText));
  }
}

// Whether an alias's target is among names, or a pattern that one of them
// matches.
bool IsKnownTarget(const std::string& target, const std::set<std::string>& names) {
  if (names.count(target) != 0) return true;
  if (target.find_first_of("*?") == std::string::npos) return false;
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& name) { return MatchesFontNamePattern(target, name); });
}

// The fields of an XLFD, the empty one before its first '-' left out; fewer
// than 14 for a name that is none.
std::vector<std::string> XlfdFields(const std::string& name) {
  std::vector<std::string> fields;
  if (name.empty() || name[0] != '-') return fields;
  size_t at = 1;
  for (size_t dash; (dash = name.find('-', at)) != std::string::npos; at = dash + 1)
    fields.push_back(name.substr(at, dash - at));
  fields.push_back(name.substr(at));
  return fields;
}

// The font of fonts that the X server opens for target, an XLFD no font
// has, by scaling: one whose name differs from it only in the fields of
// size (pixel and point size, resolutions, average width). Empty when
// there is none, or target is a pattern.
std::string FontScaledTo(const std::string& target, const std::set<std::string>& fonts) {
  const std::vector<std::string> wanted = XlfdFields(target);
  if (wanted.size() != 14 || target.find_first_of("*?") != std::string::npos) return std::string();
  for (const std::string& font : fonts) {
    const std::vector<std::string> have = XlfdFields(font);
    if (have.size() != 14) continue;
    bool same = true;
    for (size_t i = 0; i < 14 && same; ++i)
      same = (i >= 6 && i <= 9) || i == 11 || have[i] == wanted[i];
    if (same) return font;
  }
  return std::string();
}

// Adds to found the aliases of reading that lead to no font or alias of
// the directory. fonts are the directory's font names as the server files
// them.
void CheckAliasTargets(const std::string& path, const AliasFileReading& reading,
                       const FontsDirReading& index, const std::set<std::string>& fonts,
                       std::vector<DirectoryProblem>& found) {
  std::set<std::string> names = fonts;
  for (const AliasPair& alias : reading.aliases) names.insert(ServerLowered(alias.name));
  if (reading.fileNamesAliases)
    for (const FontsDirEntry& entry : index.entries) names.insert(ServerLowered(FileNameAliasOfFontFile(entry.fileName)));
  for (const AliasPair& alias : reading.aliases) {
    if (IsKnownTarget(ServerLowered(alias.target), names)) continue;
    const std::string scaled = FontScaledTo(ServerLowered(alias.target), fonts);
    if (!scaled.empty()) {
      found.push_back(Warning(path, alias.line,
                              "makes " + Shown(alias.name) + " an alias of " + Shown(alias.target) +
                                  ", which is no font of this directory: the X server opens " +
                                  Shown(scaled) + " of this directory for it, at that size "
                                  "(scaled where the size differs, not on a font path element "
                                  "marked :unscaled)"));
      continue;
    }
    found.push_back(Warning(path, alias.line,
                            "makes " + Shown(alias.name) + " an alias of " + Shown(alias.target) +
                                ", which is no font or alias of this directory: the X server "
                                "finds it only if another directory of the font path has it"));
  }
}

// Checks the program's alias file and the stock one, in that order.
void CheckAliasFiles(const std::string& dir, const FontsDirReading& index,
                     std::vector<DirectoryProblem>& problems) {
  // What an alias may lead to within the directory. Font names keep a CR
  // from CR LF line ends for the server; they are compared without it, as
  // the program writes them so.
  std::set<std::string> fonts;
  for (const FontsDirEntry& entry : index.entries) fonts.insert(ServerLowered(TrimBlanks(entry.fontName)));

  for (const std::string& path : {platform::ResolveCase(AliasFilePath(dir)), dir + kStockAliasFile}) {
    std::vector<DirectoryProblem> found;
    AliasFileReading reading;
    if (CheckAliasFile(path, found, reading)) {
      CheckAliasTargets(path, reading, index, fonts, found);
      SortByLine(found);
    }
    problems.insert(problems.end(), found.begin(), found.end());
  }
}

}  // namespace

std::vector<DirectoryProblem> CheckFontDirectory(const std::string& directory) {
  const std::string dir = platform::WithSlash(directory);
  std::vector<DirectoryProblem> problems;
  const std::string fontsDir = FindFontsDir(dir, problems);
  FontsDirReading index;
  if (!fontsDir.empty()) index = ReadFontsDirFile(fontsDir, problems);
  platform::DirectoryListing listing;
  listing.Read(dir);
  const std::set<std::string> listed = CheckListedFiles(dir, listing, fontsDir, index);
  SortByLine(index.problems);
  problems.insert(problems.end(), index.problems.begin(), index.problems.end());
  CheckUnlistedFonFiles(dir, listing, listed, problems);
  CheckListedPcfSources(dir, listed, problems);
  CheckAliasFiles(dir, index, problems);
  return problems;
}
