// Codes 54 to 62, sixteen steps each: the zoom-folds of the whole picture or
// of one sprite (out to q = 8 and back), and the row shift.
#include <algorithm>
#include <cstring>

#include "graphics/picture/blit.h"
#include "graphics/effects/effect_runners.h"
#include "graphics/picture/scale_kernels.h"
#include "graphics/effects/sprite_effect_steps.h"
#include "graphics/scene/sprite_views.h"

namespace {

enum : int32_t {
  kFoldDown = 54,   // black band at the top
  kFoldUp = 55,     // at the bottom
  kFoldLeft = 56,   // at the right
  kFoldRight = 57,  // at the left
  kStretchMiddle = 58,
  kStretchTop = 59,
  kStretchLeft = 60,
  kStretchRight = 61,
  kRowShift = 62,
};
constexpr int32_t kSteps = 16;
// On row y the shifted part ends at column 944 - y.
constexpr int kShiftedWidth = 944;

struct Rect {
  int x, y, w, h;
};

// p1 = -1: the base screen folded onto the front one.
void FxZoomScreenStep(int32_t pattern, int q, CBuffer* front, const CBuffer* base) {
  const int a = 64 * q, b = 300 * q / 8;
  const Rect whole{0, 0, kVsWidth, kVsHeight};
  const Rect narrowed{a / 2, 0, kVsWidth - a, kVsHeight}, flattened{0, b / 2, kVsWidth, kVsHeight - b};
  Rect source = whole, target = whole;
  switch (pattern) {
    case kFoldDown:
      FillRectBuf(front, 0, 0, kVsWidth, b, 0);
      source = narrowed, target = {0, b, kVsWidth, kVsHeight - b};
      break;
    case kFoldUp:
      FillRectBuf(front, 0, kVsHeight - b, kVsWidth, b, 0);
      source = narrowed, target = {0, 0, kVsWidth, kVsHeight - b};
      break;
    case kFoldLeft:
      FillRectBuf(front, kVsWidth - a, 0, a, kVsHeight, 0);
      source = flattened, target = {0, 0, kVsWidth - a, kVsHeight};
      break;
    case kFoldRight:
      FillRectBuf(front, 0, 0, a, kVsHeight, 0);
      source = flattened, target = {a, 0, kVsWidth - a, kVsHeight};
      break;
    case kStretchMiddle: source = {0, b / 2, kVsWidth, kVsHeight - b / 2}; break;
    case kStretchTop: source = {0, 0, kVsWidth, kVsHeight - b / 2}; break;
    case kStretchLeft: source = {0, 0, kVsWidth - a, kVsHeight}; break;
    case kStretchRight: source = {a / 2, 0, kVsWidth - a / 2, kVsHeight}; break;
  }
  ScaleBlit(front, target.x, target.y, target.w, target.h, base, source.x, source.y, source.w, source.h, 0);
}

// The sprite's on-screen rectangle r changed by the pattern at f = q / 8.
Rect FoldedRect(int32_t pattern, Rect r, int q) {
  const float f = static_cast<float>(q) / 8;
  const int hw = r.w / 2, hh = r.h / 2;
  const int halfW = static_cast<int>(hw * f), halfH = static_cast<int>(hh * f);
  const int fullW = static_cast<int>(r.w * f), fullH = static_cast<int>(r.h * f);
  switch (pattern) {
    case kFoldDown: return {r.x - halfW, r.y + halfH, r.w + fullW, r.h - halfH};
    case kFoldUp: return {r.x - halfW, r.y, r.w + fullW, r.h - halfH};
    case kFoldLeft: return {r.x, r.y - halfH, r.w - halfW, r.h + fullH};
    case kFoldRight: return {r.x + halfW, r.y - halfH, r.w - halfW, r.h + fullH};
    case kStretchMiddle: return {r.x, r.y - halfH, r.w, r.h + halfH};
    case kStretchTop: return {r.x, r.y, r.w, r.h + halfH};
    case kStretchLeft: return {r.x, r.y, r.w + halfW, r.h};
    default: return {r.x - halfW, r.y, r.w + halfW, r.h};
  }
}

// Cuts the parts of `target` outside the picture, and the same share of
// `source` along each axis.
bool CutToPicture(Rect* target, Rect* source) {
  auto cut = [](int* at, int* size, int* from, int* length, int limit) {
    if (*size <= 0 || *length <= 0) return;
    if (*at < 0) {
      const int share = static_cast<int>(int64_t{-*at} * *length / *size);
      *from += share, *length -= share, *size += *at, *at = 0;
    }
    if (*size > 0 && *at + *size > limit) {
      const int over = *at + *size - limit;
      *length -= static_cast<int>(int64_t{over} * *length / *size), *size -= over;
    }
  };
  cut(&target->x, &target->w, &source->x, &source->w, kVsWidth);
  cut(&target->y, &target->h, &source->y, &source->h, kVsHeight);
  return target->w > 0 && target->h > 0 && source->w > 0 && source->h > 0;
}

// One cel of a 24-bit (copied) or 32-bit (blended) sprite scaled into its
// folded rectangle; other formats are not drawn.
void FxDrawSpriteZoom(CSprite* s, int32_t pattern, int q, CBuffer* front) {
  if (s->m_nFormat != 24 && s->m_nFormat != 32) return;
  const int cels = std::max<int>(s->m_nLastCel, 0) + 1;
  const int cel = s->m_nHeight / cels, top = cel * std::clamp<int>(s->m_nCel, 0, cels - 1);
  const int held = RecordRows(*s, s->m_nHeight, 4);
  const int rows = std::min(cel, held - top);
  const int x0 = std::max<int>(s->m_nX, 0), y0 = std::max<int>(s->m_nY, 0);
  const int x1 = std::min(s->m_nX + s->m_nWidth, kVsWidth), y1 = std::min(s->m_nY + rows, kVsHeight);
  if (x1 <= x0 || y1 <= y0) return;
  Rect source{x0 - s->m_nX, top + y0 - s->m_nY, x1 - x0, y1 - y0};
  Rect target = FoldedRect(pattern, {x0, y0, x1 - x0, y1 - y0}, q);
  if (!CutToPicture(&target, &source)) return;
  CBuffer image;
  MakePixelView(s->m_pPixels, s->m_nWidth, held, &image);
  ScaleBlit(front, target.x, target.y, target.w, target.h, &image, source.x, source.y, source.w, source.h,
            s->m_nFormat == 32 ? 1 : 0);
}

void FxZoomStep(int32_t sprite, int32_t pattern, int q, CBuffer* front, const CBuffer* base) {
  if (sprite == -1) return FxZoomScreenStep(pattern, q, front, base);
  DrawFrontSprites([&](int i, CSprite* s) {
    if (i != sprite) return false;
    FxDrawSpriteZoom(s, pattern, q, front);
    return true;
  });
}

// Below row D the rows move down and left by D (37 a unit, out to 7 units);
// a band widening toward the bottom on the right stays in place.
void FxDrawRowShift(int32_t phase, CBuffer* front, const CBuffer* base) {
  if (phase <= 0 || phase >= kSteps || front->IsEmpty() || base->IsEmpty()) return CopyPicture(front, base);
  const int d = 37 * std::min(phase, 7);
  for (int y = 0; y < kVsHeight; ++y) {
    const int shifted = kShiftedWidth - y;
    uint8_t* row = front->Pixel(0, y);
    std::memcpy(row + size_t{4} * shifted, base->Pixel(shifted, y), size_t{4} * (kVsWidth - shifted));
    if (y >= d) std::memcpy(row, base->Pixel(d, y - d), size_t{4} * shifted);
    else std::memset(row, 0, size_t{4} * shifted);
  }
}

}  // namespace

int RunZoomEffect(int32_t code, EffectSlot& slot, CBuffer* front, CBuffer* base) {
  const int32_t s = g_nSpriteEffectStep;
  if (SpriteEffectsCut() || s < 0 || s >= kSteps) return FxSlotFinish();
  if (code == kRowShift) FxDrawRowShift(s, front, base);
  else FxZoomStep(slot.p[0], code, s <= kSteps / 2 ? s : kSteps - s, front, base);
  ++g_nSpriteEffectStep;
  return 1;
}
