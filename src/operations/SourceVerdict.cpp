// SPDX-License-Identifier: MIT
#include "operations/SourceVerdict.h"

#include "convert/FontStatus.h"
#include "res/StringTable.h"

int UnusableSourceReason(const ConvertedSource& done) {
  if (done.result != SourceOutcome::kFailed) return SourceOutcomeReason(done.result);
  switch (done.status) {
    // The readers answer a malformed font with either: a cut table gives
    // BadFontFormat, a count that asks for more memory than exists AllocError.
    case BadFontFormat:
    case AllocError: return ids::kSourceRejected;
    case FonTooLarge: return ids::kSourceTooLargeForFon;
    case UnusableFontName: return ids::kSourceNameUnusable;
    case WorkerLost: return ids::kSourceConversionLost;
    default: return 0;
  }
}

SourceVerdict JudgeSource(const ConvertedSource& done) {
  if (done.result == SourceOutcome::kDone) return SourceVerdict::kConverted;
  if (done.result == SourceOutcome::kKept) return SourceVerdict::kKept;
  return UnusableSourceReason(done) != 0 ? SourceVerdict::kUnusable : SourceVerdict::kWriteFailed;
}
