// The scene composed again for the message windows: without the system
// sprites while the player hides the windows (they belong to them), with
// them when the windows come back, whose pages are then drawn again.
#include "graphics/scene/scene_compose.h"
#include "graphics/scene/sprite.h"
#include "graphics/screen/virtual_screen.h"
#include "scenario/core_state.h"
#include "scenario/window/message_draw.h"
#include "scenario/window/message_window.h"
#include "scenario/scene/screen_selector.h"

namespace {

constexpr int8_t kHiddenMark = static_cast<int8_t>(0x80);

void CopyWhole(const VirtualScreen* from, VirtualScreen* to) {
  VsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, from, to);
}

// Scripts give classes 0 to 3 only, so bit 7 is ours to mark with.
void MarkSystemSprites(bool hidden) {
  for (int i = 1; g_ppSprite && i < g_nSpriteCount; ++i) {
    CSprite* s = g_ppSprite[i];
    if (!s || s->m_nClass == 0) continue;
    s->m_nClass = hidden ? static_cast<int8_t>(s->m_nClass | kHiddenMark) : static_cast<int8_t>(s->m_nClass & 0x7F);
  }
}

void ShowHiddenWindows() {
  for (int i = 0; g_ppMsgWnd && i < g_nMsgWndCount; ++i) {
    CMsgWindow* window = g_ppMsgWnd[i];
    if (!window || window->m_nShown != 0) continue;
    window->m_nShown = 1;
    if (i == g_nCurMsgWnd)
      DrawMessagePage(nullptr, 0);
    else
      ShowMessageWindow(window, kScreenScene, 0);
  }
}

}  // namespace

void RedrawScene(int hideWindows) {
  // This is the full redraw a pending one asks for; the windows drawn below
  // must not ask again.
  if (CCoreState* core = CoreState()) core->m_bRedrawPending = 0;
  MarkSystemSprites(hideWindows == 1);
  if (hideWindows == 1) {
    ComposeScene(1);
    CopyWhole(g_pVsScene, g_pVsClean);
    CopyWhole(g_pVsScene, g_pVsFront);
    // Whoever shows a window next brings the system sprites back first.
    if (CCoreState* core = CoreState()) core->m_bRedrawPending = 1;
    return;
  }
  // The clean screen, which the windows are restored from, rests still
  // under them: every sprite, the system ones included, but no overlays.
  ComposeSceneWithClean();
  CopyWhole(g_pVsScene, g_pVsFront);
  ShowHiddenWindows();
}
