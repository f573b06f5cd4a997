// The layered animation, kind 2: every draw shows each layer's current
// picture and steps each layer. Layer 0 plays the base; further layers play
// continuously, rest on frame 0 for a random hold between plays, or move with
// the voice.
#include <cstdlib>

#include "frame/app_frame.h"
#include "graphics/image/abm_sequence.h"
#include "graphics/picture/blend_mode_draw.h"
#include "graphics/scene/sprite.h"
#include "graphics/scene/sprite_draw.h"
#include "graphics/scene/sprite_views.h"
#include "graphics/screen/virtual_screen.h"
#include "graphics/scene/voice_sync.h"
#include "platform/system/random.h"

namespace {

constexpr int kModeHeld = 1;
constexpr int kModeVoice = 2;
constexpr int kHoldSpan = 127;
constexpr uint32_t kSeedSpan = 32767;

// Picture `index` of the record in a w x |h| rectangle at (x, y), by the
// record's blend mode; nothing for an index outside the record's pictures.
void DrawPicture(const CSprite& s, int index, int x, int y, int w, int h, CBuffer* dst, int alpha) {
  const int pictures = s.m_nFrames + s.m_nSeqCount - 1;
  if (!s.m_ppFrames || index < 0 || index >= pictures) return;
  const AbmPicture& p = s.m_ppFrames[index];
  CBuffer src;
  MakePixelView(p.m_pPixels, p.m_nW, p.m_nH, &src);
  DrawByBlendMode(s.m_nBlend, &src, 0, 0, w, std::abs(h), dst, x, y, alpha);
}

// The layer's current entry; its position is brought back inside the sequence
// first. Frame 0 when the sequence has no entries.
int CurrentEntry(AbmLayerState& layer, const AbmSequence* q) {
  if (!q) return 0;
  if (layer.m_nPos >= q->length) layer.m_nPos = 0;
  return SequenceEntry(*q, layer.m_nPos);
}

void DrawBaseLayer(CSprite& s, int x, int y, CBuffer* dst, int alpha) {
  AbmLayerState& layer = s.m_ppLayers[0];
  AbmSequence q;
  const bool has = FindSequence(s, 0, &q);
  const int f = layer.m_bAnimate == 0 ? 0 : CurrentEntry(layer, has ? &q : nullptr);
  if (f < s.m_nFrames) DrawPicture(s, f, x, y, layer.m_nW, layer.m_nH, dst, alpha);
  layer.m_nPos = has ? NextPosition(layer.m_nPos, q.length) : 0;
}

void DrawLayer(CSprite& s, int l, int x, int y, CBuffer* dst, int alpha) {
  AbmLayerState& layer = s.m_ppLayers[l];
  AbmSequence q;
  const bool has = FindSequence(s, l, &q);
  const int mode = has ? q.mode : 0;
  int f = 0;
  if (layer.m_bAnimate != 0) {
    const bool rests = mode == kModeVoice && VoiceSyncRests(g_VoiceSync, AppFrame().Now() - g_VoiceSync.dwStart);
    f = rests ? 0 : CurrentEntry(layer, has ? &q : nullptr);
  }
  if (f == 0) {
    DrawPicture(s, s.m_nFrames + l - 1, x + layer.m_nX, y + layer.m_nY, layer.m_nW, layer.m_nH, dst, alpha);
  } else if (f < s.m_nFrames) {
    DrawPicture(s, f, x + layer.m_nX, y + layer.m_nY, layer.m_nW, layer.m_nH, dst, alpha);
  }
  const int length = has ? q.length : 0;
  if (mode != kModeHeld) {
    layer.m_nPos = NextPosition(layer.m_nPos, length);
  } else if (f == 0 && layer.m_nHold == 0) {
    plat::SeedRandom(AppFrame().Now() % kSeedSpan);
    layer.m_nHold = static_cast<uint16_t>(1 + plat::NextRandom() % kHoldSpan);
  } else {
    if (layer.m_nHold != 0) --layer.m_nHold;
    if (layer.m_nHold == 0) layer.m_nPos = NextPosition(layer.m_nPos, length);
  }
}

}  // namespace

void DrawAbmKind2(CSprite* sprite, int x, int y, VirtualScreen* screen, int alpha) {
  if (!sprite || !sprite->m_ppLayers || sprite->m_nSeqCount == 0) return;
  CBuffer dst;
  MakeScreenView(screen ? screen->m_pBits : nullptr, &dst);
  DrawBaseLayer(*sprite, x, y, &dst, alpha);
  for (int l = 1; l < sprite->m_nSeqCount; ++l) DrawLayer(*sprite, l, x, y, &dst, alpha);
}
