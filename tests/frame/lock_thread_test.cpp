#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <new>
#include <thread>

#include "frame/critical_section.h"
#include "frame/event.h"
#include "frame/worker_thread.h"
#include "platform/system/thread.h"
#include "tests/support/eventually.h"
#include "tests/support/headless_fixture.h"

TEST(CriticalSectionTest, DepthAndOwnerFollowLocksAndStrayUnlocksChangeNothing) {
  CCriticalSection cs;
  const uint32_t me = plat::CurrentThreadId();
  for (int i = 1; i <= 3; ++i) {
    cs.Lock();
    EXPECT_EQ(cs.Depth(), i);
    EXPECT_EQ(cs.Owner(), me);
  }
  for (int i = 2; i >= 0; --i) {
    cs.Unlock();
    EXPECT_EQ(cs.Depth(), i);
  }
  EXPECT_EQ(cs.Owner(), CCriticalSection::kNoOwner);
  EXPECT_EQ(cs.IsLockedByCurrentThread(), 0);
  cs.Unlock();  // unmatched
  EXPECT_EQ(cs.Depth(), 0);
  EXPECT_EQ(cs.Owner(), CCriticalSection::kNoOwner);

  // The lock is really free: another thread takes it and gives it back.
  std::thread other([&] {
    cs.Lock();
    EXPECT_EQ(cs.IsLockedByCurrentThread(), 1);
    cs.Unlock();
  });
  other.join();
  EXPECT_EQ(cs.Depth(), 0);
}

TEST(CriticalSectionTest, UnlockFromAnotherThreadIsIgnored) {
  CCriticalSection cs;
  cs.Lock();
  std::atomic<bool> strayDone{false};
  std::atomic<bool> gotIt{false};
  std::thread stranger([&] {
    EXPECT_EQ(cs.IsLockedByCurrentThread(), 0);
    cs.Unlock();
    strayDone = true;
    cs.Lock();  // must wait for the owner
    gotIt = true;
    cs.Unlock();
  });
  // The stranger's Unlock did not release the hold.
  ASSERT_TRUE(Eventually([&] { return strayDone.load(); }));
  EXPECT_EQ(cs.Depth(), 1);
  EXPECT_EQ(cs.IsLockedByCurrentThread(), 1);
  EXPECT_FALSE(gotIt.load());
  cs.Unlock();
  stranger.join();
  EXPECT_TRUE(gotIt.load());
  EXPECT_EQ(cs.Depth(), 0);
}

// Nothing may touch a lock once it is destroyed, so the release is seen where
// the mutex is torn down: ThreadSanitizer (the threads build) reports a mutex
// destroyed while held, and this test fails there unless both holds were undone.
TEST(CriticalSectionTest, DestroyingALockHeldTwiceReleasesIt) {
  alignas(CCriticalSection) unsigned char storage[sizeof(CCriticalSection)];
  auto* cs = new (storage) CCriticalSection;
  cs->Lock();
  cs->Lock();
  ASSERT_EQ(cs->Depth(), 2);
  cs->~CCriticalSection();
}

TEST(CriticalSectionTest, LockHolderUndoesOnlyItsOwnLocks) {
  CCriticalSection cs;
  cs.Lock();
  {
    CLockHolder hold(&cs);
    EXPECT_EQ(cs.Depth(), 2);
    hold.ReleaseAll();
    EXPECT_EQ(cs.Depth(), 1);
  }  // the scope's end must not unlock a second time
  EXPECT_EQ(cs.Depth(), 1);
  EXPECT_EQ(cs.IsLockedByCurrentThread(), 1);
  {
    CLockHolder hold(&cs);
    EXPECT_EQ(cs.Depth(), 2);
  }
  EXPECT_EQ(cs.Depth(), 1);
  cs.Unlock();
  EXPECT_EQ(cs.Owner(), CCriticalSection::kNoOwner);
}

namespace {

class PassThread : public CThread {
 public:
  ~PassThread() override { Stop(); }
  int Run() override {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
      size_t size = 0;
      pthread_attr_getstacksize(&attr, &size);
      m_nStack = size;
      pthread_attr_destroy(&attr);
    }
    while (!WaitForStop(33)) ++m_nPasses;
    return 7;
  }
  std::atomic<int> m_nPasses{0};
  std::atomic<size_t> m_nStack{0};
};

}  // namespace

class ThreadTest : public HeadlessTest {};

TEST_F(ThreadTest, RunsOnTheClockStopsAndStartsAgain) {
  PassThread t;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    t.m_nPasses = 0;
    ASSERT_EQ(t.Start(), 0);
    EXPECT_TRUE(t.IsRunning());
    EXPECT_EQ(t.Start(), 1);  // already running
    // Each 33 ms of the clock is one pass of the body.
    EXPECT_TRUE(Eventually([&] {
      Platform().Advance(33);
      return t.m_nPasses >= 3;
    }));
    t.Stop();
    EXPECT_FALSE(t.IsRunning());
    EXPECT_EQ(t.ExitCode(), 7);
    EXPECT_GE(t.m_nStack.load(), CThread::kStackSize);
    t.Stop();  // a second Stop does nothing
  }
}

namespace {

// Reads its own id and running state first thing, before any wait.
class SelfAwareThread : public CThread {
 public:
  ~SelfAwareThread() override { Stop(); }
  int Run() override {
    m_nSeenId = ThreadId();
    m_nOwnId = plat::CurrentThreadId();
    m_bSeenRunning = IsRunning();
    while (!WaitForStop(33)) {
    }
    return 0;
  }
  uint32_t m_nSeenId = 0;
  uint32_t m_nOwnId = 0;
  bool m_bSeenRunning = false;
};

}  // namespace

TEST_F(ThreadTest, TheBodyKnowsItsIdAndHandleAtOnce) {
  for (int i = 0; i < 20; ++i) {
    SCOPED_TRACE(i);
    SelfAwareThread t;
    ASSERT_EQ(t.Start(), 0);
    const uint32_t id = t.ThreadId();
    t.Stop();
    EXPECT_NE(id, 0u);
    EXPECT_EQ(t.m_nSeenId, id);
    EXPECT_EQ(t.m_nOwnId, id);
    EXPECT_TRUE(t.m_bSeenRunning);
    EXPECT_EQ(t.ThreadId(), 0u);  // no thread runs any more
  }
}

TEST_F(ThreadTest, StopOnANeverStartedThreadReturnsAtOnce) {
  PassThread t;
  t.Stop();
  EXPECT_FALSE(t.IsRunning());
  EXPECT_EQ(t.m_nPasses, 0);
}

class EventTest : public HeadlessTest {};

TEST_F(EventTest, ResetKindsAndWaitAny) {
  CEvent autoEv(false, false);
  CEvent manualEv(true, true);
  ASSERT_TRUE(autoEv.IsValid());
  EXPECT_FALSE(autoEv.Wait(0));
  autoEv.Set();
  EXPECT_TRUE(autoEv.Wait(0));
  EXPECT_FALSE(autoEv.Wait(0));  // taken by the first wait
  EXPECT_TRUE(manualEv.Wait(0));
  EXPECT_TRUE(manualEv.Wait(0));

  CEvent* both[] = {&autoEv, &manualEv};
  EXPECT_EQ(CEvent::WaitAny(both, 2, 0), 1);
  manualEv.Reset();
  EXPECT_EQ(CEvent::WaitAny(both, 2, 0), plat::kWaitTimeout);
  autoEv.Set();
  EXPECT_EQ(CEvent::WaitAny(both, 2, 0), 0);
}

TEST_F(EventTest, TimeOutFollowsTheVirtualClock) {
  CEvent ev(true, false);
  const uint32_t start = Platform().Now();
  std::atomic<int> result{-1};
  std::thread waiter([&] { result = ev.Wait(100) ? 1 : 0; });
  EXPECT_TRUE(Eventually([&] {
    Platform().Advance(10);
    return result.load() != -1;
  }));
  waiter.join();
  EXPECT_EQ(result.load(), 0);
  EXPECT_GE(Platform().Now() - start, 100u);
}
