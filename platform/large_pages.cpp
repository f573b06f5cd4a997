/*
 * Advises huge pages over the whole 2 MiB spans inside a block, where MADV_HUGEPAGE exists.
 */
#include "platform/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace plat {

void PreferLargePages(void* block, size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr uintptr_t kLarge = kLargePageBytes;
  const auto start = reinterpret_cast<uintptr_t>(block);
  // The start rounds up and the end down: a 3 MiB block starting 1 MiB past a boundary covers
  // exactly one span.
  const uintptr_t first = (start + kLarge - 1) & ~(kLarge - 1);
  const uintptr_t end = (start + bytes) & ~(kLarge - 1);
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
  (void)block;
  (void)bytes;
#endif
}

}  // namespace plat
