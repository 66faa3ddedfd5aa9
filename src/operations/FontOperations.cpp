#include "operations/FontOperations.h"

#include "convert/FontFileType.h"
#include "convert/SourceFont.h"
#include "fontdb/BuildFontsDir.h"
#include "fontdb/FontsDir.h"
#include "operations/ConvertFont.h"
#include "operations/ConvertWindowsFont.h"
#include "platform/posix/Files.h"
#include "res/StringTable.h"

namespace {

// Why the index is no file to read or replace at all, or empty: no regular
// file of ours (platform::CheckAdminFile), or larger than any index.
std::string UnusableIndexText(const std::string& index) {
  switch (platform::CheckAdminFile(index)) {
    case platform::AdminFile::kRefused:
      return FormatString(ids::kNotAnAdminFile, index.c_str());
    case platform::AdminFile::kMissing:
      return std::string();
    default:
      break;
  }
  if (platform::FileSize(index) > platform::kMaxAdminFileBytes)
    return FormatString(ids::kAdminFileTooLarge, index.c_str(),
                        int(platform::kMaxAdminFileBytes >> 20));
  return std::string();
}

bool IndexIsNoUsableFile(const std::string& index) { return !UnusableIndexText(index).empty(); }

}  // namespace

bool IndexRefusesWrites(const std::string& destination) {
  const std::string index = fontdb::FontsDirPath(destination);
  return IndexIsNoUsableFile(index) || platform::IsReadOnlyFile(index) == platform::kReadOnly ||
         platform::IsUnwritableFile(index);
}

std::string IndexRefusalText(const std::string& destination, int readOnlyMessage) {
  const std::string directory = platform::WithSlash(destination);
  const std::string index = fontdb::FontsDirPath(directory);
  const std::string unusable = UnusableIndexText(index);
  if (!unusable.empty()) return unusable;
  return FormatString(readOnlyMessage, directory.c_str(), index.c_str());
}

ConvertDestination CheckConvertDestination(const std::string& destination) {
  if (platform::IsReadOnlyFile(destination) == platform::kReadOnly)
    return ConvertDestination::kReadOnlyDirectory;
  const std::string index = fontdb::FontsDirPath(destination);
  if (platform::CheckAdminFile(index) == platform::AdminFile::kMissing)
    return ConvertDestination::kNeedsIndex;
  if (IndexRefusesWrites(destination)) return ConvertDestination::kReadOnlyIndex;
  return ConvertDestination::kReady;
}

void BeginConvertBatch(const std::string& destination) {
  platform::RemoveStaleTemporaryFiles(destination);
}

std::string ConvertedPath(const std::string& destination, const std::string& source) {
  return platform::WithSlash(destination) + ConvertedFileName(source);
}

ConvertedSource ConvertSourceFile(const std::string& destination, const std::string& source,
                                  int type, const ReplacePolicy& mayReplace,
                                  const StopRequest& stopped) {
  ConvertedSource out;
  std::string bytes;
  int readType = type;
  switch (ReadSourceFont(source, type, bytes, readType)) {
    case SourceRead::kRead: break;
    case SourceRead::kMissing: out.result = SourceResult::kNoSuchSource; return out;
    case SourceRead::kNotRegular: out.result = SourceResult::kNotAFile; return out;
    case SourceRead::kTooLarge: out.result = SourceResult::kTooLarge; return out;
    case SourceRead::kDamaged: out.result = SourceResult::kBadCompressed; return out;
    case SourceRead::kFailed: out.result = SourceResult::kUnreadable; return out;
  }
  // Read first, so that what is no regular file is refused before the
  // Windows font reader opens it.
  if (ConvertsAsWindowsFont(source, type))
    return ConvertWindowsFontSource(destination, source, type, mayReplace, stopped);
  const std::string output = ConvertedPath(destination, source);
  if (platform::PathExists(output) && !mayReplace(output)) {
    out.result = SourceResult::kKept;
    out.keptOutputs.push_back(output);
    // A run that stopped between the font and its line left the font
    // unlisted; the kept file, read back, gets its line now.
    AddFontsDirEntry(FontsDirFileName(source), platform::WithSlash(destination),
                     platform::BaseName(platform::ResolveCase(output)));
    return out;
  }
  out.status = ConvertFontBytes(destination, source, bytes, readType, out.resultName);
  out.result = out.status == Successful ? SourceResult::kConverted : SourceResult::kFailed;
  if (out.result != SourceResult::kConverted) out.resultName.clear();
  if (out.result == SourceResult::kConverted) out.resultNames.push_back(out.resultName);
  return out;
}

DeleteResult DeleteFontFile(const std::string& destination, const std::string& name) {
  const std::string directory = platform::WithSlash(destination);
  if (!platform::RemoveFile(directory + name)) return DeleteResult::kFileKept;
  if (RemoveFontsDirEntry(directory, name) == 0) return DeleteResult::kIndexNotFixed;
  return DeleteResult::kDeleted;
}

DeleteOutcome DeleteFontFiles(const std::string& destination, const std::vector<std::string>& names) {
  const std::string directory = platform::WithSlash(destination);
  DeleteOutcome out;
  std::vector<std::string> removed;
  for (size_t i = names.size(); i-- > 0;) {
    if (!platform::RemoveFile(directory + names[i])) {
      out.result = DeleteResult::kFileKept;
      break;
    }
    removed.push_back(names[i]);
  }
  out.deleted = removed.size();
  if (!removed.empty() && RemoveFontsDirEntries(directory, removed) == 0)
    out.result = DeleteResult::kIndexNotFixed;
  return out;
}

BuildOutcome BuildIndex(const std::string& destination, const std::vector<std::string>& names) {
  BuildOutcome out;
  std::vector<std::string> unusable;
  const std::string index = fontdb::FontsDirPath(destination);
  out.failureText = UnusableIndexText(index);
  if (!out.failureText.empty()) return out;
  out.built = BuildFontsDirFile(platform::WithSlash(destination), names, unusable) ==
              BuildResult::kBuilt;
  if (!out.built) out.failureText = FormatString(ids::kBuildNoPermission, index.c_str());
  if (!out.built || unusable.empty()) return out;
  out.unusableText = StringText(ids::kUnusableFonts);
  for (const std::string& name : unusable) out.unusableText += name + " ";
  return out;
}
