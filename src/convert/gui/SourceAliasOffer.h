// SPDX-License-Identifier: MIT
// The offer the main window makes after a Convert batch: the aliases of
// the source directory's fonts.alias that lead to the fonts converted now,
// for the destination's fonts.ali.
#pragma once

#include <wx/dialog.h>

#include <string>
#include <vector>

class wxListBox;

// The offer itself: the question above a list of the aliases with their
// fonts (and, when some are left out, a second list of those), Yes and No
// (Escape and the close box are No). It opens as large as its lists need
// within the screen, and can be resized; the lists scroll.
class AliasOfferDialog : public wxDialog {
 public:
  // offered and leftOut: one line each.
  AliasOfferDialog(wxWindow* parent, const std::string& question,
                   const std::vector<std::string>& offered, const std::string& leftOutLabel,
                   const std::vector<std::string>& leftOut);
  std::vector<std::string> OfferedLines() const;
  std::string Question() const;

 private:
  wxListBox* offered_ = nullptr;
  std::string question_;
};

// When source's fonts.alias has aliases for the fonts of converted
// (FONTS.DIR file names in destination) that the destination's alias file
// can take (PlanAliasImport), asks in an AliasOfferDialog over owner,
// listing them. Yes adds them in one save and then tells the X server as a
// saving Close of the fonts database dialog does (ReconfigureXServer); a
// save that fails shows message 127, a read-only alias file message 156.
// Nothing is shown when there is nothing to offer, or when the source's
// alias file or the destination's files cannot be read. source and
// destination end in '/'. True when aliases were added.
bool OfferSourceAliases(wxWindow* owner, const std::string& source, const std::string& destination,
                        const std::vector<std::string>& converted);
