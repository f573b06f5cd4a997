// Memory that is written in full once: where the system offers large pages,
// the first touch of such a block takes one fault per 2 MiB instead of one per
// 4 KiB, which on some machines costs more than the writing itself.
#pragma once
#include <cstddef>

namespace plat {

constexpr size_t kLargePageBytes = size_t{2} << 20;

// Asks for large pages over the whole 2 MiB spans inside the block; a hint
// that changes no byte and may be ignored. Call it before the block is touched.
void PreferLargePages(void* block, size_t bytes);

}  // namespace plat
