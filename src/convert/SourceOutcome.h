// SPDX-License-Identifier: MIT
// How one source ended, in the same words at every layer: the reader of
// its bytes, a worker process, a batch, the viewer and both front ends.
#pragma once

enum class SourceOutcome {
  kDone,        // read, and made into what was asked (converted, loaded)
  kKept,        // a conversion: its output exists and was not to be replaced
  kMissing,     // no such file
  kNotRegular,  // a directory, FIFO, device or socket
  kTooLarge,    // the file, or its decompressed stream, over kMaxFontFileBytes
  kDamaged,     // a compressed type whose stream does not decode
  kUnreadable,  // it could not be opened or read
  kFailed,      // read, but not a font it can load, or building or writing
                // failed: the status beside it says which
  kOutOfBounds, // the viewer: a glyph reaches further than kMaxGlyphReach
  kNoMemory,    // the viewer: out of memory
};

// The string table's reason for a source whose bytes could not be read
// (ids::kSourceVanished .. ids::kSourceUnreadable); 0 for any other outcome.
int SourceOutcomeReason(SourceOutcome outcome);
