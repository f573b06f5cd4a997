// Opens the real window with a focused comment box, as the save screen will,
// and prints what was typed into it when Return reaches the window: the
// Shift-JIS bytes in hex, then the text in UTF-8. For checking by hand under
// a display (check_typing.sh); "ready" says when the box takes input.
#include <cstdio>
#include <memory>
#include <string>

#include "frame/child_edit_window.h"
#include "frame/window.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/text/sjis.h"

namespace {

class ReturnWatch : public IWinHook {
 public:
  LRESULT OnMessage(HWND, uint32_t msg, WPARAM w, LPARAM) override {
    if (msg == WM_KEYDOWN && w == VK_RETURN) done = true;
    return 0;
  }
  bool done = false;
};

}  // namespace

int main() {
  plat::SdlPlatform platform;
  plat::Set(&platform);
  if (!platform.VideoReady()) return 1;
  WindowCreateParams cs;
  cs.className = "QEL";
  cs.name = "comment box";
  cs.style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  cs.x = 40;
  cs.y = 40;
  cs.cx = 1024;
  cs.cy = 600;
  auto window = std::make_unique<CWindow>();
  if (window->Create(&cs) != 0) return 1;
  ReturnWatch watch;
  window->Hooks().Add(&watch);
  window->Show(SW_SHOW);
  window->SetForeground();
  plat::Get().EnableIme(window->Handle(), false);
  auto edit = std::make_unique<CChildEditWnd>();
  if (!edit->Create(window->Handle(), 394, 288, 236, 20, 100)) return 1;
  edit->Show(SW_SHOW);
  std::puts("ready");
  std::fflush(stdout);
  const uint32_t end = platform.Now() + 60000;
  while (!watch.done && static_cast<int32_t>(end - platform.Now()) > 0) {
    plat::Message m;
    if (platform.PeekMessage(&m)) {
      platform.DispatchMessage(m);
    } else {
      platform.WaitForEvents(20);
    }
  }
  const std::string text = GetEditText(edit.get());
  for (unsigned char c : text) std::printf("%02X", c);
  std::printf("\n%s\n", plat::SjisToUtf8(text).c_str());
  edit.reset();
  platform.DestroyWindow(window->Handle());
  window.reset();
  plat::Set(nullptr);
  return watch.done ? 0 : 2;
}
