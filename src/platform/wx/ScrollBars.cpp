// SPDX-License-Identifier: MIT
#include "platform/wx/ScrollBars.h"

#include <dlfcn.h>

#include <wx/window.h>

namespace platform {

namespace {

// GTK 3 (from 3.16) overlays scroll bars by default. The toolkit's headers
// are not part of this build, and the functions are looked up in the GTK
// library the toolkit has loaded, so that an older GTK simply lacks them.
using GetType = unsigned long (*)();
using IsA = int (*)(void* instance, unsigned long type);
using SetOverlay = void (*)(void* scrolled, int overlay);

template <typename F>
F Lookup(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace

void UseClassicScrollBars(wxWindow* window) {
#ifdef __WXGTK__
  static const GetType scrolledType = Lookup<GetType>("gtk_scrolled_window_get_type");
  static const IsA isA = Lookup<IsA>("g_type_check_instance_is_a");
  static const SetOverlay setOverlay = Lookup<SetOverlay>("gtk_scrolled_window_set_overlay_scrolling");
  if (!window || !scrolledType || !isA || !setOverlay) return;
  void* widget = window->GetHandle();
  // With scroll bars the window's outer widget is a scrolled window.
  if (widget && isA(widget, scrolledType())) setOverlay(widget, 0);
#else
  (void)window;
#endif
}

void ScrollToLineStart(wxWindow* list) {
#ifdef __WXGTK__
  using GetAdjustment = void* (*)(void* scrolled);
  using SetValue = void (*)(void* adjustment, double value);
  static const GetType scrolledType = Lookup<GetType>("gtk_scrolled_window_get_type");
  static const IsA isA = Lookup<IsA>("g_type_check_instance_is_a");
  static const GetAdjustment horizontal =
      Lookup<GetAdjustment>("gtk_scrolled_window_get_hadjustment");
  static const SetValue setValue = Lookup<SetValue>("gtk_adjustment_set_value");
  if (!list || !scrolledType || !isA || !horizontal || !setValue) return;
  void* widget = list->GetHandle();
  if (!widget || !isA(widget, scrolledType())) return;
  if (void* adjustment = horizontal(widget)) setValue(adjustment, 0.0);
#else
  (void)list;
#endif
}

}  // namespace platform
