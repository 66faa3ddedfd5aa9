// SPDX-License-Identifier: MIT
#include "platform/wx/ScreenPlace.h"

#include <wx/display.h>

#include <algorithm>
#include <cstdint>

namespace {

int64_t Overlap(const wxRect& a, const wxRect& b) {
  const wxRect both = a.Intersect(b);
  return both.IsEmpty() ? 0 : int64_t(both.width) * both.height;
}

// How far point lies outside area, squared.
int64_t DistanceSquared(const wxPoint& point, const wxRect& area) {
  const int64_t dx = point.x < area.x ? area.x - point.x : std::max(0, point.x - area.GetRight());
  const int64_t dy = point.y < area.y ? area.y - point.y : std::max(0, point.y - area.GetBottom());
  return dx * dx + dy * dy;
}

const wxRect& AreaFor(const wxRect& saved, const std::vector<wxRect>& areas) {
  const wxRect* best = &areas.front();
  for (const wxRect& area : areas)
    if (Overlap(saved, area) > Overlap(saved, *best)) best = &area;
  if (Overlap(saved, *best) > 0) return *best;
  const wxPoint centre(saved.x + saved.width / 2, saved.y + saved.height / 2);
  for (const wxRect& area : areas)
    if (DistanceSquared(centre, area) < DistanceSquared(centre, *best)) best = &area;
  return *best;
}

// start within [low, low + room - length], or low when length exceeds room.
int Clamped(int start, int length, int low, int room) {
  return std::max(low, std::min(start, low + room - length));
}

}  // namespace

std::vector<wxRect> ScreenAreas() {
  std::vector<wxRect> areas;
  for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) areas.push_back(wxDisplay(i).GetClientArea());
  return areas;
}

wxRect PlaceOnScreens(const wxRect& saved, const std::vector<wxRect>& areas, const wxSize& minimum) {
  if (areas.empty()) return saved;
  const wxRect& area = AreaFor(saved, areas);
  wxRect place = saved;
  place.width = std::max(minimum.x, std::min(saved.width, area.width));
  place.height = std::max(minimum.y, std::min(saved.height, area.height));
  place.x = Clamped(saved.x, place.width, area.x, area.width);
  place.y = Clamped(saved.y, place.height, area.y, area.height);
  return place;
}
