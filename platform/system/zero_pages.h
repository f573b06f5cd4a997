// Memory that reads as zero without being written: pages the system fills
// on first touch, so that the parts never written take no memory.
#pragma once
#include <cstddef>

namespace plat {

// A block of fresh pages (the size rounded up to whole pages); null when the
// system has none to give.
void* MapZeroPages(size_t bytes);
void UnmapZeroPages(void* block, size_t bytes);

// Zeroes the block; its whole pages are handed back to the system and read
// as zero again until written, so the next writes into them fault them in:
// for a rare whole reset, not for every frame.
void ZeroPages(void* block, size_t bytes);

}  // namespace plat
