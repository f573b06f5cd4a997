// Auto- and manual-reset events whose time-outs follow a clock of the
// implementation's choosing: the real monotonic clock for the program, the
// virtual clock for the tests.
//
// An implementation owns one EventHub and forwards to it:
//   plat::EventHub m_Events{plat::SteadyWaitClock()};
//   CreateEvent(manual, initial) -> m_Events.CreateEvent(manual, initial)
//   WaitAny(events, n, ms)       -> m_Events.WaitAny(events, n, ms)
// Only events made by a hub may be waited on through that hub.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/platform.h"

namespace plat {

// The clock that time-outs are measured on, and how a waiter sleeps on it.
class WaitClock {
 public:
  virtual ~WaitClock() = default;
  virtual uint32_t Now() = 0;
  // Called with `lock` held; returns with it held, when notified or when `ms`
  // (kInfinite: never) of this clock may have passed. Early returns are fine:
  // the caller checks again.
  virtual void WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                       uint32_t ms) = 0;
};

// The real monotonic clock in milliseconds.
WaitClock& SteadyWaitClock();

class EventHub {
 public:
  explicit EventHub(WaitClock& clock);
  ~EventHub();
  EventHub(const EventHub&) = delete;
  EventHub& operator=(const EventHub&) = delete;

  std::unique_ptr<IEvent> CreateEvent(bool manualReset, bool initialState);
  // Index of the first signalled event (an auto-reset one is reset by the
  // wait that takes it), or kWaitTimeout.
  int WaitAny(IEvent* const* events, int count, uint32_t timeoutMs);
  // The same, with the time-out counted from `start` on the hub's clock
  // rather than from the call: a caller that recorded its wait's end before
  // calling (the clock may move meanwhile) waits to just that end.
  int WaitAnyFrom(uint32_t start, IEvent* const* events, int count, uint32_t timeoutMs);
  // Wakes every waiter to look at the clock again: call after a virtual clock moved.
  void ClockMoved();
  // Threads blocked in a wait of this hub now: tests use it to know a waiter
  // is blocked. A wait that a signalled event or the clock has ended no
  // longer counts, though its thread may not have run on yet.
  int Waiters() const;

  struct Shared;

 private:
  std::shared_ptr<Shared> m_pShared;  // events keep it alive after the hub
};

}  // namespace plat
