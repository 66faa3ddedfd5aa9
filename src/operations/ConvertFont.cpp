// SPDX-License-Identifier: MIT
#include "operations/ConvertFont.h"

#include <cerrno>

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
    if (static_cast<Atom>(prop.name) == fontAtom && font->info.isStringProp && font->info.isStringProp[i])
      return IsIndexName(xfont::Lowered(xfont::NameForAtom(static_cast<Atom>(prop.value))));
  }
  return true;
}

// Whether a BDF's FONT line names nothing ("FONT" and blanks at most): the
// font library's reader calls that a syntax error, but what is wrong is the
// name that fonts.dir would get. Only the header, before CHARS, is looked at.
bool HasBlankBdfFontLine(const std::string& bytes) {
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    const std::string line = bytes.substr(start, end - start);
    start = end + 1;
    if (line.compare(0, 5, "CHARS") == 0) return false;
    if (line.compare(0, 4, "FONT") != 0) continue;
    const std::string rest = line.substr(4);
    if (rest.empty() || rest[0] == ' ' || rest[0] == '\t' || rest[0] == '\r')
      return rest.find_first_not_of(" \t\r") == std::string::npos;
  }
  return false;
}

}  // namespace

std::string ConvertedFileName(const std::string& sourcePath) {
  return OutputStem(UncompressedName(sourcePath)) + ".fon";
}

std::string FontsDirFileName(const std::string& sourcePath) {
  return IndexFileName(ConvertedFileName(sourcePath));
}

int PrepareFontBytes(const platform::Directory& destination, const std::string& sourcePath,
                     const std::string& bytes, int readType, PreparedFont& prepared) {
  LoadedFont font;
  int status = font.Load(bytes, readType == kTypeBdf);
  if (status != Successful)
    return readType == kTypeBdf && HasBlankBdfFontLine(bytes) ? UnusableFontName : status;

  const std::string& directory = destination.path();
  prepared.destination = &destination;
  prepared.directory = directory;
  prepared.outputPath = directory + ConvertedFileName(sourcePath);
  prepared.indexName = FontsDirFileName(sourcePath);
  if (!HasIndexableNames(font.get(), prepared.indexName)) return UnusableFontName;

  // Built in memory first: the file is written under a temporary name later,
  // by the caller's writer, and takes its own name only when complete.
  status = BuildFonImage(prepared.outputPath, font.get(), prepared.image);
  if (status != Successful) return status;
  prepared.imageSize = prepared.image.ResourceBytes();
  // The XLFD the new file carries is the record's: no need to read it back.
  prepared.xlfd = FontNameProperty(font.get()->info);
  return Successful;
}

int WritePreparedFont(PreparedFont& prepared) {
  // A failed write never leaves a broken font behind: the temporary file
  // goes with the PendingFile.
  prepared.file = std::make_unique<platform::PendingFile>(*prepared.destination);
  int status = BadFontName;
  if (prepared.file->stream()) {
    status = WriteFonImage(prepared.image, prepared.file->stream());
    if (status == Successful && !prepared.file->StartWriting()) status = FonWriteError;
  }
  // Taken before the temporary file goes, which may set errno again.
  prepared.writeError = status == Successful ? 0 : errno;
  prepared.image = FonImage();
  if (status != Successful) prepared.file.reset();
  return status;
}

int CommitPreparedFont(PreparedFont& prepared) {
  if (!prepared.file) {
    const int status = WritePreparedFont(prepared);
    if (status != Successful) {
      prepared.failedFile = prepared.outputPath;
      return status;
    }
  }
  if (!prepared.file->Commit(prepared.outputPath)) {
    prepared.writeError = errno;
    prepared.failedFile = prepared.outputPath;
    return FonWriteError;
  }
  const int status = AddFontsDirLine(prepared.indexName, *prepared.destination, prepared.xlfd);
  if (status != Successful && status != BadFontFormat) {
    prepared.writeError = errno;
    prepared.failedFile = fontdb::FontsDirPath(prepared.directory);
  }
  return status;
}

int ConvertFontBytes(const std::string& destinationDirectory, const std::string& sourcePath,
                     const std::string& bytes, int readType, std::string& resultName) {
  const platform::Directory destination(destinationDirectory);
  return ConvertFontBytes(destination, sourcePath, bytes, readType, resultName);
}

int ConvertFontBytes(const platform::Directory& destination, const std::string& sourcePath,
                     const std::string& bytes, int readType, std::string& resultName) {
  PreparedFont prepared;
  const int status = PrepareFontBytes(destination, sourcePath, bytes, readType, prepared);
  if (!prepared.indexName.empty()) resultName = prepared.indexName;
  if (status != Successful) return status;
  return CommitPreparedFont(prepared);
}

int ConvertFont(const std::string& destinationDirectory, const std::string& sourcePath,
                std::string& resultName, int type) {
  std::string bytes;
  int readType = type;
  if (ReadSourceFont(sourcePath, type, bytes, readType) != SourceOutcome::kDone)
    return BadFontFormat;
  return ConvertFontBytes(destinationDirectory, sourcePath, bytes, readType, resultName);
}
