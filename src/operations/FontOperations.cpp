#include "operations/FontOperations.h"

#include <optional>

#include "convert/FontFileType.h"
#include "convert/UncompressedSource.h"
#include "fontdb/BuildFontsDir.h"
#include "fontdb/FontsDir.h"
#include "operations/ConvertFont.h"
#include "operations/ConvertWindowsFont.h"
#include "platform/posix/Files.h"
#include "res/StringTable.h"

std::string IndexPath(const std::string& destination) {
  return FormatString(ids::kFontsDirFormat, platform::WithSlash(destination).c_str());
}

bool IndexRefusesWrites(const std::string& destination) {
  const std::string index = IndexPath(destination);
  return platform::IsReadOnlyFile(index) == platform::kReadOnly ||
         platform::IsUnwritableFile(index);
}

ConvertDestination CheckConvertDestination(const std::string& destination) {
  if (platform::IsReadOnlyFile(destination) == platform::kReadOnly)
    return ConvertDestination::kReadOnlyDirectory;
  if (!platform::PathExists(IndexPath(destination))) return ConvertDestination::kNeedsIndex;
  if (IndexRefusesWrites(destination)) return ConvertDestination::kReadOnlyIndex;
  return ConvertDestination::kReady;
}

std::string ConvertedPath(const std::string& destination, const std::string& source) {
  return platform::WithSlash(destination) + ConvertedFileName(UncompressedName(source));
}

ConvertedSource ConvertSourceFile(const std::string& destination, const std::string& source,
                                  int type, const ReplacePolicy& mayReplace,
                                  const StopRequest& stopped) {
  ConvertedSource out;
  if (!platform::PathExists(source) || platform::IsDirectory(source)) {
    out.result = SourceResult::kNoSuchSource;
    return out;
  }
  if (ConvertsAsWindowsFont(source, type))
    return ConvertWindowsFontSource(destination, source, type, mayReplace, stopped);
  const UncompressedSource input(source, type);
  if (!input.ok()) {
    out.result = SourceResult::kBadCompressed;
    return out;
  }
  const std::string output = ConvertedPath(destination, source);
  if (platform::PathExists(output) && !mayReplace(output)) {
    out.result = SourceResult::kKept;
    out.keptOutputs.push_back(output);
    return out;
  }
  // The copy carries the source's name without ".Z" or ".gz", which names
  // the output.
  out.status = ConvertFont(platform::WithSlash(destination), input.path(), out.resultName,
                           input.type());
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

BuildOutcome BuildIndex(const std::string& destination, const std::vector<std::string>& names) {
  BuildOutcome out;
  std::vector<std::string> unusable;
  out.built = BuildFontsDirFile(platform::WithSlash(destination), names, unusable) ==
              BuildResult::kBuilt;
  if (!out.built || unusable.empty()) return out;
  out.unusableText = StringText(ids::kUnusableFonts);
  for (const std::string& name : unusable) out.unusableText += name + " ";
  return out;
}
