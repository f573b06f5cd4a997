// The screens the scene is composed in, known by the address of their
// pixels, and the limit a redraw of what moved puts on every drawing
// primitive: while a region is set, what a primitive writes on a screen is
// held to it. Outside such a redraw, what is drawn on the front screen is
// kept as damage for the next one, and any drawing on another screen is
// counted (the redraw after it is whole). Only the main thread draws on
// the screens.
#pragma once
#include <cstddef>
#include <cstdint>

#include "graphics/picture/tile_region.h"

// The base screen, on which the normal sprites are composed, is a screen
// behind the front that a redraw may hold to a region of its own.
enum class ScreenRole { kFront, kBehind, kBase };

void RegisterScreenPixels(const uint8_t* bits, ScreenRole role);
void ForgetScreenPixels();

// The region drawing on the screens is held to; null for none.
void SetScreenScissor(const TileRegion* region);
// While set, drawing on the base screen is held to this region instead.
void SetBaseScissor(const TileRegion* region);
// What was drawn on the front screen outside a redraw since the last call,
// added to `into`; then forgotten.
void TakeFrontDamage(TileRegion* into);
void ForgetFrontDamage();
// Whether the front damage kept so far touches the rectangle.
bool FrontDamageTouches(int x, int y, int w, int h);
// Drawings on the other screens outside a redraw so far.
uint64_t BehindWrites();
// For a writer that passes the primitives by: the screens changed whole.
void NoteScreensRewritten();
// Drawings on any screen so far, held to a region or not: a drawer that
// finds the count as it left it knows that no primitive wrote a screen since.
uint64_t ScreenWrites();

namespace scissor_detail {

struct Target {
  int role = -1;      // a ScreenRole, or -1 for a picture that is not a screen
  bool held = false;  // laid out as the screen is, so a region can hold it
  int ox = 0, oy = 0;  // where the picture's origin lies on the screen
};
Target FindScreen(const uint8_t* origin, ptrdiff_t stride);
const TileRegion* Active(const Target& target);
void NoteWrite(const Target& target, int x, int y, int w, int h);
void NoteHeldWrite();

}  // namespace scissor_detail

// True when a primitive writing on that picture now goes in pieces.
inline bool ScreenScissorHolds(const uint8_t* origin, ptrdiff_t stride) {
  const scissor_detail::Target t = scissor_detail::FindScreen(origin, stride);
  return t.held && scissor_detail::Active(t) != nullptr;
}

// A primitive about to write the w x h rectangle at (x, y) of the picture
// whose pixel (0, 0) is `origin`, rows `stride` bytes apart: part(x, y, w, h)
// for each piece it may write, in the picture's coordinates. Each pixel is
// then computed as it would have been in one piece, so a primitive decides
// everything that depends on its whole rectangle before it asks.
template <typename Part>
void ForEachScissoredPart(const uint8_t* origin, ptrdiff_t stride, int x, int y, int w, int h, Part&& part) {
  if (w <= 0 || h <= 0) return;
  const scissor_detail::Target t = scissor_detail::FindScreen(origin, stride);
  const TileRegion* region = t.held ? scissor_detail::Active(t) : nullptr;
  if (!region) {
    if (t.role >= 0) scissor_detail::NoteWrite(t, x, y, w, h);
    part(x, y, w, h);
    return;
  }
  scissor_detail::NoteHeldWrite();
  const int64_t left = int64_t{x} + t.ox, top = int64_t{y} + t.oy, right = left + w, bottom = top + h;
  for (const ScreenRect& r : region->Rects()) {
    if (r.y >= bottom) break;
    const int64_t l = left > r.x ? left : r.x, rr = right < r.x + r.w ? right : r.x + r.w;
    const int64_t tp = top > r.y ? top : r.y, b = bottom < r.y + r.h ? bottom : r.y + r.h;
    if (l < rr && tp < b)
      part(static_cast<int>(l - t.ox), static_cast<int>(tp - t.oy), static_cast<int>(rr - l), static_cast<int>(b - tp));
  }
}
