// Waiting in tests for another thread's progress.
#pragma once
#include <thread>

// Bounded busy wait: true once pred() holds; fails instead of hanging.
template <class Pred>
bool Eventually(Pred pred) {
  for (int i = 0; i < 2000000; ++i) {
    if (pred()) return true;
    std::this_thread::yield();
  }
  return pred();
}
