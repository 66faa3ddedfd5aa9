// SPDX-License-Identifier: MIT
// export: the X font of a converted .FON file back as BDF; the faces of a
// Windows raster font as BDF, one file per face.
#include <cerrno>
#include <cstdio>

#include "cli/Commands.h"
#include "convert/BdfWriter.h"
#include "convert/FonExport.h"
#include "convert/FontFileType.h"
#include "convert/WinFontToX.h"
#include "operations/ConvertWindowsFont.h"
#include "platform/posix/Files.h"
#include "res/StringTable.h"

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
  // A failed write leaves an existing file as it was.
  if (!platform::ReplaceFile(*out, text)) {
    Complain(errno == EPERM ? FormatString(ids::kNotAnAdminFile, PrintableName(*out).c_str())
                            : PrintableName(*out) + ": cannot be written");
    return false;
  }
  return true;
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
  // A file that does not read as a Windows raster font is answered as a
  // .FON file that is no converted font.
  const int type = FontFileType(platform::BaseName(path));
  std::vector<WindowsFaceSource> faces;
  if (ConvertsAsWindowsFont(path, type) && ReadWindowsFaceSources(path, type, faces) == Successful)
    return ExportWindowsFaces(faces, out);

  ExportedFont font;
  const int status = ExportConvertedFont(path, font);
  if (!ReadConvertedOrComplain(path, status)) return kExitFailed;
  std::string text;
  if (WriteBdfText(font, text) != Successful) {
    Complain(PrintableName(path) + ": the font holds a property or glyph that BDF cannot express");
    return kExitFailed;
  }
  return WriteText(text, out) ? kExitOk : kExitFailed;
}
