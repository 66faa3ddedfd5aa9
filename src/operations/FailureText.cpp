// SPDX-License-Identifier: MIT
#include "operations/FailureText.h"

#include <cerrno>
#include <cstring>

#include "res/StringTable.h"

namespace failure_text {

std::string Reason(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT: return StringText(ids::kReasonDiskFull);
    case EROFS: return StringText(ids::kReasonReadOnly);
    case EACCES:
    case EPERM: return StringText(ids::kReasonNoPermission);
    case EIO: return StringText(ids::kReasonIoError);
    default: return error > 0 ? std::string(strerror(error)) : std::string(StringText(ids::kReasonUnknown));
  }
}

std::string WriteFailure(const std::string& file, int error, int fontsInPlace) {
  std::string text = FormatString(ids::kWriteFailed, file.c_str(), Reason(error).c_str());
  if (fontsInPlace == 0) text += " " + std::string(StringText(ids::kNoFontInPlace));
  if (fontsInPlace == 1) text += " " + std::string(StringText(ids::kOneFontInPlace));
  if (fontsInPlace > 1) text += " " + FormatString(ids::kFontsInPlace, fontsInPlace);
  return text;
}

}  // namespace failure_text
