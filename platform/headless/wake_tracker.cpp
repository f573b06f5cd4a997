/*
 * Wraps each hub event in a TrackedEvent that shares the tracker's State, and routes every wait
 * through State::Wait. For the duration of a wait, State::Wait registers a Waiter and removes the
 * calling thread's busy mark. Afterwards it marks the thread busy again if the wait was on the
 * clock, or if the event it took is flagged tracked. Each mark also sits in a thread-local list,
 * so a thread that ends gives its marks back. Settle blocks on the state's condition variable
 * until the busy count is zero and AboutToWake finds nothing pending, and every change to that
 * state is followed by notify_all so Settle checks again.
 */
#include "platform/headless/wake_tracker.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace plat {

namespace {

class TrackedEvent;

// Lives on the waiting thread's stack; State::waiters points at it only between its registration
// and its removal in State::Wait.
struct Waiter {
  IEvent* const* events;
  int count;
  bool onClock;  // a wait on the clock, due at `deadline`
  // Compared with the clock by signed difference, so a deadline that wrapped past 0 still counts
  // as later than a clock just below the wrap.
  uint32_t deadline;
  bool clocked = false;  // of a thread that steps on the clock, whatever the time-out
};

}  // namespace

struct WakeTracker::State : std::enable_shared_from_this<WakeTracker::State> {
  explicit State(std::function<uint32_t()> clock) : now(std::move(clock)) {}

  const std::function<uint32_t()> now;
  std::mutex mutex;  // everything below and the tracked flags
  std::condition_variable cv;
  std::vector<const Waiter*> waiters;
  // Set by the device before any thread has waited on them: the thread that
  // will wait on them may not have reached its first wait yet.
  std::vector<const TrackedEvent*> unclaimed;
  // Threads currently marked busy; each mark also has an entry in that thread's t_Busy, and the
  // two always change together.
  int busy = 0;

  int Wait(const Waiter& self, const std::function<int()>& wait);
  void MarkBusy();   // mutex held
  bool ClearBusy();  // mutex held; true when the calling thread was busy
  bool AboutToWake() const;  // mutex held
  bool ClockedWaiterOn(const IEvent* event) const;  // mutex held
  void Claim(IEvent* const* events, int count);  // mutex held
  void Unclaim(const TrackedEvent* event);      // mutex held
};

namespace {

class TrackedEvent final : public IEvent {
 public:
  TrackedEvent(std::shared_ptr<WakeTracker::State> state, std::unique_ptr<IEvent> inner)
      : m_pState(std::move(state)), m_pInner(std::move(inner)) {}
  ~TrackedEvent() override {
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    // Leaves no pointer to the destroyed event in unclaimed.
    m_pState->Unclaim(this);
  }

  // A thread that steps on the clock, woken from its wait by a set, takes its
  // step before the clock moves on, as it does at a time-out.
  void Set() override {
    {
      std::lock_guard<std::mutex> lock(m_pState->mutex);
      // The flag is set under the lock before the inner Set, so the woken waiter's check in
      // State::Wait already sees it.
      if (m_pState->ClockedWaiterOn(this)) tracked = true;
    }
    m_pInner->Set();
  }
  void Reset() override {
    {
      std::lock_guard<std::mutex> lock(m_pState->mutex);
      tracked = false;
      // A reset event can no longer be taken, so it stops counting as pending; the notify lets
      // Settle check again.
      m_pState->Unclaim(this);
    }
    m_pState->cv.notify_all();
    m_pInner->Reset();
  }
  bool Wait(uint32_t timeoutMs) override {
    IEvent* self = this;
    // A single-event wait maps to index 0 or kWaitTimeout so that State::Wait treats it like
    // WaitAny; not being on the clock, it marks the thread busy only when it takes a tracked set.
    return m_pState->Wait(Waiter{&self, 1, false, 0},
                          [&] { return m_pInner->Wait(timeoutMs) ? 0 : kWaitTimeout; }) == 0;
  }

  IEvent* Inner() const { return m_pInner.get(); }
  bool Of(const WakeTracker::State* state) const { return m_pState.get() == state; }

  bool tracked = false;  // under the state's mutex
  bool waitedOn = false;  // likewise

 private:
  std::shared_ptr<WakeTracker::State> m_pState;
  std::unique_ptr<IEvent> m_pInner;
};

// The trackers in which this thread is busy; it stops being busy as it ends.
struct BusyMarks {
  std::vector<std::shared_ptr<WakeTracker::State>> in;
  // Runs at thread exit. It drops every mark the thread still holds, and the shared_ptr keeps each
  // State alive even after its tracker is gone.
  ~BusyMarks() {
    for (auto& state : in) {
      {
        std::lock_guard<std::mutex> lock(state->mutex);
        --state->busy;
      }
      state->cv.notify_all();
    }
  }
};

thread_local BusyMarks t_Busy;

}  // namespace

void WakeTracker::State::MarkBusy() {
  ++busy;
  // shared_from_this works because the tracker creates State with make_shared.
  t_Busy.in.push_back(shared_from_this());
}

// Removes one of this thread's marks for this state; a thread without a mark changes nothing.
bool WakeTracker::State::ClearBusy() {
  auto it = std::find_if(t_Busy.in.begin(), t_Busy.in.end(), [this](const auto& s) { return s.get() == this; });
  if (it == t_Busy.in.end()) return false;
  t_Busy.in.erase(it);
  --busy;
  return true;
}

bool WakeTracker::State::AboutToWake() const {
  if (!unclaimed.empty()) return true;
  const uint32_t t = now();
  for (const Waiter* w : waiters) {
    // Signed difference: with deadline 5 and t 0xFFFFFFFE, the difference is 7, so the wait is not
    // yet due.
    if (w->onClock && static_cast<int32_t>(w->deadline - t) <= 0) return true;
    for (int i = 0; i < w->count; ++i) {
      const auto* e = dynamic_cast<const TrackedEvent*>(w->events[i]);
      if (e != nullptr && e->Of(this) && e->tracked) return true;
    }
  }
  return false;
}

bool WakeTracker::State::ClockedWaiterOn(const IEvent* event) const {
  return std::any_of(waiters.begin(), waiters.end(), [event](const Waiter* w) {
    return w->clocked && std::find(w->events, w->events + w->count, event) != w->events + w->count;
  });
}

void WakeTracker::State::Claim(IEvent* const* events, int count) {
  for (int i = 0; i < count; ++i) {
    auto* e = dynamic_cast<TrackedEvent*>(events[i]);
    if (e == nullptr || !e->Of(this)) continue;
    // Once set, waitedOn is never cleared, so SetTracked never puts this event in unclaimed again.
    e->waitedOn = true;
    Unclaim(e);
  }
}

void WakeTracker::State::Unclaim(const TrackedEvent* event) {
  unclaimed.erase(std::remove(unclaimed.begin(), unclaimed.end(), event), unclaimed.end());
}

int WakeTracker::State::Wait(const Waiter& self, const std::function<int()>& wait) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    ClearBusy();
    Claim(self.events, self.count);
    // Clearing the busy mark and registering happen together under the lock, so Settle never sees
    // this thread as neither busy nor waiting.
    waiters.push_back(&self);
  }
  cv.notify_all();
  const int taken = wait();
  {
    std::lock_guard<std::mutex> lock(mutex);
    waiters.erase(std::find(waiters.begin(), waiters.end(), &self));
    bool busyNow = self.onClock;
    // A time-out or failure returns an index outside [0, count) and takes no event.
    if (taken >= 0 && taken < self.count) {
      auto* e = dynamic_cast<TrackedEvent*>(self.events[taken]);
      if (e != nullptr && e->Of(this) && e->tracked) {
        e->tracked = false;
        busyNow = true;
      }
    }
    if (busyNow) MarkBusy();
  }
  cv.notify_all();
  return taken;
}

WakeTracker::WakeTracker(EventHub& hub, std::function<uint32_t()> now)
    : m_Hub(hub), m_pState(std::make_shared<State>(std::move(now))) {}

WakeTracker::~WakeTracker() = default;

std::unique_ptr<IEvent> WakeTracker::CreateEvent(bool manualReset, bool initialState) {
  return std::make_unique<TrackedEvent>(m_pState, m_Hub.CreateEvent(manualReset, initialState));
}

namespace {

int WaitThrough(WakeTracker::State& state, EventHub& hub, IEvent* const* events, int count,
                uint32_t timeoutMs, bool onClock) {
  // Such a wait goes straight to the hub: no Waiter is registered and the thread's busy mark is
  // left as it was.
  if (events == nullptr || count <= 0) return hub.WaitAny(events, count, timeoutMs);
  std::vector<IEvent*> inner(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto* e = dynamic_cast<TrackedEvent*>(events[i]);
    // The hub waits on the unwrapped events; an event that is not a TrackedEvent is passed through
    // as it is.
    inner[i] = e != nullptr ? e->Inner() : events[i];
  }
  // An infinite wait on the clock is never due, but it is still clocked, so a Set on its events
  // flags them tracked.
  if (!onClock || timeoutMs == kInfinite) {
    return state.Wait(Waiter{events, count, false, 0, onClock},
                      [&] { return hub.WaitAny(inner.data(), count, timeoutMs); });
  }
  // The hub waits to the end recorded here, though the clock may move before it starts.
  const uint32_t start = state.now();
  // Example: start 1000 and a time-out of 50 give deadline 1050, so UntilClockWait read at 1030
  // returns 20.
  return state.Wait(Waiter{events, count, true, start + timeoutMs, true},
                    [&] { return hub.WaitAnyFrom(start, inner.data(), count, timeoutMs); });
}

}  // namespace

int WakeTracker::WaitAny(IEvent* const* events, int count, uint32_t timeoutMs) {
  return WaitThrough(*m_pState, m_Hub, events, count, timeoutMs, false);
}

int WakeTracker::WaitAnyOnClock(IEvent* const* events, int count, uint32_t timeoutMs) {
  return WaitThrough(*m_pState, m_Hub, events, count, timeoutMs, true);
}

uint32_t WakeTracker::UntilClockWait() const {
  State& s = *m_pState;
  std::lock_guard<std::mutex> lock(s.mutex);
  const uint32_t t = s.now();
  uint32_t until = kInfinite;
  for (const Waiter* w : s.waiters) {
    if (!w->onClock) continue;
    const int32_t left = static_cast<int32_t>(w->deadline - t);
    // An overdue wait gives 0, which is below every other candidate.
    until = std::min<uint32_t>(until, left > 0 ? static_cast<uint32_t>(left) : 0);
  }
  return until;
}

void WakeTracker::SetTracked(IEvent* event) {
  auto* e = dynamic_cast<TrackedEvent*>(event);
  if (e != nullptr && e->Of(m_pState.get())) {
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    e->tracked = true;
    // Only an event no thread has waited on yet, and not already listed, counts as about to be
    // taken.
    if (!e->waitedOn && std::find(m_pState->unclaimed.begin(), m_pState->unclaimed.end(), e) == m_pState->unclaimed.end()) {
      m_pState->unclaimed.push_back(e);
    }
  }
  // Events of another tracker, or untracked ones, are still set; they are simply not flagged.
  event->Set();
}

bool WakeTracker::Settle(uint32_t realMs) {
  State& s = *m_pState;
  std::unique_lock<std::mutex> lock(s.mutex);
  // The calling thread gives up its own mark first, so it never waits on itself.
  if (s.ClearBusy()) s.cv.notify_all();
  // Returns false only when the real time runs out with the predicate still false; the clock is
  // read again at each wakeup.
  return s.cv.wait_for(lock, std::chrono::milliseconds(realMs),
                       [&] { return s.busy == 0 && !s.AboutToWake(); });
}

}  // namespace plat
