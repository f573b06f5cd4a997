/*
 * Carries out Win32-style events whose time-outs are measured on a WaitClock passed in by the
 * caller. Each event and the hub share one Shared block: a single mutex guards every event's
 * signalled state, and one condition variable wakes all waiters. Each wait in progress registers
 * itself in Shared::waits, so Waiters and ClockMoved can judge which waits have ended without
 * waking them. Events hold the Shared block by shared pointer; when the hub is destroyed it clears
 * the clock and wakes everyone, so waits then return kWaitTimeout.
 */
#include "platform/system/event_hub.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace plat {

struct EventHub::Shared {
  struct Wait {
    IEvent* const* events;
    int count;
    uint32_t start;
    uint32_t timeoutMs;
  };
  std::mutex mutex;
  std::condition_variable cv;
  WaitClock* clock = nullptr;  // null once the hub is gone: waits then end at once
  std::vector<const Wait*> waits;  // those inside a wait now
};

namespace {

class SteadyClock final : public WaitClock {
 public:
  uint32_t Now() override {
    using namespace std::chrono;
    // Truncating to 32 bits wraps about every 49.7 days; the waits subtract unsigned start and now
    // values, which stays correct across the wrap.
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
  }
  void WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
               uint32_t ms) override {
    if (ms == kInfinite) {
      cv.wait(lock);
    } else {
      cv.wait_for(lock, std::chrono::milliseconds(ms));
    }
  }
};

class HubEvent final : public IEvent {
 public:
  HubEvent(std::shared_ptr<EventHub::Shared> shared, bool manualReset, bool initialState)
      : m_pShared(std::move(shared)), m_bManual(manualReset), m_bSignalled(initialState) {}

  void Set() override {
    {
      std::lock_guard<std::mutex> lock(m_pShared->mutex);
      m_bSignalled = true;
    }
    // Every waiter looks; an auto-reset event is taken by the first under the lock.
    m_pShared->cv.notify_all();
  }
  void Reset() override {
    std::lock_guard<std::mutex> lock(m_pShared->mutex);
    m_bSignalled = false;
  }
  bool Wait(uint32_t timeoutMs) override {
    IEvent* self = this;
    return WaitEvents(*m_pShared, &self, 1, timeoutMs) == 0;
  }

  // Shared mutex held.
  bool Signalled() const { return m_bSignalled; }
  // Called only with the shared mutex held. An auto-reset event is cleared here, so exactly one
  // waiter takes each Set.
  bool TakeSignal() {
    if (!m_bSignalled) return false;
    if (!m_bManual) m_bSignalled = false;
    return true;
  }
  const EventHub::Shared* Owner() const { return m_pShared.get(); }

  // The event when it is one of this hub's.
  static HubEvent* Of(const EventHub::Shared& shared, IEvent* event) {
    auto* ev = dynamic_cast<HubEvent*>(event);
    // An event from another hub, or of another IEvent type, is never seen as signalled here.
    return ev != nullptr && ev->Owner() == &shared ? ev : nullptr;
  }
  // The time-out counts from `start`, or from the call when it is null.
  static int WaitEvents(EventHub::Shared& shared, IEvent* const* events, int count,
                        uint32_t timeoutMs, const uint32_t* start = nullptr);
  // Shared mutex held: an event of `wait` is signalled or its time has run out.
  static bool Ended(const EventHub::Shared& shared, const EventHub::Shared::Wait& wait);

 private:
  std::shared_ptr<EventHub::Shared> m_pShared;
  const bool m_bManual;
  bool m_bSignalled;
};

int HubEvent::WaitEvents(EventHub::Shared& shared, IEvent* const* events, int count,
                         uint32_t timeoutMs, const uint32_t* from) {
  if (events == nullptr || count <= 0) return kWaitTimeout;
  std::unique_lock<std::mutex> lock(shared.mutex);
  // Without a clock (the hub is gone) start is 0, and the loop returns kWaitTimeout before reading
  // it.
  const uint32_t start = from != nullptr ? *from : shared.clock != nullptr ? shared.clock->Now() : 0;
  const EventHub::Shared::Wait self{events, count, start, timeoutMs};
  shared.waits.push_back(&self);
  struct Leave {
    std::vector<const EventHub::Shared::Wait*>& waits;
    const EventHub::Shared::Wait* self;
    // Removes this wait from the registry on every return path, before the lock is released, so
    // the registry never points at a finished stack frame.
    ~Leave() { waits.erase(std::find(waits.begin(), waits.end(), self)); }
  } leave{shared.waits, &self};
  for (;;) {
    // Events are checked in order, so when several are signalled the lowest index wins and only
    // that one is taken.
    for (int i = 0; i < count; ++i) {
      HubEvent* ev = Of(shared, events[i]);
      if (ev != nullptr && ev->TakeSignal()) return i;
    }
    if (timeoutMs == 0 || shared.clock == nullptr) return kWaitTimeout;
    uint32_t left = kInfinite;
    if (timeoutMs != kInfinite) {
      // Unsigned subtraction survives clock wrap: start 4294967290 and now 5 give elapsed 11.
      const uint32_t elapsed = shared.clock->Now() - start;
      if (elapsed >= timeoutMs) return kWaitTimeout;
      left = timeoutMs - elapsed;
    }
    // The wait may return early or spuriously; the loop checks the events and the clock again each
    // time.
    shared.clock->WaitFor(shared.cv, lock, left);
  }
}

bool HubEvent::Ended(const EventHub::Shared& shared, const EventHub::Shared::Wait& wait) {
  if (shared.clock == nullptr) return true;
  for (int i = 0; i < wait.count; ++i) {
    const HubEvent* ev = Of(shared, wait.events[i]);
    if (ev != nullptr && ev->Signalled()) return true;
  }
  // A timeoutMs of 0 counts as ended at once, and kInfinite only ends by a signal or the hub's
  // end.
  return wait.timeoutMs != kInfinite && shared.clock->Now() - wait.start >= wait.timeoutMs;
}

}  // namespace

WaitClock& SteadyWaitClock() {
  static SteadyClock clock;
  return clock;
}

EventHub::EventHub(WaitClock& clock) : m_pShared(std::make_shared<Shared>()) {
  m_pShared->clock = &clock;
}

EventHub::~EventHub() {
  {
    std::lock_guard<std::mutex> lock(m_pShared->mutex);
    // A null clock makes waits in progress return kWaitTimeout once they wake, and makes new ones
    // return at once.
    m_pShared->clock = nullptr;
  }
  m_pShared->cv.notify_all();
}

std::unique_ptr<IEvent> EventHub::CreateEvent(bool manualReset, bool initialState) {
  return std::make_unique<HubEvent>(m_pShared, manualReset, initialState);
}

int EventHub::WaitAny(IEvent* const* events, int count, uint32_t timeoutMs) {
  return HubEvent::WaitEvents(*m_pShared, events, count, timeoutMs);
}

int EventHub::WaitAnyFrom(uint32_t start, IEvent* const* events, int count, uint32_t timeoutMs) {
  return HubEvent::WaitEvents(*m_pShared, events, count, timeoutMs, &start);
}

int EventHub::Waiters() const {
  const Shared& shared = *m_pShared;
  std::lock_guard<std::mutex> lock(m_pShared->mutex);
  // Counts only the waits still blocked in effect, so a test sees a waiter leave the count as soon
  // as its event is set, before its thread runs.
  return static_cast<int>(std::count_if(shared.waits.begin(), shared.waits.end(),
                                        [&](const Shared::Wait* w) { return !HubEvent::Ended(shared, *w); }));
}

void EventHub::ClockMoved() {
  // Only a wait whose time ran out has anything new to see: the others sleep
  // on. Taking the lock orders this after any waiter's check of the clock.
  bool due = false;
  {
    Shared& shared = *m_pShared;
    std::lock_guard<std::mutex> lock(shared.mutex);
    for (const Shared::Wait* w : shared.waits) due = due || HubEvent::Ended(shared, *w);
  }
  if (due) m_pShared->cv.notify_all();
}

}  // namespace plat
