#include "graphics/zoom_kernels.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "graphics/pixel_colour.h"
#include "graphics/scale_kernels.h"

namespace {

struct ZoomRects {
  ZoomRect source, destination;
};

// A w x h rectangle about the centre of a picture, halves in integers.
ZoomRect Centred(const CBuffer* picture, int w, int h) {
  return {picture->Width() / 2 - w / 2, picture->Height() / 2 - h / 2, w, h};
}

ZoomRect Whole(const CBuffer* picture) { return {0, 0, picture->Width(), picture->Height()}; }

// Enlarging takes the centre of the source over the whole destination,
// shrinking the whole source into the centre of the destination.
ZoomRects RectsFor(const CBuffer* source, const CBuffer* destination, float factor) {
  if (factor > 1.0f) {
    const int w = static_cast<int>(static_cast<float>(source->Width()) / factor);
    const int h = static_cast<int>(static_cast<float>(source->Height()) / factor);
    return {Centred(source, w, h), Whole(destination)};
  }
  if (factor == 1.0f) return {Whole(source), Whole(destination)};
  const int w = static_cast<int>(static_cast<float>(destination->Width()) * factor);
  const int h = static_cast<int>(static_cast<float>(destination->Height()) * factor);
  return {Whole(source), Centred(destination, w, h)};
}

bool Usable(const CBuffer* source, const CBuffer* destination) {
  return source && destination && !source->IsEmpty() && !destination->IsEmpty();
}

// trunc(128 sin) and trunc(128 cos) of an angle in degrees.
struct Turn {
  int s, c;
};
Turn TurnOf(float degrees) {
  const double radians = static_cast<double>(degrees) * (2.0 * std::numbers::pi / 360.0);
  return {static_cast<int>(128.0 * std::sin(radians)), static_cast<int>(128.0 * std::cos(radians))};
}

// The source pixels of one destination row turned by (s, c) / 128 about
// (cx, cy): column i's shares c * u and s * u come from tables, the row's
// s * v and c * v are given. Each entry is the pixel's index from the
// source's first, or -1 outside the source. A pass of its own so that it
// runs on vectors.
void TurnedRow(const int32_t* cu, const int32_t* su, int n, int sv, int cv, int cx, int cy, const CBuffer* source,
               int32_t* out) {
  const int w = source->Width(), h = source->Height();
  const int pitch = static_cast<int>(source->m_nStride / 4);
  for (int i = 0; i < n; ++i) {
    const int x = cx + ((cu[i] + sv) >> 7), y = cy + ((cv - su[i]) >> 7);
    const bool inside =
        static_cast<unsigned>(x) < static_cast<unsigned>(w) && static_cast<unsigned>(y) < static_cast<unsigned>(h);
    out[i] = inside ? y * pitch + x : -1;
  }
}

// c * u and s * u of each u in the table.
void TurnedColumns(const std::vector<int32_t>& u, const Turn& turn, std::vector<int32_t>* cu,
                   std::vector<int32_t>* su) {
  cu->resize(u.size());
  su->resize(u.size());
  for (size_t i = 0; i < u.size(); ++i) {
    (*cu)[i] = u[i] * turn.c;
    (*su)[i] = u[i] * turn.s;
  }
}

}  // namespace

void ZoomCenter(const CBuffer* source, CBuffer* destination, float factor, ZoomRect* out, int apply) {
  if (!Usable(source, destination)) return;
  const ZoomRects r = RectsFor(source, destination, factor);
  if (factor < 1.0f && out) *out = r.destination;
  if (factor == 0.0f || apply != 1) return;
  ScaleBlitSelect(destination, r.destination.x, r.destination.y, r.destination.w, r.destination.h, source, r.source.x,
                  r.source.y, r.source.w, r.source.h, 0);
}

void RotateBlit(CBuffer* destination, int dx, int dy, const CBuffer* source, int w, int h, int cx, int cy, float angle,
                int blend) {
  if (!Usable(source, destination)) return;
  const Turn turn = TurnOf(angle);
  // The window cut to the destination.
  const int i0 = std::max(0, -dx), i1 = std::min(w, destination->Width() - dx);
  const int j0 = std::max(0, -dy), j1 = std::min(h, destination->Height() - dy);
  if (i0 >= i1) return;
  std::vector<int32_t> u(i1 - i0), cu, su, at(i1 - i0);
  for (int i = i0; i < i1; ++i) u[i - i0] = i - cx;
  TurnedColumns(u, turn, &cu, &su);
  const uint8_t* first = source->Pixel(0, 0);
  for (int j = j0; j < j1; ++j) {
    const int v = j - cy;
    TurnedRow(cu.data(), su.data(), i1 - i0, turn.s * v, turn.c * v, cx, cy, source, at.data());
    uint8_t* d = destination->Pixel(dx + i0, dy + j);
    for (int i = 0; i < i1 - i0; ++i, d += 4) {
      if (at[i] < 0) continue;
      if (blend == 0) {
        CopyColour(d, first + static_cast<ptrdiff_t>(at[i]) * 4);
      } else {
        BlendColour(d, first + static_cast<ptrdiff_t>(at[i]) * 4);
      }
    }
  }
}

void ZoomRotateCenter(CBuffer* destination, const CBuffer* source, float zoom, float angle) {
  if (!Usable(source, destination) || zoom == 0.0f) return;
  const ZoomRects r = RectsFor(source, destination, zoom);
  const Turn turn = TurnOf(angle);
  const int cx = source->Width() / 2, cy = source->Height() / 2;
  // Positions about the centre from the source rectangle's index tables.
  std::vector<int32_t> u, v, cu, su;
  MakeIndexTable(&u, std::max(r.destination.w, 0), r.source.w, r.source.x - cx);
  MakeIndexTable(&v, std::max(r.destination.h, 0), r.source.h, r.source.y - cy);
  const int i0 = std::max(0, -r.destination.x);
  const int i1 = std::min(r.destination.w, destination->Width() - r.destination.x);
  const int j0 = std::max(0, -r.destination.y);
  const int j1 = std::min(r.destination.h, destination->Height() - r.destination.y);
  if (i0 >= i1) return;
  u.erase(u.begin(), u.begin() + i0);
  u.resize(i1 - i0);
  TurnedColumns(u, turn, &cu, &su);
  std::vector<int32_t> at(u.size());
  const uint8_t* first = source->Pixel(0, 0);
  for (int j = j0; j < j1; ++j) {
    TurnedRow(cu.data(), su.data(), i1 - i0, v[j] * turn.s, v[j] * turn.c, cx, cy, source, at.data());
    uint8_t* d = destination->Pixel(r.destination.x + i0, r.destination.y + j);
    for (int i = 0; i < i1 - i0; ++i, d += 4)
      PutColour(d, at[i] < 0 ? 0 : LoadPixel(first + static_cast<ptrdiff_t>(at[i]) * 4));
  }
}
