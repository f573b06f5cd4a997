// The system asking the program to end: SIGTERM, SIGINT and SIGHUP (a session
// that ends, a terminal that goes, a stop by the service manager). A thread
// of their own takes them, so that they are heard whatever the main thread
// is doing, a box it shows included.
#pragma once
#include <signal.h>

#include <atomic>
#include <functional>
#include <thread>

namespace plat {

class EndSignals {
 public:
  // Blocks the three signals in the calling thread, and so in every thread
  // it starts later: until Watch they wait.
  EndSignals();
  // Runs `onEnd` on the watching thread at each signal, from now on.
  void Watch(std::function<void()> onEnd);
  // The calling thread gets its signal mask back.
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

 private:
  std::function<void()> m_OnEnd;
  sigset_t m_OldMask;
  std::atomic<bool> m_bStopping{false};
  std::thread m_Watcher;
};

}  // namespace plat
