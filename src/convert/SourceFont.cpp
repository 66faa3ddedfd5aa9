// SPDX-License-Identifier: MIT
#include "convert/SourceFont.h"

#include "convert/ConvertedFontInfo.h"
#include "convert/Decompress.h"
#include "convert/FontFileType.h"
#include "convert/FontStatus.h"
#include "convert/LoadedFont.h"
#include "platform/posix/Files.h"

namespace {

SourceOutcome FromReadResult(platform::ReadResult result) {
  switch (result) {
    case platform::ReadResult::kRead: return SourceOutcome::kDone;
    case platform::ReadResult::kMissing: return SourceOutcome::kMissing;
    case platform::ReadResult::kNotRegular: return SourceOutcome::kNotRegular;
    case platform::ReadResult::kTooLarge: return SourceOutcome::kTooLarge;
    case platform::ReadResult::kFailed: break;
  }
  return SourceOutcome::kUnreadable;
}

}  // namespace

SourceOutcome ReadSourceFont(const std::string& path, int type, std::string& bytes, int& readType,
                          platform::SourceDirectories* directories) {
  bytes.clear();
  // A console font is installed gzipped; its bytes are the stream's.
  const bool gzipConsoleFont = type == kTypePsfGz;
  readType = gzipConsoleFont ? kTypePsf : UncompressedType(type);
  std::string file;
  const SourceOutcome read =
      FromReadResult(directories ? directories->Read(path, kMaxFontFileBytes, file)
                                 : platform::ReadRegularFile(path, kMaxFontFileBytes, file));
  if (read != SourceOutcome::kDone || !(IsCompressedType(type) || gzipConsoleFont)) {
    bytes.swap(file);
    return read;
  }
  const bool gzip = type == kTypePcfGz || type == kTypeBdfGz || gzipConsoleFont;
  const DecodeResult decoded = gzip ? GunzipBytes(file, kMaxFontFileBytes, bytes)
                                    : DecompressBytes(file, kMaxFontFileBytes, bytes);
  if (decoded == DecodeResult::kTooLarge) return SourceOutcome::kTooLarge;
  return decoded == DecodeResult::kDecoded ? SourceOutcome::kDone : SourceOutcome::kDamaged;
}

bool ReadSourceFontName(const std::string& path, int type, std::string& xlfd) {
  xlfd.clear();
  const int plain = UncompressedType(type);
  if (plain != kTypePcfFile && plain != kTypeBdfFile) return false;
  std::string bytes;
  int readType = plain;
  if (ReadSourceFont(path, type, bytes, readType) != SourceOutcome::kDone) return false;
  LoadedFont font;
  if (font.Load(bytes, readType == kTypeBdfFile) != Successful || !font.get()) return false;
  xlfd = FontNameProperty(font.get()->info);
  return true;
}
