/*
 * Checks that CWinHookList calls its hooks in order of addition and ends a dispatch at the first
 * non-zero result, and what each dispatch reaches when a hook changes the list while it is being
 * called. It then checks CWindow's creation results, how hook results decide whether a message
 * gets default processing, SetPos with its flags, and game-area centring. LogHook writes its name
 * to a shared log on every call, so each test compares the log with the expected order. WindowTest
 * builds every window from one set of create parameters on the headless fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/win_hook_list.h"
#include "frame/window.h"
#include "tests/support/headless_fixture.h"

namespace {

// Logs its name for every message and answers with a fixed result; an action
// may change the list from inside the dispatch.
class LogHook : public IWinHook {
 public:
  // A result of 0 lets the dispatch go on to the next hook, and any other value ends it.
  LogHook(std::string name, std::vector<std::string>* log, LRESULT result = 0)
      : m_Name(std::move(name)), m_pLog(log), m_nResult(result) {}
  LRESULT OnMessage(HWND, uint32_t msg, WPARAM, LPARAM) override {
    m_pLog->push_back(m_Name);
    if (m_Action) {
      // The action is moved out and cleared before it runs, because a moved-from std::function is
      // not guaranteed empty. In nested_screen the inner dispatch calls this hook again: it only
      // logs, and does not start the action a second time and recurse without end.
      auto action = std::move(m_Action);  // once
      m_Action = nullptr;
      action();
    }
    return m_nResult;
  }
  std::string m_Name;
  std::vector<std::string>* m_pLog;
  LRESULT m_nResult;
  std::function<void()> m_Action;
};

}  // namespace

TEST(WinHookListTest, FirstNonZeroResultEndsTheDispatch) {
  std::vector<std::string> log;
  LogHook a("a", &log), b("b", &log, 5), c("c", &log);
  CWinHookList list;
  list.Add(&a);
  list.Add(&b);
  list.Add(&c);
  // a returns 0, so the walk goes on; b returns 5, which ends the dispatch and becomes its result,
  // and c is never called.
  EXPECT_EQ(list.Dispatch(nullptr, WM_USER, 0, 0), 5);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));

  log.clear();
  list.Remove(&b);
  // With b gone, every hook returns 0, the walk reaches the end, and the dispatch returns 0.
  EXPECT_EQ(list.Dispatch(nullptr, WM_USER, 0, 0), 0);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "c"}));
}

TEST(WinHookListTest, RemoveTakesEveryEntryOfTheHook) {
  std::vector<std::string> log;
  LogHook a("a", &log), b("b", &log);
  CWinHookList list;
  list.Add(&a);
  list.Add(&b);
  list.Add(&a);
  list.Remove(&a);
  // The hook a was added twice but one Remove took both entries, so only b is left.
  EXPECT_EQ(list.Count(), 1);
  list.Dispatch(nullptr, WM_USER, 0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"b"}));
}

// What a hook does to the list from inside a dispatch, and which hooks that
// dispatch and the next one reach.
struct ReentryCase {
  const char* what;
  std::function<void(CWinHookList&, LogHook& self, LogHook& later, LogHook& added)> action;
  std::vector<std::string> thisDispatch;
  std::vector<std::string> nextDispatch;
};

class WinHookListReentryTest : public ::testing::TestWithParam<ReentryCase> {};

TEST_P(WinHookListReentryTest, ChangesDuringADispatch) {
  const ReentryCase& tc = GetParam();
  std::vector<std::string> log;
  LogHook first("first", &log), later("later", &log), last("last", &log), added("added", &log);
  CWinHookList list;
  list.Add(&first);
  list.Add(&later);
  list.Add(&last);
  // Only first carries an action, so each change happens while the walk stands on the first entry,
  // with later and last still ahead of it.
  first.m_Action = [&] { tc.action(list, first, later, added); };
  list.Dispatch(nullptr, WM_USER, 0, 0);
  EXPECT_EQ(log, tc.thisDispatch);
  log.clear();
  list.Dispatch(nullptr, WM_USER, 0, 0);
  EXPECT_EQ(log, tc.nextDispatch);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WinHookListReentryTest,
    ::testing::Values(
        ReentryCase{"add", [](CWinHookList& l, LogHook&, LogHook&, LogHook& a) { l.Add(&a); },
                    {"first", "later", "last", "added"}, {"first", "later", "last", "added"}},
        ReentryCase{"remove_later",
                    [](CWinHookList& l, LogHook&, LogHook& b, LogHook&) { l.Remove(&b); },
                    {"first", "last"}, {"first", "last"}},
        // Entries before the walk's position go without moving what comes after.
        ReentryCase{"remove_self",
                    [](CWinHookList& l, LogHook& self, LogHook&, LogHook&) { l.Remove(&self); },
                    {"first", "later", "last"}, {"later", "last"}},
        ReentryCase{"clear", [](CWinHookList& l, LogHook&, LogHook&, LogHook&) { l.Clear(); },
                    {"first"}, {}},
        // A screen started from a handler: it joins, runs its own dispatches, leaves.
        ReentryCase{"nested_screen",
                    [](CWinHookList& l, LogHook&, LogHook&, LogHook& a) {
                      // Traced log: the outer walk calls first; the inner dispatch calls first
                      // (its action is already spent), later, last and added; then the outer walk
                      // resumes with later and last. The outer walk never reaches added, because
                      // it was removed again before the walk went on.
                      l.Add(&a);
                      l.Dispatch(nullptr, WM_PAINT, 0, 0);
                      l.Remove(&a);
                    },
                    {"first", "first", "later", "last", "added", "later", "last"},
                    {"first", "later", "last"}},
        ReentryCase{"remove_and_add_many",
                    [](CWinHookList& l, LogHook&, LogHook& b, LogHook& a) {
                      l.Remove(&b);
                      // After 100 remove-and-add pairs, added is in the list once, at the end:
                      // both dispatches log it exactly once.
                      for (int i = 0; i < 100; ++i) l.Remove(&a), l.Add(&a);
                    },
                    {"first", "last", "added"}, {"first", "last", "added"}}),
    [](const auto& info) { return std::string(info.param.what); });

class WindowTest : public HeadlessTest {
 protected:
  WindowCreateParams Params() const {
    WindowCreateParams cs;
    cs.className = "QEL";
    cs.name = "Yorvane";
    cs.style = WS_POPUP | WS_CAPTION;
    cs.cx = 1024;
    cs.cy = 600;
    return cs;
  }
};

TEST_F(WindowTest, CreateResults) {
  struct Case {
    const char* className;
    int width;
    int result;
  } cases[] = {{"QEL", 1024, 0}, {"", 1024, 1}, {"QEL", -1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    CWindow w;
    WindowCreateParams cs = Params();
    cs.className = c.className;
    cs.cx = c.width;
    EXPECT_EQ(w.Create(&cs), c.result);
    EXPECT_EQ(w.Handle() != nullptr, c.result == 0);
    if (w.Handle()) {
      EXPECT_EQ(g_hMainWnd, w.Handle());
      EXPECT_EQ(Platform().WindowTitle(w.Handle()), "Yorvane");
      Platform().DestroyWindow(w.Handle());
    }
  }
}

TEST_F(WindowTest, MessagesNoHookTakesReachDefWindowProc) {
  std::vector<std::string> log;
  LogHook pass("pass", &log), take("take", &log, 1);
  CWindow w;
  WindowCreateParams cs = Params();
  ASSERT_EQ(w.Create(&cs), 0);
  HWND hwnd = w.Handle();
  w.Hooks().Add(&take);
  // A taken WM_CLOSE never reaches DefWindowProc, which would destroy the window.
  Platform().SendMessage(hwnd, WM_CLOSE, 0, 0);
  // The take hook returned 1 for WM_CLOSE, so the window and the main-window entry survive.
  EXPECT_EQ(Platform().MainWindow(), hwnd);
  w.Hooks().Remove(&take);
  w.Hooks().Add(&pass);
  Platform().SendMessage(hwnd, WM_CLOSE, 0, 0);
  // pass returns 0, so WM_CLOSE gets default processing and the window is destroyed; the
  // WM_DESTROY that follows also goes through the hooks.
  EXPECT_EQ(Platform().MainWindow(), nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"take", "pass", "pass"}));  // the last is WM_DESTROY
}

TEST_F(WindowTest, SetPosKeepsWhatItsFlagsKeep) {
  CWindow w;
  WindowCreateParams cs = Params();
  cs.x = 10;
  cs.y = 20;
  ASSERT_EQ(w.Create(&cs), 0);
  // SWP_NOMOVE keeps the created position 10,20 while the size still becomes 300 by 400.
  w.SetPos(false, 100, 200, 300, 400, SWP_NOMOVE);
  RECT r;
  ASSERT_EQ(w.GetWindowRect(&r), 1);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.right - r.left, 300);
  // The true first argument makes the window topmost. SWP_NOSIZE keeps the 400 height while the
  // window moves to 100,200.
  w.SetPos(true, 100, 200, 50, 60, SWP_NOSIZE);
  ASSERT_EQ(w.GetWindowRect(&r), 1);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.bottom - r.top, 400);
  EXPECT_TRUE(Platform().IsTopmost(w.Handle()));
  Platform().DestroyWindow(w.Handle());
}

TEST(WindowOffsetsTest, CenterGameAreaTruncatesTowardZero) {
  struct Case {
    int width, height, vertically, x, y;
  } cases[] = {
      {1280, 800, 1, 128, 100}, {1280, 800, 0, 128, 0}, {1024, 768, 1, 0, 84},
      {1000, 590, 1, -12, -5},  {1023, 599, 1, 0, 0},   {1027, 603, 1, 1, 1},
  };
  for (const Case& c : cases) {
    CWindow w;
    // With vertical centring off, the y offset stays 0 whatever the height.
    w.m_bCentreVertically = c.vertically;
    w.CenterGameArea(c.width, c.height);
    EXPECT_EQ(w.GetOffsetX(), c.x) << c.width;
    EXPECT_EQ(w.GetOffsetY(), c.y) << c.height;
  }
}
