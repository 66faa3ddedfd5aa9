// SPDX-License-Identifier: MIT
#include "platform/wx/UserSettings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "platform/posix/Files.h"

namespace {

// The limit of a settings file worth reading: a few dozen short lines.
constexpr size_t kMaxSettingsBytes = 64 * 1024;

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return std::string();
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Makes every missing directory of path's parent; false when one cannot be.
bool MakeParentDirectories(const std::string& path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    const std::string dir = path.substr(0, slash);
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

std::string UserSettings::Path() {
  const char* config = getenv("XDG_CONFIG_HOME");
  std::string base;
  if (config && *config) {
    base = config;
  } else {
    const char* home = getenv("HOME");
    if (!home || !*home) return std::string();
    base = std::string(home) + "/.config";
  }
  return platform::WithSlash(base) + "tarnwick/glyphdesk.ini";
}

UserSettings UserSettings::Load(const std::string& path) {
  UserSettings out;
  std::string text;
  if (path.empty() ||
      platform::ReadRegularFile(path, kMaxSettingsBytes, text) != platform::ReadResult::kRead)
    return out;
  std::istringstream lines(text);
  std::string line, section;
  while (std::getline(lines, line)) {
    line = Trimmed(line);
    if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
      section = line.substr(1, line.size() - 2);
      continue;
    }
    const size_t equals = line.find('=');
    if (section.empty() || equals == std::string::npos || equals == 0) continue;
    out.values_[section + "/" + Trimmed(line.substr(0, equals))] = Trimmed(line.substr(equals + 1));
  }
  return out;
}

std::string UserSettings::Get(const std::string& key, const std::string& fallback) const {
  auto found = values_.find(key);
  return found == values_.end() ? fallback : found->second;
}

long UserSettings::GetNumber(const std::string& key, long fallback) const {
  const std::string text = Get(key);
  if (text.empty()) return fallback;
  char* end = nullptr;
  errno = 0;
  const long value = strtol(text.c_str(), &end, 10);
  return (errno != 0 || *end != '\0') ? fallback : value;
}

bool UserSettings::Save(const std::string& path) const {
  if (path.empty() || !MakeParentDirectories(path)) return false;
  std::string text, section;
  for (const auto& [key, value] : values_) {
    const size_t slash = key.find('/');
    const std::string keySection = key.substr(0, slash);
    if (keySection != section) {
      text += (text.empty() ? "[" : "\n[") + keySection + "]\n";
      section = keySection;
    }
    // A value is one line: a line break in a folder name would end it.
    if (value.find('\n') != std::string::npos) continue;
    text += key.substr(slash + 1) + "=" + value + "\n";
  }
  return platform::ReplaceFile(path, text);
}
