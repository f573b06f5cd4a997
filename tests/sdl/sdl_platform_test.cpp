// The real platform on SDL's offscreen driver: window geometry as the engine
// sets it up, the message queue, SDL events turned into window messages, the
// drawn menu bar, message boxes that answer themselves, and the key map.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/key_map.h"
#include "platform/sdl/menu_bar.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sjis.h"

namespace {

constexpr uint32_t kGameStyle = 0x82CA0000u;  // popup, clip children, caption, system menu, minimise box
constexpr int kBar = plat::MenuBar::kHeight;

// Messages the window procedure saw, for every test in turn.
std::vector<plat::Message> g_Seen;

LRESULT RecordingProc(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) {
  g_Seen.push_back(plat::Message{hwnd, msg, w, l});
  return plat::Get().DefWindowProc(hwnd, msg, w, l);
}

// IsIconic as the handler of SC_RESTORE saw it (-1 not heard); with
// g_bSwallowRestore the handler keeps the request from DefWindowProc.
int g_IconicAtRestore = -1;
bool g_bSwallowRestore = false;

LRESULT RestoreWatchingProc(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) {
  if (msg == WM_SYSCOMMAND && (w & 0xFFF0) == SC_RESTORE) {
    g_IconicAtRestore = plat::Get().IsIconic(hwnd) ? 1 : 0;
    if (g_bSwallowRestore) return 1;
  }
  return RecordingProc(hwnd, msg, w, l);
}

std::string Sjis(const char8_t* utf8) {
  return plat::Utf8ToSjis(reinterpret_cast<const char*>(utf8));
}

// "System" with back-to-title and quit, "Help" with the version item.
plat::Menu GameMenu() {
  plat::Menu menu;
  menu.popups.push_back({Sjis(u8"システム"), {{112, Sjis(u8"タイトルに戻る")},
                                              {113, Sjis(u8"ゲームの終了")}}});
  menu.popups.push_back({Sjis(u8"ヘルプ"), {{111, Sjis(u8"バージョン情報 ...")}}});
  return menu;
}

class SdlPlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    unsetenv("QEL_AUTO_ANSWER");
    g_Seen.clear();
    m_pPlatform = std::make_unique<plat::SdlPlatform>();
    plat::Set(m_pPlatform.get());
    ASSERT_TRUE(m_pPlatform->VideoReady());
    ASSERT_TRUE(m_pPlatform->Unattended());
  }
  void TearDown() override {
    m_pPlatform.reset();
    plat::Set(nullptr);
  }

  plat::SdlPlatform& P() { return *m_pPlatform; }

  // The main window as the engine makes it: outer 1024 x 600 with the menu,
  // then sized so that the client area is 1024 x 600, shown.
  HWND MakeGameWindow(plat::WindowProc proc = RecordingProc) {
    plat::WindowDesc desc;
    desc.className = "QEL";
    desc.title = "Yorvane";
    desc.style = kGameStyle;
    desc.width = 1024;
    desc.height = 600;
    desc.menu = &m_Menu;
    desc.proc = proc;
    HWND hwnd = P().CreateWindow(desc);
    if (hwnd == nullptr) return nullptr;
    RECT outer = P().AdjustWindowRect(RECT{0, 0, 1024, 600}, kGameStyle, true);
    P().SetWindowPos(hwnd, false, 100, 50, outer.right - outer.left, outer.bottom - outer.top);
    P().ShowWindow(hwnd, SW_SHOW);
    return hwnd;
  }

  // Everything queued now, in order.
  std::vector<plat::Message> Drain() {
    std::vector<plat::Message> out;
    plat::Message m;
    while (P().PeekMessage(&m)) out.push_back(m);
    return out;
  }
  // The queued messages, without the activation and paint traffic of showing.
  std::vector<uint32_t> DrainIds() {
    std::vector<uint32_t> ids;
    for (const plat::Message& m : Drain()) {
      if (m.message != WM_PAINT && m.message != WM_ACTIVATE && m.message != WM_ACTIVATEAPP) {
        ids.push_back(m.message);
      }
    }
    return ids;
  }

  // Takes and dispatches everything queued now, as the engine's pump does.
  void DispatchAll() {
    plat::Message m;
    while (P().PeekMessage(&m)) P().DispatchMessage(m);
  }

  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  static void PushWindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    Push(e);
  }
  static void PushKey(SDL_Scancode sc, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = sc;
    Push(e);
  }
  static void PushButton(uint8_t button, bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    Push(e);
  }
  static void PushClick(int x, int y) {
    PushButton(SDL_BUTTON_LEFT, true, x, y);
    PushButton(SDL_BUTTON_LEFT, false, x, y);
  }
  static void PushMotion(int x, int y, int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = dx;
    e.motion.yrel = dy;
    Push(e);
  }
  static void PushWheel(int notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(e);
  }

  // Window coordinates of the middle of item `i` of the first popup, whatever
  // the font: the list hangs under the first caption, which starts at x 0.
  static int ItemY(int i) { return kBar + 2 + i * plat::MenuBar::kItemHeight + 10; }

  plat::Menu m_Menu = GameMenu();
  std::unique_ptr<plat::SdlPlatform> m_pPlatform;
};

TEST_F(SdlPlatformTest, GameWindowKeepsItsClientAreaThroughStyleAndMenuChanges) {
  HWND hwnd = MakeGameWindow();
  ASSERT_NE(hwnd, nullptr);
  EXPECT_TRUE(P().IsWindowVisible(hwnd));
  EXPECT_TRUE(P().HasMenu(hwnd));
  EXPECT_EQ(P().GetWindowStyle(hwnd), kGameStyle);

  RECT outer = P().AdjustWindowRect(RECT{0, 0, 1024, 600}, kGameStyle, true);
  RECT client, window;
  ASSERT_TRUE(P().GetClientRect(hwnd, &client));
  ASSERT_TRUE(P().GetWindowRect(hwnd, &window));
  EXPECT_EQ(client.right - client.left, 1024);
  EXPECT_EQ(client.bottom - client.top, 600);
  EXPECT_EQ(window.right - window.left, outer.right - outer.left);
  EXPECT_EQ(window.bottom - window.top, outer.bottom - outer.top);
  EXPECT_EQ(window.left, 100);
  EXPECT_EQ(window.top, 50);

  // The client's origin lies under the frame and the menu bar; the two
  // conversions undo each other.
  POINT p{0, 0};
  ASSERT_TRUE(P().ClientToScreen(hwnd, &p));
  EXPECT_EQ(p.x, 100 - outer.left);
  EXPECT_EQ(p.y, 50 - outer.top);
  ASSERT_TRUE(P().ScreenToClient(hwnd, &p));
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);

  // Detaching the menu keeps the window's size, as Windows does: the client
  // area takes the bar's rows; the engine then places it anew.
  P().SetMenu(hwnd, nullptr);
  EXPECT_FALSE(P().HasMenu(hwnd));
  P().GetClientRect(hwnd, &client);
  EXPECT_EQ(client.bottom, 600 + kBar);
  RECT bare = P().AdjustWindowRect(RECT{0, 0, 1024, 600}, kGameStyle, false);
  EXPECT_EQ((outer.bottom - outer.top) - (bare.bottom - bare.top), kBar);

  // Full screen: a borderless popup covering the desktop is all client area.
  int deskW = P().GetSystemMetric(plat::Metric::ScreenWidth);
  int deskH = P().GetSystemMetric(plat::Metric::ScreenHeight);
  ASSERT_GT(deskW, 0);
  ASSERT_GT(deskH, 0);
  P().SetWindowStyle(hwnd, WS_POPUP | WS_CLIPCHILDREN);
  RECT full = P().AdjustWindowRect(RECT{0, 0, deskW, deskH}, WS_POPUP, false);
  EXPECT_EQ(full.right - full.left, deskW);
  EXPECT_EQ(full.bottom - full.top, deskH);
  P().SetWindowPos(hwnd, true, 0, 0, deskW, deskH);
  P().GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, deskW);
  EXPECT_EQ(client.bottom, deskH);

  // Back to the window with its menu: the engine's order of calls (place,
  // then attach) ends at a 1024 x 600 client area again.
  P().SetWindowStyle(hwnd, kGameStyle);
  P().SetWindowPos(hwnd, false, 10, 10, outer.right - outer.left, outer.bottom - outer.top);
  P().SetMenu(hwnd, &m_Menu);
  P().GetClientRect(hwnd, &client);
  EXPECT_EQ(client.right, 1024);
  EXPECT_EQ(client.bottom, 600);
  EXPECT_EQ(P().GetSystemMetric(plat::Metric::MenuHeight), kBar);
}

// The SDL window behind the platform's one window.
SDL_Window* TheSdlWindow() {
  for (Uint32 id = 1; id < 64; ++id)
    if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
  return nullptr;
}

bool InFullScreenState() {
  SDL_Window* w = TheSdlWindow();
  return w != nullptr && (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

// Full screen is the window system's full-screen state, which the window
// manager honours at (0, 0) at the screen's size: asked for when the
// captionless window is placed at its display's rectangle, as the engine's
// last step in does; left for a caption or another placement. The menu bar
// comes and goes inside it.
TEST_F(SdlPlatformTest, FullScreenIsTheWindowSystemsFullScreenState) {
  HWND hwnd = MakeGameWindow();
  ASSERT_NE(hwnd, nullptr);
  const int deskW = P().GetSystemMetric(plat::Metric::ScreenWidth);
  const int deskH = P().GetSystemMetric(plat::Metric::ScreenHeight);
  const RECT outer = P().AdjustWindowRect(RECT{0, 0, 1024, 600}, kGameStyle, true);
  for (int round = 0; round < 2; ++round) {  // started, then again after the way back
    SCOPED_TRACE(round);
    P().SetMenu(hwnd, nullptr);
    P().SetWindowStyle(hwnd, WS_POPUP | WS_CLIPCHILDREN);
    P().SetWindowPos(hwnd, true, 0, 0, deskW, deskH + kBar);  // with the menu's rows: not yet
    EXPECT_FALSE(InFullScreenState());
    P().SetWindowPos(hwnd, true, 0, 0, deskW, deskH);
    EXPECT_TRUE(InFullScreenState());
    RECT window, client;
    ASSERT_TRUE(P().GetWindowRect(hwnd, &window));
    EXPECT_EQ(window.left, 0);
    EXPECT_EQ(window.top, 0);
    EXPECT_EQ(window.right, deskW);
    EXPECT_EQ(window.bottom, deskH);
    POINT origin{0, 0};
    ASSERT_TRUE(P().ClientToScreen(hwnd, &origin));
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(origin.y, 0);
    P().SetMenu(hwnd, &m_Menu);
    ASSERT_TRUE(P().GetClientRect(hwnd, &client));
    EXPECT_EQ(client.bottom, deskH - kBar);
    EXPECT_TRUE(InFullScreenState());
    P().SetMenu(hwnd, nullptr);

    // The way back: the caption takes it out, and the window is placed anew.
    P().SetWindowStyle(hwnd, kGameStyle);
    EXPECT_FALSE(InFullScreenState());
    P().SetWindowPos(hwnd, false, 100, 50, outer.right - outer.left, outer.bottom - outer.top);
    P().SetMenu(hwnd, &m_Menu);
    ASSERT_TRUE(P().GetClientRect(hwnd, &client));
    EXPECT_EQ(client.right, 1024);
    EXPECT_EQ(client.bottom, 600);
  }
  // Without a caption, another placement takes it out as well.
  P().SetWindowStyle(hwnd, WS_POPUP);
  P().SetWindowPos(hwnd, true, 0, 0, deskW, deskH);
  ASSERT_TRUE(InFullScreenState());
  P().SetWindowPos(hwnd, true, 10, 10, 640, 480);
  EXPECT_FALSE(InFullScreenState());
}

TEST_F(SdlPlatformTest, DestroyWindowSendsDestroyOnceAndForgetsTheWindow) {
  HWND hwnd = MakeGameWindow();
  ASSERT_NE(hwnd, nullptr);
  ASSERT_FALSE(g_Seen.empty());
  EXPECT_EQ(g_Seen.front().message, WM_CREATE);
  EXPECT_TRUE(P().ShowWindow(hwnd, SW_SHOW));  // it was visible already
  P().PostMessage(hwnd, WM_USER + 1, 3, 0);

  int data = 0;
  P().SetWindowUserData(hwnd, &data);
  EXPECT_EQ(P().GetWindowUserData(hwnd), &data);
  g_Seen.clear();
  ASSERT_TRUE(P().DestroyWindow(hwnd));
  ASSERT_EQ(g_Seen.size(), 1u);
  EXPECT_EQ(g_Seen[0].message, WM_DESTROY);

  EXPECT_FALSE(P().DestroyWindow(hwnd));
  RECT r;
  EXPECT_FALSE(P().GetClientRect(hwnd, &r));
  EXPECT_FALSE(P().IsWindowVisible(hwnd));
  EXPECT_EQ(P().GetWindowUserData(hwnd), nullptr);
  EXPECT_EQ(P().GetActiveWindow(), nullptr);
  EXPECT_FALSE(P().PostMessage(hwnd, WM_USER + 1, 4, 0));
  // What was posted to it is gone; a quit message is nobody's and stays.
  P().PostQuitMessage(7);
  std::vector<plat::Message> left = Drain();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].message, WM_QUIT);
  EXPECT_EQ(left[0].wParam, 7u);

  // A new window gets a new handle: the old one stays dead.
  HWND again = MakeGameWindow();
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, hwnd);
  EXPECT_FALSE(P().GetClientRect(hwnd, &r));
}

TEST_F(SdlPlatformTest, TheCloseButtonAsksWithCloseAndDefaultHandlingDestroys) {
  HWND hwnd = MakeGameWindow();
  ASSERT_NE(hwnd, nullptr);
  Drain();
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  plat::Message m;
  ASSERT_TRUE(P().PeekMessage(&m));
  EXPECT_EQ(m.message, WM_CLOSE);
  EXPECT_EQ(m.hwnd, hwnd);
  g_Seen.clear();
  P().DispatchMessage(m);
  ASSERT_EQ(g_Seen.size(), 2u);
  EXPECT_EQ(g_Seen[0].message, WM_CLOSE);
  EXPECT_EQ(g_Seen[1].message, WM_DESTROY);
  EXPECT_FALSE(P().IsWindowVisible(hwnd));
}

TEST_F(SdlPlatformTest, ASignalDestroysTheWindowWithoutAsking) {
  HWND hwnd = MakeGameWindow();
  ASSERT_NE(hwnd, nullptr);
  Drain();
  g_Seen.clear();
  SDL_Event quit{};
  quit.type = SDL_QUIT;  // what SIGINT and SIGTERM turn into
  Push(quit);
  plat::Message m;
  P().PeekMessage(&m);
  ASSERT_EQ(g_Seen.size(), 1u);
  EXPECT_EQ(g_Seen[0].message, WM_DESTROY);
  EXPECT_FALSE(P().IsWindowVisible(hwnd));
}

TEST_F(SdlPlatformTest, ASignalBeforeTheWindowEndsItOnceItExists) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  Drain();
  HWND hwnd = MakeGameWindow();
  ASSERT_NE(hwnd, nullptr);
  g_Seen.clear();
  Drain();
  ASSERT_FALSE(g_Seen.empty());
  EXPECT_EQ(g_Seen.back().message, WM_DESTROY);
}

// The main thread's wait for events ends early for an input, and for what
// other threads hand it: a message, a cursor warp, a box, a frame.
TEST_F(SdlPlatformTest, TheWaitForEventsEndsForInputAndForOtherThreads) {
  HWND hwnd = MakeGameWindow();
  ASSERT_NE(hwnd, nullptr);
  Drain();
  constexpr uint32_t kLong = 60000;
  uint32_t start = P().Now();
  PushKey(SDL_SCANCODE_A, true);
  P().WaitForEvents(kLong);
  EXPECT_LT(P().Now() - start, kLong);
  uint8_t keys[256];
  P().GetKeyboardState(keys);
  EXPECT_EQ(keys[0x1E], 0x80);  // DIK_A, translated by the wait itself
  PushKey(SDL_SCANCODE_A, false);
  Drain();

  std::vector<uint32_t> frame(16, 0xFFFFFF);
  const struct {
    const char* what;
    std::function<void()> fromAnotherThread;
  } cases[] = {
      {"message", [&] { P().PostMessage(hwnd, WM_USER + 5, 0, 0); }},
      {"warp", [&] { P().SetCursorPos(300, 200); }},
      {"box", [&] { P().MessageBox(hwnd, "x", "y", MB_OK); }},
      {"frame", [&] {
         P().UploadRect(frame.data(), 16, RECT{0, 0, 4, 4});
         P().PresentPicture(hwnd, RECT{0, 0, 1024, 600});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    start = P().Now();
    std::thread other([&] {
      P().Sleep(20);  // most likely while the main thread waits; before is fine too
      c.fromAnotherThread();
    });
    P().WaitForEvents(kLong);
    other.join();
    EXPECT_LT(P().Now() - start, kLong);
    Drain();
  }
}

TEST_F(SdlPlatformTest, MessagesPostedFromAnotherThreadArriveInOrder) {
  HWND hwnd = MakeGameWindow();
  ASSERT_NE(hwnd, nullptr);
  Drain();
  constexpr int kCount = 2000;
  std::atomic<bool> done{false};
  std::thread poster([&] {
    for (int i = 0; i < kCount; ++i) P().PostMessage(hwnd, WM_USER + 1, i, -i);
    done = true;
  });
  std::vector<plat::Message> got;
  plat::Message m;
  // Taken one by one while the other thread still posts.
  while (static_cast<int>(got.size()) < kCount) {
    bool wasDone = done;
    if (P().PeekMessage(&m)) {
      if (m.message == WM_USER + 1) got.push_back(m);
    } else if (wasDone) {
      break;
    }
  }
  poster.join();
  ASSERT_EQ(static_cast<int>(got.size()), kCount);
  for (int i = 0; i < kCount; ++i) {
    ASSERT_EQ(got[i].wParam, static_cast<WPARAM>(i));
    ASSERT_EQ(got[i].lParam, -i);
    ASSERT_EQ(got[i].hwnd, hwnd);
  }
}

TEST_F(SdlPlatformTest, PaintComesWhenTheQueueIsEmptyAndOnlyOnce) {
  HWND hwnd = MakeGameWindow();
  ASSERT_NE(hwnd, nullptr);
  P().PostMessage(hwnd, WM_USER + 1, 0, 0);
  std::vector<plat::Message> first = Drain();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.back().message, WM_PAINT);
  int paints = 0;
  for (const plat::Message& m : first) paints += m.message == WM_PAINT;
  EXPECT_EQ(paints, 1);
  EXPECT_TRUE(Drain().empty());
  P().InvalidateRect(hwnd);
  P().InvalidateRect(hwnd);
  std::vector<plat::Message> second = Drain();
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].message, WM_PAINT);
}

TEST_F(SdlPlatformTest, ShownWindowIsActiveWithoutAWindowManager) {
  HWND hwnd = MakeGameWindow();
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(P().GetActiveWindow(), hwnd);
  EXPECT_EQ(P().GetFocus(), hwnd);
  std::vector<plat::Message> msgs = Drain();
  ASSERT_GE(msgs.size(), 2u);
  EXPECT_EQ(msgs[0].message, WM_ACTIVATEAPP);
  EXPECT_EQ(msgs[0].wParam, 1u);
  EXPECT_EQ(msgs[1].message, WM_ACTIVATE);
  EXPECT_EQ(LOWORD(msgs[1].wParam), WA_ACTIVE);

  // Losing the focus: inactive first, then the application, and input stops.
  PushKey(SDL_SCANCODE_RETURN, true);
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  Push(lost);
  msgs = Drain();
  ASSERT_GE(msgs.size(), 3u);
  EXPECT_EQ(msgs[msgs.size() - 2].message, WM_ACTIVATE);
  EXPECT_EQ(LOWORD(msgs[msgs.size() - 2].wParam), WA_INACTIVE);
  EXPECT_EQ(msgs.back().message, WM_ACTIVATEAPP);
  EXPECT_EQ(msgs.back().wParam, 0u);
  EXPECT_EQ(P().GetActiveWindow(), nullptr);
  uint8_t keys[256];
  P().GetKeyboardState(keys);
  EXPECT_EQ(keys[0x1C], 0);
}

TEST_F(SdlPlatformTest, KeysReachTheKeyStateAndTheKeyMessages) {
  HWND hwnd = MakeGameWindow();
  ASSERT_NE(hwnd, nullptr);
  Drain();
  PushKey(SDL_SCANCODE_Z, true);
  PushKey(SDL_SCANCODE_KP_ENTER, true);
  std::vector<plat::Message> msgs = Drain();
  ASSERT_EQ(msgs.size(), 2u);
  EXPECT_EQ(msgs[0].message, WM_KEYDOWN);
  EXPECT_EQ(msgs[0].wParam, static_cast<WPARAM>('Z'));
  EXPECT_EQ((static_cast<uint32_t>(msgs[0].lParam) >> 16) & 0xFF, 0x2Cu);
  EXPECT_EQ(msgs[1].wParam, 0x0Du);                                // VK_RETURN
  EXPECT_NE(static_cast<uint32_t>(msgs[1].lParam) & (1u << 24), 0u);  // extended key
  uint8_t keys[256];
  P().GetKeyboardState(keys);
  EXPECT_EQ(keys[0x2C], 0x80);
  EXPECT_EQ(keys[0x9C], 0x80);
  EXPECT_EQ(keys[0x1C], 0);
  PushKey(SDL_SCANCODE_Z, false);
  msgs = Drain();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].message, WM_KEYUP);
  EXPECT_NE(static_cast<uint32_t>(msgs[0].lParam) & (1u << 31), 0u);
  P().GetKeyboardState(keys);
  EXPECT_EQ(keys[0x2C], 0);
  EXPECT_EQ(keys[0x9C], 0x80);
}

TEST_F(SdlPlatformTest, MouseMessagesCarryClientCoordinatesAndTheWheelItsNotches) {
  HWND hwnd = MakeGameWindow();
  ASSERT_NE(hwnd, nullptr);
  Drain();
  PushMotion(300, 200 + kBar, 5, -3);
  PushMotion(310, 210 + kBar, 10, 10);  // moves merge: only the newest position counts
  PushButton(SDL_BUTTON_LEFT, true, 310, 210 + kBar);
  std::vector<plat::Message> msgs = Drain();
  ASSERT_EQ(msgs.size(), 2u);
  EXPECT_EQ(msgs[0].message, WM_MOUSEMOVE);
  EXPECT_EQ(msgs[0].lParam, (210 << 16) | 310);
  EXPECT_EQ(msgs[1].message, WM_LBUTTONDOWN);
  EXPECT_EQ(msgs[1].lParam, (210 << 16) | 310);
  EXPECT_EQ(msgs[1].wParam & 0x1, 1u);  // MK_LBUTTON

  plat::MouseState s = P().GetMouseState();
  EXPECT_EQ(s.dx, 15);
  EXPECT_EQ(s.dy, 7);
  EXPECT_EQ(s.buttons[0], 0x80);
  EXPECT_EQ(s.buttons[1], 0);

  // The cursor in screen coordinates agrees with the client coordinates.
  POINT cursor;
  ASSERT_TRUE(P().GetCursorPos(&cursor));
  ASSERT_TRUE(P().ScreenToClient(hwnd, &cursor));
  EXPECT_EQ(cursor.x, 310);
  EXPECT_EQ(cursor.y, 210);

  struct Case {
    int notches;
    uint16_t high;
  };
  for (Case c : {Case{1, 120}, Case{-1, 0xFF88}, Case{2, 240}}) {
    PushWheel(c.notches);
    msgs = Drain();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].message, WM_MOUSEWHEEL);
    EXPECT_EQ(HIWORD(msgs[0].wParam), c.high) << c.notches;
    EXPECT_LE(msgs[0].wParam, 0xFFFFFFFFu);  // a 32-bit value, as Windows builds it
  }
  s = P().GetMouseState();
  EXPECT_EQ(s.dz, 2 * WHEEL_DELTA);
  EXPECT_EQ(s.dx, 0);  // movement since the last call only
  PushButton(SDL_BUTTON_LEFT, false, 310, 210 + kBar);
  msgs = Drain();
  ASSERT_EQ(msgs.size(), 1u);
  EXPECT_EQ(msgs[0].message, WM_LBUTTONUP);
  EXPECT_EQ(P().GetMouseState().buttons[0], 0);
}

// A press released within one pump (a touchpad tap, xdotool's click) reads as
// down at every read until the next pump, as a short hold would; then it is over.
TEST_F(SdlPlatformTest, APressReleasedInOnePumpStillReadsAsDown) {
  HWND hwnd = MakeGameWindow();
  ASSERT_NE(hwnd, nullptr);
  Drain();
  PushClick(300, 200 + kBar);
  PushButton(SDL_BUTTON_RIGHT, true, 300, 200 + kBar);
  PushButton(SDL_BUTTON_RIGHT, false, 300, 200 + kBar);
  PushKey(SDL_SCANCODE_Z, true);
  PushKey(SDL_SCANCODE_Z, false);
  Drain();  // pumps again and again: unread, the taps stay
  uint8_t keys[256];
  for (int read = 0; read < 2; ++read) {
    SCOPED_TRACE(read);
    P().GetKeyboardState(keys);
    EXPECT_EQ(keys[0x2C], 0x80);
    const plat::MouseState s = P().GetMouseState();
    EXPECT_EQ(s.buttons[0], 0x80);
    EXPECT_EQ(s.buttons[1], 0x80);
  }
  // The next pump ends them; a new tap lasts until the pump after its read.
  PushKey(SDL_SCANCODE_X, true);
  PushKey(SDL_SCANCODE_X, false);
  Drain();
  P().GetKeyboardState(keys);
  EXPECT_EQ(keys[0x2C], 0);
  EXPECT_EQ(keys[0x2D], 0x80);
  EXPECT_EQ(P().GetMouseState().buttons[0], 0);
  Drain();
  P().GetKeyboardState(keys);
  EXPECT_EQ(keys[0x2D], 0);
}

TEST_F(SdlPlatformTest, CursorSetOnAnotherThreadMovesOnTheNextPump) {
  HWND hwnd = MakeGameWindow();
  ASSERT_NE(hwnd, nullptr);
  POINT target{400, 300};
  P().ClientToScreen(hwnd, &target);
  std::thread([&] { P().SetCursorPos(target.x, target.y); }).join();
  POINT now;
  P().GetCursorPos(&now);
  EXPECT_EQ(now.x, target.x);
  EXPECT_EQ(now.y, target.y);
  Drain();
  P().GetCursorPos(&now);
  EXPECT_EQ(now.x, target.x);
  EXPECT_EQ(now.y, target.y);
  // The warp is not a movement of the mouse.
  EXPECT_EQ(P().GetMouseState().dx, 0);
}

TEST_F(SdlPlatformTest, MenuChosenWithTheMouse) {
  HWND hwnd = MakeGameWindow();
  ASSERT_NE(hwnd, nullptr);
  P().EnableMenuItem(hwnd, 112, false);
  EXPECT_FALSE(P().IsMenuItemEnabled(hwnd, 112));
  EXPECT_TRUE(P().IsMenuItemEnabled(hwnd, 113));
  Drain();

  PushButton(SDL_BUTTON_LEFT, true, 4, 10);  // the first caption
  EXPECT_EQ(DrainIds(), std::vector<uint32_t>{WM_ENTERMENULOOP});
  // While the popup is open the game sees neither the buttons nor the keys.
  PushKey(SDL_SCANCODE_SPACE, true);
  PushButton(SDL_BUTTON_LEFT, false, 4, 10);
  EXPECT_TRUE(DrainIds().empty());
  uint8_t keys[256];
  P().GetKeyboardState(keys);
  EXPECT_EQ(keys[0x39], 0);
  EXPECT_EQ(P().GetMouseState().buttons[0], 0);
  PushKey(SDL_SCANCODE_SPACE, false);

  PushClick(30, ItemY(0));  // grayed: nothing happens, the popup stays
  EXPECT_TRUE(DrainIds().empty());
  PushClick(30, ItemY(1));
  EXPECT_EQ(DrainIds(), (std::vector<uint32_t>{WM_EXITMENULOOP, WM_COMMAND}));

  // Chosen again, the command carries the item's id; a click beside the
  // popup closes it and reaches nobody.
  PushClick(4, 10);
  PushClick(30, ItemY(1));
  std::vector<plat::Message> msgs = Drain();
  ASSERT_FALSE(msgs.empty());
  EXPECT_EQ(msgs.back().message, WM_COMMAND);
  EXPECT_EQ(LOWORD(msgs.back().wParam), 113);
  PushClick(4, 10);
  PushClick(900, 400);
  EXPECT_EQ(DrainIds(), (std::vector<uint32_t>{WM_ENTERMENULOOP, WM_EXITMENULOOP}));

  // Enabled again, the item can be chosen.
  P().EnableMenuItem(hwnd, 112, true);
  PushClick(4, 10);
  PushClick(30, ItemY(0));
  msgs = Drain();
  ASSERT_FALSE(msgs.empty());
  EXPECT_EQ(LOWORD(msgs.back().wParam), 112);
}

TEST_F(SdlPlatformTest, MenuChosenWithTheKeyboard) {
  HWND hwnd = MakeGameWindow();
  ASSERT_NE(hwnd, nullptr);
  P().EnableMenuItem(hwnd, 112, false);
  Drain();
  struct Case {
    std::vector<SDL_Scancode> keys;  // each pressed and released
    uint32_t command;                // 0: closed without a command
  };
  const Case cases[] = {
      {{SDL_SCANCODE_LALT, SDL_SCANCODE_RETURN}, 113},  // the grayed first item is skipped
      {{SDL_SCANCODE_F10, SDL_SCANCODE_RIGHT, SDL_SCANCODE_RETURN}, 111},
      {{SDL_SCANCODE_F10, SDL_SCANCODE_DOWN, SDL_SCANCODE_RETURN}, 113},  // wraps to itself
      {{SDL_SCANCODE_LALT, SDL_SCANCODE_ESCAPE}, 0},
      {{SDL_SCANCODE_LALT, SDL_SCANCODE_LALT}, 0},
  };
  for (const Case& c : cases) {
    for (SDL_Scancode k : c.keys) {
      PushKey(k, true);
      PushKey(k, false);
    }
    std::vector<plat::Message> msgs = Drain();
    std::vector<uint32_t> menu;
    uint32_t command = 0;
    for (const plat::Message& m : msgs) {
      if (m.message == WM_ENTERMENULOOP || m.message == WM_EXITMENULOOP) menu.push_back(m.message);
      if (m.message == WM_COMMAND) command = LOWORD(m.wParam);
      // Keys inside the menu are the menu's.
      EXPECT_NE(m.message, WM_KEYDOWN) << c.keys.size();
    }
    EXPECT_EQ(menu, (std::vector<uint32_t>{WM_ENTERMENULOOP, WM_EXITMENULOOP}));
    EXPECT_EQ(command, c.command);
    EXPECT_EQ(msgs.front().message, WM_SYSKEYDOWN);
  }

  // The Enter that chose an item is the menu's until it is released: held on,
  // it is not the game's decide; pressed again, it is.
  const auto enterDown = [this] {
    uint8_t keys[256];
    P().GetKeyboardState(keys);
    return keys[0x1C] != 0;
  };
  PushKey(SDL_SCANCODE_LALT, true);
  PushKey(SDL_SCANCODE_LALT, false);
  PushKey(SDL_SCANCODE_DOWN, true);
  PushKey(SDL_SCANCODE_DOWN, false);
  PushKey(SDL_SCANCODE_RETURN, true);
  std::vector<plat::Message> chosen = Drain();
  ASSERT_FALSE(chosen.empty());
  EXPECT_EQ(chosen.back().message, WM_COMMAND);
  EXPECT_FALSE(enterDown());
  PushKey(SDL_SCANCODE_RETURN, true);  // the key's repeat
  Drain();
  EXPECT_FALSE(enterDown());
  PushKey(SDL_SCANCODE_RETURN, false);
  Drain();
  EXPECT_FALSE(enterDown());
  PushKey(SDL_SCANCODE_RETURN, true);
  Drain();
  EXPECT_TRUE(enterDown());
  PushKey(SDL_SCANCODE_RETURN, false);
  Drain();

  // Alt with another key opens nothing; without a menu Alt only reports itself.
  PushKey(SDL_SCANCODE_LALT, true);
  PushKey(SDL_SCANCODE_X, true);
  PushKey(SDL_SCANCODE_X, false);
  PushKey(SDL_SCANCODE_LALT, false);
  EXPECT_EQ(DrainIds(), (std::vector<uint32_t>{WM_SYSKEYDOWN, WM_SYSKEYDOWN, WM_SYSKEYUP,
                                               WM_SYSKEYUP}));
  P().SetMenu(hwnd, nullptr);
  PushKey(SDL_SCANCODE_LALT, true);
  PushKey(SDL_SCANCODE_LALT, false);
  std::vector<plat::Message> msgs = Drain();
  ASSERT_EQ(msgs.size(), 3u);  // the keys, and the paint of the larger client area
  EXPECT_EQ(msgs[1].message, WM_SYSKEYUP);
  EXPECT_EQ(msgs[1].wParam, static_cast<WPARAM>(VK_MENU));
}

TEST_F(SdlPlatformTest, AnOpenMenuEndsItsLoopWhenClosedOrDeactivated) {
  HWND hwnd = MakeGameWindow();
  ASSERT_NE(hwnd, nullptr);
  const std::function<void()> endings[] = {
      [&] {
        // A detach waits for the player, who closes the menu; then it is done.
        P().SetMenu(hwnd, nullptr);
        EXPECT_TRUE(DrainIds().empty());
        EXPECT_TRUE(P().HasMenu(hwnd));
        PushClick(900, 400);
      },
      [&] {
        SDL_Event lost{};
        lost.type = SDL_WINDOWEVENT;
        lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        Push(lost);
      },
  };
  for (const auto& end : endings) {
    P().SetMenu(hwnd, &m_Menu);
    P().ShowWindow(hwnd, SW_SHOW);  // active again without a window manager
    Drain();
    PushClick(4, 10);
    EXPECT_EQ(DrainIds(), std::vector<uint32_t>{WM_ENTERMENULOOP});
    end();
    EXPECT_EQ(DrainIds(), std::vector<uint32_t>{WM_EXITMENULOOP});
    // The click after it is the game's again.
    P().SetMenu(hwnd, &m_Menu);
    P().ShowWindow(hwnd, SW_SHOW);
    PushClick(512, kBar + 300);
    EXPECT_EQ(DrainIds(), (std::vector<uint32_t>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
  }
}

// Full screen as the engine runs it: the handlers attach the bar when Alt
// is released alone and detach it at every pass while the cursor is off the
// top row. The bar opens as it is attached, by Alt or by a click on it, and
// stays until the player closes it; then the detach is done.
LRESULT AttachOnAltProc(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) {
  static const plat::Menu menu = GameMenu();
  if (msg == WM_SYSKEYUP && w == VK_MENU && !plat::Get().HasMenu(hwnd)) plat::Get().SetMenu(hwnd, &menu);
  return RecordingProc(hwnd, msg, w, l);
}

TEST_F(SdlPlatformTest, TheBarAttachedInFullScreenStaysOpenUntilThePlayerClosesIt) {
  HWND hwnd = MakeGameWindow(AttachOnAltProc);
  ASSERT_NE(hwnd, nullptr);
  const auto press = [](SDL_Scancode k) {
    PushKey(k, true);
    PushKey(k, false);
  };
  struct Case {
    std::function<void()> open, close;
    uint32_t command;  // 0: closed without one
  };
  const Case cases[] = {
      {[&] { press(SDL_SCANCODE_LALT); }, [&] { press(SDL_SCANCODE_ESCAPE); }, 0},
      {[&] { press(SDL_SCANCODE_LALT); }, [&] { press(SDL_SCANCODE_RETURN); }, 112},
      {[&] {
         P().SetMenu(hwnd, &m_Menu);  // the cursor on the top row
         PushClick(4, 10);
       },
       [&] { PushClick(30, ItemY(1)); }, 113},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    P().SetMenu(hwnd, nullptr);
    DispatchAll();
    g_Seen.clear();
    c.open();
    DispatchAll();
    ASSERT_TRUE(P().HasMenu(hwnd));
    P().SetMenu(hwnd, nullptr);  // the next pass
    EXPECT_TRUE(P().HasMenu(hwnd));
    c.close();
    DispatchAll();
    EXPECT_FALSE(P().HasMenu(hwnd));
    std::vector<uint32_t> menu;
    uint32_t command = 0;
    for (const plat::Message& m : g_Seen) {
      if (m.message == WM_ENTERMENULOOP || m.message == WM_EXITMENULOOP) menu.push_back(m.message);
      if (m.message == WM_COMMAND) command = LOWORD(m.wParam);
    }
    EXPECT_EQ(menu, (std::vector<uint32_t>{WM_ENTERMENULOOP, WM_EXITMENULOOP}));
    EXPECT_EQ(command, c.command);
  }

  // Alt with another key attaches the bar closed, and the pass takes it away.
  P().SetMenu(hwnd, nullptr);
  DispatchAll();
  g_Seen.clear();
  PushKey(SDL_SCANCODE_LALT, true);
  press(SDL_SCANCODE_X);
  PushKey(SDL_SCANCODE_LALT, false);
  DispatchAll();
  EXPECT_TRUE(P().HasMenu(hwnd));
  for (const plat::Message& m : g_Seen) EXPECT_NE(m.message, WM_ENTERMENULOOP);
  P().SetMenu(hwnd, nullptr);
  EXPECT_FALSE(P().HasMenu(hwnd));
}

// Alt+F4 that the window manager takes leaves the program Alt pressed and
// released around a close request; a click made while Alt is held makes it
// no lone Alt either. Neither opens the menu, in the window nor in full
// screen (where the bar comes with Alt's release); the close reaches the window.
TEST_F(SdlPlatformTest, AltIsNoLoneAltAroundACloseRequestOrAButton) {
  const plat::WindowProc procs[] = {RecordingProc, AttachOnAltProc};
  for (plat::WindowProc proc : procs) {
    HWND hwnd = MakeGameWindow(proc);
    ASSERT_NE(hwnd, nullptr);
    const bool fullScreen = proc == AttachOnAltProc;
    const auto reset = [&] {
      if (fullScreen) P().SetMenu(hwnd, nullptr);
      DispatchAll();
      g_Seen.clear();
    };
    const auto seen = [](uint32_t msg) {
      return std::count_if(g_Seen.begin(), g_Seen.end(), [msg](const plat::Message& m) { return m.message == msg; });
    };
    const std::function<void()> between[] = {
        [] { PushWindowEvent(SDL_WINDOWEVENT_CLOSE); },
        [] { PushClick(512, kBar + 300); },
        [] { PushButton(SDL_BUTTON_RIGHT, true, 512, kBar + 300); },
    };
    for (size_t i = 0; i < std::size(between); ++i) {
      SCOPED_TRACE(testing::Message() << "full screen " << fullScreen << ", case " << i);
      reset();
      PushKey(SDL_SCANCODE_LALT, true);
      between[i]();
      PushKey(SDL_SCANCODE_LALT, false);
      // The close is the window's to answer: here it is only counted.
      plat::Message m;
      while (P().PeekMessage(&m)) {
        if (m.message == WM_CLOSE) g_Seen.push_back(m);
        else P().DispatchMessage(m);
      }
      EXPECT_EQ(seen(WM_ENTERMENULOOP), 0);
      EXPECT_EQ(seen(WM_CLOSE), i == 0 ? 1 : 0);
      PushButton(SDL_BUTTON_RIGHT, false, 512, kBar + 300);
    }
    // Alone again, Alt opens it.
    reset();
    PushKey(SDL_SCANCODE_LALT, true);
    PushKey(SDL_SCANCODE_LALT, false);
    DispatchAll();
    EXPECT_EQ(seen(WM_ENTERMENULOOP), 1) << fullScreen;
    PushKey(SDL_SCANCODE_ESCAPE, true);
    PushKey(SDL_SCANCODE_ESCAPE, false);
    DispatchAll();
    ASSERT_TRUE(P().DestroyWindow(hwnd));
  }
}

TEST_F(SdlPlatformTest, GrayingBelongsToTheIdAndSurvivesANewMenu) {
  HWND hwnd = MakeGameWindow();
  ASSERT_NE(hwnd, nullptr);
  P().EnableMenuItem(hwnd, 112, false);
  P().SetMenu(hwnd, nullptr);
  P().SetMenu(hwnd, &m_Menu);
  EXPECT_FALSE(P().IsMenuItemEnabled(hwnd, 112));
  EXPECT_TRUE(P().IsMenuItemEnabled(hwnd, 111));
}

TEST_F(SdlPlatformTest, WindowShowsABlackClientUnderTheDrawnMenuBar) {
  HWND hwnd = MakeGameWindow();
  ASSERT_NE(hwnd, nullptr);
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  ASSERT_TRUE(P().CaptureWindow(hwnd, &px, &w, &h));
  ASSERT_EQ(w, 1024);
  ASSERT_EQ(h, 600 + kBar);
  auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * w + x] & 0xFFFFFF; };
  constexpr uint32_t kFace = 0xF0F0F0;
  EXPECT_EQ(at(1000, 2), kFace);
  EXPECT_EQ(at(512, kBar + 300), 0u);
  EXPECT_EQ(at(30, ItemY(0)), 0u);
  // The first caption's text is drawn in dark pixels on the bar.
  int dark = 0;
  for (int y = 0; y < kBar; ++y) {
    for (int x = 0; x < 60; ++x) dark += at(x, y) < 0x808080;
  }
  EXPECT_GT(dark, 10);

  // The open popup covers the client area below the caption.
  PushClick(4, 10);
  Drain();
  ASSERT_TRUE(P().CaptureWindow(hwnd, &px, &w, &h));
  EXPECT_EQ(at(6, ItemY(0)), kFace);
  EXPECT_NE(at(4, 10), kFace);  // the open caption is highlighted
  EXPECT_EQ(at(512, kBar + 300), 0u);
}

TEST_F(SdlPlatformTest, MessageBoxesAnswerThemselvesWithoutADisplay) {
  struct Case {
    const char* autoAnswer;  // nullptr: unset
    uint32_t type;
    int answer;
  };
  // Nobody there: the answer that changes nothing, so a question never
  // accepts itself; QEL_AUTO_ANSWER decides for automated runs.
  const Case cases[] = {
      {nullptr, MB_OK | MB_ICONEXCLAMATION, IDOK},
      {nullptr, MB_OKCANCEL, IDCANCEL},
      {nullptr, MB_YESNO, IDNO},
      {nullptr, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, IDNO},
      {"cancel", MB_OKCANCEL | MB_ICONQUESTION, IDCANCEL},
      {"cancel", MB_OK, IDOK},
      {"cancel", MB_YESNO, IDNO},
      {"ok", MB_OKCANCEL, IDOK},
      {"ok", MB_YESNO | MB_DEFBUTTON2, IDYES},
  };
  HWND hwnd = MakeGameWindow();
  for (const Case& c : cases) {
    if (c.autoAnswer != nullptr) {
      setenv("QEL_AUTO_ANSWER", c.autoAnswer, 1);
    } else {
      unsetenv("QEL_AUTO_ANSWER");
    }
    testing::internal::CaptureStderr();
    int answer = P().MessageBox(hwnd, Sjis(u8"終了してもよろしいですか？"), Sjis(u8"確認"), c.type);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, c.answer) << c.type;
    EXPECT_NE(said.find(reinterpret_cast<const char*>(u8"確認: 終了してもよろしいですか？")),
              std::string::npos)
        << said;
  }
  unsetenv("QEL_AUTO_ANSWER");
}

TEST_F(SdlPlatformTest, ABoxAskedForOnAnotherThreadIsShownAtTheNextPump) {
  HWND hwnd = MakeGameWindow();
  Drain();
  const std::string said = reinterpret_cast<const char*>(u8"QEL: 音声の再生に失敗しました。 [ok]");
  auto ask = [&] {
    int answer = 0;
    std::thread worker([&] {
      answer = P().MessageBox(hwnd, Sjis(u8"音声の再生に失敗しました。"), "QEL",
                              MB_YESNO | MB_ICONEXCLAMATION);
    });
    worker.join();
    return answer;
  };
  testing::internal::CaptureStderr();
  EXPECT_EQ(ask(), IDNO);  // at once, and the answer that changes nothing
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // The main thread shows it, only telling: its answer goes to nobody.
  testing::internal::CaptureStderr();
  plat::Message m;
  P().PeekMessage(&m);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(said), std::string::npos);
  testing::internal::CaptureStderr();
  Drain();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // once

  // One handed over after the last pump is still shown when the platform goes.
  ask();
  testing::internal::CaptureStderr();
  m_pPlatform.reset();
  EXPECT_NE(testing::internal::GetCapturedStderr().find(said), std::string::npos);
}

// A box of ours has the focus while it is open, and SDL reports that loss
// after the box: it is no deactivation, where one before or after the box is.
TEST_F(SdlPlatformTest, TheFocusABoxOfOursHadIsNoDeactivation) {
  HWND hwnd = MakeGameWindow();
  ASSERT_NE(hwnd, nullptr);
  Drain();
  const auto deactivations = [](const std::vector<plat::Message>& msgs) {
    return std::count_if(msgs.begin(), msgs.end(), [](const plat::Message& m) {
      return (m.message == WM_ACTIVATEAPP && m.wParam == 0) ||
             (m.message == WM_ACTIVATE && LOWORD(m.wParam) == WA_INACTIVE);
    });
  };
  const std::function<void()> boxes[] = {
      [&] { P().MessageBox(hwnd, Sjis(u8"スクリプトエラー"), Sjis(u8"デバッグ"), MB_OK); },
      [&] {  // asked for on another thread, shown at the next pump
        std::thread worker([&] { P().MessageBox(hwnd, Sjis(u8"音声の再生に失敗しました。"), "QEL", MB_OK); });
        worker.join();
        plat::Message m;
        while (P().PeekMessage(&m)) {
        }
      },
  };
  for (const std::function<void()>& box : boxes) {
    testing::internal::CaptureStderr();
    box();
    testing::internal::GetCapturedStderr();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // what the box left in SDL's queue
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_EQ(deactivations(Drain()), 0);
    EXPECT_EQ(P().GetActiveWindow(), hwnd);
    // A later loss is one.
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(deactivations(Drain()), 2);
    EXPECT_EQ(P().GetActiveWindow(), nullptr);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    Drain();
  }
  // So is one that came before the box.
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  testing::internal::CaptureStderr();
  P().MessageBox(hwnd, Sjis(u8"スクリプトエラー"), Sjis(u8"デバッグ"), MB_OK);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(deactivations(Drain()), 2);
  EXPECT_EQ(P().GetActiveWindow(), nullptr);
}

TEST_F(SdlPlatformTest, SystemRestoreIsAskedForWhileTheWindowIsStillMinimised) {
  // The system restores the window first and reports it after; the handler
  // of SC_RESTORE must still find it minimised, whether or not it lets
  // DefWindowProc restore it.
  for (bool swallow : {false, true}) {
    SCOPED_TRACE(swallow ? "handler keeps SC_RESTORE" : "DefWindowProc restores");
    g_bSwallowRestore = swallow;
    HWND hwnd = MakeGameWindow(RestoreWatchingProc);
    ASSERT_NE(hwnd, nullptr);
    DispatchAll();
    EXPECT_FALSE(P().IsIconic(hwnd));
    PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
    DispatchAll();
    EXPECT_TRUE(P().IsIconic(hwnd));

    g_IconicAtRestore = -1;
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    std::vector<plat::Message> msgs = Drain();
    EXPECT_TRUE(P().IsIconic(hwnd));  // taken, not yet handled
    // Activation before the request is handled says "minimised", as on Windows.
    auto active = std::find_if(msgs.begin(), msgs.end(), [](const plat::Message& m) {
      return m.message == WM_ACTIVATE && LOWORD(m.wParam) == WA_ACTIVE;
    });
    ASSERT_NE(active, msgs.end());
    EXPECT_NE(HIWORD(active->wParam), 0);
    for (const plat::Message& m : msgs) P().DispatchMessage(m);
    EXPECT_EQ(g_IconicAtRestore, 1);
    EXPECT_FALSE(P().IsIconic(hwnd));
    P().DestroyWindow(hwnd);
  }
  g_bSwallowRestore = false;

  // The engine's own minimise counts too; a restore from a normal size
  // (after a maximise) finds the window not minimised.
  HWND hwnd = MakeGameWindow(RestoreWatchingProc);
  P().ShowWindow(hwnd, SW_MINIMIZE);
  EXPECT_TRUE(P().IsIconic(hwnd));
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  DispatchAll();
  EXPECT_EQ(g_IconicAtRestore, 1);
  EXPECT_FALSE(P().IsIconic(hwnd));
  g_IconicAtRestore = -1;
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  DispatchAll();
  EXPECT_EQ(g_IconicAtRestore, 0);
}

TEST_F(SdlPlatformTest, EventsAndTime) {
  EXPECT_EQ(P().TimerMinPeriod(), 1u);
  uint32_t t0 = P().Now();
  P().Sleep(2);
  EXPECT_GE(P().Now() - t0, 2u);
  auto a = P().CreateEvent(true, false);
  auto b = P().CreateEvent(false, true);
  plat::IEvent* both[] = {a.get(), b.get()};
  EXPECT_EQ(P().WaitAny(both, 2, 0), 1);
  EXPECT_EQ(P().WaitAny(both, 2, 0), plat::kWaitTimeout);  // auto-reset taken
  a->Set();
  EXPECT_EQ(P().WaitAny(both, 2, 0), 0);
  EXPECT_EQ(P().WaitAny(both, 2, 0), 0);  // manual reset stays set
}

TEST(SdlKeyMap, EveryKeyHasItsOwnScanCode) {
  std::set<int> scancodes;
  std::map<uint8_t, int> diks;
  for (const plat::KeyMapping& k : plat::KeyMappings()) {
    EXPECT_TRUE(scancodes.insert(k.scancode).second) << "scancode twice: " << k.scancode;
    auto [it, fresh] = diks.emplace(k.dik, k.scancode);
    EXPECT_TRUE(fresh) << "DIK 0x" << std::hex << int(k.dik) << " for two keys";
    EXPECT_NE(k.dik, 0);
    EXPECT_NE(k.vk, 0);
  }
  EXPECT_GE(diks.size(), 104u);  // a full standard keyboard
}

TEST(SdlKeyMap, KeysTheEngineReads) {
  struct Case {
    SDL_Scancode sc;
    uint8_t dik;
  };
  const Case cases[] = {
      {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02},      {SDL_SCANCODE_0, 0x0B},
      {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_SPACE, 0x39},
      {SDL_SCANCODE_UP, 0xC8},     {SDL_SCANCODE_DOWN, 0xD0},   {SDL_SCANCODE_LEFT, 0xCB},
      {SDL_SCANCODE_RIGHT, 0xCD},  {SDL_SCANCODE_KP_8, 0x48},   {SDL_SCANCODE_KP_2, 0x50},
      {SDL_SCANCODE_KP_4, 0x4B},   {SDL_SCANCODE_KP_6, 0x4D},   {SDL_SCANCODE_LSHIFT, 0x2A},
      {SDL_SCANCODE_RSHIFT, 0x36}, {SDL_SCANCODE_LCTRL, 0x1D},  {SDL_SCANCODE_RCTRL, 0x9D},
      {SDL_SCANCODE_PAGEUP, 0xC9}, {SDL_SCANCODE_PAGEDOWN, 0xD1}, {SDL_SCANCODE_HOME, 0xC7},
      {SDL_SCANCODE_END, 0xCF},    {SDL_SCANCODE_Z, 0x2C},      {SDL_SCANCODE_X, 0x2D},
      {SDL_SCANCODE_C, 0x2E},      {SDL_SCANCODE_V, 0x2F},      {SDL_SCANCODE_A, 0x1E},
      {SDL_SCANCODE_F1, 0x3B},     {SDL_SCANCODE_F12, 0x58},    {SDL_SCANCODE_LALT, 0x38},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::DikFromScancode(c.sc), c.dik) << SDL_GetScancodeName(c.sc);
  }
  EXPECT_EQ(plat::DikFromScancode(-1), 0);
  EXPECT_EQ(plat::DikFromScancode(SDL_NUM_SCANCODES), 0);
  EXPECT_EQ(plat::VkFromScancode(SDL_SCANCODE_LALT), VK_MENU);
  EXPECT_EQ(plat::VkFromScancode(SDL_SCANCODE_F10), VK_F10);
}

}  // namespace
