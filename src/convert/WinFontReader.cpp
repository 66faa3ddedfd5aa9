// SPDX-License-Identifier: MIT
#include "convert/WinFontReader.h"

#include <cstdio>
#include <new>

#include "convert/FonReader.h"
#include "convert/FontFileType.h"
#include "platform/posix/Files.h"

namespace {

// A bare raster font holds at most 256 codes of at most 0xFFFF pixels by
// 0xFFFF lines, but the fonts there are stay far below a megabyte. A file
// past this bound is refused before it is read into memory.
constexpr uint64_t kMaxFntFileSize = 64u << 20;

// The whole of a .FNT file: Successful; BadFontName when it cannot be
// opened; BadFontFormat when it is no regular file, is too large or cannot
// be read.
int ReadFntFile(const std::string& path, std::vector<uint8_t>& bytes) {
  // Only ever a regular file (platform::OpenFile).
  FILE* file = platform::OpenFile(path, "rb");
  if (!file) return BadFontName;
  int status = BadFontFormat;
  const unsigned long long size = platform::StreamSize(file);
  if (size <= kMaxFntFileSize) {
    bytes.resize(size_t(size));
    if (fread(bytes.data(), 1, bytes.size(), file) == bytes.size()) status = Successful;
  }
  fclose(file);
  if (status != Successful) bytes.clear();
  return status;
}

int ReadResources(const std::string& path, WindowsFontKind kind,
                  std::vector<std::vector<uint8_t>>& resources) {
  if (kind == WindowsFontKind::kFnt) {
    resources.emplace_back();
    return ReadFntFile(path, resources.back());
  }
  std::vector<FonFontResource> fonts;
  const int status = ReadFonFontResources(path, fonts);
  if (status != Successful) return status;
  for (FonFontResource& font : fonts) resources.push_back(std::move(font.bytes));
  return Successful;
}

// The same from the file's bytes, read already.
int ReadResourcesOf(const std::string& bytes, WindowsFontKind kind,
                    std::vector<std::vector<uint8_t>>& resources) {
  if (kind == WindowsFontKind::kFnt) {
    if (bytes.size() > kMaxFntFileSize) return BadFontFormat;
    resources.emplace_back(bytes.begin(), bytes.end());
    return Successful;
  }
  std::vector<FonFontResource> fonts;
  const int status = ReadFonFontResourcesOf(bytes, fonts);
  if (status != Successful) return status;
  for (FonFontResource& font : fonts) resources.push_back(std::move(font.bytes));
  return Successful;
}

// X metrics are signed 16-bit numbers.
constexpr int kMaxMetric = 0x7FFF;
// Codes may share a cell, so the cells of a face can add up to far more
// than its resource holds; each becomes a glyph of its own. Real faces
// need a few hundred kilobytes at most.
constexpr uint64_t kMaxCellBytes = 16u << 20;

// FntFont's checks; a cell that reaches from the ascent down to the height
// (X metrics take the descent as height - ascent), and a height of at least
// one line (a pixel size of 0 marks a scalable font in an XLFD); widths and
// height that X metrics can hold; cells that add up to a bounded amount,
// added to cellBytes.
bool FaceReads(fon::FntFont& face, const std::vector<uint8_t>& bytes, uint64_t& cellBytes) {
  if (!face.Parse(bytes)) return false;
  if (face.pixHeight() == 0 || face.ascent() > face.pixHeight() || face.pixHeight() > kMaxMetric)
    return false;
  uint64_t faceBytes = 0;
  for (unsigned code = face.firstChar(); code <= face.lastChar(); ++code) {
    if (face.Width(code - face.firstChar()) > unsigned(kMaxMetric)) return false;
    faceBytes += uint64_t(face.CellColumns(code)) * uint64_t(face.pixHeight());
  }
  cellBytes += faceBytes;
  return faceBytes <= kMaxCellBytes;
}

// The faces of the resources readResources gives.
template <typename ReadResourcesInto>
int Read(ReadResourcesInto readResources, WindowsFonts& out) {
  WindowsFonts fonts;
  const int status = readResources(fonts.resources);
  if (status != Successful) return status;
  if (fonts.resources.empty()) return BadFontFormat;
  if (fonts.resources.size() > kMaxWindowsFaces) return WindowsFontTooLarge;
  fonts.faces.resize(fonts.resources.size());
  uint64_t cellBytes = 0;
  for (size_t i = 0; i < fonts.resources.size(); ++i)
    if (!FaceReads(fonts.faces[i], fonts.resources[i], cellBytes)) return BadFontFormat;
  if (cellBytes > kMaxWindowsCellBytes) return WindowsFontTooLarge;
  out = std::move(fonts);
  return Successful;
}

template <typename ReadResourcesInto>
int ReadFaces(ReadResourcesInto readResources, WindowsFonts& fonts) {
  fonts = WindowsFonts();
  try {
    return Read(readResources, fonts);
  } catch (const std::bad_alloc&) {
    fonts = WindowsFonts();
    return AllocError;
  }
}

}  // namespace

int ReadWindowsFonts(const std::string& path, WindowsFontKind kind, WindowsFonts& fonts) {
  return ReadFaces([&](std::vector<std::vector<uint8_t>>& r) { return ReadResources(path, kind, r); },
                   fonts);
}

int ReadWindowsFontsOf(const std::string& bytes, WindowsFontKind kind, WindowsFonts& fonts) {
  return ReadFaces([&](std::vector<std::vector<uint8_t>>& r) { return ReadResourcesOf(bytes, kind, r); },
                   fonts);
}

bool IsConvertedFonBytes(const std::string& bytes) {
  try {
    FonInfoResource resource;
    return resource.OpenBytes(bytes) == Successful;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool IsConvertedFonFile(const std::string& path) {
  try {
    FonInfoResource resource;
    return resource.Open(path) == Successful;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

WindowsFontKind WindowsFontKindOf(int type) {
  return type == kTypeFnt ? WindowsFontKind::kFnt : WindowsFontKind::kFon;
}

bool IsWindowsFontFile(const std::string& path, int type) {
  if (!IsWindowsFontType(type)) return false;
  if (type == kTypeFon && IsConvertedFonFile(path)) return false;
  WindowsFonts fonts;
  return ReadWindowsFonts(path, WindowsFontKindOf(type), fonts) == Successful;
}
