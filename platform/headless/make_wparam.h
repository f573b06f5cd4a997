// A message's wParam of two 16-bit halves, as the headless platform's
// messages carry them.
#pragma once
#include <cstdint>

#include "platform/wintypes.h"

namespace plat {

inline WPARAM MakeWParam(uint32_t low, uint32_t high) {
  return static_cast<WPARAM>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}

}  // namespace plat
