#include "platform/system/random.h"

#include <atomic>
#include <ctime>

namespace plat {

namespace {

// One seed for every thread, as the games had; a draw is one atomic step, so
// concurrent callers never see the same step twice.
std::atomic<uint32_t> s_nSeed{1};

uint32_t Advance(uint32_t seed) { return seed * 214013u + 2531011u; }

}  // namespace

void SeedRandom(uint32_t seed) { s_nSeed.store(seed, std::memory_order_relaxed); }

int NextRandom() {
  uint32_t seed = s_nSeed.load(std::memory_order_relaxed);
  while (!s_nSeed.compare_exchange_weak(seed, Advance(seed), std::memory_order_relaxed)) {
  }
  return static_cast<int>((Advance(seed) >> 16) & kRandomMax);
}

uint32_t TimeSeconds() { return static_cast<uint32_t>(std::time(nullptr)); }

}  // namespace plat
