#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "frame/error_box.h"
#include "frame/message_pump.h"
#include "frame/win_hook.h"
#include "frame/worker_thread.h"
#include "platform/system/thread.h"
#include "tests/support/eventually.h"
#include "tests/support/client_window.h"

namespace {

// Notes the thread each window message arrives on, in a plain vector: a message
// delivered on another thread is a race the thread checker sees as well.
class ThreadLogHook : public IWinHook {
 public:
  LRESULT OnMessage(HWND, uint32_t msg, WPARAM, LPARAM) override {
    m_Threads.push_back(plat::CurrentThreadId());
    return 0;
  }
  std::vector<uint32_t> m_Threads;
};

// Shows one error at once, and a second one once the main thread pumps.
class ErrorThread : public CThread {
 public:
  ~ErrorThread() override { Stop(); }
  int Run() override {
    ShowError("first");
    m_bFirstReturned = true;
    while (!m_bPumping && !WaitForStop(0)) std::this_thread::yield();
    ShowError("second");
    m_bSecondReturned = true;
    return 0;
  }
  std::atomic<bool> m_bFirstReturned{false};
  std::atomic<bool> m_bPumping{false};
  std::atomic<bool> m_bSecondReturned{false};
};

}  // namespace

class ErrorBoxThreadTest : public ClientWindowTest {};

TEST_F(ErrorBoxThreadTest, AWorkersBoxIsShownByTheMainThreadAndTheWorkerGoesOn) {
  ThreadLogHook log;
  m_pWindow->Hooks().Add(&log);
  // Without the focus the window would hear of a raise at once: on the
  // worker's thread if the box raised it there.
  Platform().SetFocus(nullptr);
  log.m_Threads.clear();
  Platform().ExpectBox(IDOK);
  Platform().ExpectBox(IDOK);

  ErrorThread worker;
  ASSERT_EQ(worker.Start(), 0);
  // The worker does not wait for the main thread to show its box.
  ASSERT_TRUE(Eventually([&] { return worker.m_bFirstReturned.load(); }));
  EXPECT_TRUE(Platform().Boxes().empty());

  worker.m_bPumping = true;
  uint32_t lastPass = Platform().Now();
  ASSERT_TRUE(Eventually([&] {
    if (Platform().Boxes().size() >= 2 && worker.m_bSecondReturned) return true;
    PumpOneMessage(&lastPass);
    return false;
  }));
  worker.Stop();
  PumpOneMessage(&lastPass);  // a box handed over after the last pass
  m_pWindow->Hooks().Remove(&log);

  const auto boxes = Platform().Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  const char* texts[] = {"first", "second"};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(boxes[i].text, texts[i]);
    EXPECT_EQ(boxes[i].caption, "QEL");
    EXPECT_TRUE(boxes[i].deferred);
    EXPECT_EQ(boxes[i].owner, Hwnd());
  }
  EXPECT_EQ(Platform().DeferredBoxes(), 0u);
  const uint32_t main = plat::CurrentThreadId();
  for (uint32_t thread : log.m_Threads) EXPECT_EQ(thread, main);
}
