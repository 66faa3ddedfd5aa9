#pragma once

#include <string>

// The font file type of a file name, by its ending without regard to case:
// 1 ".pcf", 2 ".bdf", 3 ".pcf.Z", 4 ".bdf.Z", 0 anything else.
int FontFileType(const std::string& name);
