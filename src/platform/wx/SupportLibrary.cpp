// SPDX-License-Identifier: MIT
#include "platform/wx/SupportLibrary.h"

#include <wx/log.h>

#include "platform/SupportLibraryApi.h"

bool SupportLibrary::Load(const std::string& directory) {
  Unload();
  if (directory.empty() || directory.front() != '/') return false;
  const std::string path = directory + (directory.back() == '/' ? "" : "/") + "libkrsuphn.so";
  wxLogNull quiet;  // a missing library is normal
  if (!library_.Load(wxString::FromUTF8(path), wxDL_NOW | wxDL_QUIET)) return false;
  attach_ = library_.GetSymbol("KRSuppAttach");
  detach_ = library_.GetSymbol("KRSuppDetach");
  command_ = library_.GetSymbol("KRSuppOnCommandRange");
  return true;
}

void SupportLibrary::Attach(void* window, int firstCommand, const std::string& key, int number,
                            void* instance) {
  if (attach_)
    attach_value_ = reinterpret_cast<KRSuppAttachFn>(attach_)(window, firstCommand, key.c_str(),
                                                              number, instance);
}

void SupportLibrary::OnCommand(int command) {
  if (command_) reinterpret_cast<KRSuppOnCommandRangeFn>(command_)(attach_value_, command, "");
}

void SupportLibrary::Detach() {
  if (detach_) reinterpret_cast<KRSuppDetachFn>(detach_)(attach_value_);
}

void SupportLibrary::Unload() {
  attach_ = detach_ = command_ = nullptr;
  if (library_.IsLoaded()) library_.Unload();
}
