/*
 * Drives the headless platform through a recording window procedure: each window made by
 * MakeWindow sends its messages to RecordingProc, which appends them to g_Heard. The tests can
 * then set what was sent at once against what Drain pulls from the posted queue with PeekMessage,
 * and nothing in that queue reaches the procedure until DispatchMessage is called. SetUp clears
 * the record after HeadlessTest::SetUp has run. The cases cover window geometry, queue order and
 * paint coalescing, posting from several threads, closing, message boxes answered in turn or
 * deferred from other threads, activation and input state, menus, actions scheduled on the virtual
 * clock, and the captured frame with its serial.
 */
#include <thread>
#include <vector>

#include "tests/support/headless_fixture.h"

namespace {

using plat::HeadlessPlatform;
using plat::Message;

// What the window procedure heard, in order.
std::vector<Message> g_Heard;
// Set during WM_CREATE to the handle the procedure was given, so a test can show it matches what
// CreateWindow returns afterwards.
HWND g_CreatedAs = nullptr;
// Starts non-null, so reading nullptr after a create proves the value was read during WM_CREATE
// and not simply left as it was.
void* g_UserDataAtCreate = reinterpret_cast<void*>(1);

// Records every message and then defers to DefWindowProc, so default behaviour, such as WM_CLOSE
// leading to destruction, still happens.
LRESULT RecordingProc(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) {
  g_Heard.push_back(Message{hwnd, msg, w, l});
  if (msg == WM_CREATE) {
    g_CreatedAs = hwnd;
    g_UserDataAtCreate = plat::Get().GetWindowUserData(hwnd);
  }
  if (msg == WM_DESTROY) plat::Get().DestroyWindow(hwnd);  // must not recurse
  return plat::Get().DefWindowProc(hwnd, msg, w, l);
}

class HeadlessPlatformTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // g_Heard is global and so outlives each test; without this clear, the messages of one case
    // would leak into the next.
    g_Heard.clear();
    g_CreatedAs = nullptr;
  }

  // The client area is fixed at 1024 by 600; AdjustWindowRect grows that to the outer size for the
  // style and the optional menu bar, so the client comes back at exactly that size.
  HWND MakeWindow(bool withMenu) {
    // One "File" menu holding commands 111 and 112, which the menu test chooses and disables.
    static const plat::Menu kMenu{{{"File", {{111, "Quit"}, {112, "Title"}}}}};
    plat::WindowDesc d;
    d.className = "QEL";
    d.title = "Yorvane";
    d.style = WS_POPUP | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    const RECT outer = Platform().AdjustWindowRect(RECT{0, 0, 1024, 600}, d.style, withMenu);
    d.x = 100;
    d.y = 50;
    d.width = outer.right - outer.left;
    d.height = outer.bottom - outer.top;
    d.menu = withMenu ? &kMenu : nullptr;
    d.proc = RecordingProc;
    return Platform().CreateWindow(d);
  }

  std::vector<uint32_t> HeardMessages() const {
    std::vector<uint32_t> ids;
    for (const Message& m : g_Heard) ids.push_back(m.message);
    return ids;
  }

  // Takes every queued message without dispatching it, so the procedure does not hear any of them.
  std::vector<Message> Drain() {
    std::vector<Message> out;
    Message m;
    while (Platform().PeekMessage(&m)) out.push_back(m);
    return out;
  }
};

TEST_F(HeadlessPlatformTest, CreateSendsCreateFirstAndGeometryAddsUp) {
  HWND hwnd = MakeWindow(true);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(g_CreatedAs, hwnd);
  EXPECT_EQ(g_UserDataAtCreate, nullptr);
  EXPECT_EQ(HeardMessages(), std::vector<uint32_t>{WM_CREATE});
  EXPECT_EQ(Platform().MainWindow(), hwnd);

  RECT client;
  ASSERT_TRUE(Platform().GetClientRect(hwnd, &client));
  EXPECT_EQ(client.right, 1024);
  EXPECT_EQ(client.bottom, 600);
  POINT p{0, 0};
  ASSERT_TRUE(Platform().ClientToScreen(hwnd, &p));
  // Screen position of the client origin: across, the frame; down, the frame, the caption and the
  // menu bar.
  EXPECT_EQ(p.x, 100 + HeadlessPlatform::kFrameX);
  EXPECT_EQ(p.y, 50 + HeadlessPlatform::kFrameY + HeadlessPlatform::kCaptionHeight +
                     HeadlessPlatform::kMenuHeight);
  ASSERT_TRUE(Platform().ScreenToClient(hwnd, &p));
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);

  // Taking the bar away keeps the outer rectangle and gives the room to the client.
  Platform().SetMenu(hwnd, nullptr);
  ASSERT_TRUE(Platform().GetClientRect(hwnd, &client));
  // The outer rectangle stays put, so the client gains exactly the menu bar's height.
  EXPECT_EQ(client.bottom, 600 + HeadlessPlatform::kMenuHeight);
  // Without a caption there is no frame.
  Platform().SetWindowStyle(hwnd, WS_POPUP);
  // The bool asks for topmost, checked below; with a bare popup style the client is the whole 1920
  // by 1080 rectangle.
  ASSERT_TRUE(Platform().SetWindowPos(hwnd, true, 0, 0, 1920, 1080));
  ASSERT_TRUE(Platform().GetClientRect(hwnd, &client));
  EXPECT_EQ(client.right, 1920);
  EXPECT_EQ(client.bottom, 1080);
  EXPECT_TRUE(Platform().IsTopmost(hwnd));
}

TEST_F(HeadlessPlatformTest, QueueOrderPaintCoalescingAndQuit) {
  HWND hwnd = MakeWindow(false);
  // Two invalidations coalesce into one WM_PAINT.
  Platform().InvalidateRect(hwnd);
  Platform().InvalidateRect(hwnd);
  Platform().PostMessage(hwnd, WM_USER + 1, 3, 0);
  Platform().PostQuitMessage(7);
  Platform().PostMessage(hwnd, WM_USER + 1, 4, 0);
  // A handle that is no window is refused and nothing is queued.
  EXPECT_FALSE(Platform().PostMessage(reinterpret_cast<HWND>(0x999), WM_USER, 0, 0));

  const std::vector<Message> got = Drain();
  // Posted messages come first in posting order, then WM_QUIT even though it was posted between
  // them, and WM_PAINT last.
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].message, WM_USER + 1u);
  EXPECT_EQ(got[0].wParam, 3u);
  EXPECT_EQ(got[1].wParam, 4u);
  EXPECT_EQ(got[2].message, WM_QUIT);
  EXPECT_EQ(got[2].wParam, 7u);
  EXPECT_EQ(got[3].message, WM_PAINT);
  EXPECT_EQ(got[3].hwnd, hwnd);

  for (const Message& m : got) Platform().DispatchMessage(m);
  // WM_QUIT has no window, so dispatching it reaches no procedure.
  EXPECT_EQ(g_Heard.size(), 4u);  // WM_CREATE and the three window messages
}

TEST_F(HeadlessPlatformTest, PostFromManyThreadsKeepsEachThreadsOrder) {
  HWND hwnd = MakeWindow(false);
  constexpr int kThreads = 4, kEach = 500;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    // wParam carries the thread's index and lParam its running count, so the order of each thread
    // can be checked after the threads interleave.
    posters.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) Platform().PostMessage(hwnd, WM_USER + 1, t, i);
    });
  }
  for (auto& p : posters) p.join();
  std::vector<LPARAM> next(kThreads, 0);
  int count = 0;
  for (const Message& m : Drain()) {
    // Each thread's messages must arrive as 0, 1, 2 and so on; next holds the count expected from
    // each thread.
    ASSERT_EQ(m.lParam, next[m.wParam]++);
    ++count;
  }
  EXPECT_EQ(count, kThreads * kEach);
}

TEST_F(HeadlessPlatformTest, CloseDestroysThroughTheDefaultProcedure) {
  HWND hwnd = MakeWindow(false);
  // Close only posts WM_CLOSE; the destruction happens when the default procedure handles it on
  // dispatch.
  Platform().Close();
  const std::vector<Message> got = Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, WM_CLOSE);
  Platform().DispatchMessage(got[0]);
  EXPECT_EQ(HeardMessages(), (std::vector<uint32_t>{WM_CREATE, WM_CLOSE, WM_DESTROY}));
  EXPECT_EQ(Platform().MainWindow(), nullptr);
  EXPECT_FALSE(Platform().DestroyWindow(hwnd));
  // Once destroyed, the handle is dead: a second destroy fails and a send returns 0.
  EXPECT_EQ(Platform().SendMessage(hwnd, WM_USER, 0, 0), 0);
}

TEST_F(HeadlessPlatformTest, MessageBoxesAreRecordedAndAnswered) {
  const std::string text = Sjis(u8"ウィンドウの作成に失敗しました。");
  // ExpectBox queues the answer for the next box; one that arrives with no answer queued is passed
  // to the OnUnexpectedBox handler and answered with its affirmative button, here IDOK.
  Platform().ExpectBox(IDCANCEL);
  EXPECT_EQ(Platform().MessageBox(nullptr, text, "QEL", MB_OKCANCEL | MB_ICONEXCLAMATION), IDCANCEL);
  EXPECT_EQ(Platform().PendingExpectedBoxes(), 0u);

  std::vector<std::string> unexpected;
  Platform().OnUnexpectedBox([&](const HeadlessPlatform::Box& b) { unexpected.push_back(b.text); });
  EXPECT_EQ(Platform().MessageBox(nullptr, "late", Sjis(u8"デバッグ"), MB_OK), IDOK);

  const std::vector<HeadlessPlatform::Box> boxes = Platform().Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, text);
  EXPECT_EQ(boxes[0].caption, "QEL");
  EXPECT_EQ(boxes[0].type, MB_OKCANCEL | MB_ICONEXCLAMATION);
  EXPECT_TRUE(boxes[0].expected);
  EXPECT_FALSE(boxes[1].expected);
  EXPECT_EQ(boxes[1].caption, "\x83\x66\x83\x6F\x83\x62\x83\x4F");
  EXPECT_EQ(unexpected, std::vector<std::string>{"late"});
}

// A box asked for off the main thread returns at once with the negative button (IDCANCEL for
// OK/Cancel, IDNO for Yes/No) and is recorded only when the main thread next pumps.
TEST_F(HeadlessPlatformTest, ABoxAskedForOnAnotherThreadIsShownAtTheMainThreadsNextPump) {
  const std::string text = Sjis(u8"音声の再生に失敗しました。");
  std::thread::id shownOn;
  Platform().OnUnexpectedBox([&](const HeadlessPlatform::Box&) {
    shownOn = std::this_thread::get_id();
  });
  EXPECT_TRUE(Platform().OnMainThread());
  int answers[2] = {};
  bool offMain = true;
  std::thread worker([&] {
    offMain = !Platform().OnMainThread();
    answers[0] = Platform().MessageBox(nullptr, text, "QEL", MB_OKCANCEL | MB_ICONEXCLAMATION);
    answers[1] = Platform().MessageBox(nullptr, "second", "QEL", MB_YESNO);
  });
  worker.join();
  EXPECT_TRUE(offMain);
  // The worker did not wait, and no question accepted itself.
  EXPECT_EQ(answers[0], IDCANCEL);
  EXPECT_EQ(answers[1], IDNO);
  EXPECT_TRUE(Platform().Boxes().empty());
  EXPECT_EQ(Platform().DeferredBoxes(), 2u);

  // The first was expected: it uses up its answer, yet its asker had Cancel.
  Platform().ExpectBox(IDOK);
  Message m;
  // This pump shows both deferred boxes; the first uses up the IDOK queued just above, but the
  // recorded answer stays the IDCANCEL its asker was given.
  Platform().PeekMessage(&m);
  const std::vector<HeadlessPlatform::Box> boxes = Platform().Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, text);
  EXPECT_TRUE(boxes[0].deferred);
  EXPECT_TRUE(boxes[0].expected);
  EXPECT_EQ(boxes[0].answer, IDCANCEL);
  EXPECT_TRUE(boxes[1].deferred);
  EXPECT_FALSE(boxes[1].expected);
  // The unexpected-box handler ran on the main thread during the pump, not on the worker.
  EXPECT_EQ(shownOn, std::this_thread::get_id());
  EXPECT_EQ(Platform().DeferredBoxes(), 0u);
  EXPECT_EQ(Platform().PendingExpectedBoxes(), 0u);
}

TEST_F(HeadlessPlatformTest, ForgottenBoxesLeaveNothingForTheNextCase) {
  std::vector<std::string> unexpected;
  Platform().OnUnexpectedBox([&](const HeadlessPlatform::Box& b) { unexpected.push_back(b.text); });
  Platform().MessageBox(nullptr, "shown", "QEL", MB_OK);
  std::thread([&] { Platform().MessageBox(nullptr, "handed over", "QEL", MB_OK); }).join();
  Platform().ExpectBox(IDOK);
  Platform().ExpectBox(IDYES);
  // Drops the recorded boxes, the box still deferred from the worker, and both queued answers.
  Platform().ForgetBoxes();
  EXPECT_TRUE(Platform().Boxes().empty());
  EXPECT_EQ(Platform().DeferredBoxes(), 0u);
  EXPECT_EQ(Platform().PendingExpectedBoxes(), 0u);

  // The next box is answered as on a new platform, and alone recorded.
  Message m;
  Platform().PeekMessage(&m);
  // No answer is queued, so the OK/Cancel box is unexpected and gets IDCANCEL.
  EXPECT_EQ(Platform().MessageBox(nullptr, "next", "QEL", MB_OKCANCEL), IDCANCEL);
  const std::vector<HeadlessPlatform::Box> boxes = Platform().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "next");
  // The deferred box was forgotten before any pump, so it never reached the handler.
  EXPECT_EQ(unexpected, (std::vector<std::string>{"shown", "next"}));
}

TEST_F(HeadlessPlatformTest, ActivationSendsWhatWindowsSends) {
  HWND hwnd = MakeWindow(false);
  Platform().ShowWindow(hwnd, SW_SHOW);
  EXPECT_EQ(HeardMessages(),
            (std::vector<uint32_t>{WM_CREATE, WM_ACTIVATEAPP, WM_ACTIVATE, WM_SETFOCUS}));
  // WM_ACTIVATEAPP carries 1 in wParam when the application comes to the front and 0 when it
  // leaves.
  EXPECT_EQ(g_Heard[1].wParam, 1u);
  EXPECT_EQ(LOWORD(g_Heard[2].wParam), WA_ACTIVE);
  EXPECT_EQ(Platform().GetActiveWindow(), hwnd);
  EXPECT_EQ(Platform().GetFocus(), hwnd);

  g_Heard.clear();
  Platform().Activate(false);
  // On leaving, the order is reversed: WM_ACTIVATE before WM_ACTIVATEAPP, then the focus goes.
  EXPECT_EQ(HeardMessages(), (std::vector<uint32_t>{WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS}));
  EXPECT_EQ(LOWORD(g_Heard[0].wParam), WA_INACTIVE);
  EXPECT_EQ(g_Heard[1].wParam, 0u);
  EXPECT_EQ(Platform().GetActiveWindow(), nullptr);
  EXPECT_FALSE(Platform().SetForegroundWindow(hwnd));  // no stealing the front

  // Coming back to a minimised window: activation while minimised, then the restore command.
  Platform().ShowWindow(hwnd, SW_MINIMIZE);
  g_Heard.clear();
  Platform().Activate(true);
  EXPECT_EQ(HeardMessages(), (std::vector<uint32_t>{WM_ACTIVATEAPP, WM_ACTIVATE, WM_SYSCOMMAND}));
  // A non-zero high word in WM_ACTIVATE's wParam marks the window as minimised while it is
  // activated.
  EXPECT_EQ(HIWORD(g_Heard[1].wParam), 1u);
  EXPECT_EQ(g_Heard[2].wParam, SC_RESTORE);
  EXPECT_FALSE(Platform().IsIconic(hwnd));
}

TEST_F(HeadlessPlatformTest, InputCountsOnlyInFront) {
  // Keys are indexed by scan code; a key held down reads as 0x80.
  Platform().SetKey(0x1C, true);  // Enter
  Platform().SetMouseButton(1, true);
  Platform().MoveMouse(5, -3);
  Platform().MoveMouse(2, 1);
  uint8_t keys[256];
  Platform().GetKeyboardState(keys);
  EXPECT_EQ(keys[0x1C], 0x80);
  EXPECT_EQ(keys[0x39], 0);
  plat::MouseState m = Platform().GetMouseState();
  // Movement adds up between reads: 5 + 2 across and -3 + 1 down.
  EXPECT_EQ(m.dx, 7);
  EXPECT_EQ(m.dy, -2);
  EXPECT_EQ(m.buttons[1], 0x80);
  m = Platform().GetMouseState();  // movement is since the last call
  EXPECT_EQ(m.dx, 0);

  // Going to the back drops the held key and button, and the movement made there is not reported
  // later.
  Platform().Activate(false);
  Platform().GetKeyboardState(keys);
  EXPECT_EQ(keys[0x1C], 0);
  Platform().MoveMouse(4, 4);
  EXPECT_EQ(Platform().GetMouseState().buttons[1], 0);
  Platform().Activate(true);
  EXPECT_EQ(Platform().GetMouseState().dx, 0);  // what happened behind is gone

  // The cursor is clamped to the desktop: -10 becomes 0 and 5000 becomes 1079, the last row of a
  // desktop 1080 high.
  Platform().SetCursor(-10, 5000);
  POINT p;
  ASSERT_TRUE(Platform().GetCursorPos(&p));
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 1079);  // held on the desktop
}

// As on the real platform: a press released before any read reads as down
// until the pump after a read.
TEST_F(HeadlessPlatformTest, APressReleasedBeforeAReadStillReadsAsDown) {
  // An action scheduled for the present time runs at the next pump (the Drain below), so the key
  // is pressed and released before any read.
  Platform().At(Platform().Now(), [this] {
    Platform().SetKey(0x1C, true);
    Platform().SetKey(0x1C, false);
  });
  Platform().SetMouseButton(0, true);
  Platform().SetMouseButton(0, false);
  Drain();
  uint8_t keys[256];
  // Two reads in a row both see the press, because no pump happens between them.
  for (int read = 0; read < 2; ++read) {
    Platform().GetKeyboardState(keys);
    EXPECT_EQ(keys[0x1C], 0x80) << read;
    EXPECT_EQ(Platform().GetMouseState().buttons[0], 0x80) << read;
  }
  // The pump after a read drops the latched press.
  Drain();
  Platform().GetKeyboardState(keys);
  EXPECT_EQ(keys[0x1C], 0);
  EXPECT_EQ(Platform().GetMouseState().buttons[0], 0);
}

TEST_F(HeadlessPlatformTest, WheelPostsNotches) {
  HWND hwnd = MakeWindow(false);
  Platform().ShowWindow(hwnd, SW_SHOW);
  Platform().Wheel(-WHEEL_DELTA);
  const std::vector<Message> got = Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, WM_MOUSEWHEEL);
  // HIWORD is unsigned, so it is cast back to int16_t to bring back the negative delta.
  EXPECT_EQ(static_cast<int16_t>(HIWORD(got[0].wParam)), -WHEEL_DELTA);
  EXPECT_EQ(Platform().GetMouseState().dz, -WHEEL_DELTA);
}

TEST_F(HeadlessPlatformTest, MenuChoiceRunsTheMenuLoop) {
  HWND hwnd = MakeWindow(true);
  g_Heard.clear();
  // Choosing sends the enter and exit of the menu loop at once and posts WM_COMMAND with the item
  // id in the low word.
  EXPECT_TRUE(Platform().ChooseMenu(111));
  EXPECT_EQ(HeardMessages(), (std::vector<uint32_t>{WM_ENTERMENULOOP, WM_EXITMENULOOP}));
  std::vector<Message> got = Drain();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].message, WM_COMMAND);
  EXPECT_EQ(LOWORD(got[0].wParam), 111);

  Platform().EnableMenuItem(hwnd, 112, false);
  Platform().SetMenu(hwnd, nullptr);
  // With no bar attached, no item can be chosen.
  EXPECT_FALSE(Platform().ChooseMenu(111));  // no bar, no menu
  const plat::Menu again{{{"File", {{112, "Title"}}}}};
  Platform().SetMenu(hwnd, &again);
  // The disabled state belongs to the item id and survives detaching the bar and attaching a new
  // one.
  EXPECT_FALSE(Platform().IsMenuItemEnabled(hwnd, 112));  // kept while detached
  // A disabled item is refused and posts nothing.
  EXPECT_FALSE(Platform().ChooseMenu(112));
  EXPECT_TRUE(Drain().empty());
  Platform().EnableMenuItem(hwnd, 112, true);
  EXPECT_TRUE(Platform().ChooseMenu(112));

  // AltRelease posts two messages; only the second, the key-up of Alt, is checked.
  Platform().AltRelease();
  got = Drain();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].message, WM_SYSKEYUP);
  EXPECT_EQ(got[1].wParam, VK_MENU);
}

TEST_F(HeadlessPlatformTest, ScheduledActionsRunWhenTheirTimeComes) {
  const uint32_t t0 = Platform().Now();
  std::vector<int> ran;
  // Registered out of order: actions run by their due time, not by the order of registration.
  Platform().At(t0 + 50, [&] { ran.push_back(2); });
  Platform().At(t0 + 10, [&] { ran.push_back(1); });
  Message m;
  // Actions run only inside a pump, and only once their time has come; Sleep moves the virtual
  // clock on.
  Platform().PeekMessage(&m);
  EXPECT_TRUE(ran.empty());
  Platform().Sleep(10);
  Platform().PeekMessage(&m);
  EXPECT_EQ(ran, std::vector<int>{1});
  Platform().Advance(100);
  Platform().PeekMessage(&m);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));

  int peeks = 0;
  // The hook is called once for each PeekMessage.
  Platform().OnPeek([&] { ++peeks; });
  Platform().PeekMessage(&m);
  EXPECT_EQ(peeks, 1);
}

// The virtual wait for events: its whole time, up to the scripted input due
// first, or nothing while a message waits.
TEST_F(HeadlessPlatformTest, WaitForEventsEndsAtTheFirstScriptedInputOrAtOnceForAMessage) {
  HWND hwnd = MakeWindow(false);
  Message m;
  // Empties the queue so no waiting message cuts the first wait short.
  while (Platform().PeekMessage(&m)) {
  }
  uint32_t t0 = Platform().Now();
  // With no scripted input and no message, the wait takes its whole 33 ms.
  Platform().WaitForEvents(33);
  EXPECT_EQ(Platform().Now() - t0, 33u);

  t0 = Platform().Now();
  Platform().At(t0 + 40, [] {});
  Platform().At(t0 + 7, [] {});
  // The action due first, at 7 ms, ends the wait; the one at 40 ms plays no part.
  Platform().WaitForEvents(33);
  EXPECT_EQ(Platform().Now() - t0, 7u);
  Platform().WaitForEvents(33);  // due now: the next pump runs it first
  EXPECT_EQ(Platform().Now() - t0, 7u);
  Platform().PeekMessage(&m);

  t0 = Platform().Now();
  Platform().PostMessage(hwnd, WM_USER, 0, 0);
  // A waiting message ends the wait before any time passes.
  Platform().WaitForEvents(33);
  EXPECT_EQ(Platform().Now(), t0);
}


TEST_F(HeadlessPlatformTest, TheCapturedFrameIsThePictureWhereItWasPresentedBlackAroundAndWithoutAlpha) {
  HWND hwnd = MakeWindow(false);
  Platform().SetWindowStyle(hwnd, WS_POPUP);
  ASSERT_TRUE(Platform().SetWindowPos(hwnd, true, 0, 0, 1200, 700));
  // Every pixel tells its place, under an alpha byte the frame must drop.
  std::vector<uint32_t> picture(size_t(plat::kPictureWidth) * plat::kPictureHeight);
  for (int y = 0; y < plat::kPictureHeight; ++y)
    for (int x = 0; x < plat::kPictureWidth; ++x) picture[size_t(y) * plat::kPictureWidth + x] = 0xA5000000u | y << 11 | x;
  Platform().UploadRect(picture.data(), plat::kPictureWidth * 4,
                        RECT{0, 0, plat::kPictureWidth, plat::kPictureHeight});
  // Placed, then placed elsewhere over the first frame's picture, then stretched.
  const RECT places[] = {{150, 80, 150 + plat::kPictureWidth, 80 + plat::kPictureHeight},
                         {-20, 0, plat::kPictureWidth - 20, plat::kPictureHeight},
                         {0, 0, 1200, 700}};
  for (const RECT& r : places) {
    SCOPED_TRACE(r.left);
    Platform().PresentPicture(hwnd, r);
    int w = 0, h = 0;
    const std::vector<uint32_t> frame = Platform().CapturedFrame(&w, &h);
    ASSERT_EQ(w, 1200);
    ASSERT_EQ(h, 700);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        // The expected source pixel under nearest-pixel scaling, worked out in 64 bits so the
        // product cannot overflow; in the stretch to 1200, x = 600 maps to half the picture's
        // width.
        const int px = int(int64_t(x - r.left) * plat::kPictureWidth / (r.right - r.left));
        const int py = int(int64_t(y - r.top) * plat::kPictureHeight / (r.bottom - r.top));
        // Pixels outside the presented rectangle must be black, 0.
        wrong += frame[size_t(y) * w + x] != (inside ? uint32_t(py << 11 | px) : 0u);
      }
    EXPECT_EQ(wrong, 0);
  }
}

// The serial stands still only where the frame would come out the same.
TEST_F(HeadlessPlatformTest, TheFrameSerialMovesWhenAPresentMayChangeTheFrame) {
  HWND hwnd = MakeWindow(false);
  Platform().SetWindowStyle(hwnd, WS_POPUP);
  ASSERT_TRUE(Platform().SetWindowPos(hwnd, true, 0, 0, plat::kPictureWidth, plat::kPictureHeight));
  const RECT whole{0, 0, plat::kPictureWidth, plat::kPictureHeight};
  std::vector<uint32_t> block(40 * 30, 0x00336699u);
  const RECT at{100, 50, 140, 80};
  const auto present = [&](const RECT& dest) {
    // Reports whether this present moved the serial.
    const uint64_t before = Platform().FrameSerial();
    Platform().PresentPicture(hwnd, dest);
    return Platform().FrameSerial() != before;
  };
  Platform().UploadRect(block.data(), 40 * 4, at);
  EXPECT_TRUE(present(whole)) << "the first present";
  EXPECT_FALSE(present(whole)) << "nothing uploaded";
  Platform().UploadRect(block.data(), 40 * 4, at);
  // Uploading the same pixels again leaves the serial alone, so it follows the content of the
  // frame, not the number of upload calls.
  EXPECT_FALSE(present(whole)) << "the same pixels uploaded again";
  // The block's last pixel, row 29 and column 39, lands at (139, 79) in the picture and, once the
  // picture is shifted right by 10, at (149, 79) in the frame, where it is read below.
  block[29 * 40 + 39] = 0x00336698u;
  Platform().UploadRect(block.data(), 40 * 4, at);
  EXPECT_TRUE(present(whole)) << "one pixel changed";
  EXPECT_TRUE(present(RECT{10, 0, plat::kPictureWidth + 10, plat::kPictureHeight})) << "placed elsewhere";
  Platform().ShowOverlay(true);
  EXPECT_TRUE(present(RECT{10, 0, plat::kPictureWidth + 10, plat::kPictureHeight})) << "the overlay shown";
  Platform().ShowOverlay(false);
  EXPECT_TRUE(present(RECT{10, 0, plat::kPictureWidth + 10, plat::kPictureHeight})) << "the overlay hidden";
  int w = 0, h = 0;
  const std::vector<uint32_t> frame = Platform().CapturedFrame(&w, &h);
  EXPECT_EQ(frame[size_t(79) * w + 149], 0x00336698u);
}

}  // namespace
