// SPDX-License-Identifier: MIT
// The main menu as data: every item of a popup can be chosen with a key of
// its own.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

#include "res/Templates.h"

namespace {

// The letter after '&' in text, lowered; 0 without one.
char Mnemonic(const std::string& text) {
  const size_t at = text.find('&');
  if (at == std::string::npos || at + 1 >= text.size()) return 0;
  return char(std::tolower(static_cast<unsigned char>(text[at + 1])));
}

TEST(MainMenuTest, EveryItemHasAMnemonicOfItsOwnInItsPopup) {
  std::map<char, std::string> titles;
  for (const res::MenuPopup& popup : res::Menu(res::kMainMenu)) {
    const char title = Mnemonic(popup.title);
    EXPECT_NE(title, 0) << popup.title;
    EXPECT_TRUE(titles.emplace(title, popup.title).second) << popup.title << " and " << titles[title];
    std::map<char, std::string> keys;
    for (const res::MenuItem& item : popup.items) {
      if (item.id == 0) continue;  // a separator
      const char key = Mnemonic(item.text);
      EXPECT_NE(key, 0) << item.text;
      EXPECT_TRUE(keys.emplace(key, item.text).second)
          << popup.title << ": " << item.text << " and " << keys[key];
    }
  }
}

}  // namespace
