/*
 * Serves every global new from malloc and every delete from free. While a LargestAllocation lives,
 * it records the largest size requested. The constructor resets the record and then starts
 * watching, Bytes reads the record, and the destructor stops watching.
 */
#include "tests/frame/largest_allocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_bWatching{false};
std::atomic<size_t> g_nLargest{0};

void* Allocate(size_t n) {
  if (g_bWatching.load(std::memory_order_relaxed)) {
    size_t seen = g_nLargest.load(std::memory_order_relaxed);
    // A failed exchange reloads seen. The loop exits once the stored value is at least n, so a
    // concurrent larger value (500 against 300) is kept.
    while (n > seen && !g_nLargest.compare_exchange_weak(seen, n, std::memory_order_relaxed)) {
    }
  }
  // Zero-byte requests ask for 1 byte, so that a null from malloc always means failure.
  return std::malloc(n == 0 ? 1 : n);
}

void* AllocateOrThrow(size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}

}  // namespace

LargestAllocation::LargestAllocation() {
  g_nLargest.store(0);
  g_bWatching.store(true);
}

LargestAllocation::~LargestAllocation() { g_bWatching.store(false); }

size_t LargestAllocation::Bytes() const { return g_nLargest.load(); }

// Every form that pairs with the plain delete, so that no block is freed by
// another allocator than the one that made it.
void* operator new(size_t n) { return AllocateOrThrow(n); }
void* operator new[](size_t n) { return AllocateOrThrow(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
