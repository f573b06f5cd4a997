/*
 * Tests the platform events on the headless virtual clock and on a steady real clock: time-outs
 * end only when the clock reaches the full wait, even across its wrap, auto-reset events wake one
 * waiter, and manual-reset ones release all until reset. Blocked threads are counted through
 * Platform().WaitingThreads() or hub.Waiters(), so each test polls until its waiters are blocked
 * before it moves the clock or sets an event. A clock that holds woken threads inside their wait
 * shows that the hub stops counting a waiter as soon as its wait ends. An event that outlives its
 * hub is checked too.
 */
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/system/event_hub.h"
#include "platform/system/thread.h"
#include "tests/support/eventually.h"
#include "tests/support/headless_fixture.h"

namespace {

class EventTest : public HeadlessTest {
 protected:
  // Each thread waits for ever on `ev` and counts itself when woken; returns once all are blocked.
  void StartWaiters(plat::IEvent& ev, std::initializer_list<plat::Thread*> threads, std::atomic<int>& woken) {
    for (plat::Thread* t : threads) {
      // The lambda holds ev and woken by reference, so both must outlive the threads, which each
      // caller joins.
      ASSERT_TRUE(t->Start([&] { if (ev.Wait(plat::kInfinite)) ++woken; }, 1 << 20));
    }
    // Setting an auto-reset event before every thread is blocked could leave the signal pending
    // instead of waking one.
    ASSERT_TRUE(Eventually([&] { return Platform().WaitingThreads() == static_cast<int>(threads.size()); }));
  }
};

TEST_F(EventTest, TimeOutFollowsTheVirtualClock) {
  auto ev = Platform().CreateEvent(false, false);
  const uint32_t start = Platform().Now();
  std::atomic<bool> done{false};
  std::atomic<bool> signalled{true};
  std::atomic<uint32_t> endedAt{0};
  plat::Thread waiter;
  ASSERT_TRUE(waiter.Start(
      [&] {
        signalled = ev->Wait(100);
        endedAt = Platform().Now();
        done = true;
      },
      1 << 20));
  // The clock moves only once the waiter is blocked, so its 100-unit wait counts from start.
  ASSERT_TRUE(Eventually([&] { return Platform().WaitingThreads() == 1; }));
  std::thread([&] { Platform().Advance(99); }).join();
  EXPECT_FALSE(done.load());
  std::thread([&] { Platform().Advance(1); }).join();
  ASSERT_TRUE(Eventually([&] { return done.load(); }));
  waiter.Join();
  EXPECT_FALSE(signalled.load());
  EXPECT_EQ(endedAt.load(), start + 100);  // not at 99
}

TEST_F(EventTest, TimeOutSurvivesTheClockWrap) {
  // The deadline 0xFFFFFFF0 + 0x20 wraps to 0x10, below the start, yet the wait must still last
  // the full 0x20.
  Platform().SetNow(0xFFFFFFF0u);
  auto ev = Platform().CreateEvent(true, false);
  std::atomic<uint32_t> endedAt{0};
  plat::Thread waiter;
  ASSERT_TRUE(waiter.Start([&] { ev->Wait(0x20); endedAt = Platform().Now(); }, 1 << 20));
  ASSERT_TRUE(Eventually([&] { return Platform().WaitingThreads() == 1; }));
  // Each Sleep(1) moves the virtual clock one unit, so 32 of them reach the wrapped deadline.
  for (int i = 0; i < 0x20; ++i) Platform().Sleep(1);
  waiter.Join();
  EXPECT_EQ(endedAt.load(), 0x10u);
}

TEST_F(EventTest, AutoResetWakesOneWaiter) {
  auto ev = Platform().CreateEvent(false, false);
  std::atomic<int> woken{0};
  plat::Thread a, b;
  StartWaiters(*ev, {&a, &b}, woken);
  ev->Set();
  ASSERT_TRUE(Eventually([&] { return woken.load() == 1; }));
  EXPECT_EQ(Platform().WaitingThreads(), 1);
  // The woken thread consumed the signal, so a zero wait finds the event reset.
  EXPECT_FALSE(ev->Wait(0));  // taken by the one it woke
  ev->Set();
  a.Join();
  b.Join();
  EXPECT_EQ(woken.load(), 2);
}

TEST_F(EventTest, ManualResetReleasesEveryWaiterUntilReset) {
  auto ev = Platform().CreateEvent(true, false);
  std::atomic<int> woken{0};
  plat::Thread a, b;
  StartWaiters(*ev, {&a, &b}, woken);
  ev->Set();
  a.Join();
  b.Join();
  EXPECT_EQ(woken.load(), 2);
  EXPECT_TRUE(ev->Wait(0));
  ev->Reset();
  EXPECT_FALSE(ev->Wait(0));
}

TEST_F(EventTest, WaitAnyGivesTheFirstSignalled) {
  auto manual = Platform().CreateEvent(true, false);
  auto automatic = Platform().CreateEvent(false, true);
  plat::IEvent* both[] = {manual.get(), automatic.get()};
  // Only the auto-reset event starts signalled, giving index 1, and this wait resets it.
  EXPECT_EQ(Platform().WaitAny(both, 2, 0), 1);
  EXPECT_EQ(Platform().WaitAny(both, 2, 0), plat::kWaitTimeout);  // auto reset by the wait
  manual->Set();
  automatic->Set();
  EXPECT_EQ(Platform().WaitAny(both, 2, 0), 0);
  EXPECT_EQ(Platform().WaitAny(both, 2, 0), 0);  // manual stays set
  // With no events to watch, the wait times out at once.
  EXPECT_EQ(Platform().WaitAny(both, 0, 0), plat::kWaitTimeout);
}

TEST_F(EventTest, SleepMovesTheClock) {
  const uint32_t start = Platform().Now();
  EXPECT_EQ(start, plat::HeadlessPlatform::kStartTime);
  // Sleep(0) still moves the clock by one, hence start + 31 below.
  Platform().Sleep(0);  // so that polling loops progress
  Platform().Sleep(30);
  EXPECT_EQ(Platform().Now(), start + 31);
}

TEST(SteadyEvents, RealClockTimeOutsAndSignals) {
  plat::EventHub hub(plat::SteadyWaitClock());
  auto ev = hub.CreateEvent(false, false);
  const uint32_t before = plat::SteadyWaitClock().Now();
  EXPECT_FALSE(ev->Wait(20));
  // Unsigned subtraction keeps the difference right even if the millisecond counter wraps.
  EXPECT_GE(plat::SteadyWaitClock().Now() - before, 20u);

  plat::Thread setter;
  ASSERT_TRUE(setter.Start([&] { ev->Set(); }, 1 << 20));
  EXPECT_TRUE(ev->Wait(plat::kInfinite));
  setter.Join();
}

// A virtual clock whose waiters, once woken, stay in their wait until let
// go, as on a loaded machine a woken thread waits for its turn to run.
class HeldWakeClock final : public plat::WaitClock {
 public:
  uint32_t Now() override { return m_nNow.load(); }
  // The time-out is ignored, so the thread leaves cv.wait only when notified; it then blocks until
  // LetGo and relocks so its caller resumes holding the lock.
  void WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint32_t) override {
    cv.wait(lock);
    // Releasing the hub's lock while held lets other hub calls proceed.
    lock.unlock();
    {
      std::unique_lock<std::mutex> held(m_Mutex);
      m_Go.wait(held, [&] { return m_bGo; });
    }
    lock.lock();
  }
  void Set(uint32_t now) { m_nNow = now; }
  void LetGo() {
    {
      std::lock_guard<std::mutex> held(m_Mutex);
      m_bGo = true;
    }
    m_Go.notify_all();
  }

 private:
  std::atomic<uint32_t> m_nNow{0};
  std::mutex m_Mutex;
  std::condition_variable m_Go;
  bool m_bGo = false;
};

TEST(HubWaiters, AWaitEndedByTheClockOrAnEventCountsNoLongerBeforeItsThreadRuns) {
  HeldWakeClock clock;
  plat::EventHub hub(clock);
  auto timed = hub.CreateEvent(false, false);
  auto called = hub.CreateEvent(false, false);
  std::atomic<int> timedOut{-1}, taken{-1};
  plat::Thread a, b;
  ASSERT_TRUE(a.Start([&] { timedOut = timed->Wait(10) ? 0 : 1; }, 1 << 20));
  ASSERT_TRUE(b.Start([&] { taken = called->Wait(plat::kInfinite) ? 1 : 0; }, 1 << 20));
  ASSERT_TRUE(Eventually([&] { return hub.Waiters() == 2; }));

  clock.Set(9);
  hub.ClockMoved();
  // At 9 of a 10-unit wait the time-out has not run out.
  EXPECT_EQ(hub.Waiters(), 2);
  clock.Set(10);
  hub.ClockMoved();
  EXPECT_EQ(hub.Waiters(), 1);  // the time-out has run out
  called->Set();
  // Both threads are still held in WaitFor here, so Waiters counts ended waits, not running
  // threads.
  EXPECT_EQ(hub.Waiters(), 0);
  clock.LetGo();
  a.Join();
  b.Join();
  EXPECT_EQ(timedOut.load(), 1);
  EXPECT_EQ(taken.load(), 1);
}

TEST(SteadyEvents, EventOutlivingItsHubNeverBlocks) {
  std::unique_ptr<plat::IEvent> ev;
  {
    plat::EventHub hub(plat::SteadyWaitClock());
    ev = hub.CreateEvent(true, false);
  }
  // With its hub gone the wait returns false at once instead of blocking; Set still marks the
  // event for the next wait.
  EXPECT_FALSE(ev->Wait(plat::kInfinite));
  ev->Set();
  EXPECT_TRUE(ev->Wait(plat::kInfinite));
}

}  // namespace
