/*
 * Draws a rectangle of one sprite record into a destination picture. The pixel format picks the
 * blit path. The alpha is full unless the record's layer class is the window class, in which case
 * the scene's window opacity sets it. Records with no pixels, a null destination or an empty
 * rectangle draw nothing.
 */
#include "scenario/scene/sprite_part.h"

#include <algorithm>

#include "graphics/picture/blit.h"
#include "graphics/scene/scene_calls.h"
#include "graphics/scene/sprite.h"
#include "graphics/scene/sprite_draw.h"
#include "graphics/scene/sprite_views.h"

namespace {

// Records of this layer class fade with the message window instead of drawing fully opaque.
constexpr int kClassWindowOpacity = 2;

}  // namespace

void DrawSpritePart(const CSprite* sprite, int sx, int sy, int w, int h, int dx, int dy, uint8_t* destination) {
  if (!sprite || !destination || !sprite->m_pPixels || w <= 0 || h <= 0) return;
  // Window opacity is a percent, so 60 gives 60 * 255 / 100 = 153. The clamp keeps an out-of-range
  // setting inside 0..255.
  const int alpha =
      sprite->m_nClass == kClassWindowOpacity ? std::clamp(SceneWindowOpacity() * 255 / 100, 0, 255) : 255;
  switch (sprite->m_nFormat) {
    // The 8 and -8 formats share the paletted path.
    case -8:
    case 8:
      return DrawPaletted8Alpha(sprite, sx, sy, w, h, dx, dy, destination, alpha);
    case 32:
      // The 32-bit path is given the layer class as well as the alpha.
      return DrawImage32Blend(sprite, sx, sy, w, h, dx, dy, destination, alpha, sprite->m_nClass);
    case 24: {
      CBuffer src, dst;
      MakePixelView(sprite->m_pPixels, sprite->m_nWidth, RecordRows(*sprite, sprite->m_nHeight, 4), &src);
      MakeScreenView(destination, &dst);
      // Below full alpha the rectangle is blended; at 255 it is copied straight.
      if (alpha < 255) {
        BlendBlit(&dst, dx, dy, w, h, &src, sx, sy, alpha);
      } else {
        CopyBufferRect(&dst, dx, dy, w, h, &src, sx, sy);
      }
      return;
    }
    // Any other format draws nothing.
    default:
      return;
  }
}
