// SPDX-License-Identifier: MIT
#include "operations/FontNames.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "alias/FontsDatabase.h"
#include "alias/ServerAliasFile.h"
#include "fontdb/ServerReading.h"
#include "fontdb/FontsDir.h"
#include "fontdb/FontNamePattern.h"
#include "fontdb/TextScan.h"
#include "platform/posix/Files.h"

namespace {

using server_reading::ServerLowered;

// fonts.dir keeps the CR of a CR LF line end in a font name for the server;
// the program writes its lines so and means the name without it.
std::string WithoutTrailingBlanks(std::string s) {
  while (!s.empty() && IsBlank(s.back())) s.pop_back();
  return s;
}

// Reads path into text when something is there; a file that is there but
// cannot be read is a problem of its own.
bool ReadIfPresent(const std::string& path, std::string& text, std::vector<DirectoryProblem>& problems) {
  if (platform::EntryAt(path) == platform::EntryKind::kNone) return false;
  if (platform::IsDirectory(path)) return false;
  if (platform::ReadWholeFile(path, text)) return true;
  DirectoryProblem problem;
  problem.file = path;
  problem.explanation = "cannot be read";
  problems.push_back(problem);
  return false;
}

void AddFirstRefusal(const std::vector<DirectoryProblem>& found, std::vector<DirectoryProblem>& problems) {
  if (const DirectoryProblem* refusal = FirstRejection(found)) problems.push_back(*refusal);
}

// Only the later of two definitions of one alias counts.
void AddAliases(const AliasFileReading& reading, std::vector<FontNameEntry>& names) {
  std::map<std::string, size_t> latest;
  for (size_t i = 0; i < reading.aliases.size(); ++i) latest[ServerLowered(reading.aliases[i].name)] = i;
  for (size_t i = 0; i < reading.aliases.size(); ++i) {
    const std::string name = ServerLowered(reading.aliases[i].name);
    if (latest[name] == i) names.push_back({name, std::string(), ServerLowered(reading.aliases[i].target)});
  }
}

// How many aliases the server follows from an alias to its font.
constexpr int kAliasSteps = 20;

class AliasResolver {
 public:
  explicit AliasResolver(const std::vector<FontNameEntry>& fontPath) : fontPath_(fontPath) {}

  bool LeadsToFont(const std::string& target, int steps) {
    const auto known = known_.find({target, steps});
    if (known != known_.end()) return known->second;
    bool found = false;
    for (const FontNameEntry& entry : fontPath_) {
      if (!MatchesFontNamePattern(target, entry.name)) continue;
      if (!entry.IsAlias() || (steps > 0 && LeadsToFont(entry.target, steps - 1))) {
        found = true;
        break;
      }
    }
    known_[{target, steps}] = found;
    return found;
  }

 private:
  const std::vector<FontNameEntry>& fontPath_;
  std::map<std::pair<std::string, int>, bool> known_;
};

}  // namespace

DirectoryFontNames ReadDirectoryFontNames(const std::string& directory) {
  const std::string dir = platform::WithSlash(directory);
  DirectoryFontNames result;
  std::string text;
  const std::string index = platform::ResolveCase(fontdb::FontsDirPath(dir));
  FontsDirReading fonts;
  if (ReadIfPresent(index, text, result.problems)) {
    result.anyFileRead = true;
    fonts = ReadFontsDirText(text, index);
    AddFirstRefusal(fonts.problems, result.problems);
    for (const FontsDirEntry& entry : fonts.entries)
      result.names.push_back({ServerLowered(WithoutTrailingBlanks(entry.fontName)), entry.fileName, std::string()});
  }
  for (const std::string& path : {platform::ResolveCase(AliasFilePath(dir)), dir + kStockAliasFile}) {
    if (!ReadIfPresent(path, text, result.problems)) continue;
    result.anyFileRead = true;
    const AliasFileReading reading = ReadAliasText(text, path);
    AddFirstRefusal(reading.problems, result.problems);
    if (reading.fileNamesAliases)
      for (const FontsDirEntry& entry : fonts.entries)
        result.names.push_back({ServerLowered(FileNameAliasOfFontFile(entry.fileName)), std::string(),
                                ServerLowered(WithoutTrailingBlanks(entry.fontName))});
    AddAliases(reading, result.names);
  }
  return result;
}

std::vector<FontNameEntry> MatchingFontNames(const DirectoryFontNames& names, const std::string& pattern) {
  std::vector<FontNameEntry> out;
  for (const FontNameEntry& entry : names.names)
    if (MatchesFontNamePattern(pattern, entry.name)) out.push_back(entry);
  const auto key = [](const FontNameEntry& e) { return std::tie(e.name, e.file, e.target); };
  std::sort(out.begin(), out.end(), [&](const FontNameEntry& a, const FontNameEntry& b) { return key(a) < key(b); });
  out.erase(std::unique(out.begin(), out.end(),
                        [&](const FontNameEntry& a, const FontNameEntry& b) { return key(a) == key(b); }),
            out.end());
  return out;
}

std::vector<FontNameEntry> NamesTheServerLists(const std::vector<FontNameEntry>& listed,
                                               const std::vector<FontNameEntry>& fontPath) {
  AliasResolver resolver(fontPath);
  std::vector<FontNameEntry> out;
  for (const FontNameEntry& entry : listed)
    if (!entry.IsAlias() || resolver.LeadsToFont(entry.target, kAliasSteps)) out.push_back(entry);
  return out;
}
