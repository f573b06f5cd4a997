// The collapses: the picture squeezed into a band between black margins that
// grow from two opposite edges, cut on its other two sides by as much.
#include "graphics/picture/blit.h"
#include "graphics/effects/halves_kernels.h"
#include "graphics/picture/scale_kernels.h"

namespace {

// Which pair of edges the black margins grow from: top and bottom, or left and right.
enum class Collapse { kVertical, kHorizontal };

void CollapseFx(CBuffer* destination, const CBuffer* source, float t, Collapse along) {
  // A destination sharing no area with the source is left as it is.
  if (CommonArea(destination, source).w == 0) return;
  t = ClampProgress(t);
  const int w = destination->Width(), h = destination->Height();
  // After clamping, 0 copies the source and 1 leaves the destination black, so only progress
  // between them scales.
  if (t == 0.0f) {
    CopyBufferRect(destination, 0, 0, w, h, source, 0, 0);
    return;
  }
  if (t == 1.0f) {
    FillRectBuf(destination, 0, 0, w, h, 0);
    return;
  }
  const int sw = source->Width(), sh = source->Height();
  if (along == Collapse::kVertical) {
    // At h = 480, sw = 640 and t = 0.5, b = 120 and c = 160: destination rows 120 to 359 show
    // source columns 160 to 479 at full height.
    const int b = static_cast<int>(static_cast<float>(h) * t * 0.5f);
    const int c = static_cast<int>(static_cast<float>(sw) * t * 0.5f);
    FillRectBuf(destination, 0, 0, w, b, 0);
    FillRectBuf(destination, 0, h - b, w, b, 0);
    ScaleBlit(destination, 0, b, w, h - 2 * b, source, c, 0, sw - 2 * c, sh, 0);
  } else {
    // The same with the axes swapped: margins of c columns, the source cut by b rows at top and
    // bottom.
    const int c = static_cast<int>(static_cast<float>(w) * t * 0.5f);
    const int b = static_cast<int>(static_cast<float>(sh) * t * 0.5f);
    FillRectBuf(destination, 0, 0, c, h, 0);
    FillRectBuf(destination, w - c, 0, c, h, 0);
    ScaleBlit(destination, c, 0, w - 2 * c, h, source, 0, b, sw, sh - 2 * b, 0);
  }
}

}  // namespace

void CollapseV(CBuffer* destination, const CBuffer* source, float t) {
  CollapseFx(destination, source, t, Collapse::kVertical);
}

void CollapseH(CBuffer* destination, const CBuffer* source, float t) {
  CollapseFx(destination, source, t, Collapse::kHorizontal);
}
