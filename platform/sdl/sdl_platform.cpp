// The platform's start and end: SDL started with our hints, the sound device
// at the first call, the clock and its events, the end the system asks for.
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "platform/sdl/message_box.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/window_renderer.h"
#include "platform/sdl/x_error_handlers.h"

namespace plat {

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

// --- the end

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

}  // namespace plat
