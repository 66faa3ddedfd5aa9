// SPDX-License-Identifier: MIT
#include "convert/BdfReaderMemory.h"

#include <cstdlib>
#include <unordered_set>

namespace {

// The blocks the reader holds, on the thread reading; null when no read is
// recorded.
thread_local std::unordered_set<void*>* t_blocks = nullptr;

void Record(void* block) {
  if (!t_blocks || !block) return;
  try {
    t_blocks->insert(block);
  } catch (...) {
    // Unrecorded, the block is merely not freed after a failure.
  }
}

void Forget(void* block) {
  if (t_blocks && block) t_blocks->erase(block);
}

}  // namespace

// The reader's allocation calls, renamed to these when its object file is
// linked.
extern "C" {

void* glyphdesk_bdf_malloc(size_t size) {
  void* block = malloc(size);
  Record(block);
  return block;
}

void* glyphdesk_bdf_calloc(size_t count, size_t size) {
  void* block = calloc(count, size);
  Record(block);
  return block;
}

void* glyphdesk_bdf_reallocarray(void* old, size_t count, size_t size) {
  Forget(old);
  void* block = reallocarray(old, count, size);
  // On failure the old block stays the reader's.
  Record(block ? block : old);
  return block;
}

void glyphdesk_bdf_free(void* block) {
  Forget(block);
  free(block);
}

}  // extern "C"

BdfReadAllocations::BdfReadAllocations() { t_blocks = new (std::nothrow) std::unordered_set<void*>; }

BdfReadAllocations::~BdfReadAllocations() {
  delete t_blocks;
  t_blocks = nullptr;
}

void BdfReadAllocations::FreeAll() {
  if (!t_blocks) return;
  std::unordered_set<void*> blocks;
  blocks.swap(*t_blocks);
  for (void* block : blocks) free(block);
}
