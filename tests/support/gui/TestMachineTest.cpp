// SPDX-License-Identifier: MIT
// The machine the window tests run on is the same whatever the user's
// settings: here, the locale, which the toolkit's texts, the number formats
// and the programs the tests start (the program itself, the command-line
// tool, the X font tools) follow.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include <wx/string.h>

#include "support/TestFiles.h"

namespace {

TEST(TestMachineTest, TheLocaleIsTheSameOnEveryMachine) {
  EXPECT_STREQ(localeconv()->decimal_point, ".");
  EXPECT_EQ(wxString::Format("%.1f", 1.5), "1.5");
  // What a program the tests start takes its locale from.
  std::string output;
  ASSERT_EQ(testing_support::RunProgram({"locale"}, &output, false), 0);
  for (const char* category : {"LC_CTYPE", "LC_NUMERIC", "LC_MESSAGES"})
    EXPECT_NE(output.find(std::string(category) + "=\"C.UTF-8\""), std::string::npos) << output;
  for (const char* name : {"LANG", "LC_ALL"})
    EXPECT_NE(output.find(std::string(name) + "=C.UTF-8\n"), std::string::npos) << output;
  EXPECT_EQ(getenv("LANGUAGE"), nullptr);
}

}  // namespace
