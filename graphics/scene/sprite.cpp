/*
 * Owns the scene's sprite and button lists, frees the picture blocks a record holds, and tells
 * whether any sprite, or a given one, is animated.
 */
#include "graphics/scene/sprite.h"

#include <cstdlib>

CSprite** g_ppSprite = nullptr;
int g_nSpriteCount = 0;
CButton** g_ppButton = nullptr;
int g_nButtonCount = 0;

void FreeSpritePictures(CSpriteHead* sprite) {
  std::free(sprite->m_pPalette);
  std::free(sprite->m_pPixels);
  std::free(sprite->m_pAlpha);
  sprite->m_pPalette = nullptr;
  sprite->m_pPixels = nullptr;
  sprite->m_pAlpha = nullptr;
  sprite->m_nPixelBytes = 0;
}

void FreeSpritePictures(CSprite* sprite) {
  FreeSpritePictures(static_cast<CSpriteHead*>(sprite));
  if (sprite->m_ppFrames) {
    // Frees m_nFrames pictures plus m_nSeqCount - 1 more; for example, 4 frames with m_nSeqCount 3
    // free 6 pictures.
    const int pictures = sprite->m_nFrames + (sprite->m_nSeqCount > 0 ? sprite->m_nSeqCount - 1 : 0);
    for (int i = 0; i < pictures; ++i) std::free(sprite->m_ppFrames[i].m_pPixels);
  }
  std::free(sprite->m_ppFrames);
  std::free(sprite->m_ppLayers);
  std::free(sprite->m_pSeqTable);
  sprite->m_ppFrames = nullptr;
  sprite->m_ppLayers = nullptr;
  sprite->m_pSeqTable = nullptr;
  sprite->m_nSeqTableSize = 0;
}

int HasAnimatedSprite(int selector) {
  auto animated = [](const CSprite* s, int format) {
    return s && s->m_szName[0] && (format == 0 ? !IsStillFormat(s->m_nFormat) : s->m_nFormat == format);
  };
  if (selector >= 0) return selector < g_nSpriteCount && g_ppSprite && animated(g_ppSprite[selector], 0);
  // Format 0 stands for any non-still format: selector -1 means any, -2 kind 2, -3 kind 1, -4 kind
  // 3.
  static constexpr int kFormatOf[] = {0, 2, 1, 3};  // selectors -1 .. -4
  // Checked before the table is indexed, so a selector below -4 answers 0.
  if (selector < -4) return 0;
  const int format = kFormatOf[-selector - 1];
  for (int i = 0; g_ppSprite && i < g_nSpriteCount; ++i)
    if (animated(g_ppSprite[i], format)) return 1;
  return 0;
}
