#include "platform/platform.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace plat {

namespace {
std::atomic<IPlatform*> g_pPlatform{nullptr};
}

IPlatform& Get() {
  IPlatform* p = g_pPlatform.load(std::memory_order_acquire);
  if (p == nullptr) {
    // A programming error: nothing can run without a platform.
    std::fputs("qel: no platform installed\n", stderr);
    std::abort();
  }
  return *p;
}

void Set(IPlatform* platform) { g_pPlatform.store(platform, std::memory_order_release); }

}  // namespace plat
