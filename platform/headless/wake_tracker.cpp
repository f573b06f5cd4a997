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

struct Waiter {
  IEvent* const* events;
  int count;
};

}  // namespace

struct WakeTracker::State : std::enable_shared_from_this<WakeTracker::State> {
  std::mutex mutex;  // everything below and the tracked flags
  std::condition_variable cv;
  std::vector<const Waiter*> waiters;
  // Set by the device before any thread has waited on them: the thread that
  // will wait on them may not have reached its first wait yet.
  std::vector<const TrackedEvent*> unclaimed;
  int busy = 0;

  int Wait(IEvent* const* events, int count, const std::function<int()>& wait);
  void MarkBusy();   // mutex held
  bool ClearBusy();  // mutex held; true when the calling thread was busy
  bool AboutToWake() const;  // mutex held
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
    m_pState->Unclaim(this);
  }

  void Set() override { m_pInner->Set(); }
  void Reset() override {
    {
      std::lock_guard<std::mutex> lock(m_pState->mutex);
      tracked = false;
      m_pState->Unclaim(this);
    }
    m_pState->cv.notify_all();
    m_pInner->Reset();
  }
  bool Wait(uint32_t timeoutMs) override {
    IEvent* self = this;
    return m_pState->Wait(&self, 1, [&] { return m_pInner->Wait(timeoutMs) ? 0 : kWaitTimeout; }) == 0;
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
  t_Busy.in.push_back(shared_from_this());
}

bool WakeTracker::State::ClearBusy() {
  auto it = std::find_if(t_Busy.in.begin(), t_Busy.in.end(), [this](const auto& s) { return s.get() == this; });
  if (it == t_Busy.in.end()) return false;
  t_Busy.in.erase(it);
  --busy;
  return true;
}

bool WakeTracker::State::AboutToWake() const {
  if (!unclaimed.empty()) return true;
  for (const Waiter* w : waiters) {
    for (int i = 0; i < w->count; ++i) {
      const auto* e = dynamic_cast<const TrackedEvent*>(w->events[i]);
      if (e != nullptr && e->Of(this) && e->tracked) return true;
    }
  }
  return false;
}

void WakeTracker::State::Claim(IEvent* const* events, int count) {
  for (int i = 0; i < count; ++i) {
    auto* e = dynamic_cast<TrackedEvent*>(events[i]);
    if (e == nullptr || !e->Of(this)) continue;
    e->waitedOn = true;
    Unclaim(e);
  }
}

void WakeTracker::State::Unclaim(const TrackedEvent* event) {
  unclaimed.erase(std::remove(unclaimed.begin(), unclaimed.end(), event), unclaimed.end());
}

int WakeTracker::State::Wait(IEvent* const* events, int count, const std::function<int()>& wait) {
  const Waiter self{events, count};
  {
    std::lock_guard<std::mutex> lock(mutex);
    ClearBusy();
    Claim(events, count);
    waiters.push_back(&self);
  }
  cv.notify_all();
  const int taken = wait();
  {
    std::lock_guard<std::mutex> lock(mutex);
    waiters.erase(std::find(waiters.begin(), waiters.end(), &self));
    if (taken >= 0 && taken < count) {
      auto* e = dynamic_cast<TrackedEvent*>(events[taken]);
      if (e != nullptr && e->Of(this) && e->tracked) {
        e->tracked = false;
        MarkBusy();
      }
    }
  }
  cv.notify_all();
  return taken;
}

WakeTracker::WakeTracker(EventHub& hub) : m_Hub(hub), m_pState(std::make_shared<State>()) {}

WakeTracker::~WakeTracker() = default;

std::unique_ptr<IEvent> WakeTracker::CreateEvent(bool manualReset, bool initialState) {
  return std::make_unique<TrackedEvent>(m_pState, m_Hub.CreateEvent(manualReset, initialState));
}

int WakeTracker::WaitAny(IEvent* const* events, int count, uint32_t timeoutMs) {
  if (events == nullptr || count <= 0) return m_Hub.WaitAny(events, count, timeoutMs);
  std::vector<IEvent*> inner(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    auto* e = dynamic_cast<TrackedEvent*>(events[i]);
    inner[i] = e != nullptr ? e->Inner() : events[i];
  }
  return m_pState->Wait(events, count, [&] { return m_Hub.WaitAny(inner.data(), count, timeoutMs); });
}

void WakeTracker::SetTracked(IEvent* event) {
  auto* e = dynamic_cast<TrackedEvent*>(event);
  if (e != nullptr && e->Of(m_pState.get())) {
    std::lock_guard<std::mutex> lock(m_pState->mutex);
    e->tracked = true;
    if (!e->waitedOn && std::find(m_pState->unclaimed.begin(), m_pState->unclaimed.end(), e) == m_pState->unclaimed.end()) {
      m_pState->unclaimed.push_back(e);
    }
  }
  event->Set();
}

bool WakeTracker::Settle(uint32_t realMs) {
  State& s = *m_pState;
  std::unique_lock<std::mutex> lock(s.mutex);
  if (s.ClearBusy()) s.cv.notify_all();
  return s.cv.wait_for(lock, std::chrono::milliseconds(realMs),
                       [&] { return s.busy == 0 && !s.AboutToWake(); });
}

}  // namespace plat
