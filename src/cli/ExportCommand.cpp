// SPDX-License-Identifier: MIT
// export: the X font of a converted .FON file back as BDF; the faces of a
// Windows raster font as BDF, one file per face.
#include <cstdio>

#include "cli/Commands.h"
#include "operations/BdfExport.h"
#include "platform/posix/Files.h"

namespace {

// Writes text to the standard output, or replaces the file out with it.
bool WriteText(const std::string& text, const std::string* out) {
  if (!out) {
    if (fwrite(text.data(), 1, text.size(), stdout) != text.size() || fflush(stdout) != 0) {
      Complain("glyphdesk-cli: the BDF text could not be written");
      return false;
    }
    return true;
  }
  std::string failure;
  if (WriteBdfFile(*out, text, PrintableName(*out), failure)) return true;
  Complain(failure);
  return false;
}

// The faces of a Windows raster font: a single face goes where a
// converted font's BDF goes unless out is a directory; several go into the
// directory out (the current one by default), each under its face's name.
int ExportWindowsFaces(const std::vector<WindowsFaceSource>& faces, const std::string* out) {
  if (faces.size() == 1 && !(out && platform::IsDirectory(*out)))
    return WriteText(faces.front().bdf, out) ? kExitOk : kExitFailed;
  const std::string directory = platform::WithSlash(out ? *out : std::string());
  if (!directory.empty() && !platform::IsDirectory(directory)) {
    // As every command's directory that does not exist: wrong usage.
    Complain("glyphdesk-cli: " + PrintableName(*out) + ": no such directory");
    return kExitUsage;
  }
  for (const WindowsFaceSource& face : faces) {
    const std::string path = directory + face.stem + ".bdf";
    if (!WriteText(face.bdf, &path)) return kExitFailed;
    Say(PrintableName(path));
  }
  return kExitOk;
}

}  // namespace

int RunExport(const Arguments& args) {
  if (args.empty() || args.size() > 2) {
    Complain("Usage: glyphdesk-cli export FILE.fon [OUT.bdf]");
    return kExitUsage;
  }
  const std::string& path = args[0];
  const std::string* out = args.size() == 2 ? &args[1] : nullptr;
  const BdfExport exported = ExportAsBdf(path);
  switch (exported.result) {
    case BdfExport::Result::kUnreadable:
      ReadConvertedOrComplain(path, exported.status);
      return kExitFailed;
    case BdfExport::Result::kInexpressible:
      Complain(InexpressibleBdfText(PrintableName(path)));
      return kExitFailed;
    case BdfExport::Result::kDone:
      break;
  }
  if (exported.windowsFont) return ExportWindowsFaces(exported.faces, out);
  return WriteText(exported.faces.front().bdf, out) ? kExitOk : kExitFailed;
}
