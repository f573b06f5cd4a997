// The angular wipes: wedges about the centre, each row of a quadrant drawn
// as two runs split where the wedge's edge crosses it.
#include <algorithm>

#include "graphics/effects/wipe_kernels.h"
#include "graphics/effects/wipe_rows.h"

namespace {

enum Quadrant { kTopRight, kBottomRight, kBottomLeft, kTopLeft };

// How far the edge of a wedge of phi degrees from the vertical lies from the
// centre column at d rows from the centre line: d * tan(phi), approximated
// by two pieces in single precision, within 0..512.
int Edge(float phi, int d) {
  float x;
  if (phi <= 45.0f) {
    x = static_cast<float>(d) * phi * 6.6666665f / 300.0f;
  } else if (phi < 90.0f) {
    x = static_cast<float>(d) * 512.0f / ((90.0f - phi) * 11.377778f);
  } else {
    return 512;
  }
  if (!(x > 0.0f)) return 0;
  return x >= 512.0f ? 512 : static_cast<int>(x);
}

// The quadrant's wedge of alpha degrees from its first axis (12, 3, 6 or 9
// o'clock) from P, the rest from Q.
void SweepQuadrant(const WipeExtent& e, CBuffer* dst, const CBuffer* p, const CBuffer* q, Quadrant quadrant,
                   float alpha) {
  const bool top = quadrant == kTopRight || quadrant == kTopLeft;
  const bool right = quadrant == kTopRight || quadrant == kBottomRight;
  // The wedge's angle from the vertical axis.
  const float phi = quadrant == kTopRight || quadrant == kBottomLeft ? alpha : 90.0f - alpha;
  const int y0 = top ? 0 : kWipeCentreY, y1 = std::min(top ? kWipeCentreY : e.h, e.h);
  for (int y = y0; y < y1; ++y) {
    const int d = top ? kWipeCentreY - 1 - y : y - (kWipeCentreY - 1);
    const int edge = Edge(phi, d);
    if (right) {
      // From the centre out: P first at the top, Q first at the bottom.
      const CBuffer* inner = top ? p : q;
      const CBuffer* outer = top ? q : p;
      CopyRun(e, dst, inner, y, kWipeCentreX, kWipeCentreX + edge);
      CopyRun(e, dst, outer, y, kWipeCentreX + edge, e.w);
    } else {
      // From the left edge in: Q first at the bottom, P first at the top.
      const CBuffer* outer = top ? p : q;
      const CBuffer* inner = top ? q : p;
      CopyRun(e, dst, outer, y, 0, kWipeCentreX - edge);
      CopyRun(e, dst, inner, y, kWipeCentreX - edge, kWipeCentreX);
    }
  }
}

}  // namespace

void QuadWipe(CBuffer* destination, const CBuffer* swept, const CBuffer* other, float t) {
  const WipeExtent e = SharedExtent(destination, swept, other);
  if (e.h == 0) return;
  const float alpha = 90.0f * std::clamp(t, 0.0f, 1.0f);
  for (Quadrant q : {kTopRight, kBottomRight, kBottomLeft, kTopLeft}) SweepQuadrant(e, destination, swept, other, q, alpha);
}

void ClockWipe(CBuffer* destination, const CBuffer* swept, const CBuffer* other, float t) {
  const WipeExtent e = SharedExtent(destination, swept, other);
  if (e.h == 0) return;
  const float theta = 360.0f * std::clamp(t, 0.0f, 1.0f);
  for (Quadrant q : {kTopRight, kBottomRight, kBottomLeft, kTopLeft}) {
    const float alpha = theta - 90.0f * static_cast<float>(q);
    // A quadrant the hand has not reached keeps what it shows; past 90
    // degrees the edge lies beyond the quadrant and P fills it.
    if (q != kTopRight && alpha <= 0.0f) continue;
    SweepQuadrant(e, destination, swept, other, q, alpha);
  }
}
