// The random numbers every caller shares, with the sequence the games were
// made with: seed = seed * 214013 + 2531011 (32 bits) on each draw, which
// gives (seed >> 16) & 0x7FFF. A caller that needs a fresh sequence seeds it
// from the time itself.
#pragma once
#include <cstdint>

namespace plat {

constexpr int kRandomMax = 0x7FFF;

void SeedRandom(uint32_t seed);
int NextRandom();  // 0 to kRandomMax
// The wall-clock time in whole seconds since 1970, the seed the scripts' draws use.
uint32_t TimeSeconds();

}  // namespace plat
