// SPDX-License-Identifier: MIT
#include "fontdb/FontNameCut.h"

namespace {

const char kEllipsis[] = "\u2026";

std::vector<std::string> Fields(const std::string& name) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t dash = name.find('-', start);
    fields.push_back(name.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
    if (dash == std::string::npos) return fields;
    start = dash + 1;
  }
}

bool Agreed(const std::vector<bool>& agreed, size_t field) {
  return field < agreed.size() && agreed[field];
}

// The fields joined again, the first `runs` runs of agreed fields as one
// ellipsis each.
std::string Joined(const std::vector<std::string>& fields, const std::vector<bool>& agreed,
                   int runs) {
  std::string out;
  int run = 0;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) out += '-';
    const bool starts = Agreed(agreed, i) && (i == 0 || !Agreed(agreed, i - 1));
    if (starts && run++ < runs) {
      while (i + 1 < fields.size() && Agreed(agreed, i + 1)) ++i;
      out += kEllipsis;
    } else {
      out += fields[i];
    }
  }
  return out;
}

}  // namespace

std::vector<bool> AgreedFields(const std::vector<std::string>& names) {
  if (names.empty()) return {};
  const std::vector<std::string> first = Fields(names.front());
  std::vector<bool> agreed(first.size(), true);
  for (size_t n = 1; n < names.size(); ++n) {
    const std::vector<std::string> fields = Fields(names[n]);
    for (size_t i = 0; i < agreed.size(); ++i)
      if (i >= fields.size() || fields[i] != first[i]) agreed[i] = false;
  }
  return agreed;
}

std::string CutWhereAgreed(const std::string& name, const std::vector<bool>& agreed,
                           const std::function<bool(const std::string&)>& fits) {
  if (fits(name)) return name;
  const std::vector<std::string> fields = Fields(name);
  int runs = 0;
  bool differs = false;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!Agreed(agreed, i)) {
      differs = true;
    } else if (i == 0 || !Agreed(agreed, i - 1)) {
      ++runs;
    }
  }
  if (!differs) return name;
  std::string text = name;
  for (int cut = 1; cut <= runs; ++cut) {
    text = Joined(fields, agreed, cut);
    if (fits(text)) break;
  }
  return text;
}
