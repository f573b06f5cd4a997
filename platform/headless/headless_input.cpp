// Scripted input: the key and button state, the mouse's moves and wheel, the
// cursor and the input method's switch.
#include <algorithm>
#include <cstring>

#include "platform/headless/headless_platform.h"

namespace plat {

namespace {

LPARAM MakePointParam(const POINT& p) {
  // x goes in the low and y in the high 16 bits; a negative value keeps its two's-complement low
  // word, so -1 becomes 0xFFFF.
  return static_cast<LPARAM>((static_cast<uint32_t>(p.x) & 0xFFFF) |
                             ((static_cast<uint32_t>(p.y) & 0xFFFF) << 16));
}

}  // namespace

void HeadlessPlatform::SetKey(uint8_t dik, bool down) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  // 0x80, the high bit, marks a held key; m_KeyTaps also sees the change, and GetKeyboardState
  // lays its reading over this array.
  m_Keys[dik] = down ? 0x80 : 0;
  if (down) {
    m_KeyTaps.Press(dik);
  } else {
    m_KeyTaps.Release(dik);
  }
}

void HeadlessPlatform::SetMouseButton(int index, bool down) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  // Only buttons 0 to 3 exist; any other index is ignored.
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
  // Deltas build up until GetMouseState reads them, while the cursor is clamped: at x 630 on a
  // 640-wide desktop, a move of 20 adds 20 to dx but leaves the cursor at 639.
  m_Mouse.dx += dx;
  m_Mouse.dy += dy;
  m_Cursor.x = std::clamp(m_Cursor.x + dx, 0, m_nDesktopW - 1);
  m_Cursor.y = std::clamp(m_Cursor.y + dy, 0, m_nDesktopH - 1);
}

void HeadlessPlatform::Wheel(int dz) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_Mouse.dz += dz;
  HWND target = m_hFocus != nullptr ? m_hFocus : m_hActive;
  if (target != nullptr) {
    // The wheel message goes to the focus, else the active window, with the delta as 16 bits in
    // the high word (-120 becomes 0xFF88) and the cursor's screen point.
    m_Queue.push_back(Message{target, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<uint16_t>(dz)),
                              MakePointParam(m_Cursor)});
  }
}

void HeadlessPlatform::SetCursor(int screenX, int screenY) { SetCursorPos(screenX, screenY); }

void HeadlessPlatform::SetDesktopSize(int width, int height) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_nDesktopW = std::max(width, 1);
  m_nDesktopH = std::max(height, 1);
}

void HeadlessPlatform::GetKeyboardState(uint8_t keys[256]) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  uint8_t state[256];
  std::memcpy(state, m_Keys, sizeof state);
  // Taps from m_KeyTaps are laid over the held keys before the program sees them.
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
  // Deltas are cleared even while the program is in the background, so movement made then is
  // dropped, not delivered later.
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
  m_Cursor.x = std::clamp(x, 0, m_nDesktopW - 1);
  m_Cursor.y = std::clamp(y, 0, m_nDesktopH - 1);
  return true;
}

void HeadlessPlatform::EnableIme(HWND hwnd, bool enabled) {
  Change(hwnd, [&](Window& w) { w.ime = enabled; });
}

bool HeadlessPlatform::ImeEnabled(HWND hwnd) const {
  return Query(hwnd, false, [](const Window& w) { return w.ime; });
}

}  // namespace plat
