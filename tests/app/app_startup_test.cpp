#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/app_base.h"
#include "frame/key_manager.h"
#include "frame/menu.h"
#include "app/qel_base.h"
#include "graphics/screen/screen_mode.h"
#include "frame/sjis_text.h"
#include "frame/window.h"
#include "tests/app/app_test_fixture.h"
#include "graphics/image/image_buffer.h"
#include "graphics/screen/virtual_screen.h"
#include "scenario/saved/settings.h"
#include "scenario/saved/system_data.h"
#include "scenario/script/named_constants.h"

namespace {

// Swallows every message: shows whether a later hook is reached.
struct Witness : IWinHook {
  LRESULT OnMessage(HWND, uint32_t msg, WPARAM, LPARAM) override {
    messages.push_back(msg);
    return 0;
  }
  std::vector<uint32_t> messages;
};

// What the window system is asked while the window goes (the close is
// confirmed): the saved files as they stood when the window was hidden, and
// every placement from then on.
class TeardownLog : public plat::HeadlessPlatform {
 public:
  bool ShowWindow(HWND hwnd, int command) override {
    if (command == SW_HIDE && g_App.m_nState == 3 && !hidden) {
      hidden = true;
      if (onHide) onHide();
    }
    return HeadlessPlatform::ShowWindow(hwnd, command);
  }
  bool SetWindowPos(HWND hwnd, bool topmost, int x, int y, int cx, int cy) override {
    if (hidden) ++placementsAfterHide;
    return HeadlessPlatform::SetWindowPos(hwnd, topmost, x, y, cx, cy);
  }
  bool SetWindowTopmost(HWND hwnd, bool topmost) override {
    if (hidden) topmostAfterHide = topmost ? 1 : 0;
    return HeadlessPlatform::SetWindowTopmost(hwnd, topmost);
  }
  std::function<void()> onHide;
  bool hidden = false;
  int placementsAfterHide = 0;
  int topmostAfterHide = -1;  // -1: not asked
};

}  // namespace

TEST_F(AppTest, StartsWithTheCentredWindowAndItsMenu) {
  ASSERT_EQ(g_App.Init(), 1);
  EXPECT_EQ(g_App.m_nState, 1);
  HWND hwnd = Platform().MainWindow();
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(g_hMainWnd, hwnd);
  EXPECT_EQ(Platform().WindowTitle(hwnd), "Yorvane");
  RECT client;
  ASSERT_TRUE(Platform().GetClientRect(hwnd, &client));
  EXPECT_EQ(client.right - client.left, 1024);
  EXPECT_EQ(client.bottom - client.top, 600);
  EXPECT_TRUE(Platform().HasMenu(hwnd));
  EXPECT_TRUE(Platform().IsWindowVisible(hwnd));
  EXPECT_EQ(Platform().GetFocus(), hwnd);
  EXPECT_FALSE(Platform().ImeEnabled(hwnd));
  EXPECT_EQ(g_App.m_pKeyManager->m_nAreaWidth, 1024);
  EXPECT_EQ(g_App.m_pKeyManager->m_nAreaHeight, 600);
  EXPECT_EQ(g_App.m_pDDraw != nullptr, true);
  EXPECT_TRUE(Platform().Boxes().empty());
#if defined(__x86_64__)
  EXPECT_EQ(CheckCpu(), 4);
  EXPECT_EQ(g_App.m_bUseMmx, 1);
#endif

  // g_App comes first: what it swallows reaches no later hook.
  Witness witness;
  g_App.m_pWindow->Hooks().Add(&witness);
  EXPECT_EQ(Platform().SendMessage(hwnd, WM_NCLBUTTONDOWN, HTSYSMENU, 0), 1);
  EXPECT_TRUE(witness.messages.empty());
  Platform().SendMessage(hwnd, WM_NCLBUTTONDOWN, HTCAPTION, 0);
  EXPECT_EQ(witness.messages, std::vector<uint32_t>{WM_NCLBUTTONDOWN});
  g_App.m_pWindow->Hooks().Remove(&witness);
}

TEST_F(AppTest, WindowIsCentredOnTheDesktop) {
  struct Case {
    int desktopW, desktopH;
  } cases[] = {{1920, 1080}, {1366, 768}, {800, 600}, {1031, 646}};
  const RECT outer = Platform().AdjustWindowRect(RECT{0, 0, 1024, 600},
                                                 0x82CA0000u, true);
  const int w = outer.right - outer.left;
  const int h = outer.bottom - outer.top;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desktopW);
    Platform().SetDesktopSize(c.desktopW, c.desktopH);
    ASSERT_EQ(g_App.Init(), 1);
    RECT r;
    ASSERT_TRUE(Platform().GetWindowRect(Platform().MainWindow(), &r));
    EXPECT_EQ(r.left, c.desktopW > w ? (c.desktopW - w) / 2 : 0);
    EXPECT_EQ(r.top, c.desktopH > h ? (c.desktopH - h) / 2 : 0);
    EXPECT_EQ(r.right - r.left, w);
    EXPECT_EQ(r.bottom - r.top, h);
    g_App.Exit();
  }
}

TEST_F(AppTest, TimerPeriodChoosesTheTimeSource) {
  struct Case {
    uint32_t minPeriod;
    int coarse;
  } cases[] = {{1, 0}, {9, 0}, {10, 1}, {16, 1}};
  for (const Case& c : cases) {
    Platform().SetTimerMinPeriod(c.minPeriod);
    ASSERT_EQ(g_App.Init(), 1);
    EXPECT_EQ(g_App.m_bCoarseTimer, c.coarse) << c.minPeriod;
    g_App.Exit();
  }
}

TEST_F(AppTest, ProgramRunsUntilTheWindowIsClosed) {
  const uint32_t start = Platform().Now();
  Platform().At(start + 500, [this] { Platform().Close(); });
  Platform().ExpectBox(IDOK);  // the quit question
  EXPECT_EQ(QelMain(), 0);
  EXPECT_EQ(Platform().MainWindow(), nullptr);
  EXPECT_EQ(g_App.m_nState, 4);
  EXPECT_EQ(Platform().QuitCode(), 0);
  EXPECT_EQ(g_App.m_pWindow, nullptr);
  EXPECT_EQ(g_App.m_pQelBase, nullptr);
  EXPECT_EQ(g_App.m_hMutex, nullptr);
  EXPECT_GE(Platform().Now() - start, 500u);
}

// The read marks and the settings are on disk before the window is touched,
// so that nothing the window system says then, nor a display that is gone,
// loses them; the window is hidden and leaves the top without a move or a
// size. Full screen, so that it stood on top.
TEST_F(AppTest, TheExitWritesItsFilesBeforeTheWindowGoesAndNeitherMovesNorSizesIt) {
  SetEnv("QEL_SCREEN_MODE", "1");
  TeardownLog log;
  plat::IPlatform* previous = &plat::Get();
  plat::Set(&log);
  std::vector<uint8_t> settingsAtHide, settingsThen, marksAtHide;
  log.onHide = [&] {
    settingsAtHide = ReadFile("save/system.dat");
    settingsThen = SystemDataImage();
    marksAtHide = ReadFile("save/readal.dat");
  };
  log.At(log.Now() + 300, [&log] {
    g_nTextSpeed = g_nTextSpeed == 3 ? 2 : 3;  // a setting the run changed
    log.Close();
  });
  log.ExpectBox(IDOK);  // the quit question
  const int code = QelMain();
  plat::Set(previous);
  EXPECT_EQ(code, 0);
  ASSERT_TRUE(log.hidden);
  EXPECT_EQ(settingsAtHide, settingsThen);
  EXPECT_FALSE(marksAtHide.empty());
  EXPECT_EQ(log.placementsAfterHide, 0);
  EXPECT_EQ(log.topmostAfterHide, 0);
}

// A start-up step that fails shows its message and leaves only what came
// before it; the teardown releases that much and no more.
struct FailCase {
  int step;
  const char8_t* message;  // nullptr: none
  int created;             // objects that exist after the failure, in creation order
};

class AppFailureTest : public AppTest, public ::testing::WithParamInterface<FailCase> {};

namespace {

// The teardown of a full start-up in window mode (no presenter).
constexpr CAppBase::TeardownStep kFullTeardown[] = {
    CAppBase::kTearWindow, CAppBase::kTearDDraw,      CAppBase::kTearKeyManager,
    CAppBase::kTearMutex,  CAppBase::kTearCore,       CAppBase::kTearCharaCheck,
    CAppBase::kTearDrawRect,
};

// Index in creation order (FailCase::created) of the object a step gives
// back; the lock is taken before any object.
int ObjectOf(CAppBase::TeardownStep step) {
  switch (step) {
    case CAppBase::kTearWindow: return 0;
    case CAppBase::kTearDDraw: return 1;
    case CAppBase::kTearKeyManager: return 2;
    case CAppBase::kTearCharaCheck: return 3;
    case CAppBase::kTearDrawRect: return 4;
    case CAppBase::kTearCore: return 5;
    default: return -1;
  }
}

}  // namespace

TEST_P(AppFailureTest, TeardownAfterAFailedStep) {
  const FailCase& tc = GetParam();
  g_App.m_nFailStep = tc.step;
  if (tc.message) Platform().ExpectBox(IDOK);
  EXPECT_EQ(g_App.Init(), 0);
  EXPECT_EQ(g_App.m_nState, 0);

  std::vector<plat::HeadlessPlatform::Box> boxes = Platform().Boxes();
  if (tc.message) {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, SjisText(tc.message));
    EXPECT_EQ(boxes[0].caption, "QEL");
    EXPECT_EQ(boxes[0].type, static_cast<uint32_t>(MB_ICONEXCLAMATION));
  } else {
    EXPECT_TRUE(boxes.empty());
  }
  const bool exists[] = {g_App.m_pWindow != nullptr,     g_App.m_pDDraw != nullptr,
                         g_App.m_pKeyManager != nullptr, g_App.m_pCharaCheck != nullptr,
                         g_App.m_pDrawRect != nullptr,   g_App.m_pQelBase != nullptr};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(exists[i], i < tc.created) << "object " << i;
  EXPECT_NE(g_App.m_hMutex, nullptr);
  if (tc.step >= CAppBase::kStepCoreScreens) {
    // The core released what it had made before it gave up.
    EXPECT_EQ(g_pVsFront, nullptr);
    EXPECT_EQ(g_pImageBuf, nullptr);
    EXPECT_EQ(g_pConstList, nullptr);
    EXPECT_EQ(g_App.m_pQelBase->m_pBackBuffer, nullptr);
    EXPECT_EQ(Platform().QuitCode(), 0);
  }

  std::vector<CAppBase::TeardownStep> steps;
  g_App.m_OnTeardownStep = [&steps](CAppBase::TeardownStep step) { steps.push_back(step); };

  g_App.Exit();
  EXPECT_EQ(g_App.m_pWindow, nullptr);
  EXPECT_EQ(g_App.m_pDDraw, nullptr);
  EXPECT_EQ(g_App.m_pKeyManager, nullptr);
  EXPECT_EQ(g_App.m_pCharaCheck, nullptr);
  EXPECT_EQ(g_App.m_pDrawRect, nullptr);
  EXPECT_EQ(g_App.m_pQelBase, nullptr);
  EXPECT_EQ(g_App.m_hMutex, nullptr);
  EXPECT_EQ(Platform().MainWindow(), nullptr);
  // What was made is given back in the fixed order, and nothing else.
  std::vector<CAppBase::TeardownStep> expected;
  for (CAppBase::TeardownStep step : kFullTeardown)
    if (tc.created > ObjectOf(step)) expected.push_back(step);
  EXPECT_EQ(steps, expected);
  steps.clear();
  g_App.Exit();  // a second teardown finds nothing left
  EXPECT_TRUE(steps.empty());
  g_App.m_OnTeardownStep = nullptr;

  // The lock was given back: a start-up now succeeds.
  g_App.m_nFailStep = CAppBase::kStepNone;
  EXPECT_EQ(g_App.Init(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, AppFailureTest,
    ::testing::Values(
        FailCase{CAppBase::kStepWindowNew, u8"Window Class の作成に失敗しました", 0},
        FailCase{CAppBase::kStepWindowCreate, u8"ウィンドウの作成に失敗しました。", 1},
        FailCase{CAppBase::kStepDDrawNew, u8"DirectDrawクラスの作成に失敗しました。", 1},
        FailCase{CAppBase::kStepDDrawCreate, u8"DirectDrawクラスの初期化に失敗しました。", 2},
        FailCase{CAppBase::kStepKeyManagerNew, u8"キーマネージャークラスの作成に失敗しました。", 2},
        FailCase{CAppBase::kStepKeyManagerInit, u8"キーマネージャークラスの初期化に失敗しました。", 3},
        FailCase{CAppBase::kStepCharaCheckNew, u8"キャラ識別チェッククラスの作成に失敗しました。", 3},
        FailCase{CAppBase::kStepDrawRectNew, u8"DrawRectクラスの作成に失敗しました。", 4},
        FailCase{CAppBase::kStepQelBaseNew, u8"QELクラスの作成に失敗しました。", 5},
        FailCase{CAppBase::kStepQelBaseInit, nullptr, 6},
        // The screens' own message comes from their creation, which the test skips.
        FailCase{CAppBase::kStepCoreScreens, nullptr, 6},
        FailCase{CAppBase::kStepCoreBuffers, u8"作業用メモリの確保に失敗しました。", 6},
        FailCase{CAppBase::kStepCoreBackBuffer, u8"各モードのセカンダリサーフェース生成に失敗しました", 6}),
    [](const auto& info) { return "step" + std::to_string(info.param.step); });

TEST_F(AppTest, TeardownGivesBackTheLockBeforeTheInstalledCopyStarts) {
  struct Case {
    int redirect;
    std::vector<CAppBase::TeardownStep> steps;
  };
  const Case cases[] = {
      {0, {std::begin(kFullTeardown), std::end(kFullTeardown)}},
      {1,
       {CAppBase::kTearWindow, CAppBase::kTearDDraw, CAppBase::kTearKeyManager, CAppBase::kTearMutex,
        CAppBase::kTearInstalledCopy, CAppBase::kTearCore, CAppBase::kTearCharaCheck,
        CAppBase::kTearDrawRect}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.redirect);
    ASSERT_EQ(g_App.Init(), 1);
    g_App.m_pQelBase->m_bRedirect = c.redirect;
    std::vector<CAppBase::TeardownStep> steps;
    g_App.m_OnTeardownStep = [&steps](CAppBase::TeardownStep step) { steps.push_back(step); };
    g_App.Exit();
    g_App.m_OnTeardownStep = nullptr;
    EXPECT_EQ(steps, c.steps);
  }
}

TEST_F(AppTest, SecondInstanceEndsAtOnceWithoutWindowOrMessage) {
  ASSERT_EQ(g_App.Init(), 1);
  const size_t windowsBefore = Platform().MainWindow() != nullptr ? 1 : 0;
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child has a copy of the platform; it must not touch it beyond step 1.
    CAppBase second;
    const uint32_t before = Platform().Now();
    int rc = second.Init();
    const bool quiet = Platform().Boxes().empty() && Platform().Now() == before;
    second.Exit();
    _exit(rc == 0 && quiet ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(windowsBefore, 1u);

  // Once the first instance ends, the next one starts.
  g_App.Exit();
  child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    plat::SingleInstance* lock = nullptr;
    int rc = AcquireSingleInstance(&lock);
    delete lock;
    _exit(rc == 1 ? 0 : 1);
  }
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A player who starts the game from the desktop sees no stderr: a lock that
// cannot be made is said in a box, with no window yet to own it.
TEST_F(AppTest, ALockThatCannotBeMadeEndsTheStartWithABox) {
  std::filesystem::create_directory(TempDir() + "_Q_E_L_1_9_.lock");  // in the lock's place
  Platform().ExpectBox(IDOK);
  testing::internal::CaptureStderr();
  EXPECT_EQ(g_App.Init(), 0);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Platform().MainWindow(), nullptr);
  const std::vector<plat::HeadlessPlatform::Box> boxes = Platform().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].owner, nullptr);
  EXPECT_EQ(boxes[0].caption, "QEL");
  EXPECT_EQ(boxes[0].text.rfind(SjisText(u8"多重起動防止ロックの作成に失敗しました。\n"), 0), 0u);
  EXPECT_NE(boxes[0].text.find("_Q_E_L_1_9_.lock: "), std::string::npos) << boxes[0].text;  // and why
}

TEST_F(AppTest, ShowLastErrorReportsOnlyARealError) {
  struct Case {
    int error;
    const char8_t* text;
  } cases[] = {{0, nullptr}, {2, u8"LastErrorコード No.2"}, {13, u8"LastErrorコード No.13"}};
  for (const Case& c : cases) {
    if (c.text) Platform().ExpectBox(IDOK);
    const size_t before = Platform().Boxes().size();
    errno = c.error;
    ShowLastError();
    std::vector<plat::HeadlessPlatform::Box> boxes = Platform().Boxes();
    ASSERT_EQ(boxes.size(), before + (c.text ? 1 : 0)) << c.error;
    if (c.text) {
      EXPECT_EQ(boxes.back().text, SjisText(c.text));
      EXPECT_EQ(boxes.back().caption, "QEL");
      EXPECT_EQ(boxes.back().owner, nullptr);  // before the window exists
    }
  }
}
