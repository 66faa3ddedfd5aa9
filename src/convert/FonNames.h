// SPDX-License-Identifier: MIT
// The names a converted .FON file gives its module and its raster fonts.
// The writer writes them; the viewer and glyphdesk-cli show find a row's
// raster font by its face name.
#pragma once

#include <string>

namespace fon {

// The module name of a converted file called fileName (its base name, no
// directory): the name without its last four characters (the extension),
// cut to 8 characters, A to Z lower-cased; other bytes stay as they are.
// Empty for a name of fewer than 4 characters.
std::string ModuleName(const std::string& fileName);

// The face name of the raster font of row in a module: "%s_%s", the module
// name and the row in decimal.
std::string FaceName(const std::string& moduleName, int row);

}  // namespace fon
