#include <pthread.h>

#include <atomic>
#include <cstring>
#include <set>

#include "platform/system/thread.h"
#include "tests/support/headless_fixture.h"

namespace {

size_t OwnStackSize() {
  pthread_attr_t attr;
  size_t size = 0;
  if (pthread_getattr_np(pthread_self(), &attr) == 0) {
    pthread_attr_getstacksize(&attr, &size);
    pthread_attr_destroy(&attr);
  }
  return size;
}

// Uses about `depth` * 64 KiB of stack.
__attribute__((noinline)) int Deep(int depth) {
  volatile char block[64 * 1024];
  std::memset(const_cast<char*>(block), depth, sizeof block);
  return depth == 0 ? block[7] : Deep(depth - 1) + block[depth];
}

TEST(Thread, GetsTheStackItAskedFor) {
  for (size_t want : {size_t{2} << 20, size_t{256} << 10}) {
    size_t seen = 0;
    plat::Thread t;
    ASSERT_TRUE(t.Start([&] { seen = OwnStackSize(); }, want));
    t.Join();
    // The C library may hand over a larger stack from its cache, never a smaller one.
    EXPECT_GE(seen, want);
    EXPECT_EQ(t.StackSize(), want);
  }
}

TEST(Thread, TwoMebibyteStackHoldsOneAndAHalf) {
#if defined(__SANITIZE_THREAD__)
  // ThreadSanitizer keeps about 800 KiB of per-thread state in the thread's
  // static TLS, which the C library carves out of the stack.
  GTEST_SKIP() << "the sanitizer's own state takes part of the stack";
#endif
  int result = -1;
  plat::Thread t;
  ASSERT_TRUE(t.Start([&] { result = Deep(24); }, size_t{2} << 20));
  t.Join();
  EXPECT_GE(result, 0);
}

TEST(Thread, IdsAreDistinctAndKnownAtOnce) {
  std::set<uint32_t> ids{plat::CurrentThreadId()};
  EXPECT_EQ(plat::CurrentThreadId(), *ids.begin());  // stable on one thread
  for (int i = 0; i < 4; ++i) {
    std::atomic<uint32_t> inside{0};
    plat::Thread t;
    ASSERT_TRUE(t.Start([&] { inside = plat::CurrentThreadId(); }, 1 << 20));
    const uint32_t id = t.Id();
    EXPECT_TRUE(t.Running());
    EXPECT_FALSE(t.Start([] {}, 1 << 20));  // one body at a time
    t.Join();
    t.Join();
    EXPECT_FALSE(t.Running());
    EXPECT_EQ(inside.load(), id);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, 0xFFFFFFFFu);
    EXPECT_TRUE(ids.insert(id).second);
  }
}

TEST(Thread, TheBodyMayAskForItsOwnStateAtOnce) {
  for (int i = 0; i < 20; ++i) {
    plat::Thread t;
    uint32_t seenId = 0;
    bool seenRunning = false;
    ASSERT_TRUE(t.Start([&] {
      seenId = t.Id();
      seenRunning = t.Running();
    }, 1 << 20));
    const uint32_t id = t.Id();
    t.Join();
    EXPECT_EQ(seenId, id);
    EXPECT_TRUE(seenRunning);
  }
}

TEST(Thread, RestartsAfterJoinAndJoinsOnDestruction) {
  std::atomic<int> runs{0};
  {
    plat::Thread t;
    ASSERT_TRUE(t.Start([&] { ++runs; }, 1 << 20));
    t.Join();
    ASSERT_TRUE(t.Start([&] { ++runs; }, 1 << 20));
  }
  EXPECT_EQ(runs.load(), 2);
}

}  // namespace
