// SPDX-License-Identifier: MIT
// What the font library's BDF reader allocates, recorded, so that a read
// that fails can free what the reader leaves behind.
//
// The reader loses the bitmaps of the glyphs it read when a later glyph
// fails: it frees their table but not the bitmaps the table pointed to. Its
// object file is linked with its allocation calls renamed to the hooks of
// BdfReaderMemory.cpp (see src/convert/CMakeLists.txt), which pass every
// call on and, on a thread that holds a BdfReadAllocations, record what is
// still allocated.
#pragma once

// While it lives, the BDF reader's allocations on this thread are recorded.
// Not nested.
class BdfReadAllocations {
 public:
  BdfReadAllocations();
  // Forgets the record: what the reader made belongs to the font it read.
  ~BdfReadAllocations();
  BdfReadAllocations(const BdfReadAllocations&) = delete;
  BdfReadAllocations& operator=(const BdfReadAllocations&) = delete;

  // Frees every block the reader allocated since construction and did not
  // free: for a read that failed, whose font record is thrown away.
  void FreeAll();
};
