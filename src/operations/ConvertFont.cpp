#include "operations/ConvertFont.h"

#include "convert/ConvertedFontInfo.h"
#include "convert/FonWriter.h"
#include "convert/FontFileType.h"
#include "convert/LoadedFont.h"
#include "convert/SourceFont.h"
#include "fontdb/FontsDir.h"
#include "platform/posix/Files.h"

namespace {

// The base name without its ".pcf" or ".bdf" (any letter case), every
// space turned to '_' and every '.' to '~'. A name with neither ending is
// kept whole, and so is a name that is nothing but one: "fixed" and "x"
// become "fixed.fon" and "x.fon", never a name cut short or hidden.
std::string OutputStem(const std::string& sourcePath) {
  std::string name = platform::BaseName(sourcePath);
  const int type = FontFileType(name);
  constexpr size_t kExtension = 4;  // ".pcf", ".bdf"
  if ((type == kTypePcfFile || type == kTypeBdfFile) && name.size() > kExtension)
    name.resize(name.size() - kExtension);
  for (char& c : name) {
    if (c == ' ') c = '_';
    if (c == '.') c = '~';
  }
  return name;
}

// Whether the font's FONT property, where it has one, and its file's index
// name can go into a line of fonts.dir: a name with a line end in it would
// write lines of its own there.
bool HasIndexableNames(const FontRec* font, const std::string& indexName) {
  if (!IsIndexName(indexName)) return false;
  const Atom fontAtom = xfont::MakeAtom("FONT");
  for (int i = 0; i < font->info.nprops; ++i) {
    const FontPropRec& prop = font->info.props[i];
    if (prop.name == fontAtom && font->info.isStringProp && font->info.isStringProp[i])
      return IsIndexName(xfont::Lowered(xfont::NameForAtom(static_cast<Atom>(prop.value))));
  }
  return true;
}

}  // namespace

std::string ConvertedFileName(const std::string& sourcePath) {
  return OutputStem(UncompressedName(sourcePath)) + ".fon";
}

std::string FontsDirFileName(const std::string& sourcePath) {
  return IndexFileName(ConvertedFileName(sourcePath));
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
  if (!HasIndexableNames(font.get(), resultName)) return UnusableFontName;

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
