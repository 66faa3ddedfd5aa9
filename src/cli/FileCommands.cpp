// convert, delete and build: the main window's commands without dialogs.
#include <cstdio>

#include "cli/Commands.h"
#include "operations/ConvertFont.h"
#include "convert/UncompressedSource.h"
#include "convert/FontFileType.h"
#include "fontdb/BuildFontsDir.h"
#include "fontdb/FontsDir.h"
#include "platform/posix/Files.h"
#include "res/StringTable.h"

namespace {

std::string FontsDirPath(const std::string& directory) {
  return FormatString(ids::kFontsDirFormat, platform::WithSlash(directory).c_str());
}

bool CheckDirectory(const std::string& directory) {
  if (platform::IsDirectory(directory)) return true;
  Complain("glyphdesk-cli: " + directory + ": no such directory");
  return false;
}

// Builds directory's fonts.dir from its .fon files; false after telling why
// it could not be written.
bool BuildIndex(const std::string& directory) {
  std::vector<std::string> unusable;
  if (BuildFontsDirFile(directory, ListFonFiles(directory), unusable) != BuildResult::kBuilt) {
    Complain(FormatString(ids::kBuildNoPermission, FontsDirPath(directory).c_str()));
    return false;
  }
  if (!unusable.empty()) {
    std::string text = StringText(ids::kUnusableFonts);
    for (const std::string& name : unusable) text += name + " ";
    Say(text);
  }
  return true;
}

enum class Outcome { kConverted, kKept, kFailed };

// Converts one source; a compressed one through a private temporary copy.
Outcome ConvertSource(const std::string& destination, const std::string& source, bool replace) {
  const std::string output =
      platform::WithSlash(destination) + ConvertedFileName(UncompressedName(source));
  // A replaced file is not deleted beforehand: ConvertFont puts the new one
  // in its place only once it is complete, so a source that fails leaves
  // the font that was there.
  if (platform::PathExists(output) && !replace) {
    Say(output + " exists; kept (--replace converts again)");
    return Outcome::kKept;
  }
  if (!platform::PathExists(source) || platform::IsDirectory(source)) {
    Complain(source + ": no such font file");
    return Outcome::kFailed;
  }
  const UncompressedSource input(source, FontFileType(platform::BaseName(source)));
  if (!input.ok()) {
    Complain(source + ": not a valid compressed font file");
    return Outcome::kFailed;
  }
  std::string resultName;
  // The output is named after the source itself (fixed.pcf.gz gives fixed.fon).
  int status = ConvertFont(destination, input.path(), resultName, input.type());
  if (status == Successful) return Outcome::kConverted;
  if (status == FonTooLarge)
    Complain(source + ": the font is too large for a .FON file");
  else
    Complain(source + ": conversion failed (status " + std::to_string(status) + ")");
  return Outcome::kFailed;
}

}  // namespace

void Say(const std::string& text) { printf("%s\n", text.c_str()); }
void Complain(const std::string& text) { fprintf(stderr, "%s\n", text.c_str()); }

int RunConvert(const Arguments& args) {
  Arguments rest = args;
  bool replace = !rest.empty() && rest.front() == "--replace";
  if (replace) rest.erase(rest.begin());
  if (rest.size() < 2) {
    Complain("Usage: glyphdesk-cli convert [--replace] DEST SRC...");
    return kExitUsage;
  }
  const std::string destination = platform::WithSlash(rest.front());
  if (!CheckDirectory(destination)) return kExitUsage;
  if (platform::IsReadOnlyFile(destination) == 1) {
    Complain(FormatString(ids::kConvertReadOnlyDir, destination.c_str()));
    return kExitFailed;
  }
  const std::string fontsDir = FontsDirPath(destination);
  if (platform::PathExists(fontsDir)) {
    if (platform::IsReadOnlyFile(fontsDir) == 1 || platform::IsUnwritableFile(fontsDir)) {
      Complain(FormatString(ids::kConvertReadOnlyFontsDir, destination.c_str(), fontsDir.c_str()));
      return kExitFailed;
    }
  } else {
    Say(FormatString(ids::kFontsDirCreated, destination.c_str()));
    if (!BuildIndex(destination)) return kExitFailed;
  }
  int converted = 0;
  for (size_t i = 1; i < rest.size(); ++i) {
    Outcome outcome = ConvertSource(destination, rest[i], replace);
    if (outcome == Outcome::kFailed) {
      Complain(StringText(ids::kConvertDiskError));
      return kExitFailed;
    }
    if (outcome == Outcome::kConverted) ++converted;
  }
  Say(FormatString(ids::kConvertedCount, converted));
  return kExitOk;
}

int RunDelete(const Arguments& args) {
  if (args.size() < 2) {
    Complain("Usage: glyphdesk-cli delete DEST NAME...");
    return kExitUsage;
  }
  const std::string destination = platform::WithSlash(args.front());
  if (!CheckDirectory(destination)) return kExitUsage;
  const std::string fontsDir = FontsDirPath(destination);
  if (platform::IsReadOnlyFile(fontsDir) == 1 || platform::IsUnwritableFile(fontsDir)) {
    Complain(FormatString(ids::kDeleteReadOnlyFontsDir, destination.c_str(), fontsDir.c_str()));
    return kExitFailed;
  }
  // Only what the FON Files list could offer: a .fon file of DEST itself.
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& name = args[i];
    const std::string path = destination + name;
    if (name.find('/') != std::string::npos || !HasFonExtension(name) ||
        !platform::PathExists(path) || platform::IsDirectory(path)) {
      Complain("glyphdesk-cli: " + name + ": not the name of a .fon file in " + destination);
      return kExitUsage;
    }
  }
  int deleted = 0;
  for (size_t i = args.size() - 1; i >= 1; --i) {
    const std::string& name = args[i];
    if (!platform::RemoveFile(destination + name) || RemoveFontsDirEntry(destination, name) == 0) {
      Complain(StringText(ids::kDeleteDiskError));
      return kExitFailed;
    }
    ++deleted;
  }
  Say(FormatString(ids::kDeletedCount, deleted));
  return kExitOk;
}

int RunBuild(const Arguments& args) {
  if (args.size() != 1) {
    Complain("Usage: glyphdesk-cli build DEST");
    return kExitUsage;
  }
  if (!CheckDirectory(args.front())) return kExitUsage;
  return BuildIndex(args.front()) ? kExitOk : kExitFailed;
}
