// The player hides the message windows with a right click and brings them
// back with the next click or right click.
#include "graphics/screen/virtual_screen.h"
#include "scenario/window/message_draw.h"
#include "scenario/message/message_input_parts.h"
#include "scenario/window/message_window.h"
#include "scenario/scene/screen_selector.h"

namespace {

constexpr uint8_t kHiddenByPlayer = 0;
constexpr uint8_t kShown = 1;

void PresentWhole() { PresentArea(0, 0, kVsWidth, kVsHeight); }

}  // namespace

int MsgUnhideWindows(int unhideOnly, int byPlayer) {
  bool marked = false;
  for (int i = 0; g_ppMsgWnd && i < g_nMsgWndCount; ++i) {
    CMsgWindow* window = g_ppMsgWnd[i];
    if (!window) continue;
    if (window->m_nShown == kShown) {
      if (unhideOnly == 1) return 0;
      window->m_nShown = kHiddenByPlayer;
      marked = true;
    } else if (window->m_nShown == kHiddenByPlayer) {
      if (unhideOnly == 1 && byPlayer == 0) return 0;
      marked = true;
    }
  }
  if (!marked) return 0;
  // RedrawScene(0) shows the windows hidden by the player again.
  RedrawScene(unhideOnly == 1 ? 0 : 1);
  PresentWhole();
  return 1;
}

void MsgToggleWindows() {
  bool any = false, lastShown = false;
  for (int i = 0; g_ppMsgWnd && i < g_nMsgWndCount; ++i) {
    CMsgWindow* window = g_ppMsgWnd[i];
    if (!window || window->m_nShown > kShown) continue;
    any = true;
    lastShown = window->m_nShown == kShown;
    if (lastShown) window->m_nShown = kHiddenByPlayer;
  }
  if (!any) return;
  RedrawScene(lastShown ? 1 : 0);
  PresentWhole();
}
