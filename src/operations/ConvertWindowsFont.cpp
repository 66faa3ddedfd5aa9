// SPDX-License-Identifier: MIT
#include "operations/ConvertWindowsFont.h"

#include "convert/FontFileType.h"
#include "convert/WinFontReader.h"
#include "convert/WinFontToX.h"
#include "fontdb/FontsDir.h"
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

bool ConvertsAsWindowsFontBytes(const std::string& bytes, int type) {
  return IsWindowsFontType(type) && !(type == kTypeFon && IsConvertedFonBytes(bytes));
}

ConvertedSource ConvertWindowsFontSource(const platform::Directory& destination, const std::string& source,
                                         const std::string& bytes, int type,
                                         const ReplacePolicy& mayReplace, const StopRequest& stopped) {
  ConvertedSource out;
  WindowsFaceList faces;
  int status = ReadWindowsFaceListOf(source, bytes, type, faces);
  if (status != Successful) return Failed(std::move(out), status);
  // Each face is BDF text under the name of a BDF file named as its output
  // is to be, so that the conversion names the output and its module
  // exactly as for a BDF source; the text of one face at a time.
  const std::string& directory = destination.path();
  for (size_t i = 0; i < faces.fonts.faces.size(); ++i) {
    if (stopped && stopped()) break;
    const std::string bdfName = faces.stems[i] + ".bdf";
    const std::string outputName = ConvertedFileName(bdfName);
    const std::string output = directory + outputName;
    if (platform::ExistsAt(destination, outputName) && !mayReplace(output)) {
      out.keptOutputs.push_back(output);
      // A run that stopped between the face and its line left the face
      // unlisted: the kept file, read back, gets its line now.
      AddFontsDirEntry(FontsDirFileName(bdfName), destination,
                       platform::ResolveCaseAt(destination, outputName));
      continue;
    }
    std::string bdf;
    try {
      status = WindowsFaceBdf(faces.fonts.faces[i], bdf);
    } catch (const std::bad_alloc&) {
      status = AllocError;
    }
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
