// SPDX-License-Identifier: MIT
// The icons the build writes for the desktop's icon theme: the small ones
// are pixel art in the program icon's colours, never a blur of shades.
#include <gtest/gtest.h>
#include <wx/image.h>

#include <set>
#include <string>
#include <tuple>

namespace {

std::string IconPath(int size) {
  const std::string sized = std::to_string(size) + "x" + std::to_string(size);
  return std::string(GLYPHDESK_TEST_BINARY_DIR) + "/packaging/icons/" + sized + "/glyphdesk.png";
}

TEST(IconTest, SmallIconsAreDrawnInTheIconsOwnColours) {
  wxImage::AddHandler(new wxPNGHandler);
  const std::set<std::tuple<int, int, int>> palette = {
      {0x1F, 0x3A, 0x68}, {0xFF, 0xFF, 0xFF}, {0xC8, 0xD4, 0xE8}};
  for (int size : {16, 24}) {
    SCOPED_TRACE(size);
    wxImage icon;
    ASSERT_TRUE(icon.LoadFile(IconPath(size), wxBITMAP_TYPE_PNG));
    ASSERT_EQ(icon.GetWidth(), size);
    ASSERT_EQ(icon.GetHeight(), size);
    ASSERT_TRUE(icon.HasAlpha());
    int opaque = 0, stray = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const int alpha = icon.GetAlpha(x, y);
        if (alpha == 0) continue;
        ++opaque;
        if (alpha != 255 ||
            !palette.count({icon.GetRed(x, y), icon.GetGreen(x, y), icon.GetBlue(x, y)}))
          ++stray;
      }
    EXPECT_GT(opaque, size * size / 2) << "the sheet fills most of the icon";
    EXPECT_EQ(stray, 0) << "pixels neither transparent nor of the icon's colours";
  }
}

}  // namespace
