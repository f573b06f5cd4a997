// One record onto a screen: where it lands, at what opacity, which cel, the
// background's clearing rules and the carry step after the last normal sprite.
#include "graphics/scene/sprite_draw.h"

#include <algorithm>

#include "graphics/scene/scene_calls.h"
#include "graphics/scene/sprite.h"
#include "graphics/scene/sprite_views.h"
#include "graphics/screen/virtual_screen.h"

namespace {

constexpr int kClassWindowOpacity = 2;
constexpr int kBlendAdd = 1;

bool IsBackground(const CSpriteHead* record) {
  return g_ppSprite && g_nSpriteCount > 0 && static_cast<const CSpriteHead*>(g_ppSprite[0]) == record;
}

// The carry step follows the last record of the list in use with class 0.
bool IsLastNormalSprite(const CSprite* record) {
  for (int i = g_nSpriteCount - 1; g_ppSprite && i >= 0; --i) {
    const CSprite* s = g_ppSprite[i];
    if (s && s->m_szName[0] && s->m_nClass == 0) return s == record;
  }
  return false;
}

bool CoversPicture(int x, int y, int w, int h) {
  return x <= 0 && y <= 0 && int64_t{x} + w >= kVsWidth && int64_t{y} + h >= kVsHeight;
}

// At least one cel, each this many rows.
int CelHeight(const CSpriteHead* head, int lastCel) { return head->m_nHeight / (std::max(lastCel, 0) + 1); }

// A 24-bit background clears the screen it lands on, or (opaque) the part it
// leaves, unless it covers all of it.
bool BackgroundClears(int x, int y, int w, int hc, bool additive, int alpha) {
  return !CoversPicture(x, y, w, hc) || additive || alpha < 255;
}

// `sprite` is null for a button: buttons take still pictures only.
void DrawRecord(CSpriteHead* head, CSprite* sprite, int layerClass, int x, int y, VirtualScreen* screen, int cel,
                int lastCel, int alpha, int toBase) {
  VirtualScreen* target = screen == g_pVsScene && toBase == 1 && layerClass == 0 ? g_pVsBase : screen;
  if (layerClass == kClassWindowOpacity) alpha = std::clamp(SceneWindowOpacity() * 255 / 100, 0, 255);
  if (!target || !target->m_pBits) return;
  // At least one cel, and the cel one of them: the rows always lie inside.
  const int hc = CelHeight(head, lastCel);
  const int top = hc * std::clamp(cel, 0, std::max(lastCel, 0));
  const int w = head->m_nWidth;
  if (hc <= 0 || w <= 0) return;
  const bool background = IsBackground(head);
  switch (head->m_nFormat) {
    case -8:
      return DrawPaletted8Alpha(head, 0, top, w, hc, x, y, target->m_pBits, alpha);
    case 8: {
      const int rows = std::min(hc, RecordRows(*head, top + hc, 1) - top);
      if (rows > 0) VsDrawIndexed8(head->m_pPalette, head->m_pPixels + size_t{1} * top * w, x, y, w, rows, target);
      return;
    }
    case 24: {
      const int additive = background && head->m_nBlend == kBlendAdd;
      const int rows = std::min(hc, RecordRows(*head, top + hc, 4) - top);
      if (background && BackgroundClears(x, y, w, hc, additive, alpha)) {
        // An opaque copy replaces every pixel it reaches: only the rest is cleared.
        if (!additive && alpha == 255 && rows > 0) VsClearAround(target, 0, x, y, w, rows);
        else VsClear(target, 0);
      }
      if (rows > 0) VsDrawImage32(head->m_pPixels + size_t{4} * top * w, w, rows, x, y, additive, alpha, target);
      return;
    }
    case 32:
      return DrawImage32Blend(head, 0, top, w, hc, x, y, target->m_pBits, alpha, layerClass);
    case 1:
      if (!sprite) return;
      if (background && (!CoversPicture(x, y, w, hc) || head->m_nBlend == kBlendAdd)) VsClear(target, 0);
      return DrawAbmKind1(sprite, x, y, target);
    case 2:
      if (sprite) DrawAbmKind2(sprite, x, y, target, alpha);
      return;
    case 3:
      if (sprite) DrawAbmKind3(sprite, x, y, target, alpha);
      return;
  }
}

// The presented screen points at the drawn one for the length of the draw.
void DrawWithPresent(CSpriteHead* head, CSprite* sprite, int layerClass, int x, int y, VirtualScreen* screen, int cel,
                     int lastCel, int alpha, int toBase) {
  VirtualScreen* const presented = g_pVsPresent;
  g_pVsPresent = screen;
  DrawRecord(head, sprite, layerClass, x, y, screen, cel, lastCel, std::clamp(alpha, 0, 255), toBase);
  g_pVsPresent = presented;
}

}  // namespace

void DrawSprite(CSprite* sprite, int x, int y, VirtualScreen* screen, int cel, int lastCel, int alpha, int toBase,
                int advance) {
  if (!sprite) return;
  DrawSpriteOnly(sprite, x, y, screen, cel, lastCel, alpha, toBase);
  if (screen && screen == g_pVsScene && IsLastNormalSprite(sprite)) CarryBaseToScene(advance);
}

bool DrawDefinesScreen(const CSprite* sprite, int x, int y, int lastCel, int alpha) {
  // The window opacity would stand in for the alpha.
  if (!sprite || sprite->m_nFormat != 24 || sprite->m_nClass == kClassWindowOpacity || !IsBackground(sprite))
    return false;
  const int hc = CelHeight(sprite, lastCel);
  return hc > 0 && sprite->m_nWidth > 0 &&
         BackgroundClears(x, y, sprite->m_nWidth, hc, sprite->m_nBlend == kBlendAdd, std::clamp(alpha, 0, 255));
}

bool BackgroundDefinesBase(const CSprite* background) {
  if (!background || background->m_nClass != 0 || !IsBackground(background)) return false;
  const int x = background->m_nX, y = background->m_nY, lastCel = background->m_nLastCel;
  if (DrawDefinesScreen(background, x, y, lastCel, 255)) return true;
  // Else an opaque copy replaces what it covers: all of it, when no row is missing.
  if (background->m_nFormat != 24 || background->m_nBlend == kBlendAdd) return false;
  const int hc = CelHeight(background, lastCel);
  const int top = hc * std::clamp<int>(background->m_nCel, 0, std::max<int>(lastCel, 0));
  return hc > 0 && CoversPicture(x, y, background->m_nWidth, hc) && RecordRows(*background, top + hc, 4) - top >= hc;
}

void DrawSpriteOnly(CSprite* sprite, int x, int y, VirtualScreen* screen, int cel, int lastCel, int alpha, int toBase) {
  if (sprite) DrawWithPresent(sprite, sprite, sprite->m_nClass, x, y, screen, cel, lastCel, alpha, toBase);
}

void DrawSprite(CButton* button, int x, int y, VirtualScreen* screen, int cel, int lastCel, int alpha, int toBase,
                int advance) {
  if (!button) return;
  // A wait button's empty command reads as class 0; a window button's
  // command begins with a letter, a system class.
  const int layerClass = static_cast<int8_t>(button->m_szCommand[0]);
  DrawWithPresent(button, nullptr, layerClass, x, y, screen, cel, lastCel, alpha, toBase);
}
