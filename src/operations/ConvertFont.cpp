#include "operations/ConvertFont.h"

#include <unistd.h>

#include <cstdlib>

#include "convert/FonWriter.h"
#include "convert/FontFileType.h"
#include "convert/PcfCheck.h"
#include "convert/SourceFont.h"
#include "fontdb/FontsDir.h"
#include "platform/posix/Files.h"

namespace {

// Every font is loaded MSB first with glyph padding and scan unit 1, the
// only bitmap layout the writer takes.
constexpr int kBitOrder = 1, kByteOrder = 1, kGlyphPad = 1, kScanUnit = 1;

// A font record loaded by libXfont, released through the reader that
// loaded it.
class LoadedFont {
 public:
  LoadedFont() : font_(static_cast<FontRec*>(calloc(1, sizeof(FontRec)))) {
    if (font_) {
      font_->refcnt = 1;
      font_->maxPrivate = -1;
    }
  }
  ~LoadedFont() {
    if (!font_) return;
    if (!loaded_) {
      free(font_);
      return;
    }
    // The BDF reader leaves the property kinds to its caller.
    if (bdf_) {
      free(font_->info.isStringProp);
      font_->info.isStringProp = nullptr;
    }
    font_->devPrivates = nullptr;
    font_->unload_font(font_);  // frees the record too
  }
  LoadedFont(const LoadedFont&) = delete;
  LoadedFont& operator=(const LoadedFont&) = delete;

  // Loads bytes, a whole font file, BDF when bdf is set, else PCF. A PCF
  // font is checked whole first: the library's reader trusts its numbers.
  int Load(const std::string& bytes, bool bdf) {
    if (!font_) return AllocError;
    if (!bdf && CheckPcf(bytes) != PcfFault::kSound) return BadFontFormat;
    // The reader takes a descriptor: the bytes checked are the bytes read,
    // whatever happens to the file meanwhile.
    platform::ByteFeed feed(bytes);
    const int fd = feed.TakeReadEnd();
    if (fd < 0) return AllocError;
    FontFilePtr file = FontFileOpenFd(fd);
    if (!file) {
      close(fd);
      return AllocError;
    }
    bdf_ = bdf;
    int status = bdf_ ? bdfReadFont(font_, file, kBitOrder, kByteOrder, kGlyphPad, kScanUnit)
                      : pcfReadFont(font_, file, kBitOrder, kByteOrder, kGlyphPad, kScanUnit);
    FontFileClose(file);  // closes fd
    loaded_ = status == Successful;
    // A BDF font that fails after its properties leaves their kinds to us.
    if (!loaded_ && bdf_) {
      free(font_->info.isStringProp);
      font_->info.isStringProp = nullptr;
    }
    return status;
  }

  FontRec* get() const { return font_; }

 private:
  FontRec* font_;
  bool loaded_ = false;
  bool bdf_ = false;
};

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
  return AddFontsDirEntry(resultName, directory,
                          platform::BaseName(platform::ResolveCase(outputPath)));
}

int ConvertFont(const std::string& destinationDirectory, const std::string& sourcePath,
                std::string& resultName, int type) {
  std::string bytes;
  int readType = type;
  if (ReadSourceFont(sourcePath, type, bytes, readType) != SourceRead::kRead)
    return BadFontFormat;
  return ConvertFontBytes(destinationDirectory, sourcePath, bytes, readType, resultName);
}
