// SPDX-License-Identifier: MIT
// info: what a converted .FON file holds.
#include <cstdio>

#include "cli/Commands.h"
#include "operations/FontProperties.h"
#include "res/StringTable.h"

int RunInfo(const Arguments& args) {
  if (args.size() != 1) {
    Complain("Usage: glyphdesk-cli info FILE.fon");
    return kExitUsage;
  }
  const std::string& path = args.front();
  const FontPropertiesReport report = ReadFontProperties(path);
  if (!ReadConvertedOrComplain(path, report.status)) return kExitFailed;
  for (const std::string& line : report.lines) printf("%s\n", PrintableName(line).c_str());
  if (!report.rasterFontsRead) {
    Complain(FormatString(ids::kRasterFontsUnread, PrintableName(path).c_str()));
    return kExitFailed;
  }
  return kExitOk;
}
