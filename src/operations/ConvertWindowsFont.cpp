// SPDX-License-Identifier: MIT
#include "operations/ConvertWindowsFont.h"

#include "convert/FontFileType.h"
#include "convert/WinFontReader.h"
#include "convert/WinFontToX.h"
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

bool ConvertsAsWindowsFont(const std::string& source, int type) {
  return IsWindowsFontType(type) && !(type == kTypeFon && IsConvertedFonFile(source));
}

ConvertedSource ConvertWindowsFontSource(const platform::Directory& destination, const std::string& source,
                                         int type, const ReplacePolicy& mayReplace,
                                         const StopRequest& stopped) {
  ConvertedSource out;
  std::vector<WindowsFaceSource> faces;
  int status = ReadWindowsFaceSources(source, type, faces);
  if (status != Successful) return Failed(std::move(out), status);
  // Each face is BDF text under the name of a BDF file named as its output
  // is to be, so that the conversion names the output and its module
  // exactly as for a BDF source.
  const std::string& directory = destination.path();
  for (const WindowsFaceSource& face : faces) {
    if (stopped && stopped()) break;
    const std::string bdfName = face.stem + ".bdf";
    const std::string output = directory + ConvertedFileName(bdfName);
    if (platform::ExistsAt(destination, ConvertedFileName(bdfName)) && !mayReplace(output)) {
      out.keptOutputs.push_back(output);
      continue;
    }
    std::string name;
    status = ConvertFontBytes(destination, bdfName, face.bdf, kTypeBdf, name);
    if (status != Successful) return Failed(std::move(out), status);
    out.resultNames.push_back(name);
    out.resultName = name;
  }
  out.result = out.resultNames.empty() ? SourceResult::kKept : SourceResult::kConverted;
  out.status = out.resultNames.empty() ? 0 : Successful;
  return out;
}
