// Waiting in tests for another thread's progress.
#pragma once
#include <chrono>
#include <thread>

#include "tests/support/hang_bound.h"

// True once pred() holds; false, instead of hanging, when it has not held
// within kHangBound. Yields while the wait is young, then sleeps a little, so
// a long wait leaves the processor to the thread it waits for.
template <class Pred>
bool Eventually(Pred pred) {
  const auto end = std::chrono::steady_clock::now() + kHangBound;
  for (int i = 0; !pred(); ++i) {
    if (std::chrono::steady_clock::now() >= end) return pred();
    if (i < 1000) {
      std::this_thread::yield();
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
  return true;
}
