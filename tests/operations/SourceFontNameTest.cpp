// SPDX-License-Identifier: MIT
// A source's font name, from its folder's index or from the font, and the
// resolution a font name gives.
#include <gtest/gtest.h>

#include "operations/SourceFontName.h"
#include "support/TestFiles.h"

namespace {

using testing_support::ScratchDir;
using testing_support::SimpleBdf;
using testing_support::WriteFile;

std::string XlfdAt(const std::string& family, int dpi) {
  const std::string d = std::to_string(dpi);
  return "-test-" + family + "-bold-r-normal--12-120-" + d + "-" + d + "-p-70-iso8859-1";
}

TEST(SourceFontNameTest, TheIndexNamesASourceElseTheFontItself) {
  ScratchDir dir;
  WriteFile(dir / "listed.bdf", SimpleBdf(XlfdAt("a", 75), 32, 126));
  WriteFile(dir / "own.bdf", SimpleBdf(XlfdAt("b", 100), 32, 126));
  WriteFile(dir / "fonts.dir", "1\nLISTED.BDF -x-listed-medium-r-normal--12-120-72-72-p-70-iso8859-1\r\n");
  WriteFile(dir / "broken.bdf", "STARTFONT 2.1\n");
  EXPECT_EQ(SourceFontName(dir / "listed.bdf"), "-x-listed-medium-r-normal--12-120-72-72-p-70-iso8859-1");
  EXPECT_EQ(SourceFontName(dir / "own.bdf"), XlfdAt("b", 100));
  EXPECT_EQ(SourceFontName(dir / "broken.bdf"), "");
  EXPECT_EQ(SourceFontName(dir / "missing.bdf"), "");
  const struct {
    std::string xlfd, resolution;
  } cases[] = {
      {XlfdAt("a", 75), "75 dpi"},
      {"-a-b-medium-r-normal--12-120-75-100-p-70-iso8859-1", "75x100 dpi"},
      {"-a-b-medium-r-normal--12-120-0-0-p-70-iso8859-1", ""},
      {"-a-b-medium-r-normal--12-120-*-*-p-70-iso8859-1", ""},
      {"fixed", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(XlfdResolution(c.xlfd), c.resolution) << c.xlfd;
}

}  // namespace
