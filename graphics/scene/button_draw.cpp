// A button redrawn in place: what lies under it restored first (darkened under
// the open backlog view, with the shown window's part otherwise), then its cel.
#include <algorithm>

#include "graphics/picture/blit.h"
#include "graphics/scene/scene_calls.h"
#include "graphics/scene/sprite.h"
#include "graphics/scene/sprite_draw.h"
#include "graphics/scene/sprite_views.h"
#include "graphics/screen/virtual_screen.h"

namespace {

// 0 clean, 1 scene, 2 base, 3 front; any other value `fallback`.
VirtualScreen* ScreenBySelector(int selector, VirtualScreen* fallback) {
  switch (selector) {
    case 0:
      return g_pVsClean;
    case 1:
      return g_pVsScene;
    case 2:
      return g_pVsBase;
    case 3:
      return g_pVsFront;
    default:
      return fallback;
  }
}

}  // namespace

void DrawButton(CButton* button, int x, int y, int state, int lastCel, int destination, int restoreSource) {
  if (!button) return;
  VirtualScreen* dst = ScreenBySelector(destination, g_pVsFront);
  const VirtualScreen* src = ScreenBySelector(restoreSource, g_pVsScene);
  if (!dst || !dst->m_pBits) return;
  const int w = button->m_nWidth;
  const int h = button->m_nHeight / (std::max(lastCel, 0) + 1);
  if (src && src->m_pBits) {
    CBuffer from, to;
    MakeScreenView(src->m_pBits, &from);
    MakeScreenView(dst->m_pBits, &to);
    CopyBufferRect(&to, x, y, w, h, &from, x, y);
  }
  if (SceneBacklogOpen()) {
    if (g_SceneCalls.DarkenForBacklog) g_SceneCalls.DarkenForBacklog(x, y, w, h, dst->m_pBits);
  } else if (SceneWindowShown()) {
    if (g_SceneCalls.RedrawWindowRect) g_SceneCalls.RedrawWindowRect(x, y, w, h, dst->m_pBits);
  }
  DrawSprite(button, x, y, dst, state, lastCel, 255, 1, 1);
}
