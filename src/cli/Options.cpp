// SPDX-License-Identifier: MIT
#include "cli/Options.h"

#include <cctype>

namespace {

const OptionSpec* FindOption(const std::vector<OptionSpec>& spec, const std::string& name) {
  for (const OptionSpec& option : spec)
    if (option.name == name) return &option;
  return nullptr;
}

// "-h", or "--" and a word or two of lower-case letters ("--replace",
// "--code=65"). Anything else that begins with '-' is a name: X font names
// (XLFDs, "-misc-fixed-...", also "--fixed-..." with an empty foundry) and
// patterns do.
bool IsOption(const std::string& arg) {
  if (arg == "-h") return true;
  if (arg.compare(0, 2, "--") != 0 || arg.size() < 3) return false;
  const std::string name = arg.substr(2, arg.find('=') == std::string::npos ? std::string::npos
                                                                           : arg.find('=') - 2);
  int dashes = 0;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '-') {
      if (i == 0 || i + 1 == name.size() || ++dashes > 1) return false;
    } else if (name[i] < 'a' || name[i] > 'z') {
      return false;
    }
  }
  return !name.empty();
}

}  // namespace

bool ParseArguments(const std::vector<std::string>& args, const std::vector<OptionSpec>& spec,
                    ParsedArguments& out, std::string& error) {
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded || !IsOption(arg)) {
      out.operands.push_back(arg);
      continue;
    }
    const size_t equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const OptionSpec* option = FindOption(spec, name);
    if (!option) {
      error = "unknown option '" + name + "'";
      return false;
    }
    if (out.Has(name)) {
      error = "the option " + name + " is given twice";
      return false;
    }
    std::string value;
    if (option->takesValue) {
      if (equals != std::string::npos)
        value = arg.substr(equals + 1);
      else if (i + 1 < args.size())
        value = args[++i];
      else {
        error = "the option " + name + " needs a value";
        return false;
      }
    } else if (equals != std::string::npos) {
      error = "the option " + name + " takes no value";
      return false;
    }
    out.values[name] = value;
  }
  return true;
}

bool AsksForHelp(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--") return false;
    if (arg == "-h" || arg == "--help") return true;
  }
  return false;
}

bool ParseNumber(const std::string& text, long max, long& value) {
  std::string digits = text;
  int base = 10;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    digits = digits.substr(2);
    base = 16;
  }
  if (digits.empty()) return false;
  long result = 0;
  for (const char c : digits) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (base == 10 ? !isdigit(u) : !isxdigit(u)) return false;
    const int digit = isdigit(u) ? c - '0' : tolower(u) - 'a' + 10;
    result = result * base + digit;
    if (result > max) return false;
  }
  value = result;
  return true;
}
