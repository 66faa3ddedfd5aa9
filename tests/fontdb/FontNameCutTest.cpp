// SPDX-License-Identifier: MIT
#include "fontdb/FontNameCut.h"

#include <gtest/gtest.h>

namespace {

// A family in two weights and three sizes: they agree on all but weight,
// size and average width.
const std::vector<std::string> kFamily = {
    "-adobe-helvetica-bold-r-normal--8-80-75-75-p-50-iso8859-1",
    "-adobe-helvetica-medium-r-normal--8-80-75-75-p-46-iso8859-1",
    "-adobe-helvetica-bold-r-normal--12-120-75-75-p-70-iso8859-1",
};

TEST(FontNameCutTest, FieldsThatDifferStayAndAgreedOnesGoFromTheLeft) {
  const std::vector<bool> agreed = AgreedFields(kFamily);
  struct Case {
    size_t room;  // in bytes, as the column's test of fit
    std::string shown;
  };
  const Case cases[] = {
      {100, "-adobe-helvetica-bold-r-normal--12-120-75-75-p-70-iso8859-1"},
      {50, "\u2026-bold-r-normal--12-120-75-75-p-70-iso8859-1"},
      {40, "\u2026-bold-\u2026-12-120-75-75-p-70-iso8859-1"},
      {30, "\u2026-bold-\u2026-12-120-\u2026-70-\u2026"},
      {5, "\u2026-bold-\u2026-12-120-\u2026-70-\u2026"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    EXPECT_EQ(CutWhereAgreed(kFamily[2], agreed,
                             [&](const std::string& text) { return text.size() <= c.room; }),
              c.shown);
  }
}

TEST(FontNameCutTest, NamesThatAgreeEverywhereOrHaveOtherFieldsAreKept) {
  const auto never = [](const std::string&) { return false; };
  // One name agrees with itself in every field: nothing tells it apart.
  EXPECT_EQ(CutWhereAgreed("fixed", AgreedFields({"fixed"}), never), "fixed");
  EXPECT_TRUE(AgreedFields({}).empty());
  // A field a shorter name lacks is no agreed field.
  const std::vector<bool> agreed = AgreedFields({"a-b-c", "a-b"});
  EXPECT_EQ(agreed, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(CutWhereAgreed("a-b-c", agreed, never), "\u2026-c");
}

}  // namespace
