// SPDX-License-Identifier: MIT
#include "operations/ConvertFaceFont.h"

#include <algorithm>

#include "convert/FontFileType.h"
#include "operations/ConvertFont.h"
#include "platform/posix/Files.h"

namespace {

ConvertedSource Failed(ConvertedSource out, int status) {
  out.result = SourceResult::kFailed;
  out.status = status;
  out.resultName.clear();
  return out;
}

}  // namespace

ConvertedSource ConvertFaceFontSource(const platform::Directory& destination, const std::string& source,
                                      std::string bytes, int type, const FaceFontOptions& options,
                                      const ReplacePolicy& mayReplace,
                                      const StopRequest& stopped) {
  ConvertedSource out;
  FaceFontFile file;
  int status = file.Open(std::move(bytes), type, source, options);
  if (status != Successful) return Failed(std::move(out), status);
  const std::string& directory = destination.path();
  size_t glyphBytes = 0;
  for (size_t i = 0; i < file.count(); ++i) {
    if (stopped && stopped()) break;
    // Each face is BDF text under the name of a BDF file named as its
    // output is to be, so that the conversion names the output and its
    // module exactly as for a BDF source.
    const std::string bdfName = file.stem(i) + ".bdf";
    const std::string output = directory + ConvertedFileName(bdfName);
    if (platform::ExistsAt(destination, ConvertedFileName(bdfName)) && !mayReplace(output)) {
      out.keptOutputs.push_back(output);
      continue;
    }
    std::string bdf;
    unsigned leftOut = 0;
    status = file.Bdf(i, bdf, leftOut);
    out.codesLeftOut = std::max(out.codesLeftOut, leftOut);
    glyphBytes += bdf.size() / 2;  // two hexadecimal digits a byte
    if (status == Successful && glyphBytes > kMaxFileGlyphBytes) status = FonTooLarge;
    if (status != Successful) return Failed(std::move(out), status);
    std::string name;
    status = ConvertFontBytes(destination, bdfName, bdf, kTypeBdf, name);
    if (status != Successful) return Failed(std::move(out), status);
    out.resultNames.push_back(name);
    out.resultName = name;
  }
  out.result = out.resultNames.empty() ? SourceResult::kKept : SourceResult::kConverted;
  out.status = out.resultNames.empty() ? 0 : Successful;
  return out;
}
