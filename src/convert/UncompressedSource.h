// A compressed font file made ready for conversion: its decompressed copy
// in a private temporary directory, under the source's base name without
// ".Z" or ".gz", removed with this object.
#pragma once

#include <optional>
#include <string>

#include "platform/posix/Files.h"

class UncompressedSource {
 public:
  // source and its font file type; types other than 3 to 6 need no copy
  // and are converted from source itself.
  UncompressedSource(const std::string& source, int type);

  // False when the copy could not be made (a damaged or unreadable file);
  // nothing of it is left then.
  bool ok() const { return ok_; }
  // The file to convert and the type to read it as (1 PCF, 2 BDF, or the
  // given type when no copy was needed).
  const std::string& path() const { return path_; }
  int type() const { return type_; }

 private:
  std::optional<platform::PrivateTempDir> temp_;
  std::string path_;
  int type_;
  bool ok_ = true;
};
