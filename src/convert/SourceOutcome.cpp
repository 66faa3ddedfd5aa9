// SPDX-License-Identifier: MIT
#include "convert/SourceOutcome.h"

#include "res/StringTable.h"

int SourceOutcomeReason(SourceOutcome outcome) {
  switch (outcome) {
    case SourceOutcome::kMissing: return ids::kSourceVanished;
    case SourceOutcome::kNotRegular: return ids::kSourceNotAFile;
    case SourceOutcome::kTooLarge: return ids::kSourceTooLarge;
    case SourceOutcome::kDamaged: return ids::kSourceBadCompressed;
    case SourceOutcome::kUnreadable: return ids::kSourceUnreadable;
    default: return 0;
  }
}
