// SPDX-License-Identifier: MIT
// The drives both directory trees show, and the volume serial number last
// seen in each removable or CD-ROM drive: a click on a drive whose disk was
// changed reads it afresh.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Drives.h"

// What CheckDisk finds, in the numbers the tree's click handling takes.
namespace disk_check {
constexpr int kNotReady = 0;     // no volume can be read in the drive
constexpr int kNothingToDo = 1;  // no removable or CD-ROM drive, or the disk seen last time
constexpr int kChanged = 4;      // another disk than the one seen last time
}  // namespace disk_check

class DriveWatch {
 public:
  explicit DriveWatch(platform::Drives& drives) : drives_(&drives) {}

  std::vector<std::string> Roots() const { return drives_->Roots(); }
  platform::DriveType TypeOf(const std::string& root) const { return drives_->TypeOf(root); }
  // The drive's serial number now; kNoSerial when none can be read.
  uint32_t VolumeSerial(const std::string& root) const;
  // Records the serial number of a removable or CD-ROM drive as seen now.
  void Remember(const std::string& root) { serials_[root] = VolumeSerial(root); }
  // The last volume serial number seen for a removable or CD-ROM drive.
  uint32_t StoredSerial(const std::string& root) const;
  // The disk check of a clicked item's text (a drive root, or a directory's
  // name, which is no root): a disk_check code. Records the serial number
  // read, or kNoSerial when none could be.
  int CheckDisk(const std::string& text);
  // Whether path is a drive root (which exists without a disk in it) or a
  // directory.
  bool DirectoryExists(const std::string& path) const;

 private:
  platform::Drives* drives_;
  std::map<std::string, uint32_t> serials_;  // by drive root
};
