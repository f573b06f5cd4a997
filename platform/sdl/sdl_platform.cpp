#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/sdl/key_map.h"
#include "platform/sdl/message_box.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/window_icon.h"
#include "platform/sdl/window_renderer.h"
#include "platform/sdl/x_error_handlers.h"
#include "platform/text/sjis.h"

namespace plat {

namespace {

// Mouse-key flags of the mouse messages' wParam.
enum : uint32_t { kMkLButton = 0x1, kMkRButton = 0x2, kMkShift = 0x4, kMkControl = 0x8,
                  kMkMButton = 0x10 };
enum : uint32_t { kButtonLeft = 0x1, kButtonRight = 0x2, kButtonMiddle = 0x4, kButtonX1 = 0x8 };
enum : uint8_t { kDikLShift = 0x2A, kDikRShift = 0x36, kDikLCtrl = 0x1D, kDikRCtrl = 0x9D,
                 kDikLAlt = 0x38, kDikRAlt = 0xB8 };

constexpr uint32_t kGlobalPollMs = 10;  // how often the cursor outside the window is asked for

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

}  // namespace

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

// --- SDL events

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
  if (MenuTookKey(e)) return;
  if (down) MenuKeyPressed(e, menuKey);
  if (vk != 0) {
    bool sys = menuKey || altHeld;
    uint32_t msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    std::lock_guard<std::mutex> lock(m_Mutex);  // to the text box with the focus, else the window
    const LPARAM data = KeyData(dik, down ? wasDown : true, !down);
    if (m_hWindow != nullptr) Enqueue(Message{KeyTarget(), msg, vk, data});
  }
  if (!down && menuKey) MenuKeyReleased();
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
