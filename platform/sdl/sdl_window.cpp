// The main window: its making and end, showing and hiding, its style, title
// and user data, what the window system says of it, and its drawing.
#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/sdl/sdl_window.h"
#include "platform/sdl/window_icon.h"
#include "platform/text/sjis.h"

namespace plat {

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

void SdlPlatform::RedrawIfNeeded() {
  Window* w = m_pWindow.get();
  if (w == nullptr || !w->visible) return;
  if (!(w->redraw || m_Picture.Pending() || m_Cover.Pending())) return;
  w->renderer.Render(w->bar, m_nW, m_nH, w->redraw);
  w->redraw = false;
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

}  // namespace plat
