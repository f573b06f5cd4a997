// The focus: the program coming to the front or going to the back as the
// window system tells (what going there forgets: the open menu, the keys and
// buttons held), the window raised, and the keyboard focus between the
// window and its text boxes.
#include <SDL.h>

#include <cstring>

#include "platform/sdl/sdl_window.h"

namespace plat {

bool SdlPlatform::SetForegroundWindow(HWND hwnd) {
  Window* w = Live(hwnd);
  if (w == nullptr) return false;
  SDL_RaiseWindow(w->sdl);
  if (m_bUnattended && w->visible) Activate(true);
  return true;
}

HWND SdlPlatform::SetFocus(HWND hwnd) {
  const HWND previous = m_hFocus;
  TextBox* box = m_Boxes.Find(hwnd);
  if (box != nullptr && !box->TakesFocus()) return nullptr;
  const HWND next = box != nullptr || Live(hwnd) != nullptr ? hwnd : nullptr;
  if (next == previous) return previous;
  const bool boxes = box != nullptr || m_Boxes.Find(previous) != nullptr;
  m_hFocus = next;
  // The focus moving to or from a box is heard by both sides.
  if (boxes && previous != nullptr) SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(next), 0);
  if (boxes && next != nullptr) SendMessage(next, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  if (boxes) Redraw();
  return previous;
}

HWND SdlPlatform::GetFocus() { return m_hFocus; }

HWND SdlPlatform::GetActiveWindow() {
  std::lock_guard<std::mutex> lock(m_Mutex);
  return m_bActive ? m_hWindow : nullptr;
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

}  // namespace plat
