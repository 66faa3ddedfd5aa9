// SPDX-License-Identifier: MIT
#include "platform/Drives.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace platform {
namespace {

const std::set<std::string> kPseudoTypes = {
    "proc",      "sysfs",     "devtmpfs",   "devpts",     "cgroup",      "cgroup2",
    "securityfs", "debugfs",  "tracefs",    "pstore",     "bpf",         "mqueue",
    "hugetlbfs", "configfs",  "fusectl",    "autofs",     "binfmt_misc", "rpc_pipefs",
    "nsfs",      "efivarfs",  "selinuxfs",  "fuse.portal", "fuse.gvfsd-fuse"};

const std::set<std::string> kRemoteTypes = {
    "nfs",  "nfs4", "cifs",  "smb3",      "smbfs",      "ncpfs",      "afs",
    "ceph", "9p",   "sshfs", "glusterfs", "fuse.sshfs", "fuse.davfs", "fuse.rclone",
    "fuse.s3fs", "davfs"};

bool UnderKernelTree(const std::string& mount) {
  for (const char* tree : {"/proc", "/sys", "/dev"}) {
    const std::string t = tree;
    if (mount == t || mount.compare(0, t.size() + 1, t + "/") == 0) return true;
  }
  return false;
}

bool IsOctal(char c) { return c >= '0' && c <= '7'; }

// Mount table fields escape blanks and backslashes as three octal digits.
std::string Unescape(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) &&
        IsOctal(field[i + 2]) && IsOctal(field[i + 3])) {
      out += char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
      i += 3;
      continue;
    }
    out += field[i];
  }
  return out;
}

bool IsRemovableDevice(const std::string& device) {
  if (device.compare(0, 5, "/dev/") != 0) return false;
  char* real = realpath(device.c_str(), nullptr);
  std::string name = real ? std::string(real).substr(5) : device.substr(5);
  free(real);
  std::string block = "/sys/class/block/" + name;
  struct stat st;
  // A partition's removable flag is its disk's.
  if (stat((block + "/partition").c_str(), &st) == 0) block += "/..";
  std::ifstream flag(block + "/removable");
  int value = 0;
  return (flag >> value) && value == 1;
}

DriveType TypeOfMount(const std::string& device, const std::string& type) {
  if (type == "iso9660" || type == "udf" || device.compare(0, 7, "/dev/sr") == 0) return kDriveCdRom;
  if (kRemoteTypes.count(type)) return kDriveRemote;
  if (type == "tmpfs" || type == "ramfs") return kDriveRamDisk;
  if (IsRemovableDevice(device)) return kDriveRemovable;
  return kDriveFixed;
}

class MountTableDrives : public Drives {
 public:
  std::vector<std::string> Roots() override {
    Read();
    return roots_;
  }
  DriveType TypeOf(const std::string& root) override {
    if (roots_.empty()) Read();
    auto it = types_.find(root);
    return it == types_.end() ? kDriveNoRoot : it->second;
  }
  bool VolumeSerial(const std::string& root, uint32_t& serial) override {
    struct statvfs vfs;
    if (statvfs(root.c_str(), &vfs) != 0) return false;
    serial = uint32_t(vfs.f_fsid);
    return true;
  }

 private:
  void Read() {
    roots_.clear();
    types_.clear();
    std::ifstream mounts("/proc/self/mounts");
    std::string line;
    while (std::getline(mounts, line)) {
      std::istringstream fields(line);
      std::string device, mount, type;
      if (!(fields >> device >> mount >> type)) continue;
      device = Unescape(device);
      mount = Unescape(mount);
      if (kPseudoTypes.count(type) || UnderKernelTree(mount)) continue;
      struct stat st;
      if (stat(mount.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) continue;
      std::string root = mount == "/" ? mount : mount + "/";
      // A point mounted twice shows the last mount, which hides the others.
      if (!types_.count(root)) roots_.push_back(root);
      types_[root] = TypeOfMount(device, type);
    }
  }

  std::vector<std::string> roots_;
  std::map<std::string, DriveType> types_;
};

}  // namespace

Drives& SystemDrives() {
  static MountTableDrives drives;
  return drives;
}

std::string DriveRootOf(const std::vector<std::string>& roots, const std::string& path) {
  const std::string withSlash = !path.empty() && path.back() == '/' ? path : path + "/";
  std::string best;
  for (const std::string& root : roots)
    if (withSlash.compare(0, root.size(), root) == 0 && root.size() > best.size()) best = root;
  return best;
}

}  // namespace platform
