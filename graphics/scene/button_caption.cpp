/*
 * Draws a button's caption twice with the shared font. The shadow colour's top byte gives the
 * shadow's offset on both axes, and its low 24 bits give its colour.
 */
#include "graphics/scene/button_caption.h"

#include <cstring>

#include "graphics/text/anti_font.h"
#include "graphics/scene/scene_calls.h"
#include "graphics/scene/sprite.h"

void DrawButtonCaption(const CButton* button, uint8_t* pixels) {
  if (!button || !pixels) return;
  const char* text = button->m_szCaption;
  // strnlen stops at the array's end, so a caption that fills it with no terminator is still read
  // within the array.
  const int count = static_cast<int>(strnlen(text, sizeof button->m_szCaption));
  if (count == 0) return;
  const int x = button->m_nX + button->m_nCaptionDx;
  const int y = button->m_nY + button->m_nCaptionDy;
  const COLORREF shadow = SceneShadowColour();
  const int offset = static_cast<int>(shadow >> 24);
  g_AntiFont.DrawText(x + offset, text, pixels, shadow & 0xFFFFFF, y + offset, count);
  g_AntiFont.DrawText(x, text, pixels, SceneTextColour(), y, count);
}
