// Windows as plain state: their making and end, showing, style, title and
// user data.
#include <algorithm>

#include "platform/headless/headless_platform.h"

namespace plat {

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
  // Zero width or height is accepted; only a missing procedure or a negative size is refused.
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
  // A top-level window starts hidden whatever its style; it appears and is activated only through
  // ShowWindow.
  w->visible = desc.parent != nullptr && (desc.style & WS_VISIBLE);
  HWND hwnd;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // An unknown parent fails before m_nNextHandle moves, so no handle is spent.
    if (desc.parent != nullptr && Find(desc.parent) == nullptr) return nullptr;
    // Handles go 0x20, 0x30, and so on, and are never reused.
    m_nNextHandle += 0x10;
    hwnd = reinterpret_cast<HWND>(m_nNextHandle);
    if (IsTextEntryClass(desc)) {
      // The text box is built while the lock is held, before any message can reach the new handle.
      w->textEntry = std::make_shared<TextEntry>(hwnd, desc, static_cast<TextEntryHost&>(*this));
    }
    m_Windows[hwnd] = std::move(w);
    m_Order.push_back(hwnd);
  }
  // As on Windows, WM_CREATE arrives before the creator knows the handle;
  // lParam points at the description. -1 refuses the window.
  if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&desc)) == -1) {
    // A refused window still gets WM_DESTROY and loses any children its WM_CREATE made.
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
    // An unknown window, or one already being destroyed, answers false.
    if (w == nullptr || w->destroying) return false;
    w->destroying = true;  // a DestroyWindow from inside WM_DESTROY does nothing
    proc = w->desc.proc;
  }
  // Children are destroyed before this window's WM_DESTROY, and the focus moves off it first.
  LeaveFamily(hwnd);
  // The window lives on while WM_DESTROY runs: what its handler does reaches it.
  proc(hwnd, WM_DESTROY, 0, 0);
  std::lock_guard<std::mutex> lock(m_Mutex);
  // Erasing frees the Window. Its TextEntry lives on for anyone still holding the shared pointer
  // from TextEntryOf.
  m_Windows.erase(hwnd);
  m_Order.erase(std::remove(m_Order.begin(), m_Order.end(), hwnd), m_Order.end());
  // The active and focus handles are cleared with no deactivation or focus messages.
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
  // Children skip activation entirely.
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
        // Hiding or minimizing deactivates only when this window is the active one.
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
        w->visible = true;
        activate = true;
        break;
      default:  // SW_SHOWNORMAL, SW_RESTORE, SW_SHOWMAXIMIZED
        w->visible = true;
        w->iconic = false;
        activate = true;
        break;
    }
    // For example, SW_SHOW while Activate(false) is in force makes the window visible but leaves
    // it inactive.
    activate = activate && m_bAppInFront && m_hActive != hwnd;
  }
  // Both calls run outside the lock, deactivation first.
  if (deactivate) Deactivate();
  if (activate) ActivateWindow(hwnd);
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

// A null hwnd marks every window for painting.
void HeadlessPlatform::InvalidateRect(HWND hwnd) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  for (auto& [handle, w] : m_Windows) {
    if (hwnd == nullptr || handle == hwnd) w->paintPending = true;
  }
}

void HeadlessPlatform::SetWindowTitle(HWND hwnd, std::string_view titleSjis) {
  Change(hwnd, [&](Window& w) { w.desc.title = std::string(titleSjis); });
}

// Once the first window is destroyed, the oldest one still existing becomes the main window.
HWND HeadlessPlatform::MainWindow() const {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_Order.empty() ? nullptr : m_Order.front();
}

std::string HeadlessPlatform::WindowTitle(HWND hwnd) const {
  return Query(hwnd, std::string(), [](const Window& w) { return w.desc.title; });
}

}  // namespace plat
