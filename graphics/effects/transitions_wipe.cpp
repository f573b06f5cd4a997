// The wipe and dissolve transitions: the timed ones draw the frame of the
// elapsed time, the strip and block wipes move on one step a tick. Their
// step counters and the closing iris's last radius live for the whole run;
// an interrupted wipe leaves them for the next one of its family.
#include <algorithm>
#include <cstdint>

#include "graphics/picture/blit.h"
#include "graphics/picture/buffer.h"
#include "graphics/effects/effect_queue.h"
#include "graphics/effects/effect_runners.h"
#include "graphics/effects/frame_effects.h"
#include "graphics/image/rule_mask.h"
#include "graphics/scene/sprite.h"
#include "graphics/scene/sprite_draw.h"
#include "graphics/effects/transition_families.h"
#include "graphics/screen/virtual_screen.h"
#include "graphics/effects/wipe_kernels.h"

namespace {

enum : int32_t {
  kAlphaFade = 6,
  kRuleDissolve = 7,
  kStripLeft = 9,
  kStripRight = 10,
  kStripTop = 11,
  kStripBottom = 12,
  kBlockLeft = 13,
  kBlockRight = 14,
  kBlockTop = 15,
  kBlockBottom = 16,
  kIrisClose = 23,
  kIrisOpen = 24,
  kQuadWipe = 25,
  kClockWipe = 26,
  kSplitV = 27,
  kSplitH = 28,
  kBlockDissolve = 31,
  kDotsWipe = 37,
  kLoadFade = 80,
};

constexpr int kBlockStepStart = -12;

int s_nStripStep = 0;
int s_nBlockStep = kBlockStepStart;
int s_nIrisRadius = 0;  // the closing iris's last frame; 0 before its first

bool IsStrip(int32_t code) { return code >= kStripLeft && code <= kStripBottom; }
bool IsBlockWipe(int32_t code) { return code >= kBlockLeft && code <= kBlockBottom; }

int Finish(int32_t code, CBuffer* front, CBuffer* oldPicture, CBuffer* newPicture) {
  if (IsStrip(code)) s_nStripStep = 0;
  if (IsBlockWipe(code)) s_nBlockStep = kBlockStepStart;
  if (code == kIrisClose) s_nIrisRadius = 0;
  if (code == kLoadFade) return FinishLoadFade(front, oldPicture, newPicture);
  return FinishTransition(front, oldPicture, newPicture);
}

int Drawn() {
  DrawOverlays(g_pVsFront, 1);
  return 1;
}

// Column or row `at` of the new picture, across the whole picture.
void CopyLine(CBuffer* front, const CBuffer* newPicture, bool columns, int64_t at) {
  if (columns)
    CopyBufferRect(front, static_cast<int>(at), 0, 1, front->Height(), newPicture, static_cast<int>(at), 0);
  else
    CopyBufferRect(front, 0, static_cast<int>(at), front->Width(), 1, newPicture, 0, static_cast<int>(at));
}

// Step s of W copies every W-th column (or row) from s on, or from W - s
// back from the far edge's side: with 10 and 12 the first line comes only
// with the finish.
int RunStripWipe(int32_t code, CBuffer* front, CBuffer* oldPicture, CBuffer* newPicture) {
  const int32_t width = g_EffectQueue[0].p[4];
  if (EffectEndsNow(width) || s_nStripStep >= width) return Finish(code, front, oldPicture, newPicture);
  const bool columns = code <= kStripRight;
  const bool fromFar = code == kStripRight || code == kStripBottom;
  const int64_t extent = columns ? front->Width() : front->Height();
  for (int64_t at = fromFar ? width - s_nStripStep : s_nStripStep; at < extent; at += width)
    CopyLine(front, newPicture, columns, at);
  ++s_nStripStep;
  return Drawn();
}

// Step s copies lines i * W + s (or from the far edge back) for every i below
// W + s, so the strips start one after another and each widens a line a tick.
int RunBlockWipe(int32_t code, CBuffer* front, CBuffer* oldPicture, CBuffer* newPicture) {
  const int64_t width = g_EffectQueue[0].p[4], s = s_nBlockStep;
  const bool columns = code <= kBlockRight;
  const bool fromFar = code == kBlockRight || code == kBlockBottom;
  const int64_t extent = columns ? front->Width() : front->Height();
  if (EffectEndsNow(g_EffectQueue[0].p[4]) || width * s >= extent) return Finish(code, front, oldPicture, newPicture);
  for (int64_t i = 0; i < width + s; ++i) {
    const int64_t at = fromFar ? extent - s - i * width : i * width + s;
    // The lines run away from the start; the first ones may lie before it.
    if (at >= extent) {
      if (fromFar) continue;
      break;
    }
    if (at < 0) {
      if (fromFar) break;
      continue;
    }
    CopyLine(front, newPicture, columns, at);
  }
  ++s_nBlockStep;
  return Drawn();
}

// The square the last, larger iris covered goes back to the new picture, as
// the rows outside the new circle are not drawn.
void RestoreIrisSquare(CBuffer* front, const CBuffer* newPicture, int r) {
  const int x0 = std::max(0, kWipeCentreX - r), y0 = std::max(0, kWipeCentreY - r);
  const int x1 = std::min(front->Width(), kWipeCentreX + r + 1), y1 = std::min(front->Height(), kWipeCentreY + r + 1);
  if (x1 > x0 && y1 > y0) CopyBufferRect(front, x0, y0, x1 - x0, y1 - y0, newPicture, x0, y0);
}

// The radius of the iris for t of 1..255.
int IrisRadius(uint32_t t) {
  static const float kScale = 593.0f / 255.0f;
  return static_cast<int>(static_cast<float>(t) * kScale);
}

const uint8_t* RuleMaskPlane(int* w, int* h) {
  const CSprite* mask = g_ppRuleMask ? g_ppRuleMask[0] : nullptr;
  if (!mask || !mask->m_pPixels || mask->m_nWidth <= 0 || mask->m_nHeight <= 0) return nullptr;
  if (mask->m_nPixelBytes < static_cast<size_t>(mask->m_nWidth) * mask->m_nHeight) return nullptr;
  *w = mask->m_nWidth;
  *h = mask->m_nHeight;
  return mask->m_pPixels;
}

// One frame at t of 0..255 (t2 of 0..511 for the rule dissolve).
void DrawFrame(int32_t code, uint32_t t, CBuffer* front, CBuffer* oldPicture, CBuffer* newPicture) {
  const uint32_t clamped = std::clamp<uint32_t>(t, 1, 255);
  const float of256 = static_cast<float>(t) / 256.0f, clampedOf256 = static_cast<float>(clamped) / 256.0f;
  const float clampedOf255 = static_cast<float>(clamped) / 255.0f;
  switch (code) {
    case kAlphaFade:
    case kLoadFade: return AlphaFade(front, oldPicture, newPicture, of256);
    case kRuleDissolve: {
      int w = 0, h = 0;
      // Without a mask the old picture stays until the finish.
      if (const uint8_t* mask = RuleMaskPlane(&w, &h))
        RuleDissolve(front, oldPicture, newPicture, mask, w, h, static_cast<float>(t) / 512.0f);
      return;
    }
    case kIrisClose: {
      const int r = IrisRadius(255 - clamped);
      if (s_nIrisRadius != 0 && 2 * r <= front->Width()) RestoreIrisSquare(front, newPicture, s_nIrisRadius);
      IrisWipe(r, front, oldPicture, newPicture);
      s_nIrisRadius = r;
      return;
    }
    case kIrisOpen: return IrisWipe(IrisRadius(clamped), front, newPicture, oldPicture);
    case kQuadWipe: return QuadWipe(front, newPicture, oldPicture, clampedOf256);
    case kClockWipe: return ClockWipe(front, newPicture, oldPicture, clampedOf255);
    case kSplitV: return SplitWipeV(front, newPicture, oldPicture, clampedOf255);
    case kSplitH: return SplitWipeH(front, newPicture, oldPicture, clampedOf255);
    case kBlockDissolve: return BlockDissolve(front, newPicture, oldPicture, of256);
    case kDotsWipe:
      CopyPicture(front, newPicture);
      return DotsWipe(front, oldPicture, of256);
  }
}

bool IsTimed(int32_t code) {
  switch (code) {
    case kAlphaFade:
    case kRuleDissolve:
    case kIrisClose:
    case kIrisOpen:
    case kQuadWipe:
    case kClockWipe:
    case kSplitV:
    case kSplitH:
    case kBlockDissolve:
    case kDotsWipe:
    case kLoadFade: return true;
    default: return false;
  }
}

// The rule dissolve counts in 512ths of half its duration, so it is over
// halfway through; the others in 256ths of the whole.
int RunTimed(int32_t code, CBuffer* front, CBuffer* oldPicture, CBuffer* newPicture) {
  const int32_t duration = g_EffectQueue[0].p[4], start = g_EffectQueue[0].p[5];
  if (EffectEndsNow(duration)) return Finish(code, front, oldPicture, newPicture);
  const bool halves = code == kRuleDissolve;
  const uint32_t t = halves ? 2 * EffectProgress(start, duration, 512) : EffectProgress(start, duration, 256);
  if (t >= (halves ? 512u : 256u)) return Finish(code, front, oldPicture, newPicture);
  DrawFrame(code, t, front, oldPicture, newPicture);
  return Drawn();
}

}  // namespace

int RunWipeTransition(int32_t code, CBuffer* front, CBuffer* oldPicture, CBuffer* newPicture) {
  if (IsStrip(code)) return RunStripWipe(code, front, oldPicture, newPicture);
  if (IsBlockWipe(code)) return RunBlockWipe(code, front, oldPicture, newPicture);
  if (IsTimed(code)) return RunTimed(code, front, oldPicture, newPicture);
  return -1;
}
