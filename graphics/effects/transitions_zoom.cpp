// The zooms (17 to 20) and zoom-rotations (21, 22). The ones that take the
// old picture away (17, 19, 21) end on a held picture.
#include <algorithm>

#include "graphics/picture/blit.h"
#include "graphics/picture/buffer.h"
#include "graphics/effects/effect_queue.h"
#include "graphics/effects/frame_effects.h"
#include "graphics/scene/sprite_draw.h"
#include "graphics/effects/transition_families.h"
#include "graphics/screen/virtual_screen.h"
#include "graphics/effects/zoom_kernels.h"

namespace {

enum : int32_t {
  kZoomOldIn = 17,  // the old picture's centre grows to fill the screen
  kZoomNewOut = 18,
  kShrinkOld = 19,
  kGrowNew = 20,
  kTurnOldIn = 21,
  kTurnNewOut = 22,
};

constexpr float kFullZoom = 255.0f;
constexpr float kDegreesPerStep = 360.0f / 255.0f;
constexpr ZoomRect kWholeScreen{0, 0, kVsWidth, kVsHeight};

// What the shrinking old picture covered on the last frame: the next frame
// (or the finish) puts the new picture back there. Kept across an interrupted
// shrink, reset by its finish.
ZoomRect s_ShrinkRect = kWholeScreen;

void RestoreShrinkRect(CBuffer* front, const CBuffer* newPicture) {
  const ZoomRect& r = s_ShrinkRect;
  CopyBufferRect(front, r.x, r.y, r.w, r.h, newPicture, r.x, r.y);
}

int Finish(int32_t code, CBuffer* front, CBuffer* oldPicture, CBuffer* newPicture) {
  switch (code) {
    case kZoomOldIn:
      ZoomCenter(oldPicture, front, kFullZoom, nullptr, 1);
      return FinishHeldTransition(front, oldPicture);
    case kShrinkOld:
      RestoreShrinkRect(front, newPicture);
      s_ShrinkRect = kWholeScreen;
      return FinishHeldTransition(front, oldPicture);
    case kTurnOldIn:
      ZoomRotateCenter(front, oldPicture, kFullZoom, 360.0f);
      return FinishHeldTransition(front, oldPicture);
    default:
      return FinishTransition(front, oldPicture, newPicture);
  }
}

// One frame at progress t of 1..255.
void DrawFrame(int32_t code, int t, CBuffer* front, const CBuffer* oldPicture, const CBuffer* newPicture) {
  const float step = static_cast<float>(t);
  const float toFull = kFullZoom / static_cast<float>(256 - t), fromFull = kFullZoom / step;
  switch (code) {
    case kZoomOldIn:
      ZoomCenter(oldPicture, front, toFull, nullptr, 1);
      break;
    case kZoomNewOut:
      ZoomCenter(newPicture, front, fromFull, nullptr, 1);
      break;
    case kShrinkOld:
      RestoreShrinkRect(front, newPicture);
      ZoomCenter(oldPicture, front, static_cast<float>(255 - t) / kFullZoom, &s_ShrinkRect, 1);
      break;
    case kGrowNew:
      ZoomCenter(newPicture, front, step / kFullZoom, nullptr, 1);
      break;
    case kTurnOldIn:
      ZoomRotateCenter(front, oldPicture, toFull, step * kDegreesPerStep);
      break;
    case kTurnNewOut:
      ZoomRotateCenter(front, newPicture, fromFull, step * kDegreesPerStep);
      break;
  }
}

}  // namespace

int RunZoomTransition(int32_t code, CBuffer* front, CBuffer* oldPicture, CBuffer* newPicture) {
  if (code < kZoomOldIn || code > kTurnNewOut) return -1;
  const EffectSlot& slot = g_EffectQueue[0];
  const int32_t duration = slot.p[4], start = slot.p[5];
  if (EffectEndsNow(duration)) return Finish(code, front, oldPicture, newPicture);
  const uint32_t t = EffectProgress(start, duration, 256);
  if (t >= 256) return Finish(code, front, oldPicture, newPicture);
  DrawFrame(code, std::clamp(static_cast<int>(t), 1, 255), front, oldPicture, newPicture);
  DrawOverlays(g_pVsFront, 1);
  return 1;
}
