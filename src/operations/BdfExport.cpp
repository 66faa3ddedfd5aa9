// SPDX-License-Identifier: MIT
#include "operations/BdfExport.h"

#include <cerrno>

#include "convert/BdfWriter.h"
#include "convert/FonExport.h"
#include "convert/FontFileType.h"
#include "operations/ConvertWindowsFont.h"
#include "operations/FailureText.h"
#include "platform/posix/Files.h"
#include "res/StringTable.h"

namespace {

std::string Stem(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

BdfExport ExportAsBdf(const std::string& path) {
  BdfExport out;
  // A file that does not read as a Windows raster font is answered as a
  // .FON file that is no converted font.
  const int type = FontFileType(platform::BaseName(path));
  if (ConvertsAsWindowsFont(path, type) && ReadWindowsFaceSources(path, type, out.faces) == Successful) {
    out.windowsFont = true;
    out.result = BdfExport::Result::kDone;
    return out;
  }
  out.faces.clear();
  ExportedFont font;
  out.status = ExportConvertedFont(path, font);
  if (out.status != Successful) return out;
  WindowsFaceSource face;
  face.stem = Stem(platform::BaseName(path));
  if (WriteBdfText(font, face.bdf) != Successful) {
    out.result = BdfExport::Result::kInexpressible;
    return out;
  }
  out.faces.push_back(std::move(face));
  out.result = BdfExport::Result::kDone;
  return out;
}

std::string InexpressibleBdfText(const std::string& shownPath) {
  return shownPath + ": the font holds a property or glyph that BDF cannot express";
}

bool WriteBdfFile(const std::string& path, const std::string& text, const std::string& shownPath,
                  std::string& failure) {
  if (platform::ReplaceFile(path, text)) return true;
  const int error = errno;
  failure = error == EPERM ? FormatString(ids::kNotAnAdminFile, shownPath.c_str())
                           : failure_text::WriteFailure(shownPath, error, -1);
  return false;
}
