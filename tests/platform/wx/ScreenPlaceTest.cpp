// SPDX-License-Identifier: MIT
// A saved window place kept on the screens there are now.
#include <gtest/gtest.h>

#include "platform/wx/ScreenPlace.h"

namespace {

std::string Text(const wxRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

TEST(ScreenPlaceTest, ASavedPlaceIsKeptWholeOnAScreenThereIsNow) {
  // One screen of 800x600 less a panel at its top; a second one to its right.
  const wxRect first(0, 24, 800, 576), second(800, 0, 1280, 1024);
  const wxSize minimum(400, 300);
  const struct {
    const char* what;
    std::vector<wxRect> areas;
    wxRect saved, expected;
  } cases[] = {
      {"inside: as saved", {first}, {100, 50, 500, 400}, {100, 50, 500, 400}},
      {"past the right and bottom edges", {first}, {700, 500, 500, 400}, {300, 200, 500, 400}},
      {"above and left of the screen", {first}, {-300, -200, 500, 400}, {0, 24, 500, 400}},
      {"far off every screen", {first}, {50000, 40000, 500, 400}, {300, 200, 500, 400}},
      {"larger than the screen", {first}, {10, 30, 1200, 900}, {0, 24, 800, 576}},
      {"a screen too small for the minimum", {wxRect(0, 0, 320, 240)}, {50, 50, 500, 400},
       {0, 0, 400, 300}},
      {"on the second screen: kept there", {first, second}, {1500, 600, 500, 400},
       {1500, 600, 500, 400}},
      {"mostly on the second screen: moved into it", {first, second}, {700, 100, 500, 400},
       {800, 100, 500, 400}},
      {"where a screen on the left was", {first, second}, {-1000, 100, 500, 400},
       {0, 100, 500, 400}},
      {"beyond the second screen", {first, second}, {4000, 2000, 500, 400}, {1580, 624, 500, 400}},
      {"no screen known", {}, {-5, -5, 500, 400}, {-5, -5, 500, 400}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Text(PlaceOnScreens(c.saved, c.areas, minimum)), Text(c.expected)) << c.what;
}

}  // namespace
