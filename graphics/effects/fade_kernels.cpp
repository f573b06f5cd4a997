// The blending wipes: one picture over the other at one alpha, across the
// whole picture or in bands from the edges. The blends take the program's
// "MMX" path by the destination's switch, as every one-alpha blend does.
#include <algorithm>

#include "graphics/picture/blit.h"
#include "graphics/effects/wipe_kernels.h"
#include "graphics/effects/wipe_rows.h"

namespace {

constexpr int kHalf = 128;

// The old picture with the new at half opacity in two bands of b from the
// edges while they have not met; then the new picture with the old at half
// opacity outside the middle [extent - b, b). `band` blends [from, from + n).
template <class Copy, class Band>
void Split(int b, int extent, Copy copy, Band band) {
  if (b <= extent / 2) {
    copy(false);
    band(true, 0, b);
    band(true, extent - b, b);
  } else {
    copy(true);
    band(false, 0, extent - b);
    band(false, b, extent - b);
  }
}

}  // namespace

void AlphaFade(CBuffer* destination, const CBuffer* first, const CBuffer* second, float t) {
  const WipeExtent e = SharedExtent(destination, first, second);
  if (e.h == 0) return;
  t = std::clamp(t, 0.0f, 1.0f);
  CopyBufferRect(destination, 0, 0, e.w, e.h, first, 0, 0);
  BlendBlit(destination, 0, 0, e.w, e.h, second, 0, 0, static_cast<int>(256.0f * t));
}

void SplitWipeV(CBuffer* destination, const CBuffer* newPicture, const CBuffer* oldPicture, float t) {
  const WipeExtent e = SharedExtent(destination, newPicture, oldPicture);
  if (e.h == 0) return;
  const int b = static_cast<int>(static_cast<float>(e.h) * std::clamp(t, 0.0f, 1.0f));
  Split(
      b, e.h,
      [&](bool isNew) { CopyBufferRect(destination, 0, 0, e.w, e.h, isNew ? newPicture : oldPicture, 0, 0); },
      [&](bool isNew, int y, int n) {
        BlendBlit(destination, 0, y, e.w, n, isNew ? newPicture : oldPicture, 0, y, kHalf);
      });
}

void SplitWipeH(CBuffer* destination, const CBuffer* newPicture, const CBuffer* oldPicture, float t) {
  const WipeExtent e = SharedExtent(destination, newPicture, oldPicture);
  if (e.h == 0) return;
  int b = static_cast<int>(static_cast<float>(e.w) * std::clamp(t, 0.0f, 1.0f));
  b += b & 1;  // even, for the blend's paired pixels
  Split(
      b, e.w,
      [&](bool isNew) { CopyBufferRect(destination, 0, 0, e.w, e.h, isNew ? newPicture : oldPicture, 0, 0); },
      [&](bool isNew, int x, int n) {
        BlendBlit(destination, x, 0, n, e.h, isNew ? newPicture : oldPicture, x, 0, kHalf);
      });
}
