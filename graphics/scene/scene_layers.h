// The layer rules the composition and the per-tick redraw share: which
// records are drawn, and how a scene record is drawn.
#pragma once
#include <cstdint>

#include "graphics/scene/sprite.h"
#include "graphics/scene/sprite_draw.h"
#include "graphics/screen/virtual_screen.h"

inline bool InUse(const CSpriteHead* s) { return s && s->m_szName[0] != '\0'; }

// Classes 1 to 127; a class with bit 7 set is negative and never drawn.
inline bool IsSystemClass(int8_t layerClass) { return layerClass > 0; }

inline CSprite* SceneSprite(int i) { return g_ppSprite && i >= 0 && i < g_nSpriteCount ? g_ppSprite[i] : nullptr; }

// Aimed at the scene screen: a normal sprite lands in the base screen, a
// system sprite stays on the scene.
inline void DrawSceneRecord(CSprite* s) {
  DrawSprite(s, s->m_nX, s->m_nY, g_pVsScene, s->m_nCel, s->m_nLastCel, 255, 1, 1);
}

// Every system sprite in use, in index order.
inline void DrawSystemSprites() {
  for (int i = 0; i < g_nSpriteCount; ++i) {
    CSprite* s = SceneSprite(i);
    if (InUse(s) && IsSystemClass(s->m_nClass)) DrawSceneRecord(s);
  }
}
