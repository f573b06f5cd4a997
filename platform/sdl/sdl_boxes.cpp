// The boxes the engine asks for. On the main thread a box is shown at once;
// asked for on another, its asker has the answer nobody gave and the box,
// telling only, waits for the main thread's next pump. A box takes the
// window's focus while it is open.
#include <SDL.h>

#include "platform/message_box_answer.h"
#include "platform/sdl/message_box.h"
#include "platform/sdl/sdl_window.h"

namespace plat {

int SdlPlatform::MessageBox(HWND owner, std::string_view text, std::string_view caption,
                            uint32_t type) {
  if (OnMainThread()) return ShowOwnBox(owner, text, caption, type);
  // Boxes and the window belong to the main thread: the box waits for its
  // next pump, and the asker goes on with the answer nobody gave.
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_DeferredBoxes.push_back(DeferredBox{owner, std::string(text), std::string(caption), type});
  }
  WakeMain();
  return UnattendedAnswer(type);
}

void SdlPlatform::ShowDeferredBoxes() {
  std::vector<DeferredBox> boxes;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    boxes.swap(m_DeferredBoxes);
  }
  for (const DeferredBox& box : boxes) {
    // The asker has had its answer: the box only tells, with OK alone.
    const uint32_t type = box.type & ~(MB_TYPEMASK | MB_DEFMASK);
    ShowOwnBox(box.owner, box.text, box.caption, type);
  }
}

// A box owned by the main window takes the focus while it is open (a window
// manager gives a new window the focus), which SDL reports only after it: in
// full screen that loss must not count as leaving the program.
int SdlPlatform::ShowOwnBox(HWND owner, std::string_view text, std::string_view caption, uint32_t type) {
  TranslateQueued();  // a loss of focus from before the box is a real one
  Window* w = Live(owner);
  const int answer = ShowMessageBox(w != nullptr ? w->sdl : nullptr, !m_bUnattended, text, caption, type);
  if (m_bVideo) SDL_PumpEvents();
  m_bFocusWithOwnBox = true;
  return answer;
}

}  // namespace plat
