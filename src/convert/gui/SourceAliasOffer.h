// SPDX-License-Identifier: MIT
// The offer the main window makes after a Convert batch: the aliases of
// the source directory's fonts.alias that lead to the fonts converted now,
// for the destination's fonts.ali.
#pragma once

#include <string>
#include <vector>

class wxWindow;

// When source's fonts.alias has aliases for the fonts of converted
// (FONTS.DIR file names in destination) that the destination's alias file
// can take (PlanAliasImport), asks in a Yes/No message box over owner,
// listing them. Yes adds them in one save and then tells the X server as a
// saving Close of the fonts database dialog does (ReconfigureXServer); a
// save that fails shows message 127, a read-only alias file message 156.
// Nothing is shown when there is nothing to offer, or when the source's
// alias file or the destination's files cannot be read. source and
// destination end in '/'. True when aliases were added.
bool OfferSourceAliases(wxWindow* owner, const std::string& source, const std::string& destination,
                        const std::vector<std::string>& converted);
