/*
 * Simulates the desktop for tests: a virtual millisecond clock, a table of windows with their
 * rectangles, menus and visibility, a message queue, activation and focus, message boxes answered
 * from a script, and scripted keyboard and mouse. m_Mutex guards the window table, queue,
 * scheduled actions, box lists and input state; window procedures, box handlers and scheduled
 * actions are called only after it is released, so they may call back in. The program drives it
 * through PeekMessage and DispatchMessage, while a test moves the clock with Advance, SetNow or At
 * and feeds input and box answers between takes.
 */
#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <cstring>

#include "platform/message_box_answer.h"

namespace plat {

namespace {

// Two values go into the low and high 16-bit words; any higher bits are dropped.
WPARAM MakeWParam(uint32_t low, uint32_t high) {
  return static_cast<WPARAM>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}

LPARAM MakePointParam(const POINT& p) {
  return static_cast<LPARAM>((static_cast<uint32_t>(p.x) & 0xFFFF) |
                             ((static_cast<uint32_t>(p.y) & 0xFFFF) << 16));
}

// A frame and caption count only when every bit of WS_CAPTION is set.
bool HasFrame(uint32_t style) { return (style & WS_CAPTION) == WS_CAPTION; }

}  // namespace

// The cursor starts at the middle of the desktop's initial size.
HeadlessPlatform::HeadlessPlatform() : m_Events(*this) {
  m_Cursor.x = m_nDesktopW / 2;
  m_Cursor.y = m_nDesktopH / 2;
}

HeadlessPlatform::~HeadlessPlatform() = default;

// --- time

void HeadlessPlatform::Advance(uint32_t ms) {
  // Each step adds to the clock and then tells the events it moved, so waits on the clock can time
  // out.
  auto move = [this](uint32_t step) {
    m_nNow.fetch_add(step);
    m_Events.ClockMoved();
  };
  // The clock stops at each time-out of a wait on the clock until its thread
  // has done its step and waits again.
  for (;;) {
    // Settle gives threads waiting on the clock time to reach their waits; when it gives up after
    // kSettleLimitMs the stall is counted and the clock moves anyway. It runs once more after the
    // last step, so Advance(0) only settles.
    if (!m_Wakes.Settle(kSettleLimitMs)) ++m_nClockStalls;
    if (ms == 0) return;
    // Steps end at the nearest clock wait's time-out and are at least 1 ms: with 50 ms to go and a
    // wait due in 20, the steps are 20 and then at most 30.
    const uint32_t step = std::min(ms, std::max<uint32_t>(m_Wakes.UntilClockWait(), 1));
    if (HeadlessAudio* audio = m_pAudioDevice.load()) {
      // With an audio device open, the step is handed to it together with the clock-moving lambda.
      audio->Run(step, move);
    } else {
      move(step);
    }
    ms -= step;
  }
}

void HeadlessPlatform::SetNow(uint32_t t) {
  // The unsigned difference makes any earlier time a huge jump: with audio open, a move forward of
  // at most kMixedJumpMs goes step by step through Advance, while a bigger or backward move sets
  // the clock at once.
  const uint32_t ahead = t - m_nNow.load();
  if (m_pAudioDevice.load() != nullptr && ahead <= kMixedJumpMs) {
    Advance(ahead);
    return;
  }
  // A direct set skips settling and the audio device and notifies the clock's waiters once.
  m_nNow.store(t);
  m_Events.ClockMoved();
}

IAudio* HeadlessPlatform::Audio() {
  // The refusal is checked on every call, so it hides a device that was already made.
  if (m_bRefuseSound.load()) return nullptr;
  // The device is made once, reads the virtual clock and shares m_Wakes; the atomic m_pAudioDevice
  // lets Advance and SetNow find it without the once-flag.
  std::call_once(m_AudioOnce, [this] {
    m_pAudio = std::make_unique<HeadlessAudio>([this] { return m_nNow.load(); }, m_Wakes);
    m_pAudioDevice.store(m_pAudio.get());
  });
  return m_pAudio.get();
}

// A zero sleep still moves the clock by 1 ms, so a loop that sleeps 0 still lets time pass.
void HeadlessPlatform::Sleep(uint32_t ms) { Advance(ms == 0 ? 1 : ms); }

int HeadlessPlatform::WaitAnyOnClock(IEvent* const* events, int count, uint32_t timeoutMs) {
  return m_Wakes.WaitAnyOnClock(events, count, timeoutMs);
}

void HeadlessPlatform::WaitForEvents(uint32_t ms) {
  uint32_t step = ms;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Anything ready to be taken, a pending paint included, ends the wait without moving the
    // clock.
    if (!m_Queue.empty() || m_bQuitPosted) return;
    for (const auto& [hwnd, w] : m_Windows)
      if (w->paintPending) return;
    const uint32_t now = m_nNow.load();
    for (const auto& [time, action] : m_Actions) {
      const int32_t due = static_cast<int32_t>(time - now);
      // The step shrinks to the earliest scheduled action: waiting 100 with an action due in 30
      // advances 30, and an overdue action makes the step 0, so the clock stays put.
      step = std::min<uint32_t>(step, due > 0 ? static_cast<uint32_t>(due) : 0);
    }
  }
  if (step > 0) Advance(step);
}

// The timeout is unused, and the wait has no predicate, so the caller must recheck its condition
// after any wake, spurious ones included.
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

// --- windows

HeadlessPlatform::Window* HeadlessPlatform::Find(HWND hwnd) {
  auto it = m_Windows.find(hwnd);
  return it == m_Windows.end() ? nullptr : it->second.get();
}

const HeadlessPlatform::Window* HeadlessPlatform::Find(HWND hwnd) const {
  auto it = m_Windows.find(hwnd);
  return it == m_Windows.end() ? nullptr : it->second.get();
}

WindowProc HeadlessPlatform::ProcOf(HWND hwnd) {
  return Query(hwnd, WindowProc{nullptr}, [](const Window& w) { return w.desc.proc; });
}

HWND HeadlessPlatform::CreateWindow(const WindowDesc& desc) {
  // A null procedure or a negative size refuses the window before a handle is spent.
  if (desc.proc == nullptr || desc.width < 0 || desc.height < 0) return nullptr;
  auto w = std::make_unique<Window>();
  w->desc = desc;
  w->desc.menu = nullptr;  // the caller's menu may not outlive the call
  if (desc.menu != nullptr) {
    w->menu = *desc.menu;
    w->hasMenu = true;
  }
  w->style = desc.style;
  // A child's rectangle is in its parent's client area.
  w->rect = RECT{desc.x, desc.y, desc.x + desc.width, desc.y + desc.height};
  // A top-level window starts hidden even with WS_VISIBLE and appears only through ShowWindow; a
  // child starts visible when its style says so.
  w->visible = desc.parent != nullptr && (desc.style & WS_VISIBLE);
  HWND hwnd;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (desc.parent != nullptr && Find(desc.parent) == nullptr) return nullptr;
    // Each new handle is 0x10 above the last.
    m_nNextHandle += 0x10;
    hwnd = reinterpret_cast<HWND>(m_nNextHandle);
    if (IsTextEntryClass(desc)) {
      w->textEntry = std::make_shared<TextEntry>(hwnd, desc, static_cast<TextEntryHost&>(*this));
    }
    // Creation order in m_Order decides which window is the main one and the order in which paints
    // go out.
    m_Windows[hwnd] = std::move(w);
    m_Order.push_back(hwnd);
  }
  // As on Windows, WM_CREATE arrives before the creator knows the handle;
  // lParam points at the description. -1 refuses the window.
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&desc)) == -1) {
    // A refused window is removed through DestroyWindow, so it still receives WM_DESTROY.
    DestroyWindow(hwnd);
    return nullptr;
  }
  return hwnd;
}

bool HeadlessPlatform::DestroyWindow(HWND hwnd) {
  WindowProc proc;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    Window* w = Find(hwnd);
    // An unknown handle, or a window already being destroyed, returns false.
    if (w == nullptr || w->destroying) return false;
    w->destroying = true;  // a DestroyWindow from inside WM_DESTROY does nothing
    proc = w->desc.proc;
  }
  LeaveFamily(hwnd);
  // The window lives on while WM_DESTROY runs: what its handler does reaches it.
  proc(hwnd, WM_DESTROY, 0, 0);
  std::lock_guard<std::mutex> lock(m_Mutex);
  // The entry goes only after WM_DESTROY returns; activation and focus pointing at it are cleared
  // without any deactivation or kill-focus messages.
  m_Windows.erase(hwnd);
  m_Order.erase(std::remove(m_Order.begin(), m_Order.end(), hwnd), m_Order.end());
  if (m_hActive == hwnd) m_hActive = nullptr;
  if (m_hFocus == hwnd) m_hFocus = nullptr;
  return true;
}

void HeadlessPlatform::SetWindowUserData(HWND hwnd, void* data) {
  Change(hwnd, [&](Window& w) { w.userData = data; });
}

void* HeadlessPlatform::GetWindowUserData(HWND hwnd) {
  return Query(hwnd, static_cast<void*>(nullptr), [](const Window& w) { return w.userData; });
}

bool HeadlessPlatform::ShowWindow(HWND hwnd, int command) {
  // Children take their own path through ShowChild; everything below is for top-level windows.
  if (IsChild(hwnd)) return ShowChild(hwnd, command);
  bool wasVisible;
  bool activate = false;
  bool deactivate = false;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    Window* w = Find(hwnd);
    if (w == nullptr) return false;
    wasVisible = w->visible;
    switch (command) {
      case SW_HIDE:
        w->visible = false;
        deactivate = m_hActive == hwnd;
        break;
      case SW_MINIMIZE:
        w->visible = true;
        w->iconic = true;
        deactivate = m_hActive == hwnd;
        break;
      case SW_SHOWMINIMIZED:
        w->visible = true;
        w->iconic = true;
        activate = true;
        break;
      case SW_SHOW:
        // SW_SHOW leaves a minimised window minimised.
        w->visible = true;
        activate = true;
        break;
      default:  // SW_SHOWNORMAL, SW_RESTORE, SW_SHOWMAXIMIZED
        w->visible = true;
        w->iconic = false;
        activate = true;
        break;
    }
    // Activation needs the program in front and a window not already active; hiding or minimising
    // the active window deactivates instead.
    activate = activate && m_bAppInFront && m_hActive != hwnd;
  }
  // Messages go out after the lock is released, deactivation before activation.
  if (deactivate) Deactivate();
  if (activate) ActivateWindow(hwnd);
  // The result is the visibility from before the call.
  return wasVisible;
}

bool HeadlessPlatform::IsWindowVisible(HWND hwnd) {
  return Query(hwnd, false, [](const Window& w) { return w.visible; });
}

bool HeadlessPlatform::IsIconic(HWND hwnd) {
  return Query(hwnd, false, [](const Window& w) { return w.iconic; });
}

uint32_t HeadlessPlatform::GetWindowStyle(HWND hwnd) {
  return Query(hwnd, 0u, [](const Window& w) { return w.style; });
}

void HeadlessPlatform::SetWindowStyle(HWND hwnd, uint32_t style) {
  Change(hwnd, [&](Window& w) { w.style = style; });
}

bool HeadlessPlatform::SetWindowPos(HWND hwnd, bool topmost, int x, int y, int cx, int cy) {
  return Change(hwnd, [&](Window& w) {
    w.topmost = topmost;
    // Negative sizes become zero; for a child the rectangle is in its parent's client coordinates.
    w.rect = RECT{x, y, x + std::max(cx, 0), y + std::max(cy, 0)};
  });
}

bool HeadlessPlatform::SetWindowTopmost(HWND hwnd, bool topmost) {
  return Change(hwnd, [&](Window& w) { w.topmost = topmost; });
}

RECT HeadlessPlatform::ClientRectOnScreen(const Window& w) const {
  RECT r = w.rect;
  // The offset walks up through every ancestor: a child at 10,20 under a parent whose client area
  // starts at 100,50 on screen lands at 110,70.
  if (const Window* parent = w.desc.parent != nullptr ? Find(w.desc.parent) : nullptr) {
    const RECT origin = ClientRectOnScreen(*parent);
    r = RECT{r.left + origin.left, r.top + origin.top, r.right + origin.left, r.bottom + origin.top};
  }
  // A caption narrows each side by the frame and lowers the top by the frame and caption; a menu
  // bar then takes kMenuHeight more off the top.
  if (HasFrame(w.style)) {
    r.left += kFrameX;
    r.right -= kFrameX;
    r.top += kFrameY + kCaptionHeight;
    r.bottom -= kFrameY;
  }
  if (w.hasMenu) r.top += kMenuHeight;
  // A window too small for its frame gets an empty client area rather than an inverted one.
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  return r;
}

bool HeadlessPlatform::GetClientRect(HWND hwnd, RECT* out) {
  return out != nullptr && Change(hwnd, [&](const Window& w) {
    const RECT c = ClientRectOnScreen(w);
    // A minimised window has no client area, as on Windows.
    *out = w.iconic ? RECT{} : RECT{0, 0, c.right - c.left, c.bottom - c.top};
  });
}

bool HeadlessPlatform::GetWindowRect(HWND hwnd, RECT* out) {
  // A child reports its client area on screen; a top-level window reports its stored outer
  // rectangle.
  return out != nullptr &&
         Change(hwnd, [&](const Window& w) { *out = w.desc.parent ? ClientRectOnScreen(w) : w.rect; });
}

bool HeadlessPlatform::MovePoint(HWND hwnd, POINT* p, int sign) {
  return p != nullptr && Change(hwnd, [&](const Window& w) {
    const RECT c = ClientRectOnScreen(w);
    // sign 1 adds the client origin and -1 subtracts it: a point at 5,5 in a client area starting
    // at 108,80 becomes 113,85 on screen.
    p->x += sign * c.left;
    p->y += sign * c.top;
  });
}

bool HeadlessPlatform::ClientToScreen(HWND hwnd, POINT* p) { return MovePoint(hwnd, p, 1); }

bool HeadlessPlatform::ScreenToClient(HWND hwnd, POINT* p) { return MovePoint(hwnd, p, -1); }

// Undoes the insets ClientRectOnScreen applies, with no clamping and no parent offset.
RECT HeadlessPlatform::AdjustWindowRect(const RECT& client, uint32_t style, bool withMenu) {
  RECT r = client;
  if (HasFrame(style)) {
    r.left -= kFrameX;
    r.right += kFrameX;
    r.top -= kFrameY + kCaptionHeight;
    r.bottom += kFrameY;
  }
  if (withMenu) r.top -= kMenuHeight;
  return r;
}

int HeadlessPlatform::GetSystemMetric(Metric which) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  switch (which) {
    case Metric::ScreenWidth: return m_nDesktopW;
    case Metric::ScreenHeight: return m_nDesktopH;
    case Metric::FixedFrameX: return kFrameX;
    case Metric::FixedFrameY: return kFrameY;
    case Metric::MenuHeight: return kMenuHeight;
    case Metric::CaptionHeight: return kCaptionHeight;
  }
  return 0;
}

void HeadlessPlatform::ActivateWindow(HWND hwnd) {
  HWND previous;
  bool iconic;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    const Window* w = Find(hwnd);
    // An unknown window, or the one already active, is left alone, so no messages repeat.
    if (w == nullptr || m_hActive == hwnd) return;
    previous = m_hActive;
    iconic = w->iconic;
    m_hActive = hwnd;
  }
  // The order Windows keeps: the old window hears first, the program hears
  // that it comes to the front before its window does.
  if (previous != nullptr) {
    SendMessage(previous, WM_ACTIVATE, MakeWParam(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
  } else {
    SendMessage(hwnd, WM_ACTIVATEAPP, 1, 0);
  }
  SendMessage(hwnd, WM_ACTIVATE, MakeWParam(WA_ACTIVE, iconic ? 1 : 0),
              reinterpret_cast<LPARAM>(previous));
  // A minimised window is activated without taking the focus.
  if (!iconic) SetFocus(hwnd);
}

void HeadlessPlatform::Deactivate() {
  HWND previous;
  HWND focus;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    previous = m_hActive;
    if (previous == nullptr) return;
    focus = m_hFocus;
    m_hActive = nullptr;
    m_hFocus = nullptr;
  }
  SendMessage(previous, WM_ACTIVATE, MakeWParam(WA_INACTIVE, 0), 0);
  SendMessage(previous, WM_ACTIVATEAPP, 0, 0);
  // The focus goes with no successor, so WM_KILLFOCUS carries 0.
  if (focus != nullptr) SendMessage(focus, WM_KILLFOCUS, 0, 0);
}

bool HeadlessPlatform::SetForegroundWindow(HWND hwnd) {
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A program in the background may not take the front, as on Windows.
    if (Find(hwnd) == nullptr || !m_bAppInFront) return false;
  }
  ActivateWindow(hwnd);
  return true;
}

HWND HeadlessPlatform::SetFocus(HWND hwnd) {
  HWND previous;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A null handle clears the focus; an unknown handle fails and returns null.
    const Window* w = hwnd != nullptr ? Find(hwnd) : nullptr;
    if (hwnd != nullptr && w == nullptr) return nullptr;
    // A hidden or disabled child cannot take the focus.
    if (w != nullptr && w->desc.parent && (!w->visible || (w->style & WS_DISABLED))) return nullptr;
    previous = m_hFocus;
    // Setting the focus a window already has sends nothing and returns that window.
    if (previous == hwnd) return previous;
    m_hFocus = hwnd;
  }
  // The old window hears of the loss before the new one hears of the gain, and each is told the
  // other's handle.
  if (previous != nullptr) SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
  if (hwnd != nullptr) SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  return previous;
}

HWND HeadlessPlatform::GetFocus() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_hFocus;
}

HWND HeadlessPlatform::GetActiveWindow() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_hActive;
}

void HeadlessPlatform::InvalidateRect(HWND hwnd) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  for (auto& [handle, w] : m_Windows) {
    // A null handle marks every window; repeated marks still give one WM_PAINT per window.
    if (hwnd == nullptr || handle == hwnd) w->paintPending = true;
  }
}

void HeadlessPlatform::SetWindowTitle(HWND hwnd, std::string_view titleSjis) {
  Change(hwnd, [&](Window& w) { w.desc.title = std::string(titleSjis); });
}

// --- menu

void HeadlessPlatform::SetMenu(HWND hwnd, const Menu* menu) {
  // The outer rectangle stays; the client area gives room to the bar.
  Change(hwnd, [&](Window& w) {
    w.hasMenu = menu != nullptr;
    // Removing the bar drops its items but not the enabled states, which live in a separate map.
    w.menu = menu != nullptr ? *menu : Menu{};
  });
}

bool HeadlessPlatform::HasMenu(HWND hwnd) {
  return Query(hwnd, false, [](const Window& w) { return w.hasMenu; });
}

void HeadlessPlatform::EnableMenuItem(HWND hwnd, uint32_t id, bool enabled) {
  // Kept while the bar is detached, as a menu handle keeps its items' state.
  Change(hwnd, [&](Window& w) { w.disabled[id] = !enabled; });
}

bool HeadlessPlatform::IsMenuItemEnabled(HWND hwnd, uint32_t id) {
  return Query(hwnd, false, [&](const Window& w) {
    auto it = w.disabled.find(id);
    // An item never touched counts as enabled.
    return it == w.disabled.end() || !it->second;
  });
}

// Nothing is drawn; the bar's state is read back through HasMenu and IsMenuItemEnabled.
void HeadlessPlatform::DrawMenuBar(HWND) {}

// --- messages

bool HeadlessPlatform::PostMessage(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (hwnd != nullptr && Find(hwnd) == nullptr) return false;
  m_Queue.push_back(Message{hwnd, msg, w, l});
  return true;
}

LRESULT HeadlessPlatform::SendMessage(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) {
  // A sent message skips the queue and runs at once on the caller's thread.
  WindowProc proc = ProcOf(hwnd);
  return proc != nullptr ? proc(hwnd, msg, w, l) : 0;
}

void HeadlessPlatform::RunDueActions() {
  std::vector<std::function<void()>> due;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    const uint32_t now = m_nNow.load();
    for (auto it = m_Actions.begin(); it != m_Actions.end();) {
      // An action is due once the clock has reached its time, compared as a signed difference so
      // the test still holds when the 32-bit clock wraps.
      if (static_cast<int32_t>(now - it->first) >= 0) {
        due.push_back(std::move(it->second));
        it = m_Actions.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Running outside the lock lets an action call into the platform, At included; what it schedules
  // waits for a later call.
  for (auto& action : due) action();
}

bool HeadlessPlatform::PeekMessage(Message* out) {
  if (out == nullptr) return false;
  if (OnMainThread()) ShowDeferredBoxes();
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Taps move on once per take, before scheduled actions run.
    m_KeyTaps.Pump();
    m_ButtonTaps.Pump();
  }
  RunDueActions();
  // The peek hook runs after scheduled actions and before anything is taken, so a message it
  // queues is taken in this same call.
  if (m_OnPeek) m_OnPeek();
  std::lock_guard<std::mutex> lock(m_Mutex);
  // Windows' order: posted messages, then the quit request, then paints.
  if (!m_Queue.empty()) {
    *out = m_Queue.front();
    m_Queue.pop_front();
    return true;
  }
  if (m_bQuitPosted) {
    m_bQuitPosted = false;
    *out = Message{nullptr, WM_QUIT, static_cast<WPARAM>(m_nQuitCode.load()), 0};
    return true;
  }
  // Paints go out one per take in creation order, each clearing its window's mark.
  for (HWND hwnd : m_Order) {
    Window* w = Find(hwnd);
    // Each handle in m_Order has a table entry, since DestroyWindow removes a handle from both
    // together.
    if (w->paintPending) {
      w->paintPending = false;
      *out = Message{hwnd, WM_PAINT, 0, 0};
      return true;
    }
  }
  return false;
}

LRESULT HeadlessPlatform::DispatchMessage(const Message& msg) {
  return msg.hwnd != nullptr ? SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam) : 0;
}

LRESULT HeadlessPlatform::DefWindowProc(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) {
  if (std::shared_ptr<TextEntry> box = TextEntryFor(hwnd)) return box->Proc(msg, w, l);
  switch (msg) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      // Close goes through WM_CLOSE, which by default destroys the window; unknown commands do
      // nothing.
      switch (w & 0xFFF0) {
        case SC_CLOSE: return SendMessage(hwnd, WM_CLOSE, 0, 0);
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
      }
      return 0;
  }
  return 0;
}

void HeadlessPlatform::PostQuitMessage(int code) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_bQuitPosted = true;
  m_nQuitCode = code;
}

// --- message boxes

int HeadlessPlatform::MessageBox(HWND owner, std::string_view text, std::string_view caption,
                                 uint32_t type) {
  Box box;
  box.owner = owner;
  box.text = std::string(text);
  box.caption = std::string(caption);
  box.type = type;
  // Every box starts with the answer DefaultAnswer gives for its type.
  box.answer = DefaultAnswer(type);
  if (OnMainThread()) return ShowBox(std::move(box));
  // Off the main thread the caller gets the default answer at once, and the box is shown at the
  // main thread's next PeekMessage.
  box.deferred = true;
  const int answer = box.answer;
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_DeferredBoxes.push_back(std::move(box));
  return answer;
}

int HeadlessPlatform::ShowBox(Box box) {
  std::function<void(const Box&)> handler;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_ExpectedBoxes.empty()) {
      // An expected answer replaces the default only for a box shown at once; a deferred box uses
      // up an expectation but keeps the answer its caller already got.
      if (!box.deferred) box.answer = m_ExpectedBoxes.front();
      box.expected = true;
      m_ExpectedBoxes.pop_front();
    } else {
      // With no expectation left, the handler is copied under the lock and called after it is
      // released, with the box already recorded.
      handler = m_OnUnexpectedBox;
    }
    m_Boxes.push_back(box);
  }
  if (!box.expected && handler) handler(box);
  return box.answer;
}

void HeadlessPlatform::ShowDeferredBoxes() {
  std::vector<Box> boxes;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The list is swapped out under the lock, so boxes raised while these are shown wait for a
    // later take.
    boxes.swap(m_DeferredBoxes);
  }
  for (Box& box : boxes) ShowBox(std::move(box));
}

void HeadlessPlatform::ExpectBox(int answer) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_ExpectedBoxes.push_back(answer);
}

std::vector<HeadlessPlatform::Box> HeadlessPlatform::Boxes() const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_Boxes;
}

void HeadlessPlatform::ForgetBoxes() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Boxes.clear();
  m_ExpectedBoxes.clear();
  // All three lists are emptied, so leftover expectations cannot answer later boxes.
  m_DeferredBoxes.clear();
}

size_t HeadlessPlatform::PendingExpectedBoxes() const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_ExpectedBoxes.size();
}

size_t HeadlessPlatform::DeferredBoxes() const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_DeferredBoxes.size();
}

void HeadlessPlatform::OnUnexpectedBox(std::function<void(const Box&)> handler) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_OnUnexpectedBox = std::move(handler);
}

// --- input

void HeadlessPlatform::SetKey(uint8_t dik, bool down) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Keys[dik] = down ? 0x80 : 0;
  if (down) {
    m_KeyTaps.Press(dik);
  } else {
    m_KeyTaps.Release(dik);
  }
}

void HeadlessPlatform::SetMouseButton(int index, bool down) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  // Buttons outside 0 to 3 are ignored.
  if (index < 0 || index >= 4) return;
  m_Mouse.buttons[index] = down ? 0x80 : 0;
  if (down) {
    m_ButtonTaps.Press(static_cast<size_t>(index));
  } else {
    m_ButtonTaps.Release(static_cast<size_t>(index));
  }
}

void HeadlessPlatform::MoveMouse(int dx, int dy) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Mouse.dx += dx;
  m_Mouse.dy += dy;
  m_Cursor.x = std::clamp(m_Cursor.x + dx, 0, m_nDesktopW - 1);
  m_Cursor.y = std::clamp(m_Cursor.y + dy, 0, m_nDesktopH - 1);
}

void HeadlessPlatform::Wheel(int dz) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Mouse.dz += dz;
  // Without a focus or active window, no message is queued, but the delta is still kept for
  // GetMouseState.
  HWND target = m_hFocus != nullptr ? m_hFocus : m_hActive;
  if (target != nullptr) {
    m_Queue.push_back(Message{target, WM_MOUSEWHEEL, MakeWParam(0, static_cast<uint32_t>(dz)),
                              MakePointParam(m_Cursor)});
  }
}

void HeadlessPlatform::SetCursor(int screenX, int screenY) { SetCursorPos(screenX, screenY); }

void HeadlessPlatform::SetDesktopSize(int width, int height) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  // Sizes below 1 become 1, so the cursor clamp's upper bound of size minus one is never negative.
  m_nDesktopW = std::max(width, 1);
  m_nDesktopH = std::max(height, 1);
}

void HeadlessPlatform::GetKeyboardState(uint8_t keys[256]) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  uint8_t state[256];
  std::memcpy(state, m_Keys, sizeof state);
  m_KeyTaps.Read(state);
  // Input counts only while the program is in front.
  if (m_bAppInFront) {
    std::memcpy(keys, state, sizeof state);
  } else {
    std::memset(keys, 0, sizeof state);
  }
}

MouseState HeadlessPlatform::GetMouseState() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  MouseState state = m_Mouse;
  m_ButtonTaps.Read(state.buttons);
  // Reading consumes the deltas even while the program is in the background.
  m_Mouse.dx = m_Mouse.dy = m_Mouse.dz = 0;
  return m_bAppInFront ? state : MouseState{};
}

bool HeadlessPlatform::GetCursorPos(POINT* screen) {
  if (screen == nullptr) return false;
  std::lock_guard<std::mutex> lock(m_Mutex);
  *screen = m_Cursor;
  return true;
}

bool HeadlessPlatform::SetCursorPos(int x, int y) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  // The cursor stays on the desktop: on 640 by 480, SetCursorPos(-5, 9999) gives 0,479.
  m_Cursor.x = std::clamp(x, 0, m_nDesktopW - 1);
  m_Cursor.y = std::clamp(y, 0, m_nDesktopH - 1);
  return true;
}

void HeadlessPlatform::EnableIme(HWND hwnd, bool enabled) {
  Change(hwnd, [&](Window& w) { w.ime = enabled; });
}

// --- the user and the system

HWND HeadlessPlatform::MainWindow() const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  // The main window is the oldest window still alive.
  return m_Order.empty() ? nullptr : m_Order.front();
}

void HeadlessPlatform::Close() {
  if (HWND main = MainWindow()) PostMessage(main, WM_CLOSE, 0, 0);
}

void HeadlessPlatform::Activate(bool active) {
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_bAppInFront = active;
  }
  if (!active) {
    Deactivate();
    return;
  }
  HWND main = MainWindow();
  if (main == nullptr || !IsWindowVisible(main)) return;
  const bool iconic = IsIconic(main);
  // Activation comes first, so WM_ACTIVATE reports the window as minimised before the restore
  // command arrives.
  ActivateWindow(main);
  // Coming back to a minimised window is the taskbar's restore command.
  if (iconic) SendMessage(main, WM_SYSCOMMAND, SC_RESTORE, 0);
}

bool HeadlessPlatform::ChooseMenu(uint32_t id) {
  HWND main = MainWindow();
  // With no main window or no menu bar, nothing is sent and false is returned.
  if (main == nullptr || !HasMenu(main)) return false;
  const bool enabled = IsMenuItemEnabled(main, id);
  SendMessage(main, WM_ENTERMENULOOP, 0, 0);
  // A disabled item still enters and leaves the menu loop but sends no command; the command is
  // posted, so it arrives after WM_EXITMENULOOP.
  if (enabled) PostMessage(main, WM_COMMAND, MakeWParam(id, 0), 0);
  SendMessage(main, WM_EXITMENULOOP, 0, 0);
  return enabled;
}

void HeadlessPlatform::AltRelease() {
  HWND target = GetFocus();
  if (target == nullptr) target = MainWindow();
  // VK_MENU is the Alt key; the release is posted to the focus, else the main window.
  if (target != nullptr) PostMessage(target, WM_SYSKEYUP, VK_MENU, 0);
}

void HeadlessPlatform::At(uint32_t time, std::function<void()> action) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  // An action runs at the first take after the clock reaches its time, not at the moment the clock
  // passes it.
  m_Actions.emplace(time, std::move(action));
}

std::string HeadlessPlatform::WindowTitle(HWND hwnd) const {
  return Query(hwnd, std::string(), [](const Window& w) { return w.desc.title; });
}

bool HeadlessPlatform::IsTopmost(HWND hwnd) const {
  return Query(hwnd, false, [](const Window& w) { return w.topmost; });
}

bool HeadlessPlatform::ImeEnabled(HWND hwnd) const {
  return Query(hwnd, false, [](const Window& w) { return w.ime; });
}

size_t HeadlessPlatform::QueuedMessages() const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_Queue.size();
}

}  // namespace plat
