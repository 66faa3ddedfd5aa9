// SPDX-License-Identifier: MIT
// Font names shortened for a narrow column where a list of them agrees:
// the fonts of one family differ in a few fields (weight, slant, size,
// registry), and those are what a reader looks for, so the fields every
// name of the list shares are the ones to leave out.
#pragma once

#include <functional>
#include <string>
#include <vector>

// The fields of a name are the texts between its '-'s (an XLFD begins with
// one, so its field 0 is empty). Entry i is true when every name of names
// has a field i and all of them are the same; empty for no names.
std::vector<bool> AgreedFields(const std::vector<std::string>& names);

// name with runs of agreed fields put as one "…" each, from the left, run
// by run, until fits accepts the text; the shortest so made when it never
// does, and name itself when it fits as it is. At least one field that
// differs stays; a name whose fields all agree is given back whole.
std::string CutWhereAgreed(const std::string& name, const std::vector<bool>& agreed,
                           const std::function<bool(const std::string&)>& fits);
