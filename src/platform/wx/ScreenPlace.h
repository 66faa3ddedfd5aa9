// SPDX-License-Identifier: MIT
// Where a window goes back to: its saved place, kept on a screen that is
// there now. A monitor may have gone, the screen may be smaller, or the
// place may have been saved off every screen; the window then comes back
// on the screen nearest to where it was, whole.
#pragma once

#include <wx/gdicmn.h>

#include <vector>

// The usable area of every display (the screen less the desktop's panels),
// in the order of the toolkit's displays.
std::vector<wxRect> ScreenAreas();

// saved moved, and shrunk where it is larger, to lie inside one of areas:
// the one it overlaps most, else the one nearest to it. It never becomes
// smaller than minimum (when minimum is larger than the area, the window
// starts at the area's top left corner). saved as it is when areas is
// empty.
wxRect PlaceOnScreens(const wxRect& saved, const std::vector<wxRect>& areas, const wxSize& minimum);
