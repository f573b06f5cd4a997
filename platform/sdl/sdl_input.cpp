// Keys and the mouse: SDL's key and mouse events as the game's key and button
// state and as key and mouse messages, the cursor and its moves, the input
// method's switch.
#include <SDL.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "platform/sdl/key_map.h"
#include "platform/sdl/sdl_window.h"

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
