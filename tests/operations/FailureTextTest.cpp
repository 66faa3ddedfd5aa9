// SPDX-License-Identifier: MIT
// What a failed write says: the reason, the file, the fonts in place.
#include "operations/FailureText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

TEST(FailureTextTest, SaysWhatHappenedToWhichFileAndWhatIsInPlace) {
  struct Case {
    int error, inPlace;
    std::string want;
  };
  const std::string f = "/fonts/timR08.fon";
  for (const Case& c : std::vector<Case>{
           {ENOSPC, 1046, f + " could not be written: the disk is full. 1046 fonts are in place."},
           {EDQUOT, 1, f + " could not be written: the disk is full. 1 font is in place."},
           {EROFS, 0,
            f + " could not be written: the file system is read-only. No font was written before it."},
           {EACCES, -1, f + " could not be written: there is no permission to write it."},
           {EIO, -1, f + " could not be written: the disk reported an input/output error."},
           {EMFILE, -1, f + " could not be written: " + strerror(EMFILE) + "."},
       }) {
    EXPECT_EQ(failure_text::WriteFailure(f, c.error, c.inPlace), c.want) << c.error;
    EXPECT_EQ(c.want.find("write protected"), std::string::npos);
  }
}

}  // namespace
