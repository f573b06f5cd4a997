// The composition in layer order: background or fill colour, normal sprites
// (carried into the scene screen by the sprite drawing after the last of
// them), wait buttons, then the system sprites.
#include "graphics/scene_compose.h"

#include <string>

#include "frame/error_box.h"
#include "frame/sjis_text.h"
#include "graphics/button_caption.h"
#include "graphics/scene_layers.h"
#include "graphics/scene_state.h"

COLORREF g_dwFillColor = 0;

namespace {

// A normal sprite after a system one would be drawn under it: the author is
// told, and it is drawn as a normal sprite all the same.
void CheckLayerOrder() {
  bool systemMet = false;
  for (int i = 1; i < g_nSpriteCount; ++i) {
    const CSprite* s = SceneSprite(i);
    if (!s) continue;
    if (s->m_nClass != 0) {
      systemMet = true;
    } else if (systemMet && InUse(s)) {
      const std::string text =
          SjisText(u8"スプライトナンバー ") + std::to_string(i) +
          SjisText(u8" より後のスプライトで通常スプライトを使用しています。\nシステムスプライトを指定してください。");
      ShowError(text.c_str());
    }
  }
}

void DrawWaitButtons() {
  for (int i = 0; g_ppButton && i < g_nButtonCount; ++i) {
    CButton* b = g_ppButton[i];
    if (!InUse(b) || b->m_nCel == kButtonHidden) continue;
    b->m_nCel = 0;
    DrawSprite(b, b->m_nX, b->m_nY, g_pVsScene, 0, 2, 255, 0, 1);
    if (g_pVsScene) DrawButtonCaption(b, g_pVsScene->m_pBits);
  }
}

}  // namespace

void ComposeScene(int full) {
  CheckLayerOrder();
  bool drawn = false;
  if (CSprite* background = SceneSprite(0); InUse(background)) {
    DrawSceneRecord(background);
    drawn = true;
  } else {
    VsClear(g_pVsScene, g_dwFillColor);
    VsClear(g_pVsBase, g_dwFillColor);
  }
  for (int i = 1; i < g_nSpriteCount; ++i) {
    CSprite* s = SceneSprite(i);
    if (InUse(s) && s->m_nClass == 0) {
      DrawSceneRecord(s);
      drawn = true;
    }
  }
  DrawWaitButtons();
  // Without any sprite there was no carry step: the overlays go over the buttons.
  if (!drawn) DrawOverlays(g_pVsScene, 1);
  if (!full) {
    SceneState()->m_bRedrawPending = 1;
    return;
  }
  DrawSystemSprites();
}
