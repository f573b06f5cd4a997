// The pump: the main thread waits for the window system or for a wake from
// another thread, and SDL's events are read and handed to their handlers.
#include <SDL.h>

#include <algorithm>

#include "platform/sdl/sdl_window.h"

namespace plat {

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

}  // namespace plat
