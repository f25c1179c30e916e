// SPDX-FileCopyrightText: 2026 The Varnel contributors
// SPDX-License-Identifier: GPL-3.0-or-later
#include "startup_heap.h"

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace varnel {

bool WarmStartUpHeap([[maybe_unused]] std::size_t bytes) {
#if defined(__GLIBC__) && defined(MADV_POPULATE_WRITE) && !defined(__SANITIZE_ADDRESS__)
  constexpr int kLargestHeapBlock = 2 << 20;  // a 634 x 425 backing store is 1 MiB
  if (mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock) != 1) return false;
  // Every growth of the heap adds `bytes` beyond what was asked for, and
  // giving memory back keeps that much.
  if (mallopt(M_TOP_PAD, int(bytes)) != 1) return false;
  // More than the heap has free at its top: it grows now, and the block
  // goes back to the top.
  const std::size_t growth = mallinfo2().keepcost + (std::size_t(64) << 10);
  void* const block = std::malloc(growth);
  if (!block) return false;
  const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
  const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(block) & ~(page - 1);
  std::free(block);
  char* const end = static_cast<char*>(sbrk(0));
  // Only the heap's own top: the block lay in it, below its end.
  const std::uintptr_t top = reinterpret_cast<std::uintptr_t>(end);
  if (top <= begin || top - begin > bytes + growth + page) return false;
  return madvise(end - (top - begin), top - begin, MADV_POPULATE_WRITE) == 0;
#else
  return false;
#endif
}

}  // namespace varnel
