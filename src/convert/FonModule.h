// SPDX-License-Identifier: MIT
// The writer's last step: the resources of a converted font laid out as a
// 16-bit resource module (DOS and NE headers, resource table, name tables,
// the resources at their aligned places) and written out in file order.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fon_writer {

using Bytes = std::vector<uint8_t>;

// Resource offsets and lengths are 16-bit counts of units of at most 2^8
// bytes, so no converted file can be larger than this.
constexpr uint32_t kMaxShift = 8;
constexpr uint64_t kMaxUnits = 0xFFFF;
constexpr uint64_t kMaxFileBytes = kMaxUnits << kMaxShift;

// Thrown by the builders when what they build cannot fit a converted file.
struct TooLarge {};

// The resources of a module, in file order.
struct ModuleResources {
  Bytes fontDir;
  std::vector<Bytes> fonts;  // the FONT resources, one a row
  Bytes info;                // "SNF2"
};

// Where the name tables of a module of that name with that many FONT
// resources end: the first byte a resource can take.
uint32_t HeadEnd(const std::string& module, uint32_t fontCount);

// The smallest alignment shift from shift up that lets 16-bit offsets
// address every resource of the module, in shift: Successful, or
// FonTooLarge when no shift up to kMaxShift does.
int FitModule(const std::string& module, const ModuleResources& resources, uint32_t& shift);

// Writes the module to stream from its start: the smallest alignment shift
// from shift up that lets 16-bit offsets address every resource. Returns
// Successful; FonWriteError after a failed write; FonTooLarge, before
// anything is written, when no shift up to kMaxShift does.
int WriteModule(FILE* stream, const std::string& module, const ModuleResources& resources,
                uint32_t shift);

}  // namespace fon_writer
