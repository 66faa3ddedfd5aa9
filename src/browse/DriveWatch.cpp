// SPDX-License-Identifier: MIT
#include "browse/DriveWatch.h"

#include "platform/posix/Files.h"

uint32_t DriveWatch::VolumeSerial(const std::string& root) const {
  uint32_t serial = platform::kNoSerial;
  return drives_->VolumeSerial(root, serial) ? serial : platform::kNoSerial;
}

uint32_t DriveWatch::StoredSerial(const std::string& root) const {
  auto it = serials_.find(root);
  return it == serials_.end() ? platform::kNoSerial : it->second;
}

int DriveWatch::CheckDisk(const std::string& text) {
  const platform::DriveType type = drives_->TypeOf(text);
  if (type != platform::kDriveRemovable && type != platform::kDriveCdRom)
    return disk_check::kNothingToDo;
  uint32_t serial = 0;
  if (!drives_->VolumeSerial(text, serial)) {
    serials_[text] = platform::kNoSerial;
    return disk_check::kNotReady;
  }
  const uint32_t stored = StoredSerial(text);
  serials_[text] = serial;
  return stored != serial && stored != platform::kNoSerial ? disk_check::kChanged
                                                           : disk_check::kNothingToDo;
}

bool DriveWatch::DirectoryExists(const std::string& path) const {
  // A drive root exists without a test, as a drive without a disk does.
  for (const std::string& root : drives_->Roots())
    if (path == root) return true;
  return platform::IsDirectory(path);
}
