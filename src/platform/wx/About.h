// SPDX-License-Identifier: MIT
#pragma once

class wxIcon;
class wxWindow;

// The suite's About box: the suite's name, the program's version and its
// icon, shown modally over owner. number is the caller's constant, kept
// for the suite's own use.
void QZVAbout(wxWindow* owner, const wxIcon& icon, int number);

// The program's version, as shown in the About box: the project version
// the build was configured with.
const char* ProgramVersion();
