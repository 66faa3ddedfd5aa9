#include "convert/UncompressedSource.h"

#include "convert/Decompress.h"
#include "convert/FontFileType.h"

UncompressedSource::UncompressedSource(const std::string& source, int type)
    : path_(source), type_(type) {
  if (!IsCompressedType(type)) return;
  temp_.emplace();
  const bool gzip = type == kTypePcfGz || type == kTypeBdfGz;
  path_ = temp_->path() + UncompressedName(platform::BaseName(source));
  type_ = UncompressedType(type);
  ok_ = !temp_->path().empty() &&
        (gzip ? GunzipFile(source, path_) : DecompressFile(source, path_)) == 0;
}
