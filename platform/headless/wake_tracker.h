// Which threads the virtual sound device has woken and not yet seen waiting
// again. The headless clock moves on only once they are back in a wait, so
// that a refill thread does its work at the same virtual moment every run.
//
// The platform's events are made here (wrapping those of its EventHub) and
// every wait goes through here. An event set with SetTracked marks the thread
// whose wait takes it as busy until that thread waits again, sleeps, or ends;
// one set before any thread has waited on it counts as about to be taken,
// since the thread made to wait on it may not have reached its first wait.
// A wait on the clock (WaitAnyOnClock) is busy in the same way once the clock
// has reached its time-out, and its thread stays busy until it waits again.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/system/event_hub.h"

namespace plat {

class WakeTracker {
 public:
  // `now` reads the clock that waits on the clock are measured on.
  WakeTracker(EventHub& hub, std::function<uint32_t()> now);
  ~WakeTracker();
  WakeTracker(const WakeTracker&) = delete;
  WakeTracker& operator=(const WakeTracker&) = delete;

  std::unique_ptr<IEvent> CreateEvent(bool manualReset, bool initialState);
  int WaitAny(IEvent* const* events, int count, uint32_t timeoutMs);
  int WaitAnyOnClock(IEvent* const* events, int count, uint32_t timeoutMs);
  // Milliseconds until the nearest time-out of a wait on the clock, 0 when
  // one is due, kInfinite when there is none.
  uint32_t UntilClockWait() const;

  void SetTracked(IEvent* event);
  // Returns once no thread woken by a tracked event is busy and no waiter is
  // about to take one; the calling thread counts as waiting. False when that
  // took longer than `realMs` of real time (a woken thread blocked elsewhere).
  bool Settle(uint32_t realMs);

  struct State;

 private:
  EventHub& m_Hub;
  std::shared_ptr<State> m_pState;  // events keep it alive after the tracker
};

}  // namespace plat
