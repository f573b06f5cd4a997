// The virtual clock: it moves only when a test or a wait on it moves it, in
// steps the sound device mixes and the threads waiting on it follow.
#include <algorithm>

#include "platform/headless/headless_platform.h"

namespace plat {

void HeadlessPlatform::Advance(uint32_t ms) {
  auto move = [this](uint32_t step) {
    m_nNow.fetch_add(step);
    m_Events.ClockMoved();
  };
  // The clock stops at each time-out of a wait on the clock until its thread
  // has done its step and waits again.
  for (;;) {
    if (!m_Wakes.Settle(kSettleLimitMs)) ++m_nClockStalls;
    if (ms == 0) return;
    const uint32_t step = std::min(ms, std::max<uint32_t>(m_Wakes.UntilClockWait(), 1));
    if (HeadlessAudio* audio = m_pAudioDevice.load()) {
      audio->Run(step, move);
    } else {
      move(step);
    }
    ms -= step;
  }
}

void HeadlessPlatform::SetNow(uint32_t t) {
  const uint32_t ahead = t - m_nNow.load();
  if (m_pAudioDevice.load() != nullptr && ahead <= kMixedJumpMs) {
    Advance(ahead);
    return;
  }
  m_nNow.store(t);
  m_Events.ClockMoved();
}

void HeadlessPlatform::Sleep(uint32_t ms) { Advance(ms == 0 ? 1 : ms); }

int HeadlessPlatform::WaitAnyOnClock(IEvent* const* events, int count, uint32_t timeoutMs) {
  return m_Wakes.WaitAnyOnClock(events, count, timeoutMs);
}

void HeadlessPlatform::WaitForEvents(uint32_t ms) {
  uint32_t step = ms;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_Queue.empty() || m_bQuitPosted) return;
    for (const auto& [hwnd, w] : m_Windows)
      if (w->paintPending) return;
    const uint32_t now = m_nNow.load();
    for (const auto& [time, action] : m_Actions) {
      const int32_t due = static_cast<int32_t>(time - now);
      step = std::min<uint32_t>(step, due > 0 ? static_cast<uint32_t>(due) : 0);
    }
  }
  if (step > 0) Advance(step);
}

void HeadlessPlatform::WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                               uint32_t) {
  // The virtual clock moves only by Advance/SetNow/Sleep, which notify.
  cv.wait(lock);
}

std::unique_ptr<IEvent> HeadlessPlatform::CreateEvent(bool manualReset, bool initialState) {
  return m_Wakes.CreateEvent(manualReset, initialState);
}

int HeadlessPlatform::WaitAny(IEvent* const* events, int count, uint32_t timeoutMs) {
  return m_Wakes.WaitAny(events, count, timeoutMs);
}

}  // namespace plat
