// SPDX-License-Identifier: MIT
// What the X server tests of converted fonts share: the entries of the
// converted directory's index, and the same fonts exported and compiled
// into a directory the server reads (each export compiled with bdftopcf,
// the directory indexed by mkfontdir).
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/TestFiles.h"

namespace server_font_dir {

inline std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(tolower(c)); });
  return text;
}

// The XLFDs of an index, lower-cased, by file name.
inline std::vector<std::pair<std::string, std::string>> IndexEntries(const std::string& index) {
  std::vector<std::pair<std::string, std::string>> out;
  std::istringstream lines(index);
  std::string line;
  std::getline(lines, line);  // the count
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t tab = line.find_first_of("\t ");
    if (tab != std::string::npos) out.emplace_back(line.substr(0, tab), Lowered(line.substr(tab + 1)));
  }
  return out;
}

// Exports each file of entries from converted, compiles it into compiled
// and indexes compiled; a program that fails fails the test there.
inline void CompileForServer(const testing_support::ScratchDir& converted,
                             const std::vector<std::pair<std::string, std::string>>& entries,
                             const testing_support::ScratchDir& compiled) {
  using testing_support::RunProgram;
  std::string output;
  for (const auto& entry : entries) {
    const std::string stem = entry.first.substr(0, entry.first.size() - 4);
    const std::string bdf = compiled / (stem + ".bdf");
    ASSERT_EQ(RunProgram({GLYPHDESK_CLI_PATH, "export", converted / entry.first, bdf}, &output, true), 0)
        << entry.first << ": " << output;
    ASSERT_EQ(RunProgram({"bdftopcf", "-o", compiled / (stem + ".pcf"), bdf}, &output, true), 0)
        << entry.first << ": " << output;
    ASSERT_EQ(unlink(bdf.c_str()), 0);
  }
  ASSERT_EQ(RunProgram({"mkfontdir", compiled.path()}, &output, true), 0) << output;
}

// The lines of a listing, lower-cased.
inline std::set<std::string> LoweredLines(const std::string& listed) {
  std::set<std::string> names;
  std::istringstream lines(listed);
  for (std::string line; std::getline(lines, line);) names.insert(Lowered(line));
  return names;
}

}  // namespace server_font_dir
