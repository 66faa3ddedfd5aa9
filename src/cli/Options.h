// SPDX-License-Identifier: MIT
// The command line of glyphdesk-cli as other tools read theirs: a command's
// options may stand anywhere among its arguments, "--" ends the options (an
// argument after it is a name even when it looks like an option), and an
// option that takes a value is written "--code 65" or "--code=65". Only
// "-h" and "--" with a word or two of lower-case letters look like options:
// X font names begin with '-' too.
#pragma once

#include <map>
#include <string>
#include <vector>

struct OptionSpec {
  std::string name;  // "--replace"
  bool takesValue = false;
};

struct ParsedArguments {
  std::vector<std::string> operands;          // the arguments that are no options, in order
  std::map<std::string, std::string> values;  // each option given, with its value ("" for a flag)
  bool Has(const std::string& option) const { return values.count(option) != 0; }
};

// Splits args into options of spec and operands; false with error saying
// what is wrong (an unknown option, a value missing, an option given twice).
bool ParseArguments(const std::vector<std::string>& args, const std::vector<OptionSpec>& spec,
                    ParsedArguments& out, std::string& error);

// Whether args asks for the help text: "-h" or "--help" before any "--".
bool AsksForHelp(const std::vector<std::string>& args);

// A row or code number as people write one: decimal digits, or hexadecimal
// after "0x"; never octal, so "010" is ten. false unless the whole text is
// such a number no greater than max.
bool ParseNumber(const std::string& text, long max, long& value);
