#include "operations/ConvertFont.h"

#include <cstdlib>

#include "convert/FonWriter.h"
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

  int Load(const std::string& path, int type) {
    if (!font_) return AllocError;
    FontFilePtr file = FontFileOpen(platform::ResolveLinks(path).c_str());
    if (!file) return BadFontFormat;
    bdf_ = type == kTypeBdf;
    int status = bdf_ ? bdfReadFont(font_, file, kBitOrder, kByteOrder, kGlyphPad, kScanUnit)
                      : pcfReadFont(font_, file, kBitOrder, kByteOrder, kGlyphPad, kScanUnit);
    FontFileClose(file);
    loaded_ = status == Successful;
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
  return TransformedBaseName(sourcePath) + ".fon";
}

std::string FontsDirFileName(const std::string& sourcePath) {
  return xfont::Lowered(TransformedBaseName(sourcePath)) + ".fon";
}

int ConvertFont(const std::string& destinationDirectory, const std::string& sourcePath,
                std::string& resultName, int type) {
  LoadedFont font;
  int status = font.Load(sourcePath, type);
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
  return AddFontsDirEntry(resultName, directory, platform::BaseName(platform::ResolveCase(outputPath)));
}
