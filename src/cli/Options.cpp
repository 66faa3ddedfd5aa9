// SPDX-License-Identifier: MIT
#include "cli/Options.h"

#include <cctype>

namespace {

const OptionSpec* FindOption(const std::vector<OptionSpec>& spec, const std::string& name) {
  for (const OptionSpec& option : spec)
    if (option.name == name) return &option;
  return nullptr;
}

bool IsOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

}  // namespace

bool ParseArguments(const std::vector<std::string>& args, const std::vector<OptionSpec>& spec,
                    ParsedArguments& out, std::string& error) {
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || !IsOption(arg)) {
      out.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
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
