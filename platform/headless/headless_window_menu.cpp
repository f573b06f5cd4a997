// The windows' menu bars as plain state, and the user choosing from one.
#include "platform/headless/headless_platform.h"

namespace plat {

void HeadlessPlatform::SetMenu(HWND hwnd, const Menu* menu) {
  // The outer rectangle stays; the client area gives room to the bar.
  Change(hwnd, [&](Window& w) {
    w.hasMenu = menu != nullptr;
    w.menu = menu != nullptr ? *menu : Menu{};
  });
}

bool HeadlessPlatform::HasMenu(HWND hwnd) {
  return Query(hwnd, false, [](const Window& w) { return w.hasMenu; });
}

void HeadlessPlatform::EnableMenuItem(HWND hwnd, uint32_t id, bool enabled) {
  // Kept while the bar is detached, as a menu handle keeps its items' state.
  Change(hwnd, [&](Window& w) { w.disabled[id] = !enabled; });
}

bool HeadlessPlatform::IsMenuItemEnabled(HWND hwnd, uint32_t id) {
  return Query(hwnd, false, [&](const Window& w) {
    auto it = w.disabled.find(id);
    return it == w.disabled.end() || !it->second;
  });
}

void HeadlessPlatform::DrawMenuBar(HWND) {}

bool HeadlessPlatform::ChooseMenu(uint32_t id) {
  HWND main = MainWindow();
  if (main == nullptr || !HasMenu(main)) return false;
  const bool enabled = IsMenuItemEnabled(main, id);
  SendMessage(main, WM_ENTERMENULOOP, 0, 0);
  if (enabled) PostMessage(main, WM_COMMAND, MAKEWPARAM(static_cast<uint16_t>(id), 0), 0);
  SendMessage(main, WM_EXITMENULOOP, 0, 0);
  return enabled;
}

void HeadlessPlatform::AltRelease() {
  HWND target = GetFocus();
  if (target == nullptr) target = MainWindow();
  if (target != nullptr) PostMessage(target, WM_SYSKEYUP, VK_MENU, 0);
}

}  // namespace plat
