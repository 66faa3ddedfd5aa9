// SPDX-License-Identifier: MIT
// The suite's optional support library, libkrsuphn.so, which can add
// commands to the main window. It is loaded from the installation directory
// only, never from the current directory or a font directory.
#pragma once

#include <wx/dynlib.h>

#include <cstdint>
#include <string>

class SupportLibrary {
 public:
  SupportLibrary() = default;
  ~SupportLibrary() { Unload(); }
  SupportLibrary(const SupportLibrary&) = delete;
  SupportLibrary& operator=(const SupportLibrary&) = delete;

  // Loads directory + "libkrsuphn.so" and looks up its three entry points
  // (each may be missing). False when the library is not there.
  bool Load(const std::string& directory);
  bool loaded() const { return library_.IsLoaded(); }

  // Each call does nothing when the library or the entry point is missing.
  void Attach(void* window, int firstCommand, const std::string& key, int number, void* instance);
  void OnCommand(int command);
  void Detach();
  void Unload();

 private:
  wxDynamicLibrary library_;
  void* attach_ = nullptr;
  void* detach_ = nullptr;
  void* command_ = nullptr;
  uint32_t attach_value_ = 0;
};
