/*
 * Places, hides and filters records of the sprite table for the script's layer commands.
 * ShowSprite loads a picture into a record and turns a position code or raw x into an anchored x.
 * It then stores the position and cel range in the record's narrow fields. HideSprite empties
 * record names, either one record or every class-0 record from index 1. When an animation may be
 * affected, both copy the scene screen into the clean screen first.
 */
#include "scenario/scene/sprite_show.h"

#include <cstring>

#include "frame/arc.h"
#include "frame/error_box.h"
#include "frame/sjis_text.h"
#include "graphics/picture/colour_filters.h"
#include "graphics/image/image_load.h"
#include "graphics/screen/virtual_screen.h"
#include "scenario/scene/sprite_table.h"
#include "scenario/saved/saved_picture_name.h"

namespace {

// A record of this layer class is hidden when a show command reaches it.
constexpr int8_t kClassHiddenByShow = 3;
constexpr uint8_t kAnchorCentre = 1;
constexpr uint8_t kAnchorRight = 2;

// Sprites of the animated kinds 1 and 3 step on every redraw.
bool AnyFrameAnimationInUse() { return HasAnimatedSprite(-3) || HasAnimatedSprite(-4); }

// An empty name marks a record as not shown; ShowSprite's NON check tests the name's first byte.
void EmptyName(CSprite* sprite) { std::memset(sprite->m_szName, 0, sizeof sprite->m_szName); }

}  // namespace

// Wraps in 32 bits as the position words do: a script's extreme x is no overflow.
int32_t AnchorAdjustedX(const CSprite& sprite, int32_t x) {
  int32_t shift = 0;
  // With width 200, centre anchoring at 512 gives 512 - 100 = 412; right anchoring gives 312.
  if (sprite.m_nAnchor == kAnchorCentre) shift = sprite.m_nWidth / 2;
  if (sprite.m_nAnchor == kAnchorRight) shift = sprite.m_nWidth;
  return static_cast<int32_t>(static_cast<uint32_t>(x) - static_cast<uint32_t>(shift));
}

void CopySceneToClean() { VsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, g_pVsScene, g_pVsClean); }

void ShowSprite(int index, const char* name, int32_t x, int32_t y, int32_t cel, int32_t lastCel) {
  CSprite* sprite = SpriteAt(index);
  if (!sprite) return;
  if (sprite->m_nClass == kClassHiddenByShow) {
    HideSprite(index);
    return;
  }
  // NON keeps the current x, which means nothing for a record that shows no picture, so the script
  // is told; the show still goes on.
  if (x == POS_NON && !sprite->m_szName[0])
    ShowError(SjisText(u8"表示されていないスプライトに【NON】コマンドを指定しています。").c_str());
  if (HasAnimatedSprite(index)) CopySceneToClean();
  WarnPictureNameCut(name);
  LoadGraphic(sprite, name, 0, g_pGrpArc, 1, 1);
  switch (x) {
    case POS_NON: x = sprite->m_nX; break;
    case POS_LEFT: x = AnchorAdjustedX(*sprite, 256); break;
    case POS_CENTER: x = AnchorAdjustedX(*sprite, 512); break;
    case POS_RIGHT: x = AnchorAdjustedX(*sprite, 767); break;
    default: x = AnchorAdjustedX(*sprite, x); break;
  }
  // The record holds 16-bit positions, so only the low 16 bits of x and y are kept.
  sprite->m_nX = static_cast<int16_t>(x);
  sprite->m_nY = static_cast<int16_t>(y);
  sprite->m_nLastCel = static_cast<int8_t>(lastCel);
  sprite->m_nCel = static_cast<int8_t>(cel & 0xFF);
}

void HideSprite(int index) {
  if (index != -1 && !SpriteAt(index)) return;
  // Hiding can change what an animated sprite draws over, so the clean screen is refreshed first
  // whenever a frame animation is in use.
  if (AnyFrameAnimationInUse()) CopySceneToClean();
  if (index != -1) {
    EmptyName(SpriteAt(index));
    return;
  }
  // Starting at 1 keeps the background at index 0; records of other layer classes also keep their
  // names.
  for (int i = 1; i < g_nSpriteCount; ++i)
    if (CSprite* s = SpriteAt(i); s && s->m_nClass == 0) EmptyName(s);
}

void ApplyFilterToAllSprites() {
  for (int i = 0; i < g_nSpriteCount; ++i)
    if (CSprite* s = SpriteAt(i)) ApplySpriteFilter(s);
}
