// SPDX-License-Identifier: MIT
// Fonts that the library's BDF reader gives up on part way: nothing it
// allocated stays behind (LeakSanitizer, in the sanitizer build, reports
// what would; the allocator's own count shows it elsewhere).
#include "convert/LoadedFont.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <string>

#include "support/TestFiles.h"

namespace {

// A BDF font of count good glyphs and then one cut short in its bitmap.
std::string FailingInItsCharacters(int count) {
  std::string bdf = "STARTFONT 2.1\nFONT -test-leak-medium-r-normal--10-100-75-75-c-80-iso8859-1\n"
                    "SIZE 10 75 75\nFONTBOUNDINGBOX 8 10 0 -2\nSTARTPROPERTIES 2\nFONT_ASCENT 8\n"
                    "FONT_DESCENT 2\nENDPROPERTIES\nCHARS " + std::to_string(count + 1) + "\n";
  for (int i = 0; i <= count; ++i) {
    bdf += "STARTCHAR c" + std::to_string(i) + "\nENCODING " + std::to_string(i) +
           "\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 10 0 -2\nBITMAP\n";
    if (i == count) return bdf + "FF\n";
    for (int row = 0; row < 10; ++row) bdf += "FF\n";
    bdf += "ENDCHAR\n";
  }
  return bdf;
}

TEST(LoadedFontTest, ABdfThatFailsAmongItsCharactersLeavesNothingAllocated) {
  const std::string bdf = FailingInItsCharacters(4000);
  {
    LoadedFont warmUp;  // the library's atoms and buffers, made once
    ASSERT_NE(warmUp.Load(bdf, true), Successful);
  }
  const size_t before = mallinfo2().uordblks;
  for (int i = 0; i < 20; ++i) {
    LoadedFont font;
    EXPECT_NE(font.Load(bdf, true), Successful);
    EXPECT_EQ(font.get(), nullptr);
  }
  // 20 reads of 4000 glyphs of 10 bytes would keep 800 KB.
  EXPECT_LT(mallinfo2().uordblks, before + 100 * 1000);
}

}  // namespace
