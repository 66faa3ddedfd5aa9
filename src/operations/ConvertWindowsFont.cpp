// SPDX-License-Identifier: MIT
#include "operations/ConvertWindowsFont.h"

#include "convert/FontFileType.h"
#include "convert/WinFontReader.h"
#include "convert/WinFontToX.h"
#include "operations/ConvertFaces.h"
#include "platform/posix/Files.h"

bool ConvertsAsWindowsFont(const std::string& source, int type) {
  return IsWindowsFontType(type) && !(type == kTypeFon && IsConvertedFonFile(source));
}

ConvertedSource ConvertWindowsFontSource(const platform::Directory& destination, const std::string& source,
                                         int type, const ReplacePolicy& mayReplace,
                                         const StopRequest& stopped) {
  WindowsFaceList faces;
  const int status = ReadWindowsFaceList(source, type, faces);
  if (status != Successful) return FailedSource(ConvertedSource(), status);
  FaceSource each;
  each.count = faces.fonts.faces.size();
  each.stem = [&](size_t i) { return faces.stems[i]; };
  each.bdf = [&](size_t i, std::string& bdf) { return WindowsFaceBdf(faces.fonts.faces[i], bdf); };
  return ConvertFaces(destination, each, mayReplace, stopped);
}
