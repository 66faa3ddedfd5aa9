// SPDX-License-Identifier: MIT
#include "operations/ConvertFaceFont.h"

#include <algorithm>

#include "operations/ConvertFaces.h"

ConvertedSource ConvertFaceFontSource(const platform::Directory& destination, const std::string& source,
                                      std::string bytes, int type, const FaceFontOptions& options,
                                      const ReplacePolicy& mayReplace,
                                      const StopRequest& stopped) {
  FaceFontFile file;
  const int status = file.Open(std::move(bytes), type, source, options);
  if (status != Successful) return FailedSource(ConvertedSource(), status);
  unsigned codesLeftOut = 0;
  size_t glyphBytes = 0;
  FaceSource each;
  each.count = file.count();
  each.stem = [&](size_t i) { return file.stem(i); };
  each.bdf = [&](size_t i, std::string& bdf) {
    unsigned leftOut = 0;
    int made = file.Bdf(i, bdf, leftOut);
    codesLeftOut = std::max(codesLeftOut, leftOut);
    glyphBytes += bdf.size() / 2;  // two hexadecimal digits a byte
    if (made == Successful && glyphBytes > kMaxFileGlyphBytes) made = FonTooLarge;
    return made;
  };
  ConvertedSource out = ConvertFaces(destination, each, mayReplace, stopped);
  out.codesLeftOut = codesLeftOut;
  return out;
}
