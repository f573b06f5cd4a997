/*
 * Sends a sprite's blend mode to the matching picture operation, and wraps a 32-bit sprite record
 * and the screen memory as picture views so that the same dispatch draws a sprite onto the screen.
 */
#include "graphics/picture/blend_mode_draw.h"

#include "graphics/picture/blit.h"
#include "graphics/picture/blit_add.h"
#include "graphics/scene/scene_calls.h"
#include "graphics/scene/sprite.h"
#include "graphics/scene/sprite_draw.h"
#include "graphics/scene/sprite_views.h"

namespace {

// Sprite record blend codes; 0 and any unknown code fall to the alpha blend at `opacity`.
constexpr int kBlendAdd = 1;
constexpr int kBlendBlack = 2;
constexpr int kBlendWhite = 3;
// Layers of this class take their opacity from the scene's window opacity, not from the caller's
// alpha.
constexpr int kClassWindowOpacity = 2;

}  // namespace

void DrawByBlendMode(int blend, const CBuffer* source, int sx, int sy, int w, int h, CBuffer* destination, int dx,
                     int dy, int opacity) {
  // The callees order their arguments differently (AddBlit source first, AlphaBlitOpacity
  // destination first), so each call maps them by hand.
  switch (blend) {
    case kBlendAdd:
      return AddBlit(source, destination, dx, dy, w, h, sx, sy);
    case kBlendBlack:
      return TintByAlpha(source, sx, sy, destination, dx, dy, w, h, 0, 0, 0);
    case kBlendWhite:
      return TintByAlphaPacked(0xFFFFFF, source, sx, sy, destination, dx, dy, w, h);
    default:
      return AlphaBlitOpacity(destination, dx, dy, w, h, source, sx, sy, opacity);
  }
}

void DrawImage32Blend(const CSpriteHead* sprite, int sx, int sy, int w, int h, int dx, int dy, uint8_t* destination,
                      int alpha, int layerClass) {
  if (!sprite || !destination || sprite->m_nFormat != 32) return;
  CBuffer src;
  CBuffer dst;
  MakePixelView(sprite->m_pPixels, sprite->m_nWidth, RecordRows(*sprite, sprite->m_nHeight, 4), &src);
  MakeScreenView(destination, &dst);
  // Window opacity is a percentage scaled to 0..255: 60 gives 60 * 255 / 100 = 153.
  const int opacity = layerClass == kClassWindowOpacity ? SceneWindowOpacity() * 255 / 100 : alpha;
  DrawByBlendMode(sprite->m_nBlend, &src, sx, sy, w, h, &dst, dx, dy, opacity);
}
