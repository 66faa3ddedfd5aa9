// SPDX-License-Identifier: MIT
// The per-user settings the program keeps between runs (window size and
// position, the last folders), in
// $XDG_CONFIG_HOME/tarnwick/glyphdesk.ini ($HOME/.config when the variable
// is unset or empty). The suite's qzvcfg.ini is never written.
#pragma once

#include <map>
#include <string>

class UserSettings {
 public:
  // The settings file's path; empty when neither variable gives a home.
  static std::string Path();

  // The settings of the file at path (Path() by default). A missing or
  // unreadable file gives no settings; lines that are no "key=value" of a
  // "[section]" are ignored.
  static UserSettings Load(const std::string& path = Path());

  // The value of key ("Section/Name"); fallback when there is none.
  std::string Get(const std::string& key, const std::string& fallback = std::string()) const;
  // The value as a number; fallback when there is none or it is no number.
  long GetNumber(const std::string& key, long fallback) const;
  void Set(const std::string& key, const std::string& value) { values_[key] = value; }
  void SetNumber(const std::string& key, long value) { Set(key, std::to_string(value)); }

  // Writes every setting to path (Path() by default), making its directory
  // when missing, by atomic replacement. False when it could not be
  // written; the old file stays then.
  bool Save(const std::string& path = Path()) const;

 private:
  std::map<std::string, std::string> values_;  // by "Section/Name"
};
