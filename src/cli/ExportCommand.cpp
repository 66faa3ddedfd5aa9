// export: the X font of a converted .FON file back as BDF.
#include <cstdio>

#include "cli/Commands.h"
#include "convert/BdfWriter.h"
#include "convert/FonExport.h"
#include "platform/posix/Files.h"
#include "res/StringTable.h"

int RunExport(const Arguments& args) {
  if (args.empty() || args.size() > 2) {
    Complain("Usage: glyphdesk-cli export FILE.fon [OUT.bdf]");
    return kExitUsage;
  }
  const std::string& path = args[0];
  ExportedFont font;
  const int status = ExportConvertedFont(path, font);
  if (!ReadConvertedOrComplain(path, status)) return kExitFailed;
  std::string text;
  if (WriteBdfText(font, text) != Successful) {
    Complain(path + ": the font holds a property or glyph that BDF cannot express");
    return kExitFailed;
  }
  if (args.size() == 1) {
    if (fwrite(text.data(), 1, text.size(), stdout) != text.size() || fflush(stdout) != 0) {
      Complain("glyphdesk-cli: the BDF text could not be written");
      return kExitFailed;
    }
    return kExitOk;
  }
  // A failed write leaves an existing file as it was.
  if (!platform::ReplaceFile(args[1], text)) {
    Complain(args[1] + ": cannot be written");
    return kExitFailed;
  }
  return kExitOk;
}
