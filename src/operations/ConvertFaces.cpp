// SPDX-License-Identifier: MIT
#include "operations/ConvertFaces.h"

#include "convert/FontFileType.h"
#include "fontdb/FontsDir.h"
#include "operations/ConvertFont.h"
#include "platform/posix/Files.h"

ConvertedSource FailedSource(ConvertedSource out, int status) {
  out.result = SourceOutcome::kFailed;
  out.status = status;
  out.resultName.clear();
  return out;
}

ConvertedSource ConvertFaces(const platform::Directory& destination, const FaceSource& faces,
                             const ReplacePolicy& mayReplace, const StopRequest& stopped) {
  ConvertedSource out;
  const std::string& directory = destination.path();
  for (size_t i = 0; i < faces.count; ++i) {
    if (stopped && stopped()) break;
    // Each face is BDF text under the name of a BDF file named as its
    // output is to be, so that the conversion names the output and its
    // module exactly as for a BDF source; the text of one face at a time.
    const std::string bdfName = faces.stem(i) + ".bdf";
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
    int status;
    try {
      status = faces.bdf(i, bdf);
    } catch (const std::bad_alloc&) {
      status = AllocError;
    }
    if (status != Successful) return FailedSource(std::move(out), status);
    PreparedFont prepared;
    status = PrepareFontBytes(destination, bdfName, bdf, kTypeBdf, prepared);
    if (status == Successful) status = CommitPreparedFont(prepared);
    if (!prepared.indexName.empty()) out.resultName = prepared.indexName;
    out.error = prepared.writeError;
    out.failedFile = prepared.failedFile;
    if (status != Successful) return FailedSource(std::move(out), status);
    out.resultNames.push_back(prepared.indexName);
    out.resultXlfds.push_back(prepared.xlfd);
  }
  out.result = out.resultNames.empty() ? SourceOutcome::kKept : SourceOutcome::kDone;
  out.status = out.resultNames.empty() ? 0 : Successful;
  return out;
}
