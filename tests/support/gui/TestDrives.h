// SPDX-License-Identifier: MIT
// Drives for tests of the main window: volumes the test names, with a
// serial number and a disk that it can take out or change, instead of the
// machine's mount table.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Drives.h"

namespace testing_support {

class TestDrives : public platform::Drives {
 public:
  struct Volume {
    std::string root;
    platform::DriveType type;
    uint32_t serial = 1;
    bool ready = true;
  };
  TestDrives() = default;
  explicit TestDrives(std::vector<Volume> v) : volumes(std::move(v)) {}

  std::vector<std::string> Roots() override {
    std::vector<std::string> roots;
    for (const Volume& v : volumes) roots.push_back(v.root);
    return roots;
  }
  platform::DriveType TypeOf(const std::string& root) override {
    for (const Volume& v : volumes)
      if (v.root == root) return v.type;
    return platform::kDriveNoRoot;
  }
  bool VolumeSerial(const std::string& root, uint32_t& serial) override {
    for (const Volume& v : volumes)
      if (v.root == root && v.ready) {
        serial = v.serial;
        return true;
      }
    return false;
  }
  Volume& operator[](const std::string& root) {
    for (Volume& v : volumes)
      if (v.root == root) return v;
    throw std::out_of_range(root);
  }
  std::vector<Volume> volumes;
};

// One fixed disk holding every path: what the tests of the window's
// commands need, whatever the machine has mounted.
inline TestDrives& OneFixedDisk() {
  static TestDrives drives({{"/", platform::kDriveFixed}});
  return drives;
}

}  // namespace testing_support
