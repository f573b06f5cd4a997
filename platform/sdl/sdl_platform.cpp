#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/message_box_answer.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/message_box.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/window_icon.h"
#include "platform/sdl/window_renderer.h"
#include "platform/sdl/x_error_handlers.h"
#include "platform/sjis.h"

namespace plat {

namespace {

// Mouse-key flags of the mouse messages' wParam.
enum : uint32_t { kMkLButton = 0x1, kMkRButton = 0x2, kMkShift = 0x4, kMkControl = 0x8,
                  kMkMButton = 0x10 };
enum : uint32_t { kButtonLeft = 0x1, kButtonRight = 0x2, kButtonMiddle = 0x4, kButtonX1 = 0x8 };
enum : uint8_t { kDikLShift = 0x2A, kDikRShift = 0x36, kDikLCtrl = 0x1D, kDikRCtrl = 0x9D,
                 kDikLAlt = 0x38, kDikRAlt = 0xB8 };

constexpr uint32_t kGlobalPollMs = 10;  // how often the cursor outside the window is asked for

bool Captioned(uint32_t style) { return (style & WS_CAPTION) == WS_CAPTION; }

LPARAM PackPoint(int x, int y) {
  return static_cast<LPARAM>(static_cast<uint32_t>(static_cast<uint16_t>(x)) |
                             (static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16));
}

// The key messages' lParam: repeat count 1, scan code, extended flag,
// previous state and transition.
LPARAM KeyData(uint8_t dik, bool wasDown, bool up) {
  uint32_t v = 1u | (static_cast<uint32_t>(dik & 0x7F) << 16);
  if (dik & 0x80) v |= 1u << 24;
  if (wasDown) v |= 1u << 30;
  if (up) v |= 1u << 31;
  return static_cast<LPARAM>(v);
}

uint32_t ButtonBit(uint8_t sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return kButtonLeft;
    case SDL_BUTTON_RIGHT:
      return kButtonRight;
    case SDL_BUTTON_MIDDLE:
      return kButtonMiddle;
    case SDL_BUTTON_X1:
      return kButtonX1;
    default:
      return 0;
  }
}

bool MenuKeyFor(SDL_Scancode sc, MenuBar::Key* key) {
  switch (sc) {
    case SDL_SCANCODE_UP: case SDL_SCANCODE_KP_8: *key = MenuBar::Key::Up; return true;
    case SDL_SCANCODE_DOWN: case SDL_SCANCODE_KP_2: *key = MenuBar::Key::Down; return true;
    case SDL_SCANCODE_LEFT: case SDL_SCANCODE_KP_4: *key = MenuBar::Key::Left; return true;
    case SDL_SCANCODE_RIGHT: case SDL_SCANCODE_KP_6: *key = MenuBar::Key::Right; return true;
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: *key = MenuBar::Key::Enter; return true;
    case SDL_SCANCODE_ESCAPE: case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_F10: *key = MenuBar::Key::Escape; return true;
    default: return false;
  }
}

}  // namespace

struct SdlPlatform::Window {
  HWND handle = nullptr;
  SDL_Window* sdl = nullptr;
  WindowProc proc = nullptr;
  void* userData = nullptr;
  bool visible = false;
  // Minimised as the engine sees it. A restore by the system stays unseen
  // until its SC_RESTORE has been dispatched (`restoring`), so that the
  // handler meets a minimised window, as on Windows.
  bool iconic = false;
  bool restoring = false;
  bool paintPending = false;
  bool redraw = true;
  bool destroying = false;
  bool topmost = false;
  bool fullScreen = false;  // in the window system's full-screen state at our asking
  // A detach asked for while the bar was open, done when it closes.
  bool detachOnClose = false;
  MenuBar bar;
  WindowRenderer renderer;

  ~Window() {
    renderer.Release();
    if (sdl != nullptr) SDL_DestroyWindow(sdl);
  }
};

SdlPlatform::SdlPlatform() : m_MainThread(std::this_thread::get_id()) {
  // The engine minimises and restores full screen itself; closing is its
  // question (WM_CLOSE), not SDL's; the click that activates the window
  // reaches it, as on Windows.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");
  // A long composition arrives whole, not cut at 32 bytes.
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  // The signals that ask the program to end are ours, heard even while a box
  // is open: the box closes and the program ends as after a confirmed close.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  m_pEndSignals = std::make_unique<EndSignals>();
  m_bVideo = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  if (!m_bVideo) std::fprintf(stderr, "qel: SDL video: %s\n", SDL_GetError());
  // SDL starts with text input on; only a text box with the focus has it.
  if (m_bVideo) SDL_StopTextInput();
  const char* driver = m_bVideo ? SDL_GetCurrentVideoDriver() : nullptr;
  m_bUnattended = driver == nullptr || std::strcmp(driver, "offscreen") == 0 ||
                  std::strcmp(driver, "dummy") == 0;
  m_bGlobalMouse = driver != nullptr && std::strcmp(driver, "x11") == 0;
  m_bSoftwareRenderer = m_bUnattended || WindowRenderer::SoftwareIsCheapest();
  // The software renderer's framebuffer then goes straight to the window
  // (or stays in memory without a screen), not through a GL texture, and
  // SDL loads no OpenGL to decide.
  if (m_bSoftwareRenderer) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (m_bVideo) {
    const Uint32 wake = SDL_RegisterEvents(1);
    m_nWakeEvent = wake != static_cast<Uint32>(-1) ? wake : 0;
    InstallXErrorHandlers([this] { EndWithoutDisplay(); });
  }
  m_pEndSignals->Watch([this] {
    EndBoxes();
    m_bSignalled = true;
    WakeMain();
  });
}

SdlPlatform::~SdlPlatform() {
  m_pEndSignals.reset();
  // A box handed over after the last pump is still shown.
  if (OnMainThread()) ShowDeferredBoxes();
  m_pWindow.reset();
  m_pAudio.reset();
  SDL_Quit();
}

IAudio* SdlPlatform::Audio() {
  std::call_once(m_AudioOnce, [this] { m_pAudio = SdlAudio::Open(); });
  return m_pAudio.get();
}

// --- time

uint32_t SdlPlatform::Now() { return SteadyWaitClock().Now(); }

void SdlPlatform::Sleep(uint32_t ms) {
  if (ms == 0) {
    std::this_thread::yield();
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

void SdlPlatform::WaitForEvents(uint32_t ms) {
  if (!m_bVideo || m_nWakeEvent == 0 || !OnMainThread()) {
    Sleep(ms);
    return;
  }
  if (HasWork()) return;
  SDL_Event e;
  if (SDL_WaitEventTimeout(&e, static_cast<int>(std::min<uint32_t>(ms, INT32_MAX)))) Translate(e);
}

bool SdlPlatform::HasWork() {
  Window* w = m_pWindow.get();
  if (w == nullptr) return false;
  if (m_bEndRequested || m_bSignalled) return true;
  if (w->visible && (w->redraw || w->paintPending || m_Picture.Pending() || m_Cover.Pending())) return true;
  std::lock_guard<std::mutex> lock(m_Mutex);
  return !m_Queue.empty() || !m_DeferredBoxes.empty() || m_bWarpPending;
}

void SdlPlatform::WakeMain() {
  if (m_nWakeEvent == 0 || m_bWakePosted.exchange(true)) return;
  SDL_Event e{};
  e.type = m_nWakeEvent;
  if (SDL_PushEvent(&e) != 1) m_bWakePosted = false;
}

std::unique_ptr<IEvent> SdlPlatform::CreateEvent(bool manualReset, bool initialState) {
  return m_Events.CreateEvent(manualReset, initialState);
}

int SdlPlatform::WaitAny(IEvent* const* events, int count, uint32_t timeoutMs) {
  return m_Events.WaitAny(events, count, timeoutMs);
}

// --- windows

SdlPlatform::Window* SdlPlatform::Live(HWND hwnd) {
  return m_pWindow != nullptr && hwnd != nullptr && m_pWindow->handle == hwnd ? m_pWindow.get()
                                                                              : nullptr;
}

SDL_Window* SdlPlatform::LiveSdlWindow() {
  return m_pWindow != nullptr ? m_pWindow->sdl : nullptr;
}

SdlPlatform::Borders SdlPlatform::BordersFor(uint32_t style) const {
  return Captioned(style) ? m_Borders : Borders{};
}

int SdlPlatform::MenuStrip() const { return m_bMenu ? MenuBar::kHeight : 0; }

HWND SdlPlatform::CreateWindow(const WindowDesc& desc) {
  if (desc.parent != nullptr) return CreateTextBox(desc);
  // One top-level window; the engine has no other.
  if (!m_bVideo || m_pWindow != nullptr) return nullptr;
  auto w = std::make_unique<Window>();
  w->handle = reinterpret_cast<HWND>(m_nNextHandle);
  m_nNextHandle += 0x10;  // handles are never reused: a stale one finds nothing
  w->proc = desc.proc;
  Uint32 flags = SDL_WINDOW_HIDDEN | (Captioned(desc.style) ? 0 : SDL_WINDOW_BORDERLESS);
  // No decorations are known before the window is mapped: outer = SDL window.
  int width = std::max(1, desc.width);
  int height = std::max(1, desc.height);
  w->sdl = SDL_CreateWindow(SjisToUtf8(desc.title).c_str(), desc.x, desc.y, width, height, flags);
  if (w->sdl == nullptr) {
    std::fprintf(stderr, "qel: SDL window: %s\n", SDL_GetError());
    return nullptr;
  }
  SetWindowIcon(w->sdl);  // without it the window manager shows a generic one
  if (!w->renderer.Create(w->sdl, m_bSoftwareRenderer)) return nullptr;
  w->renderer.SetPicture(&m_Picture);
  w->renderer.SetOverlay(&m_Boxes);
  w->renderer.SetCover(&m_Cover);
  w->bar.Set(desc.menu);
  HWND hwnd = w->handle;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_hWindow = hwnd;
    m_nStyle = desc.style;
    m_nX = desc.x;
    m_nY = desc.y;
    m_nW = width;
    m_nH = height;
    m_bMenu = w->bar.Attached();
    m_bMenuOpen = false;
  }
  m_pWindow = std::move(w);
  Relayout();
  if (desc.proc != nullptr && desc.proc(hwnd, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(hwnd);
    return nullptr;
  }
  return hwnd;
}

bool SdlPlatform::DestroyWindow(HWND hwnd) {
  if (TextBox* box = m_Boxes.Find(hwnd)) return DestroyTextBox(box);
  Window* w = Live(hwnd);
  if (w == nullptr || w->destroying) return false;
  w->destroying = true;
  DestroyTextBoxes();
  // The window is still whole while its procedure hears of the end.
  if (w->proc != nullptr) w->proc(hwnd, WM_DESTROY, 0, 0);
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_hWindow = nullptr;
    m_bMenu = false;
    m_bMenuOpen = false;
    m_nGameButtons = 0;
    std::erase_if(m_Queue, [hwnd](const Message& m) { return m.hwnd == hwnd; });
  }
  m_bActive = false;
  m_hFocus = nullptr;
  m_pWindow.reset();
  return true;
}

void SdlPlatform::SetWindowUserData(HWND hwnd, void* data) {
  if (TextBox* box = m_Boxes.Find(hwnd)) box->userData = data;
  if (Window* w = Live(hwnd)) w->userData = data;
}

void* SdlPlatform::GetWindowUserData(HWND hwnd) {
  if (TextBox* box = m_Boxes.Find(hwnd)) return box->userData;
  Window* w = Live(hwnd);
  return w != nullptr ? w->userData : nullptr;
}

bool SdlPlatform::ShowWindow(HWND hwnd, int command) {
  if (TextBox* box = m_Boxes.Find(hwnd)) return ShowTextBox(box, command);
  Window* w = Live(hwnd);
  if (w == nullptr) return false;
  bool was = w->visible;
  switch (command) {
    case SW_HIDE:
      SDL_HideWindow(w->sdl);
      w->visible = false;
      if (m_bUnattended) Activate(false);
      return was;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
      SDL_ShowWindow(w->sdl);
      SDL_MinimizeWindow(w->sdl);
      w->iconic = true;
      w->restoring = false;
      break;
    case SW_SHOWNORMAL:
    case SW_SHOWMAXIMIZED:  // the engine's full-screen window already covers the screen
    case SW_RESTORE:
      SDL_ShowWindow(w->sdl);
      if (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(w->sdl);
      w->iconic = false;
      w->restoring = false;
      break;
    default:
      SDL_ShowWindow(w->sdl);
      break;
  }
  w->visible = true;
  w->redraw = true;
  w->paintPending = true;
  // Without a window manager nothing else would ever give the window the focus.
  if (m_bUnattended) Activate(true);
  // The window appears painted, as the system paints a window's black
  // background while showing it: its picture as last handed over (black
  // before the first) and the menu bar, not whatever lay below it until
  // the engine's next pass.
  if (!was && OnMainThread()) RedrawIfNeeded();
  return was;
}

bool SdlPlatform::IsWindowVisible(HWND hwnd) {
  if (TextBox* box = m_Boxes.Find(hwnd)) return box->visible;
  Window* w = Live(hwnd);
  return w != nullptr && w->visible;
}

bool SdlPlatform::IsIconic(HWND hwnd) {
  Window* w = Live(hwnd);
  return w != nullptr && w->iconic;
}

uint32_t SdlPlatform::GetWindowStyle(HWND hwnd) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (TextBox* box = m_Boxes.Find(hwnd)) return box->style;
  return hwnd != nullptr && hwnd == m_hWindow ? m_nStyle : 0;
}

void SdlPlatform::SetWindowStyle(HWND hwnd, uint32_t style) {
  if (TextBox* box = m_Boxes.Find(hwnd)) {
    {
      std::lock_guard<std::mutex> lock(m_Mutex);
      box->style = style;
    }
    // A disabled box gives the focus back.
    if ((style & WS_DISABLED) && m_hFocus == hwnd) SetFocus(box->parent);
    return;
  }
  Window* w = Live(hwnd);
  if (w == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_nStyle = style;
  }
  if (w->destroying) return;
  if (Captioned(style)) LeaveFullScreen(w);
  SDL_SetWindowBordered(w->sdl, Captioned(style) ? SDL_TRUE : SDL_FALSE);
}

bool SdlPlatform::SetWindowPos(HWND hwnd, bool topmost, int x, int y, int cx, int cy) {
  if (TextBox* box = m_Boxes.Find(hwnd)) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A size of 0 keeps the size.
    const int width = cx > 0 && cy > 0 ? cx : box->rect.right - box->rect.left;
    const int height = cx > 0 && cy > 0 ? cy : box->rect.bottom - box->rect.top;
    box->rect = RECT{x, y, x + width, y + height};
    Redraw();
    return true;
  }
  Window* w = Live(hwnd);
  if (w == nullptr) return false;
  SDL_Rect display{};
  if (IsFullScreenPlace(x, y, cx, cy, &display)) {
    EnterFullScreen(w, display);
  } else {
    LeaveFullScreen(w);
    PlaceInWindow(w, x, y, cx, cy);
  }
  SetWindowTopmost(hwnd, topmost);
  return true;
}

void SdlPlatform::PlaceInWindow(Window* w, int x, int y, int cx, int cy) {
  bool resized = false;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    Borders b = BordersFor(m_nStyle);
    // A size of 0 keeps the size, as SWP_NOSIZE does.
    if (cx > 0 && cy > 0) {
      int width = std::max(1, cx - b.left - b.right);
      int height = std::max(1, cy - b.top - b.bottom);
      resized = width != m_nW || height != m_nH;
      m_nW = width;
      m_nH = height;
    }
    m_nX = x + b.left;
    m_nY = y + b.top;
  }
  if (resized) SDL_SetWindowSize(w->sdl, m_nW, m_nH);
  SDL_SetWindowPosition(w->sdl, m_nX, m_nY);
  if (resized) Resized(w);
}

void SdlPlatform::Resized(Window* w) {
  Relayout();
  w->redraw = true;
  w->paintPending = true;
}

// --- full screen: a captionless main window placed at its display's own
// rectangle is put in the window system's full-screen state. The window
// manager then shows it at (0, 0) at the screen's size without a frame (a
// move of our own would count with the frame it has not dropped yet); any
// other placement, or a caption, takes it out again. A display switched to a
// mode of ours holds the window in full screen already.

bool SdlPlatform::IsFullScreenPlace(int x, int y, int cx, int cy, SDL_Rect* display) {
  if (Captioned(m_nStyle) || SDL_GetDisplayBounds(DisplayIndex(), display) != 0) return false;
  return x == display->x && y == display->y && cx == display->w && cy == display->h;
}

void SdlPlatform::EnterFullScreen(Window* w, const SDL_Rect& display) {
  if (!w->fullScreen && !m_bModeChanged && !w->destroying &&
      SDL_SetWindowFullscreen(w->sdl, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
    w->fullScreen = true;
  }
  bool resized = false;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    resized = m_nW != display.w || m_nH != display.h;
    m_nX = display.x;
    m_nY = display.y;
    m_nW = display.w;
    m_nH = display.h;
  }
  if (resized) Resized(w);
}

void SdlPlatform::LeaveFullScreen(Window* w) {
  if (!w->fullScreen) return;
  w->fullScreen = false;
  SDL_SetWindowFullscreen(w->sdl, 0);
}

bool SdlPlatform::SetWindowTopmost(HWND hwnd, bool topmost) {
  if (m_Boxes.Find(hwnd) != nullptr) return true;  // a box lies on its window
  Window* w = Live(hwnd);
  if (w == nullptr) return false;
  // A window on its way out is only hidden: its frame may be gone already.
  if (w->topmost != topmost && !w->destroying) SDL_SetWindowAlwaysOnTop(w->sdl, topmost ? SDL_TRUE : SDL_FALSE);
  w->topmost = topmost;
  return true;
}

bool SdlPlatform::GetClientRect(HWND hwnd, RECT* out) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (TextBox* box = m_Boxes.Find(hwnd)) {
    *out = RECT{0, 0, box->rect.right - box->rect.left, box->rect.bottom - box->rect.top};
    return true;
  }
  if (hwnd == nullptr || hwnd != m_hWindow) return false;
  *out = RECT{0, 0, m_nW, std::max(0, m_nH - MenuStrip())};
  return true;
}

bool SdlPlatform::GetWindowRect(HWND hwnd, RECT* out) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (TextBox* box = m_Boxes.Find(hwnd)) {
    *out = BoxOnScreen(*box);
    return true;
  }
  if (hwnd == nullptr || hwnd != m_hWindow) return false;
  Borders b = BordersFor(m_nStyle);
  *out = RECT{m_nX - b.left, m_nY - b.top, m_nX + m_nW + b.right, m_nY + m_nH + b.bottom};
  return true;
}

bool SdlPlatform::ClientToScreen(HWND hwnd, POINT* p) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (TextBox* box = m_Boxes.Find(hwnd)) {
    const RECT r = BoxOnScreen(*box);
    *p = POINT{p->x + r.left, p->y + r.top};
    return true;
  }
  if (hwnd == nullptr || hwnd != m_hWindow) return false;
  p->x += m_nX;
  p->y += m_nY + MenuStrip();
  return true;
}

bool SdlPlatform::ScreenToClient(HWND hwnd, POINT* p) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (TextBox* box = m_Boxes.Find(hwnd)) {
    const RECT r = BoxOnScreen(*box);
    *p = POINT{p->x - r.left, p->y - r.top};
    return true;
  }
  if (hwnd == nullptr || hwnd != m_hWindow) return false;
  p->x -= m_nX;
  p->y -= m_nY + MenuStrip();
  return true;
}

RECT SdlPlatform::AdjustWindowRect(const RECT& client, uint32_t style, bool withMenu) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  Borders b = BordersFor(style);
  return RECT{client.left - b.left, client.top - b.top - (withMenu ? MenuBar::kHeight : 0),
              client.right + b.right, client.bottom + b.bottom};
}

int SdlPlatform::GetSystemMetric(Metric which) {
  switch (which) {
    case Metric::ScreenWidth:
    case Metric::ScreenHeight: {
      if (!m_bVideo) return 0;
      int display = m_pWindow != nullptr ? SDL_GetWindowDisplayIndex(m_pWindow->sdl) : 0;
      SDL_DisplayMode mode{};
      // The mode the display has now: a full-screen switch changes the metrics.
      if (SDL_GetCurrentDisplayMode(std::max(0, display), &mode) != 0) return 0;
      return which == Metric::ScreenWidth ? mode.w : mode.h;
    }
    case Metric::MenuHeight:
      return MenuBar::kHeight;
    default:
      break;
  }
  std::lock_guard<std::mutex> lock(m_Mutex);
  switch (which) {
    case Metric::FixedFrameX:
      return m_Borders.left;
    case Metric::FixedFrameY:
      return m_Borders.bottom;
    case Metric::CaptionHeight:
      return std::max(0, m_Borders.top - m_Borders.bottom);
    default:
      return 0;
  }
}

bool SdlPlatform::SetForegroundWindow(HWND hwnd) {
  Window* w = Live(hwnd);
  if (w == nullptr) return false;
  SDL_RaiseWindow(w->sdl);
  if (m_bUnattended && w->visible) Activate(true);
  return true;
}

HWND SdlPlatform::GetFocus() { return m_hFocus; }

HWND SdlPlatform::GetActiveWindow() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_bActive ? m_hWindow : nullptr;
}

void SdlPlatform::Redraw() {
  if (m_pWindow != nullptr) m_pWindow->redraw = true;
}

void SdlPlatform::InvalidateRect(HWND hwnd) {
  // A box is drawn with the window; nothing of the engine's is painted again.
  if (m_Boxes.Find(hwnd) != nullptr) Redraw();
  if (Window* w = Live(hwnd)) {
    w->paintPending = true;
    w->redraw = true;
  }
}

void SdlPlatform::SetWindowTitle(HWND hwnd, std::string_view titleSjis) {
  if (Window* w = Live(hwnd)) SDL_SetWindowTitle(w->sdl, SjisToUtf8(titleSjis).c_str());
}

// --- the menu bar

void SdlPlatform::SetMenu(HWND hwnd, const Menu* menu) {
  Window* w = Live(hwnd);
  if (w == nullptr) return;
  // An open menu is modal for the engine's code: the full-screen modes, which
  // take the bar away at every pass while the cursor is off the top row,
  // leave it to the player, and the bar goes when the player closes it.
  w->detachOnClose = menu == nullptr && w->bar.IsOpen();
  if (w->detachOnClose) return;
  // Like Windows, the window keeps its size and the client area gives up or
  // takes back the bar's rows.
  PostMenuResult(w->bar.Set(menu));
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_bMenu = w->bar.Attached();
  }
  Relayout();
  w->paintPending = true;
}

bool SdlPlatform::HasMenu(HWND hwnd) {
  Window* w = Live(hwnd);
  return w != nullptr && w->bar.Attached();
}

void SdlPlatform::EnableMenuItem(HWND hwnd, uint32_t id, bool enabled) {
  if (Window* w = Live(hwnd)) {
    w->bar.Enable(id, enabled);
    w->redraw = true;
  }
}

bool SdlPlatform::IsMenuItemEnabled(HWND hwnd, uint32_t id) {
  Window* w = Live(hwnd);
  return w != nullptr && w->bar.IsEnabled(id);
}

void SdlPlatform::DrawMenuBar(HWND hwnd) {
  if (Window* w = Live(hwnd)) w->redraw = true;
}

void SdlPlatform::PostMenuResult(const MenuBar::Result& r) {
  Window* w = m_pWindow.get();
  if (w == nullptr) return;
  if (r.enter) Post(WM_ENTERMENULOOP, 0, 0);
  if (r.exit) Post(WM_EXITMENULOOP, 0, 0);
  if (r.command != 0) Post(WM_COMMAND, r.command & 0xFFFF, 0);
  if (r.redraw) w->redraw = true;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_bMenuOpen = w->bar.IsOpen();
  }
  if (w->detachOnClose && !w->bar.IsOpen()) SetMenu(w->handle, nullptr);
}

void SdlPlatform::Relayout() {
  if (m_pWindow != nullptr) m_pWindow->renderer.LayoutMenu(m_pWindow->bar, m_nW);
  if (m_pWindow != nullptr) m_pWindow->redraw = true;
}

// --- messages

void SdlPlatform::Enqueue(const Message& m) {
  // The newest position is all a mouse move says, as Windows keeps it.
  if (m.message == WM_MOUSEMOVE && !m_Queue.empty() && m_Queue.back().message == WM_MOUSEMOVE &&
      m_Queue.back().hwnd == m.hwnd) {
    m_Queue.back() = m;
    return;
  }
  m_Queue.push_back(m);
}

void SdlPlatform::Post(uint32_t msg, WPARAM w, LPARAM l) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_hWindow != nullptr) Enqueue(Message{m_hWindow, msg, w, l});
}

bool SdlPlatform::PostMessage(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) {
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (hwnd != nullptr && hwnd != m_hWindow && !m_Boxes.Has(hwnd)) return false;
    Enqueue(Message{hwnd, msg, w, l});
  }
  if (!OnMainThread()) WakeMain();
  return true;
}

LRESULT SdlPlatform::SendMessage(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) {
  if (TextBox* box = m_Boxes.Find(hwnd)) {
    const WindowProc proc = box->proc;
    return proc != nullptr ? proc(hwnd, msg, w, l) : DefWindowProc(hwnd, msg, w, l);
  }
  Window* win = Live(hwnd);
  if (win == nullptr) return 0;
  return win->proc != nullptr ? win->proc(hwnd, msg, w, l) : DefWindowProc(hwnd, msg, w, l);
}

bool SdlPlatform::PeekMessage(Message* out) {
  if (OnMainThread()) {
    ApplyPendingWarp();
    PumpSdlEvents();
    EndOnRequest();
    RefreshCursor();
    RedrawIfNeeded();
    ShowDeferredBoxes();
  }
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    while (!m_Queue.empty()) {
      Message m = m_Queue.front();
      m_Queue.pop_front();
      if (m.hwnd == nullptr || m.hwnd == m_hWindow || m_Boxes.Has(m.hwnd)) {
        *out = m;
        return true;
      }
    }
  }
  // WM_PAINT comes when nothing else waits. It is taken as handled when handed
  // out, so a hook that paints without DefWindowProc does not get it again.
  Window* w = m_pWindow.get();
  if (w != nullptr && w->paintPending && w->visible && OnMainThread()) {
    w->paintPending = false;
    *out = Message{w->handle, WM_PAINT, 0, 0};
    return true;
  }
  return false;
}

LRESULT SdlPlatform::DispatchMessage(const Message& msg) {
  if (msg.hwnd == nullptr) return 0;
  const LRESULT result = SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
  // The system restored the window before it told us: once the handlers have
  // heard SC_RESTORE, even ones that kept it from DefWindowProc, the window is
  // restored unless they minimised it again.
  Window* w = Live(msg.hwnd);
  if (w != nullptr && w->restoring && msg.message == WM_SYSCOMMAND &&
      (msg.wParam & 0xFFF0) == SC_RESTORE) {
    w->restoring = false;
    w->iconic = false;
  }
  return result;
}

LRESULT SdlPlatform::DefWindowProc(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) {
  if (TextBox* box = m_Boxes.Find(hwnd)) {
    const std::shared_ptr<TextEntry> entry = box->entry;  // the box may go meanwhile
    return entry->Proc(msg, w, l);
  }
  switch (msg) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_PAINT:
      if (Window* win = Live(hwnd)) win->paintPending = false;
      return 0;
    case WM_SYSKEYUP:
      // The menu key's default: a bar its handlers attached (the full-screen
      // modes do) opens, as one that was there opened at the release.
      if (Window* win = Live(hwnd); win != nullptr && m_bMenuKeyUnanswered && (w == VK_MENU || w == VK_F10)) {
        m_bMenuKeyUnanswered = false;
        if (win->bar.Attached() && !win->bar.IsOpen()) PostMenuResult(win->bar.OnKey(MenuBar::Key::Open));
      }
      return 0;
    case WM_SYSCOMMAND:
      if ((w & 0xFFF0) == SC_CLOSE) return SendMessage(hwnd, WM_CLOSE, 0, 0);
      if ((w & 0xFFF0) == SC_RESTORE && IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);
      return 0;
    default:
      return 0;
  }
}

void SdlPlatform::PostQuitMessage(int code) {
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    Enqueue(Message{nullptr, WM_QUIT, static_cast<WPARAM>(code), 0});
  }
  if (!OnMainThread()) WakeMain();
}

int SdlPlatform::MessageBox(HWND owner, std::string_view text, std::string_view caption,
                            uint32_t type) {
  if (OnMainThread()) return ShowOwnBox(owner, text, caption, type);
  // Boxes and the window belong to the main thread: the box waits for its
  // next pump, and the asker goes on with the answer nobody gave.
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_DeferredBoxes.push_back(DeferredBox{owner, std::string(text), std::string(caption), type});
  }
  WakeMain();
  return UnattendedAnswer(type);
}

void SdlPlatform::ShowDeferredBoxes() {
  std::vector<DeferredBox> boxes;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    boxes.swap(m_DeferredBoxes);
  }
  for (const DeferredBox& box : boxes) {
    // The asker has had its answer: the box only tells, with OK alone.
    const uint32_t type = box.type & ~(MB_TYPEMASK | MB_DEFMASK);
    ShowOwnBox(box.owner, box.text, box.caption, type);
  }
}

// A box owned by the main window takes the focus while it is open (a window
// manager gives a new window the focus), which SDL reports only after it: in
// full screen that loss must not count as leaving the program.
int SdlPlatform::ShowOwnBox(HWND owner, std::string_view text, std::string_view caption, uint32_t type) {
  TranslateQueued();  // a loss of focus from before the box is a real one
  Window* w = Live(owner);
  const int answer = ShowMessageBox(w != nullptr ? w->sdl : nullptr, !m_bUnattended, text, caption, type);
  if (m_bVideo) SDL_PumpEvents();
  m_bFocusWithOwnBox = true;
  return answer;
}

// --- SDL events

void SdlPlatform::PumpSdlEvents() {
  if (!m_bVideo) return;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_KeyTaps.Pump();
    m_ButtonTaps.Pump();
  }
  TranslateQueued();
  m_bFocusWithOwnBox = false;
}

void SdlPlatform::TranslateQueued() {
  if (!m_bVideo) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) Translate(e);
}

void SdlPlatform::Translate(const SDL_Event& e) {
  if (m_nWakeEvent != 0 && e.type == m_nWakeEvent) {
    m_bWakePosted = false;
    return;
  }
  if (e.type == SDL_QUIT) {
    // With SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE off only SIGINT or SIGTERM
    // sends it (the close button is SDL_WINDOWEVENT_CLOSE): the system asks
    // the program to end, as a session end does, and nobody is asked.
    m_bEndRequested = true;
    return;
  }
  if (TranslateText(e)) return;
  if (m_pWindow == nullptr) return;
  switch (e.type) {
    case SDL_WINDOWEVENT:
      OnWindowEvent(e);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      OnKey(e);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      OnMouseButton(e);
      break;
    case SDL_MOUSEMOTION:
      OnMouseMotion(e);
      break;
    case SDL_MOUSEWHEEL:
      OnMouseWheel(e);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      m_pWindow->renderer.ResetPictureTexture();
      m_pWindow->redraw = true;
      break;
    default:
      break;
  }
}

void SdlPlatform::OnWindowEvent(const SDL_Event& e) {
  Window* w = m_pWindow.get();
  switch (e.window.event) {
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_MOVED:
      RefreshGeometry();
      w->redraw = true;
      if (e.window.event != SDL_WINDOWEVENT_MOVED) w->paintPending = true;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      RefreshGeometry();
      Relayout();
      w->paintPending = true;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      w->iconic = true;
      w->restoring = false;
      Post(WM_SYSCOMMAND, SC_MINIMIZE, 0);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      // Windows asks with SC_RESTORE before it restores; here the restore
      // has happened, so the window counts as minimised until the request is handled.
      w->restoring = w->iconic;
      Post(WM_SYSCOMMAND, SC_RESTORE, 0);
      w->redraw = true;
      w->paintPending = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      m_bFocusWithOwnBox = false;
      Activate(true);
      w->redraw = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      if (m_bFocusWithOwnBox) {
        // The box is gone: the window takes the focus back from it.
        m_bFocusWithOwnBox = false;
        SDL_RaiseWindow(w->sdl);
        break;
      }
      Activate(false);
      break;
    case SDL_WINDOWEVENT_ENTER:
      m_bMouseInside = true;
      break;
    case SDL_WINDOWEVENT_LEAVE:
      m_bMouseInside = false;
      break;
    case SDL_WINDOWEVENT_CLOSE:
      // Alt+F4 taken by the window manager leaves us Alt alone: no menu opens on its release.
      m_bMenuKeyArmed = m_bMenuKeyUnanswered = false;
      Post(WM_CLOSE, 0, 0);
      break;
    default:
      break;
  }
}

void SdlPlatform::Activate(bool active) {
  Window* w = m_pWindow.get();
  if (w == nullptr || m_bActive == active) return;
  m_bActive = active;
  WPARAM minimized = w->iconic ? 1u << 16 : 0;
  if (active) {
    // The screen saver stays off while the program is in front.
    SDL_DisableScreenSaver();
    if (m_hFocus == nullptr) m_hFocus = w->handle;
    Post(WM_ACTIVATEAPP, 1, 0);
    Post(WM_ACTIVATE, WA_ACTIVE | minimized, 0);
    return;
  }
  SDL_EnableScreenSaver();
  PostMenuResult(w->bar.Close());
  m_bMenuKeyArmed = m_bMenuKeyUnanswered = false;
  m_nMenuButtons = 0;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_nGameButtons = 0;
    std::memset(m_Keys, 0, sizeof m_Keys);
    m_MenuKeys.reset();
    m_Mouse = MouseState{};
    m_KeyTaps.Clear();
    m_ButtonTaps.Clear();
  }
  Post(WM_ACTIVATE, WA_INACTIVE | minimized, 0);
  Post(WM_ACTIVATEAPP, 0, 0);
}

void SdlPlatform::RefreshGeometry() {
  Window* w = m_pWindow.get();
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(w->sdl, &x, &y);
  SDL_GetWindowSize(w->sdl, &width, &height);
  int top = 0, left = 0, bottom = 0, right = 0;
  bool known = SDL_GetWindowBordersSize(w->sdl, &top, &left, &bottom, &right) == 0;
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_nX = x;
  m_nY = y;
  m_nW = std::max(1, width);
  m_nH = std::max(1, height);
  // Decorations of a captioned window; a borderless one reports none, which
  // says nothing about the frame the caption would have.
  if (known && Captioned(m_nStyle)) m_Borders = Borders{left, top, right, bottom};
}

uint32_t SdlPlatform::MouseKeyFlags() const {
  uint32_t mk = 0;
  if (m_nGameButtons & kButtonLeft) mk |= kMkLButton;
  if (m_nGameButtons & kButtonRight) mk |= kMkRButton;
  if (m_nGameButtons & kButtonMiddle) mk |= kMkMButton;
  if (m_Keys[kDikLShift] | m_Keys[kDikRShift]) mk |= kMkShift;
  if (m_Keys[kDikLCtrl] | m_Keys[kDikRCtrl]) mk |= kMkControl;
  return mk;
}

void SdlPlatform::OnKey(const SDL_Event& e) {
  // A press the input method takes for its composition is neither game input nor a key message.
  if (e.type == SDL_KEYDOWN && ImeComposing()) return;
  Window* w = m_pWindow.get();
  SDL_Scancode sc = e.key.keysym.scancode;
  uint8_t dik = DikFromScancode(sc);
  uint8_t vk = VkFromScancode(sc);
  bool down = e.type == SDL_KEYDOWN;
  bool wasDown = false;
  bool altHeld = false;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (dik != 0) {
      wasDown = m_Keys[dik] != 0;
      m_Keys[dik] = down ? 0x80 : 0;
      // Only what the game may see is kept for it: not the open menu's keys,
      // nor a key that chose an item and is still held once the menu closed.
      if (!down) {
        m_KeyTaps.Release(dik);
        m_MenuKeys.reset(dik);
      } else if (m_bMenuOpen) {
        m_MenuKeys.set(dik);
      } else if (!m_MenuKeys.test(dik)) {
        m_KeyTaps.Press(dik);
      }
    }
    altHeld = (m_Keys[kDikLAlt] | m_Keys[kDikRAlt]) != 0;
  }
  bool menuKey = vk == VK_MENU || sc == SDL_SCANCODE_F10;
  if (w->bar.IsOpen()) {
    // The open menu has the keyboard; Alt or F10 close it.
    MenuBar::Key key;
    if (down && MenuKeyFor(sc, &key)) PostMenuResult(w->bar.OnKey(key));
    m_bMenuKeyArmed = false;
    return;
  }
  if (down) {
    m_bMenuKeyArmed = menuKey && (e.key.repeat == 0 ? true : m_bMenuKeyArmed);
    m_bMenuKeyUnanswered = false;
  }
  if (vk != 0) {
    bool sys = menuKey || altHeld;
    uint32_t msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    std::lock_guard<std::mutex> lock(m_Mutex);  // to the text box with the focus, else the window
    const LPARAM data = KeyData(dik, down ? wasDown : true, !down);
    if (m_hWindow != nullptr) Enqueue(Message{KeyTarget(), msg, vk, data});
  }
  // Alt or F10 pressed and released alone opens the first popup.
  if (!down && menuKey) {
    if (m_bMenuKeyArmed && w->bar.Attached()) PostMenuResult(w->bar.OnKey(MenuBar::Key::Open));
    m_bMenuKeyUnanswered = m_bMenuKeyArmed && !w->bar.Attached();
    m_bMenuKeyArmed = false;
  }
}

void SdlPlatform::OnMouseButton(const SDL_Event& e) {
  Window* w = m_pWindow.get();
  bool down = e.type == SDL_MOUSEBUTTONDOWN;
  if (down) m_bMenuKeyArmed = false;  // any button: Alt is no longer alone
  uint32_t bit = ButtonBit(e.button.button);
  if (bit == 0) return;
  int x = e.button.x;
  int y = e.button.y;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Cursor = POINT{m_nX + x, m_nY + y};
  }
  if (down && (w->bar.IsOpen() || (w->bar.Attached() && y >= 0 && y < MenuBar::kHeight))) {
    // A press on the bar or while a popup is open belongs to the menu, up to its release.
    m_nMenuButtons |= bit;
    PostMenuResult(bit == kButtonLeft ? w->bar.MouseDown(x, y) : w->bar.Close());
    return;
  }
  if (!down && (m_nMenuButtons & bit)) {
    m_nMenuButtons &= ~bit;
    if (bit == kButtonLeft) PostMenuResult(w->bar.MouseUp(x, y));
    return;
  }
  uint32_t msg = 0;
  if (bit == kButtonLeft) msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
  if (bit == kButtonRight) msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
  std::lock_guard<std::mutex> lock(m_Mutex);
  const size_t index = static_cast<size_t>(std::countr_zero(bit));
  if (down) {
    m_nGameButtons |= bit;
    m_ButtonTaps.Press(index);
  } else {
    m_nGameButtons &= ~bit;
    m_ButtonTaps.Release(index);
  }
  if (msg != 0 && m_hWindow != nullptr) {
    // A press in a text box is the box's.
    POINT at{x, y - MenuStrip()};
    const TextBox* box = m_Boxes.At(&at);
    const HWND target = box != nullptr ? box->handle : m_hWindow;
    Enqueue(Message{target, msg, MouseKeyFlags(), PackPoint(at.x, at.y)});
  }
}

void SdlPlatform::OnMouseMotion(const SDL_Event& e) {
  Window* w = m_pWindow.get();
  int x = e.motion.x;
  int y = e.motion.y;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Cursor = POINT{m_nX + x, m_nY + y};
    bool echo = m_bWarpEcho && m_Cursor.x == m_Warp.x && m_Cursor.y == m_Warp.y;
    m_bWarpEcho = false;
    if (m_bActive && !echo) {
      m_Mouse.dx += e.motion.xrel;
      m_Mouse.dy += e.motion.yrel;
    }
  }
  if (w->bar.IsOpen()) {
    PostMenuResult(w->bar.MouseMove(x, y));
    return;
  }
  std::lock_guard<std::mutex> lock(m_Mutex);
  int top = MenuStrip();
  if (y >= top && m_hWindow != nullptr) {
    Enqueue(Message{m_hWindow, WM_MOUSEMOVE, MouseKeyFlags(), PackPoint(x, y - top)});
  }
}

void SdlPlatform::OnMouseWheel(const SDL_Event& e) {
  int notches = e.wheel.y;
  if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
  if (notches == 0 || m_pWindow->bar.IsOpen()) return;
  int delta = std::clamp(notches * WHEEL_DELTA, -32768, 32767);
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (m_bActive) m_Mouse.dz += delta;
  // The high word is the signed distance, 120 a notch upward (away from the user).
  WPARAM wp = (static_cast<uint32_t>(static_cast<uint16_t>(delta)) << 16) | MouseKeyFlags();
  if (m_hWindow != nullptr) {
    Enqueue(Message{m_hWindow, WM_MOUSEWHEEL, wp, PackPoint(m_Cursor.x, m_Cursor.y)});
  }
}

void SdlPlatform::RedrawIfNeeded() {
  Window* w = m_pWindow.get();
  if (w == nullptr || !w->visible) return;
  if (!(w->redraw || m_Picture.Pending() || m_Cover.Pending())) return;
  w->renderer.Render(w->bar, m_nW, m_nH, w->redraw);
  w->redraw = false;
}

void SdlPlatform::EndOnRequest() {
  if (m_bSignalled.exchange(false)) m_bEndRequested = true;
  if (!m_bEndRequested || m_pWindow == nullptr) return;
  m_bEndRequested = false;
  // As after a confirmed close: the window goes, and the shutdown runs.
  DestroyWindow(m_pWindow->handle);
}

// The display connection is gone, met inside some SDL call, and SDL can do
// nothing more: nothing more is asked of it. The window's procedure hears of
// the end as at any other (the engine writes its files first); the process
// ends when this returns.
void SdlPlatform::EndWithoutDisplay() {
  m_bVideo = false;
  Window* w = m_pWindow.get();
  if (w == nullptr || w->destroying || !OnMainThread()) return;
  w->destroying = true;
  w->sdl = nullptr;
  if (w->proc != nullptr) w->proc(w->handle, WM_DESTROY, 0, 0);
}

bool SdlPlatform::CaptureWindow(HWND hwnd, std::vector<uint32_t>* pixels, int* width,
                                int* height) {
  Window* w = Live(hwnd);
  if (w == nullptr || !OnMainThread()) return false;
  if (!w->renderer.Capture(w->bar, m_nW, m_nH, w->redraw, pixels)) return false;
  w->redraw = false;
  *width = m_nW;
  *height = m_nH;
  return true;
}

// --- input

void SdlPlatform::GetKeyboardState(uint8_t keys[256]) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  uint8_t state[256];
  std::memcpy(state, m_Keys, sizeof state);
  for (size_t i = 0; i < 256; ++i)
    if (m_MenuKeys.test(i)) state[i] = 0;
  m_KeyTaps.Read(state);
  // Like a foreground device: nothing while the program is in the background
  // or while the menu has the keyboard.
  if (!m_bActive || m_bMenuOpen) {
    std::memset(keys, 0, 256);
    return;
  }
  std::memcpy(keys, state, 256);
}

MouseState SdlPlatform::GetMouseState() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  MouseState s = m_Mouse;
  m_Mouse = MouseState{};
  for (int i = 0; i < 4; ++i) s.buttons[i] = (m_nGameButtons >> i) & 1 ? 0x80 : 0;
  m_ButtonTaps.Read(s.buttons);
  if (!m_bActive || m_bMenuOpen) return MouseState{};
  return s;
}

bool SdlPlatform::GetCursorPos(POINT* screen) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  *screen = m_Cursor;
  return true;
}

bool SdlPlatform::SetCursorPos(int x, int y) {
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Cursor = POINT{x, y};
    if (!OnMainThread()) {
      // SDL moves the cursor on the main thread only: the next pump does it.
      m_Warp = m_Cursor;
      m_bWarpPending = true;
    }
  }
  if (!OnMainThread()) {
    WakeMain();
    return true;
  }
  WarpNow(x, y);
  return true;
}

void SdlPlatform::ApplyPendingWarp() {
  POINT target;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_bWarpPending) return;
    m_bWarpPending = false;
    target = m_Warp;
  }
  WarpNow(target.x, target.y);
}

void SdlPlatform::WarpNow(int x, int y) {
  Window* w = m_pWindow.get();
  if (w == nullptr) return;
  int wx = 0, wy = 0;
  bool inside = false;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    wx = x - m_nX;
    wy = y - m_nY;
    inside = wx >= 0 && wy >= 0 && wx < m_nW && wy < m_nH;
    m_Warp = POINT{x, y};
    m_bWarpEcho = true;
  }
  if (inside || SDL_WarpMouseGlobal(x, y) != 0) SDL_WarpMouseInWindow(w->sdl, wx, wy);
}

void SdlPlatform::RefreshCursor() {
  if (m_bMouseInside || !m_bGlobalMouse || m_pWindow == nullptr) return;
  uint32_t now = Now();
  if (now - m_nLastGlobalPoll < kGlobalPollMs) return;
  m_nLastGlobalPoll = now;
  int x = 0, y = 0;
  SDL_GetGlobalMouseState(&x, &y);
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Cursor = POINT{x, y};
}

void SdlPlatform::EnableIme(HWND hwnd, bool enabled) {
  const TextBox* box = m_Boxes.Find(hwnd);
  if (Live(hwnd) == nullptr && box == nullptr) return;
  if (enabled) {
    if (box != nullptr) PlaceTextInput(*box);
    SDL_StartTextInput();
  } else {
    SDL_StopTextInput();
  }
}

}  // namespace plat
