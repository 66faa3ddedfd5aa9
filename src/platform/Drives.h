// SPDX-License-Identifier: MIT
// The drives of the machine, as the directory trees show them: the mounted
// volumes of the mount table, each with a type and a volume serial number.
// An interface, so that tests can supply volumes of every kind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Drive types, numbered as the trees expect them.
enum DriveType : unsigned {
  kDriveUnknown = 0,    // not shown
  kDriveNoRoot = 1,     // not a drive root; not shown
  kDriveRemovable = 2,
  kDriveFixed = 3,
  kDriveRemote = 4,
  kDriveCdRom = 5,
  kDriveRamDisk = 6,
};

constexpr uint32_t kNoSerial = 0xFFFFFFFF;

class Drives {
 public:
  virtual ~Drives() = default;
  // The drive roots (mount points ending in '/'), each once, in mount order.
  virtual std::vector<std::string> Roots() = 0;
  // The type of a drive root; kDriveNoRoot for anything else.
  virtual DriveType TypeOf(const std::string& root) = 0;
  // The volume serial number of a drive root; false when it cannot be read
  // (no disk in the drive).
  virtual bool VolumeSerial(const std::string& root, uint32_t& serial) = 0;
};

// The machine's drives, from /proc/self/mounts: pseudo file systems, the
// kernel's own trees (/proc, /sys, /dev) and mount points that are not
// directories are left out.
Drives& SystemDrives();

// The root among roots that is the longest prefix of path (path taken with
// a trailing '/'); empty when none is.
std::string DriveRootOf(const std::vector<std::string>& roots, const std::string& path);

}  // namespace platform
