// The active window and the focus, and the program coming to the front or
// going to the back.
#include "platform/headless/headless_platform.h"

namespace plat {

void HeadlessPlatform::ActivateWindow(HWND hwnd) {
  HWND previous;
  bool iconic;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    const Window* w = Find(hwnd);
    if (w == nullptr || m_hActive == hwnd) return;
    previous = m_hActive;
    iconic = w->iconic;
    m_hActive = hwnd;
  }
  // The order Windows keeps: the old window hears first, the program hears
  // that it comes to the front before its window does.
  if (previous != nullptr) {
    SendMessage(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
  } else {
    SendMessage(hwnd, WM_ACTIVATEAPP, 1, 0);
  }
  SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, iconic ? 1 : 0),
              reinterpret_cast<LPARAM>(previous));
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
  SendMessage(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), 0);
  SendMessage(previous, WM_ACTIVATEAPP, 0, 0);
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
    const Window* w = hwnd != nullptr ? Find(hwnd) : nullptr;
    if (hwnd != nullptr && w == nullptr) return nullptr;
    // A hidden or disabled child cannot take the focus.
    if (w != nullptr && w->desc.parent && (!w->visible || (w->style & WS_DISABLED))) return nullptr;
    previous = m_hFocus;
    if (previous == hwnd) return previous;
    m_hFocus = hwnd;
  }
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
  ActivateWindow(main);
  // Coming back to a minimised window is the taskbar's restore command.
  if (iconic) SendMessage(main, WM_SYSCOMMAND, SC_RESTORE, 0);
}

}  // namespace plat
