/*
 * Loads pictures from the graphics archive into window records: a window's frame, prompt icons,
 * buttons and tooltips. Each loader loads into a fresh record first and treats an empty name as a
 * failed load, so the target stays as it was. Frames and tooltips take the position they are
 * given. Icons and buttons go through LoadStill, which keeps the record's place in its sprite list
 * and its position; buttons then get their new position.
 */
#include "scenario/window/window_pictures.h"

#include <algorithm>
#include <cstdlib>

#include "frame/arc.h"
#include "graphics/image/image_load.h"
#include "scenario/window/message_window.h"

namespace {

// Button pictures have three cels indexed 0 to 2, so the last cel is 2.
constexpr int8_t kButtonLastCel = 2;
constexpr int8_t kTooltipClass = 1;  // a system sprite

// Loads into a fresh record first, so that a failed load changes nothing;
// the target keeps its place in any list and its position.
bool LoadStill(CSpriteHead* target, const char* name) {
  CButton loaded{};
  LoadGraphic(&loaded, name, g_pGrpArc);
  if (!loaded.m_szName[0]) return false;
  // The list link and the position are saved before the head is overwritten and are put back after
  // it.
  CSpriteHead* const next = target->m_pNext;
  const int16_t x = target->m_nX, y = target->m_nY;
  // The old pictures are freed first. Only the CSpriteHead part of the loaded record is then
  // copied, so fields of a CButton or CSprite beyond the head keep their values.
  FreeSpritePictures(target);
  *target = static_cast<const CSpriteHead&>(loaded);
  target->m_pNext = next;
  target->m_nX = x;
  target->m_nY = y;
  return true;
}

}  // namespace

// On success the old frame's pictures are freed and replaced. The window only grows: a 640×160
// window with a 600×200 frame becomes 640×200.
bool LoadWindowFrame(CMsgWindow* window, const char* name, int x, int y) {
  CSprite loaded{};
  LoadGraphic(&loaded, name, 0, g_pGrpArc, 0, 0);
  if (!loaded.m_szName[0]) {
    FreeSpritePictures(&loaded);
    return false;
  }
  FreeSpritePictures(&window->m_Frame);
  window->m_Frame = loaded;
  window->m_Frame.m_nX = static_cast<int16_t>(x);
  window->m_Frame.m_nY = static_cast<int16_t>(y);
  window->m_nW = std::max(window->m_nW, loaded.m_nWidth);
  window->m_nH = std::max(window->m_nH, loaded.m_nHeight);
  return true;
}

bool LoadIconPicture(CSprite* icon, const char* name) {
  if (!LoadStill(icon, name)) return false;
  const int w = icon->m_nWidth, h = icon->m_nHeight;
  // The last cel is height over width minus one, clamped to 0–127. A 32×96 picture gives cels 0 to
  // 2, and a picture wider than tall gives 0. A zero width leaves the loaded value.
  if (w > 0) icon->m_nLastCel = static_cast<int8_t>(std::clamp(h / w - 1, 0, 127));
  icon->m_nCel = 0;
  return true;
}

bool LoadButtonPicture(CButton* button, const char* name, int x, int y) {
  if (!LoadStill(button, name)) return false;
  button->m_nX = static_cast<int16_t>(x);
  button->m_nY = static_cast<int16_t>(y);
  button->m_nLastCel = kButtonLastCel;
  button->m_nCel = 0;
  button->m_bPressed = 0;
  return true;
}

CSprite* NewTooltip(const char* name, int x, int y) {
  // Zeroed by calloc, so it is released with free; a failed load frees its pictures and the block
  // and returns null.
  auto* tip = static_cast<CSprite*>(std::calloc(1, sizeof(CSprite)));
  if (!tip) return nullptr;
  LoadGraphic(tip, name, 0, g_pGrpArc, 0, 0);
  if (!tip->m_szName[0]) {
    FreeSpritePictures(tip);
    std::free(tip);
    return nullptr;
  }
  tip->m_nLastCel = 0;
  tip->m_nClass = kTooltipClass;
  tip->m_nX = static_cast<int16_t>(x);
  tip->m_nY = static_cast<int16_t>(y);
  return tip;
}
