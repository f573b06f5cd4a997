// The main window's menu bar as the engine attaches and changes it: the bar
// we draw (menu_bar.h) takes its rows from the top of the SDL window, and
// what it answers reaches the window as messages.
#include "platform/sdl/sdl_window.h"

namespace plat {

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

}  // namespace plat
