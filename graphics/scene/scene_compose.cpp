// The composition in layer order: background or fill colour, normal sprites
// (carried into the scene screen by the sprite drawing after the last of
// them), wait buttons, then the system sprites.
#include "graphics/scene/scene_compose.h"

#include <algorithm>
#include <string>
#include <vector>

#include "frame/error_box.h"
#include "frame/sjis_text.h"
#include "graphics/scene/button_caption.h"
#include "graphics/scene/scene_layers.h"
#include "graphics/scene/scene_state.h"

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

// Everything up to the system sprites.
void ComposeBelowSystemSprites() {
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
  DrawWaitButtons(false);
  // Without any sprite there was no carry step: the overlays go over the buttons.
  if (!drawn) DrawOverlays(g_pVsScene, 1);
}

// A draw steps an animated record; this one shows it as it is, so that the
// draw of the composition after it shows the same picture.
void DrawShowing(CSprite* s, VirtualScreen* screen) {
  const uint16_t position = s->m_nSeqPos;
  std::vector<AbmLayerState> layers;
  if (s->m_ppLayers) layers.assign(s->m_ppLayers, s->m_ppLayers + s->m_nSeqCount);
  DrawSprite(s, s->m_nX, s->m_nY, screen, s->m_nCel, s->m_nLastCel, 255, 1, 0);
  s->m_nSeqPos = position;
  std::copy(layers.begin(), layers.end(), s->m_ppLayers);
}

}  // namespace

void DrawWaitButtons(bool keepLooks) {
  for (int i = 0; g_ppButton && i < g_nButtonCount; ++i) {
    CButton* b = g_ppButton[i];
    if (!InUse(b) || b->m_nCel == kButtonHidden) continue;
    if (!keepLooks) b->m_nCel = 0;
    DrawSprite(b, b->m_nX, b->m_nY, g_pVsScene, b->m_nCel, 2, 255, 0, 1);
    if (g_pVsScene) DrawButtonCaption(b, g_pVsScene->m_pBits);
  }
}

void ComposeScene(int full) {
  ComposeBelowSystemSprites();
  if (!full) {
    SceneState()->m_bRedrawPending = 1;
    return;
  }
  DrawSystemSprites();
}

void ComposeSceneWithClean() {
  ComposeBelowSystemSprites();
  if (g_pVsClean) {
    VsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, g_pVsBase, g_pVsClean);
    for (int i = 0; i < g_nSpriteCount; ++i) {
      CSprite* s = SceneSprite(i);
      if (InUse(s) && IsSystemClass(s->m_nClass)) DrawShowing(s, g_pVsClean);
    }
  }
  DrawSystemSprites();
}
