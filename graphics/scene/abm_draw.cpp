// The stacked-frame animations, kinds 1 and 3: one frame a draw, the
// sequence stepping on every draw.
#include "graphics/image/abm_sequence.h"
#include "graphics/picture/blend_mode_draw.h"
#include "graphics/picture/blit.h"
#include "graphics/scene/sprite.h"
#include "graphics/scene/sprite_draw.h"
#include "graphics/scene/sprite_views.h"
#include "graphics/screen/virtual_screen.h"

namespace {

constexpr int kBlendAdd = 1;
constexpr int kBlendBlack = 2;
constexpr int kBlendWhite = 3;

// Frame f of the block as a picture; empty when the block does not hold it.
void FrameView(const CSprite& s, int f, CBuffer* view) {
  const int64_t first = int64_t{s.m_nHeight} * f;
  const bool held = f < s.m_nFrames && RecordRows(s, first + s.m_nHeight, 4) == first + s.m_nHeight;
  MakePixelView(held ? s.m_pPixels + first * s.m_nWidth * 4 : nullptr, s.m_nWidth, s.m_nHeight, view);
}

// The frame the current sequence shows now, then one step on. Without that
// sequence (no table, an empty one, or a sequence of no entries) the picture
// stands still on frame 0, as a layered one and the viewer show it.
int StepFrame(CSprite* s) {
  AbmSequence q;
  if (!FindSequence(*s, s->m_nSeq, &q)) return 0;
  if (s->m_nSeqPos >= q.length) s->m_nSeqPos = 0;
  const int f = SequenceEntry(q, s->m_nSeqPos);
  s->m_nSeqPos = NextPosition(s->m_nSeqPos, q.length);
  return f;
}

}  // namespace

void DrawAbmKind1(CSprite* sprite, int x, int y, VirtualScreen* screen) {
  if (!sprite) return;
  const int f = StepFrame(sprite);
  CBuffer frame, key, dst;
  FrameView(*sprite, f, &frame);
  FrameView(*sprite, 0, &key);
  MakeScreenView(screen ? screen->m_pBits : nullptr, &dst);
  const int w = sprite->m_nWidth, h = sprite->m_nHeight;
  switch (sprite->m_nBlend) {
    case kBlendAdd:
      return BlendAddLerp(&frame, 0, 0, &dst, x, y, w, h, &key, 0, 0);
    // The silhouette of the whole rectangle: the key frame is opaque.
    case kBlendBlack:
    case kBlendWhite:
      return DrawByBlendMode(sprite->m_nBlend, &key, 0, 0, w, h, &dst, x, y, 255);
    default:
      return BltAlphaMix(&dst, x, y, w, h, &frame, 0, 0, &key, 0, 0);
  }
}

void DrawAbmKind3(CSprite* sprite, int x, int y, VirtualScreen* screen, int alpha) {
  if (!sprite) return;
  const int f = StepFrame(sprite);
  CBuffer frame, dst;
  FrameView(*sprite, f, &frame);
  MakeScreenView(screen ? screen->m_pBits : nullptr, &dst);
  DrawByBlendMode(sprite->m_nBlend, &frame, 0, 0, sprite->m_nWidth, sprite->m_nHeight, &dst, x, y, alpha);
}
