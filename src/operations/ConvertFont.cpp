#include "operations/ConvertFont.h"

#include "convert/ConvertedFontInfo.h"
#include "convert/FonWriter.h"
#include "convert/FontFileType.h"
#include "convert/LoadedFont.h"
#include "convert/SourceFont.h"
#include "fontdb/FontsDir.h"
#include "platform/posix/Files.h"

namespace {

// The base name with spaces to '_' and every '.' but the last to '~'.
std::string TransformedBaseName(const std::string& sourcePath) {
  std::string name = platform::BaseName(sourcePath);
  const size_t lastDot = name.rfind('.');
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ' ') name[i] = '_';
    if (name[i] == '.' && i != lastDot) name[i] = '~';
  }
  return name.size() >= 4 ? name.substr(0, name.size() - 4) : std::string();
}

}  // namespace

std::string ConvertedFileName(const std::string& sourcePath) {
  return TransformedBaseName(UncompressedName(sourcePath)) + ".fon";
}

std::string FontsDirFileName(const std::string& sourcePath) {
  return xfont::Lowered(TransformedBaseName(UncompressedName(sourcePath))) + ".fon";
}

int ConvertFontBytes(const std::string& destinationDirectory, const std::string& sourcePath,
                     const std::string& bytes, int readType, std::string& resultName) {
  LoadedFont font;
  int status = font.Load(bytes, readType == kTypeBdf);
  if (status != Successful) return status;

  const std::string directory = platform::WithSlash(destinationDirectory);
  const std::string outputName = ConvertedFileName(sourcePath);
  const std::string outputPath = directory + outputName;
  resultName = FontsDirFileName(sourcePath);

  // The new file is written under a temporary name and takes its own only
  // when complete, so a failed write never leaves a broken font behind.
  platform::PendingFile output(directory);
  if (!output.stream()) return BadFontName;
  status = WriteFonFile(outputPath, font.get(), output.stream());
  if (status != Successful) return status;
  if (!output.Commit(outputPath)) return FonWriteError;
  // The XLFD the new file carries is the record's: no need to read it back.
  return AddFontsDirLine(resultName, directory, FontNameProperty(font.get()->info));
}

int ConvertFont(const std::string& destinationDirectory, const std::string& sourcePath,
                std::string& resultName, int type) {
  std::string bytes;
  int readType = type;
  if (ReadSourceFont(sourcePath, type, bytes, readType) != SourceRead::kRead)
    return BadFontFormat;
  return ConvertFontBytes(destinationDirectory, sourcePath, bytes, readType, resultName);
}
