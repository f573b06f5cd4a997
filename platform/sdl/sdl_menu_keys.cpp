// The menu's keys: Alt or F10 pressed and released alone opens the menu bar's
// first popup, and any other key, a button or a close request meanwhile
// (Alt+F4 taken by the window manager leaves Alt alone) keeps it shut; while
// a popup is open, the keyboard is the menu's.
#include <SDL.h>

#include "platform/sdl/sdl_window.h"

namespace plat {

namespace {

bool MenuKeyFor(SDL_Scancode sc, MenuBar::Key* key) {
  switch (sc) {
    case SDL_SCANCODE_UP: case SDL_SCANCODE_KP_8: *key = MenuBar::Key::Up; return true;
    case SDL_SCANCODE_DOWN: case SDL_SCANCODE_KP_2: *key = MenuBar::Key::Down; return true;
    case SDL_SCANCODE_LEFT: case SDL_SCANCODE_KP_4: *key = MenuBar::Key::Left; return true;
    case SDL_SCANCODE_RIGHT: case SDL_SCANCODE_KP_6: *key = MenuBar::Key::Right; return true;
    case SDL_SCANCODE_RETURN: case SDL_SCANCODE_KP_ENTER: *key = MenuBar::Key::Enter; return true;
    case SDL_SCANCODE_ESCAPE: case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT:
    case SDL_SCANCODE_F10: *key = MenuBar::Key::Escape; return true;
    default: return false;
  }
}

}  // namespace

// The open menu has the keyboard; Alt or F10 close it.
bool SdlPlatform::MenuTookKey(const SDL_Event& e) {
  Window* w = m_pWindow.get();
  if (!w->bar.IsOpen()) return false;
  MenuBar::Key key;
  if (e.type == SDL_KEYDOWN && MenuKeyFor(e.key.keysym.scancode, &key)) PostMenuResult(w->bar.OnKey(key));
  m_bMenuKeyArmed = false;
  return true;
}

// Alt or F10 going down arms the lone key (its repeats leave it as it was);
// any other key disarms it.
void SdlPlatform::MenuKeyPressed(const SDL_Event& e, bool menuKey) {
  m_bMenuKeyArmed = menuKey && (e.key.repeat == 0 ? true : m_bMenuKeyArmed);
  m_bMenuKeyUnanswered = false;
}

// Alt or F10 pressed and released alone opens the first popup.
void SdlPlatform::MenuKeyReleased() {
  Window* w = m_pWindow.get();
  if (m_bMenuKeyArmed && w->bar.Attached()) PostMenuResult(w->bar.OnKey(MenuBar::Key::Open));
  m_bMenuKeyUnanswered = m_bMenuKeyArmed && !w->bar.Attached();
  m_bMenuKeyArmed = false;
}

// The menu key's default: a bar its handlers attached (the full-screen
// modes do) opens, as one that was there opened at the release.
void SdlPlatform::MenuKeyDefault(HWND hwnd, WPARAM w) {
  if (Window* win = Live(hwnd); win != nullptr && m_bMenuKeyUnanswered && (w == VK_MENU || w == VK_F10)) {
    m_bMenuKeyUnanswered = false;
    if (win->bar.Attached() && !win->bar.IsOpen()) PostMenuResult(win->bar.OnKey(MenuBar::Key::Open));
  }
}

}  // namespace plat
