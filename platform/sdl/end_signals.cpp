/*
 * Blocks the three end signals so that a watcher thread started from the same thread inherits the
 * block and takes them with sigwait, calling m_OnEnd for each; the destructor wakes it with
 * SIGHUP, joins it and restores the old mask.
 */
#include "platform/sdl/end_signals.h"

#include <pthread.h>

#include <utility>

namespace plat {

namespace {

sigset_t EndSet() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  return set;
}

}  // namespace

EndSignals::EndSignals() {
  const sigset_t set = EndSet();
  pthread_sigmask(SIG_BLOCK, &set, &m_OldMask);
}

void EndSignals::Watch(std::function<void()> onEnd) {
  m_OnEnd = std::move(onEnd);
  m_Watcher = std::thread([this] {
    const sigset_t wanted = EndSet();
    for (;;) {
      int sig = 0;
      if (sigwait(&wanted, &sig) != 0) continue;
      if (m_bStopping.load()) return;
      m_OnEnd();
    }
  });
}

EndSignals::~EndSignals() {
  if (m_Watcher.joinable()) {
    m_bStopping.store(true);
    // m_bStopping is set first, so this wake-up ends the loop instead of reaching m_OnEnd.
    pthread_kill(m_Watcher.native_handle(), SIGHUP);
    m_Watcher.join();
  }
  pthread_sigmask(SIG_SETMASK, &m_OldMask, nullptr);
}

}  // namespace plat
