// The engine core's main loop on the virtual clock: the pump's pacing, the
// frame step and its tick, the input dispatch, the quit question and the
// menu commands.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/app_base.h"
#include "app/qel_base.h"
#include "frame/key_manager.h"
#include "frame/menu.h"
#include "frame/window.h"
#include "graphics/effects/effect_queue.h"
#include "graphics/screen/screen_coords.h"
#include "scenario/backlog/backlog.h"
#include "scenario/message/choice.h"
#include "platform/text/sjis.h"
#include "scenario/window/message_window.h"
#include "scenario/message/msg_system.h"
#include "scenario/message/pending.h"
#include "scenario/saved/settings.h"
#include "scenario/message/text_mode.h"
#include "tests/app/app_test_fixture.h"

namespace {

// Scan codes the tests hold.
constexpr uint8_t kDikReturn = 0x1C, kDikSpace = 0x39, kDikDown = 0xD0, kDikLeft = 0xCB, kDikRight = 0xCD,
                  kDikShift = 0x2A, kDikCtrl = 0x1D, kDikZ = 0x2C, kDikX = 0x2D, kDikC = 0x2E,
                  kDikV = 0x2F;

// The frame procedure of these tests: counts its calls and, while
// s_nStepsLeft is positive, asks to step again at once, each step taking
// s_nStepMs of virtual time. With s_bPromptAgain each step brings the script
// to its next prompt.
int s_nCalls = 0;
int s_nStepsLeft = 0;
uint32_t s_nStepMs = 0;
bool s_bPromptAgain = false;
plat::HeadlessPlatform* s_pPlatform = nullptr;

void CountingFrameProc() {
  ++s_nCalls;
  if (s_bPromptAgain) g_nPending = PND_PROMPT;
  if (s_nStepMs) s_pPlatform->Advance(s_nStepMs);
  if (s_nStepsLeft > 0) {
    --s_nStepsLeft;
    CoreState()->m_bStepAgain = 1;
  }
}

// Records every sleep and every wait for events of the pump.
class SleepLog : public plat::HeadlessPlatform {
 public:
  void Sleep(uint32_t ms) override {
    sleeps.push_back(ms);
    HeadlessPlatform::Sleep(ms);
  }
  void WaitForEvents(uint32_t ms) override {
    waits.push_back(ms);
    HeadlessPlatform::WaitForEvents(ms);
  }
  std::vector<uint32_t> sleeps;
  std::vector<uint32_t> waits;
};

// The log in use as the platform, with a shown and active window, for one scope.
class ActiveSleepLog : public SleepLog {
 public:
  ActiveSleepLog() : m_pPrevious(&plat::Get()) {
    plat::Set(this);
    plat::WindowDesc desc;
    desc.className = "T";
    desc.width = 200;
    desc.height = 100;
    desc.proc = [](HWND, uint32_t, WPARAM, LPARAM) -> LRESULT { return 0; };
    hwnd = CreateWindow(desc);
    ShowWindow(hwnd, SW_SHOW);
    SetForegroundWindow(hwnd);
    Activate(true);
    plat::Message m;
    while (PeekMessage(&m)) DispatchMessage(m);  // what showing it posted
  }
  ~ActiveSleepLog() override {
    DestroyWindow(hwnd);
    plat::Set(m_pPrevious);
  }
  HWND hwnd = nullptr;

 private:
  plat::IPlatform* m_pPrevious;
};

class CoreLoopTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_EQ(g_App.Init(), 1);
    m_pCore = g_App.m_pQelBase;
    m_hWnd = Platform().MainWindow();
    s_pPlatform = &Platform();
    s_nCalls = s_nStepsLeft = 0;
    s_bPromptAgain = false;
    s_nStepMs = 0;
    g_pfnFrameProc = CountingFrameProc;
    m_Window = CMsgWindow{};
    g_ppMsgWnd = m_apWindow;
    g_nMsgWndCount = 1;
    g_nCurMsgWnd = 0;
  }
  void TearDown() override {
    g_ppMsgWnd = nullptr;
    g_nMsgWndCount = 0;
    g_nCurMsgWnd = -1;
    g_nPending = 0;
    g_nSkipState = 1;
    g_nTextMode = 0;
    AppTest::TearDown();
  }
  void Hold(std::initializer_list<uint8_t> keys, bool down) {
    for (uint8_t k : keys) Platform().SetKey(k, down);
  }
  // Pumps until the queue is empty (bounded).
  void Pump() {
    for (int i = 0; i < 100 && Platform().QueuedMessages() > 0; ++i) m_pCore->PumpOnce();
  }

  CQelBase* m_pCore = nullptr;
  HWND m_hWnd = nullptr;
  CMsgWindow m_Window{};
  CMsgWindow* m_apWindow[1] = {&m_Window};
};

}  // namespace

TEST_F(CoreLoopTest, PumpSleepsOneMillisecondZeroAfterALongPassAndThirtyInTheBackground) {
  ActiveSleepLog log;
  ASSERT_NE(log.hwnd, nullptr);
  ASSERT_NE(log.GetActiveWindow(), nullptr);

  m_pCore->m_dwLastPass = log.Now();
  EXPECT_EQ(m_pCore->PumpOnce(), 1);
  log.Advance(33);  // exactly 33 ms is not a long pass
  m_pCore->PumpOnce();
  log.Advance(34);
  m_pCore->PumpOnce();
  EXPECT_EQ(m_pCore->m_dwLastPass, log.Now());
  log.Activate(false);
  m_pCore->PumpOnce();
  log.Advance(100);  // in the background the pass length does not matter
  m_pCore->PumpOnce();
  EXPECT_EQ(log.sleeps, (std::vector<uint32_t>{1, 1, 0, 30, 30}));

  m_pCore->m_bQuit = 1;
  EXPECT_EQ(m_pCore->PumpOnce(), 0);
  m_pCore->m_bQuit = 0;
}

TEST_F(CoreLoopTest, WhileOnlyThePlayerOrTimeCanMoveTheGameOnThePumpWaitsForEventsUntilTheTick) {
  struct Case {
    const char* what;
    uint32_t pending;
    int32_t effect;  // slot 0's code
    int autoMode;
    int frameDue;
    uint32_t sinceTick;
    bool posted;       // a message waits
    uint32_t waitLeft;  // of a timed wait
    std::vector<uint32_t> waits;
    std::vector<uint32_t> sleeps;
  } cases[] = {
      {"pause", PND_PAUSE, 0, 0, 1, 10, false, 0, {23}, {}},
      {"prompt", PND_PROMPT, 0, 0, 1, 0, false, 0, {33}, {}},
      {"page prompt", PND_FPROMPT, 0, 0, 1, 10, false, 0, {23}, {}},
      {"choice", PND_SLCT, 0, 0, 1, 10, false, 0, {23}, {}},
      {"button wait", PND_BTNWAIT, 0, 0, 1, 10, false, 0, {23}, {}},
      {"timed wait", PND_TIMEWAIT, 0, 0, 1, 10, false, 5000, {23}, {}},
      {"timed wait in auto mode", PND_TIMEWAIT, 0, 1, 1, 10, false, 5000, {23}, {}},
      {"timed wait ending before the tick", PND_TIMEWAIT, 0, 0, 1, 10, false, 7, {7}, {}},
      {"timed wait over", PND_TIMEWAIT, 0, 0, 1, 10, false, 0, {}, {1}},
      {"timed wait with an effect", PND_TIMEWAIT, 2, 0, 1, 10, false, 5000, {}, {1}},
      {"typing", PND_MSG, 75, 0, 1, 10, false, 0, {}, {1}},
      {"an effect", PND_PAUSE, 1, 0, 1, 10, false, 0, {}, {1}},
      {"auto mode", PND_PROMPT, 0, 1, 1, 10, false, 0, {}, {1}},
      {"no frame step this pass", PND_PAUSE, 0, 0, 0, 10, false, 0, {}, {1}},
      {"the tick is due", PND_PAUSE, 0, 0, 1, 33, false, 0, {}, {1}},
      {"a message was taken", PND_PAUSE, 0, 0, 1, 10, true, 0, {}, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ActiveSleepLog log;
    g_nPending = c.pending;
    g_EffectQueue[0].nCode = c.effect;
    g_bAutoMode = c.autoMode;
    g_bFrameDue = c.frameDue;
    const uint32_t start = log.Now();
    g_dwWaitStart = start - 100;
    g_dwWaitTime = 100 + c.waitLeft;
    m_pCore->m_dwLastTick = start - c.sinceTick;
    m_pCore->m_dwLastPass = start;
    log.sleeps.clear();
    if (c.posted) log.PostMessage(log.hwnd, WM_USER + 7, 0, 0);
    EXPECT_EQ(m_pCore->PumpOnce(), 1);
    EXPECT_EQ(log.waits, c.waits);
    EXPECT_EQ(log.sleeps, c.sleeps);
    if (!c.waits.empty()) {
      EXPECT_EQ(log.Now() - start, c.waits[0]);  // in one pass
    }
  }
  g_EffectQueue[0].nCode = 0;
  g_bAutoMode = 0;
  g_dwWaitStart = g_dwWaitTime = 0;
}

TEST_F(CoreLoopTest, ATimedWaitWakesTwiceATickAndTheScriptResumesAtItsEnd) {
  ActiveSleepLog log;
  g_pfnFrameProc = MsgFrameTick;  // the script: "pause"
  g_nSkipState = 1;
  g_nPending = PND_TIMEWAIT;
  const uint32_t start = log.Now();
  g_dwWaitStart = start;
  g_dwWaitTime = 500;
  g_bFrameDue = 1;
  m_pCore->m_dwLastTick = m_pCore->m_dwLastPass = start;
  int passes = 0;
  while (g_nPending == PND_TIMEWAIT && passes < 1000) {
    ++passes;
    m_pCore->PumpOnce();
    m_pCore->DispatchInput();
    m_pCore->StepFrame();
  }
  EXPECT_EQ(log.Now() - start, 500u);
  EXPECT_EQ(g_nPending, PND_PAUSE);  // the next line ran at once
  EXPECT_LE(passes, 2 * (500 / 33 + 1) + 1);
}

TEST_F(CoreLoopTest, AnInputEndsTheIdleWaitAndTheTickKeepsItsPace) {
  ActiveSleepLog log;
  g_nPending = PND_PAUSE;
  g_bFrameDue = 1;
  const uint32_t start = log.Now();
  m_pCore->m_dwLastTick = m_pCore->m_dwLastPass = start;
  log.At(start + 5, [&log] { log.SetKey(kDikReturn, true); });
  m_pCore->PumpOnce();
  EXPECT_EQ(log.Now() - start, 5u);
  log.SetKey(kDikReturn, false);

  // Waiting, a second takes two passes a tick, and every tick runs on time.
  int passes = 0;
  std::vector<uint32_t> ticks;
  m_pCore->m_dwLastTick = log.Now();
  const uint32_t from = log.Now();
  while (log.Now() - from < 990) {
    ++passes;
    m_pCore->PumpOnce();
    m_pCore->DispatchInput();
    m_pCore->StepFrame();
    if (ticks.empty() || m_pCore->m_dwLastTick - from != ticks.back()) ticks.push_back(m_pCore->m_dwLastTick - from);
  }
  EXPECT_LE(passes, 61);
  for (size_t i = 1; i < ticks.size(); ++i) EXPECT_LE(ticks[i] - ticks[i - 1], 35u) << i;
}

TEST_F(CoreLoopTest, TheTickRunsWhenever33MillisecondsHavePassed) {
  struct Case {
    uint32_t passMs;  // virtual time of one pass
    std::vector<uint32_t> ticks;  // elapsed times at which the tick ran
  } cases[] = {
      {10, {40, 80, 120, 160}},
      {20, {40, 80, 120, 160}},
      {33, {33, 66, 99, 132, 165}},
      {50, {50, 100, 150}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.passMs);
    const uint32_t start = Platform().Now();
    m_pCore->m_dwLastTick = start;
    std::vector<uint32_t> ticks;
    while (Platform().Now() - start + c.passMs <= 170) {
      Platform().Advance(c.passMs);
      g_bFrameDue = 1;
      m_pCore->StepFrame();
      if (m_pCore->m_dwLastTick != start && (ticks.empty() || m_pCore->m_dwLastTick - start != ticks.back()))
        ticks.push_back(m_pCore->m_dwLastTick - start);
    }
    EXPECT_EQ(ticks, c.ticks);
  }
}

TEST_F(CoreLoopTest, AFrameStepRunsOnEverySecondPassWhileTheScriptWaits) {
  g_bFrameDue = 0;
  for (int i = 0; i < 6; ++i) m_pCore->StepFrame();
  EXPECT_EQ(s_nCalls, 3);
}

TEST_F(CoreLoopTest, TheScriptRunsLineAfterLineUntilItWaitsOrASecondHasPassed) {
  struct Case {
    int stepsAgain;
    uint32_t stepMs;
    int abort;
    int calls;     // frame procedure calls of the one pass
    int frameDue;  // afterwards
  } cases[] = {
      {3, 0, 0, 4, 0},       // the fourth call waits
      {100, 100, 0, 10, 1},  // a script that never waits yields after a second...
      {5, 250, 0, 4, 1},
      {3, 0, 1, 1, 0},       // the return to the title stops the pass
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stepsAgain * 1000 + c.stepMs);
    s_nCalls = 0;
    s_nStepsLeft = c.stepsAgain;
    s_nStepMs = c.stepMs;
    m_pCore->m_bAbortStep = c.abort;
    g_bFrameDue = 1;
    m_pCore->StepFrame();
    EXPECT_EQ(s_nCalls, c.calls);
    EXPECT_EQ(g_bFrameDue, c.frameDue);
    EXPECT_EQ(m_pCore->m_bAbortStep, 0);
  }
  // ...and goes on at the next pass.
  s_nCalls = 0;
  s_nStepsLeft = 2;
  s_nStepMs = 0;
  g_bFrameDue = 1;
  m_pCore->StepFrame();
  EXPECT_EQ(s_nCalls, 3);
}

TEST_F(CoreLoopTest, OneInputActsPerPassInTheTableOrder) {
  enum Seen { kNothing, kHeld, kSkipOn, kWheel };
  struct Case {
    const char* name;
    std::vector<uint8_t> keys;
    int textMode;
    uint32_t pending;
    int shown;  // the message window
    int skip;
    Seen seen;
  } cases[] = {
      {"V at a prompt toggles skip", {kDikV}, 1, PND_PROMPT, 1, 1, kSkipOn},
      {"V at a choice", {kDikV}, 1, PND_SLCT, 1, 1, kHeld},  // skip stays off at a choice
      {"V without a prompt", {kDikV}, 1, 0, 1, 1, kNothing},
      {"V with skipping not allowed", {kDikV}, 1, PND_PROMPT, 1, 0, kHeld},
      {"C opens the backlog", {kDikC}, 1, PND_FPROMPT, 1, 1, kWheel},
      {"C before V", {kDikC, kDikV}, 1, PND_PROMPT, 1, 1, kWheel},
      {"X before C", {kDikX, kDikC}, 1, PND_PROMPT, 1, 1, kHeld},
      {"Z without a shown window ends the pass", {kDikZ, kDikV}, 1, PND_PROMPT, 0, 1, kNothing},
      {"X without a shown window ends the pass", {kDikX, kDikV}, 1, PND_PROMPT, 0, 1, kNothing},
      {"left ends the pass", {kDikLeft, kDikV}, 1, PND_PROMPT, 1, 1, kNothing},
      {"right ends the pass", {kDikRight, kDikC}, 1, PND_PROMPT, 1, 1, kNothing},
      {"Shift ends the pass", {kDikShift, kDikV}, 1, PND_PROMPT, 1, 1, kNothing},
      {"left before Ctrl", {kDikLeft, kDikCtrl}, 1, PND_PROMPT, 1, 1, kNothing},
      {"right before Ctrl", {kDikRight, kDikCtrl}, 1, PND_PROMPT, 1, 1, kNothing},
      {"Shift before Ctrl", {kDikShift, kDikCtrl}, 1, PND_PROMPT, 1, 1, kNothing},
      {"decide in text mode 0 does nothing", {kDikReturn, kDikV}, 0, PND_PROMPT, 1, 1, kNothing},
      {"decide in text mode 3 does nothing", {kDikReturn, kDikV}, 3, PND_PROMPT, 1, 1, kNothing},
      {"decide in text mode 1 acts", {kDikReturn, kDikV}, 1, PND_PROMPT, 1, 1, kHeld},
      {"down before V", {kDikDown, kDikV}, 2, PND_PROMPT, 1, 1, kHeld},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_nTextMode = c.textMode;
    g_nPending = c.pending;
    g_nSkipState = c.skip;
    m_Window.m_nShown = static_cast<uint8_t>(c.shown);
    for (uint8_t k : c.keys) Platform().SetKey(k, true);
    const uint32_t release = Platform().Now() + 200;
    Platform().At(release, [this, &c] {
      for (uint8_t k : c.keys) Platform().SetKey(k, false);
    });
    m_pCore->DispatchInput();
    const bool held = Platform().Now() >= release;
    const bool wheel = Platform().QueuedMessages() > 0;
    Seen seen = kNothing;
    if (g_nSkipState == 8)
      seen = kSkipOn;
    else if (wheel)
      seen = kWheel;
    else if (held)
      seen = kHeld;
    EXPECT_EQ(seen, c.seen);
    // An input that acts waits for its release; one that does not leaves the time alone.
    EXPECT_EQ(held, c.seen != kNothing);
    // Whatever is left is released and taken.
    while (Platform().Now() < release) Platform().Advance(10);
    m_pCore->PumpOnce();
    Pump();
    m_pCore->StepFrame();
    EXPECT_EQ(g_App.m_pKeyManager->m_nWheel, 0u);
  }
}

// A click or key stroke whose press and release both come within one pump (a
// touchpad tap) still acts, once.
TEST_F(CoreLoopTest, APressReleasedWithinOnePumpStillActsOnce) {
  g_nTextMode = 1;
  m_Window.m_nShown = 1;
  POINT inside{100, 100};
  ASSERT_TRUE(Platform().ClientToScreen(m_hWnd, &inside));
  Platform().SetCursor(inside.x, inside.y);
  Pump();  // nothing else waits
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse);
    g_nPending = PND_PAUSE;
    Platform().At(Platform().Now(), [this, mouse] {
      for (const bool down : {true, false}) {
        if (mouse) {
          Platform().SetMouseButton(0, down);
        } else {
          Platform().SetKey(kDikReturn, down);
        }
      }
    });
    m_pCore->PumpOnce();
    m_pCore->DispatchInput();
    EXPECT_EQ(g_nPending, 0u);
    g_nPending = PND_PAUSE;
    m_pCore->PumpOnce();
    m_pCore->DispatchInput();
    EXPECT_EQ(g_nPending, PND_PAUSE);
  }
}

TEST_F(CoreLoopTest, HoldingCtrlSkipsWhileTheScriptAndOtherInputsGoOn) {
  g_nTextMode = 1;
  g_nPending = PND_PROMPT;
  m_Window.m_nShown = 1;
  g_nSkipState = 4;  // skipping while held: every prompt the script reaches is passed
  s_bPromptAgain = true;
  Platform().SetKey(kDikCtrl, true);
  const uint32_t start = Platform().Now();
  Platform().At(start + 100, [this] { Platform().SetKey(kDikV, true); });
  Platform().At(start + 150, [this] { Platform().SetKey(kDikV, false); });
  Platform().At(start + 400, [this] { Platform().SetKey(kDikCtrl, false); });
  m_pCore->DispatchInput();
  EXPECT_GE(Platform().Now(), start + 400);
  EXPECT_GT(s_nCalls, 10);  // the frame steps went on every pass
  // V acted while Ctrl was held: skip mode went on, and the release of Ctrl
  // leaves it (only the held skip returns to 1).
  EXPECT_EQ(g_nSkipState, 8);

  g_nSkipState = 4;
  Platform().SetKey(kDikCtrl, true);
  Platform().At(Platform().Now() + 50, [this] { Platform().SetKey(kDikCtrl, false); });
  m_pCore->DispatchInput();
  EXPECT_EQ(g_nSkipState, 1);
}

TEST_F(CoreLoopTest, TheQuitQuestionDecidesTheClose) {
  struct Case {
    int answer;
    bool closed;
  } cases[] = {{IDCANCEL, false}, {IDOK, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Platform().ExpectBox(c.answer);
    Platform().Close();
    Pump();
    const std::vector<plat::HeadlessPlatform::Box> boxes = Platform().Boxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(plat::SjisToUtf8(boxes.back().text), "終了してもよろしいですか？");
    EXPECT_EQ(plat::SjisToUtf8(boxes.back().caption), "確認");
    EXPECT_EQ(boxes.back().type, static_cast<uint32_t>(MB_OKCANCEL));
    EXPECT_EQ(boxes.back().owner, m_hWnd);
    EXPECT_EQ(Platform().MainWindow() == nullptr, c.closed);
    EXPECT_EQ(m_pCore->m_bQuit, c.closed ? 1 : 0);
    EXPECT_EQ(g_App.m_nState, c.closed ? 4 : 1);
  }
  // After the window is gone every pump and wait ends at once.
  EXPECT_EQ(m_pCore->PumpOnce(), 0);
  Platform().SetKey(kDikDown, true);
  const uint32_t before = Platform().Now();
  EXPECT_EQ(m_pCore->WaitRelease(KEY_DOWN, 0), 1);
  EXPECT_LE(Platform().Now() - before, 30u);  // one pass
  Platform().SetKey(kDikDown, false);
}

TEST_F(CoreLoopTest, MenuCommands) {
  // Quit and back to title ask first (in the system box while the game's
  // own has no pictures); the version box names the game.
  Platform().ExpectBox(IDCANCEL);
  EXPECT_TRUE(Platform().ChooseMenu(IDM_QUIT));
  Pump();
  ASSERT_EQ(Platform().Boxes().size(), 1u);
  EXPECT_NE(Platform().MainWindow(), nullptr);

  Platform().ExpectBox(IDCANCEL);
  EXPECT_TRUE(Platform().ChooseMenu(IDM_BACK_TO_TITLE));
  Pump();
  ASSERT_EQ(Platform().Boxes().size(), 2u);
  EXPECT_EQ(plat::SjisToUtf8(Platform().Boxes()[1].text), "タイトルに戻ります。よろしいですか？");
  EXPECT_EQ(plat::SjisToUtf8(Platform().Boxes()[1].caption), "確認");
  EXPECT_EQ(Platform().Boxes()[1].type, static_cast<uint32_t>(MB_OKCANCEL));

  Platform().ExpectBox(IDOK);
  EXPECT_TRUE(Platform().ChooseMenu(IDM_VERSION));
  Pump();
  const std::vector<plat::HeadlessPlatform::Box> boxes = Platform().Boxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(plat::SjisToUtf8(boxes[2].caption), "バージョン情報");
  EXPECT_EQ(boxes[2].text, "Ver.1.00\nYorvane");
  EXPECT_EQ(g_App.m_bDialogOpen, 0);
}

TEST_F(CoreLoopTest, TheClickThatActivatesTheWindowDoesNotReachTheGame) {
  POINT inside{100, 100};
  ASSERT_TRUE(Platform().ClientToScreen(m_hWnd, &inside));
  Platform().SetCursor(inside.x, inside.y);
  struct Case {
    const char* name;
    std::function<void(bool)> hold;
  } cases[] = {
      {"Enter", [this](bool down) { Platform().SetKey(kDikReturn, down); }},
      {"left button", [this](bool down) { Platform().SetMouseButton(0, down); }},
      {"Space", [this](bool down) { Platform().SetKey(kDikSpace, down); }},
      {"right button", [this](bool down) { Platform().SetMouseButton(1, down); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.hold(true);
    const uint32_t release = Platform().Now() + 120;
    Platform().At(release, [&c] { c.hold(false); });
    Platform().SendMessage(m_hWnd, WM_ACTIVATE, WA_CLICKACTIVE, 0);
    EXPECT_GE(Platform().Now(), release);
  }
}

// The wheel's handler pumps (the backlog's page waits for two frames): a notch
// that arrives meanwhile is the next pass's.
TEST_F(CoreLoopTest, ANotchThatArrivesWhileTheWheelIsHandledIsKept) {
  g_nTextMode = 1;
  g_nPending = PND_PROMPT;
  m_Window.m_nShown = 1;
  AddBacklogEntry("a");
  Platform().PostMessage(m_hWnd, WM_MOUSEWHEEL, 0x10000, 0);
  Platform().PostMessage(m_hWnd, WM_MOUSEWHEEL, 0x20000, 0);
  m_pCore->PumpOnce();
  ASSERT_EQ(g_App.m_pKeyManager->m_nWheel, 0x10000u);
  m_pCore->StepFrame();
  ASSERT_EQ(g_nPending, PND_BACKLOG);  // the first notch opened the backlog
  EXPECT_EQ(g_App.m_pKeyManager->m_nWheel, 0x20000u);
}

// After the save or the load screen, a choice has the cursor on its first line.
TEST_F(CoreLoopTest, AfterTheSaveOrLoadScreenAChoiceHasTheCursorOnItsFirstLine) {
  m_pCore->m_bSaveEnabled = 1;
  m_pCore->m_bLoadEnabled = 1;
  g_nTextMode = 1;
  m_Window.m_nShown = 1;
  m_Window.m_nX = 100;
  m_Window.m_nY = 300;
  *g_apChoice[0] = CChoice{20, 40, 300, 25, {}};
  g_nChoiceCount = 1;
  for (const uint8_t key : {kDikZ, kDikX}) {
    SCOPED_TRACE(key);
    g_nPending = PND_SLCT;
    SetCursorGamePosXY(700, 50);
    Platform().SetKey(key, true);
    Platform().At(Platform().Now() + 50, [this, key] { Platform().SetKey(key, false); });
    m_pCore->DispatchInput();
    POINT at{};
    GetCursorGamePos(&at);
    EXPECT_EQ(at.x, 100 + 20 + 4);
    EXPECT_EQ(at.y, 300 + 40 + 25 - 5);
  }
  g_nChoiceCount = 0;
}

TEST_F(CoreLoopTest, LeavingTheMenuPumpsAtLeastOnce) {
  // Nothing held: one pass, which takes the message waiting.
  Platform().PostMessage(m_hWnd, WM_NULL, 0, 0);
  Platform().SendMessage(m_hWnd, WM_EXITMENULOOP, 0, 0);
  EXPECT_EQ(Platform().QueuedMessages(), 0u);
  // Decide held: passes until it is released.
  Platform().SetKey(kDikReturn, true);
  const uint32_t release = Platform().Now() + 80;
  Platform().At(release, [this] { Platform().SetKey(kDikReturn, false); });
  Platform().SendMessage(m_hWnd, WM_EXITMENULOOP, 0, 0);
  EXPECT_GE(Platform().Now(), release);
}

TEST_F(AppTest, TheGameRunsItsScriptForTenVirtualSeconds) {
  WriteStartScript("title(\"灯台\")\nwait(5000)\nmemo(\"二\")\nwait(5000)\nexit\npause\n");
  const uint32_t start = Platform().Now();
  std::string titleMidway;
  Platform().At(start + 2000, [this, &titleMidway] { titleMidway = Platform().WindowTitle(Platform().MainWindow()); });
  Platform().ExpectBox(IDOK);  // the quit question the script's exit asks
  EXPECT_EQ(QelMain(), 0);
  const uint32_t elapsed = Platform().Now() - start;
  EXPECT_GE(elapsed, 10000u);
  EXPECT_LT(elapsed, 11000u);
  EXPECT_EQ(plat::SjisToUtf8(titleMidway), "灯台");
  ASSERT_EQ(Platform().Boxes().size(), 1u);
  EXPECT_EQ(Platform().MainWindow(), nullptr);
}
