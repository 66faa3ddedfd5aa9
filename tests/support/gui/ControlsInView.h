// SPDX-License-Identifier: MIT
// Whether a dialog laid out for the room it has keeps every control in
// view: each shown control inside the client area, none over another, and
// every control that takes input reachable with Tab.
#pragma once

#include <gtest/gtest.h>
#include <wx/font.h>
#include <wx/stattext.h>
#include <wx/window.h>

#include <string>
#include <vector>

namespace testing_support {

inline std::string ControlName(wxWindow* w) {
  return wxString(w->GetClassInfo()->GetClassName()).ToStdString() + " '" +
         w->GetLabel().ToStdString() + "' (id " + std::to_string(w->GetId()) + ")";
}

inline void ExpectControlsInView(wxWindow& dialog) {
  const wxRect client(wxPoint(0, 0), dialog.GetClientSize());
  std::vector<wxWindow*> shown;
  for (wxWindow* child : dialog.GetChildren())
    if (child->IsShown() && !child->IsTopLevel()) shown.push_back(child);
  for (size_t i = 0; i < shown.size(); ++i) {
    const wxRect r = shown[i]->GetRect();
    EXPECT_TRUE(client.Contains(r)) << ControlName(shown[i]) << " at " << r.x << "," << r.y
                                    << " " << r.width << "x" << r.height << " outside "
                                    << client.width << "x" << client.height;
    EXPECT_GT(r.width, 0) << ControlName(shown[i]);
    if (!dynamic_cast<wxStaticText*>(shown[i]))
      EXPECT_TRUE(shown[i]->CanAcceptFocusFromKeyboard() || !shown[i]->IsEnabled() ||
                  !shown[i]->AcceptsFocus())
          << ControlName(shown[i]) << " cannot be reached with Tab";
    for (size_t j = i + 1; j < shown.size(); ++j)
      EXPECT_FALSE(r.Intersects(shown[j]->GetRect()))
          << ControlName(shown[i]) << " over " << ControlName(shown[j]);
  }
}

// The room a window has on a screen of that size, less a window manager's
// frame and a panel.
inline wxSize RoomOn(int screenWidth, int screenHeight) {
  return wxSize(screenWidth - 64, screenHeight - 64);
}

// Every control of window in a desktop font of points size, as a larger
// desktop font gives them.
inline void UseFontSize(wxWindow& window, int points) {
  wxFont font = window.GetFont();
  font.SetPointSize(points);
  window.SetFont(font);
  for (wxWindow* child : window.GetChildren()) child->SetFont(font);
  window.InvalidateBestSize();
  for (wxWindow* child : window.GetChildren()) child->InvalidateBestSize();
}

}  // namespace testing_support
