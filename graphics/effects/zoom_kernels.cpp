#include "graphics/effects/zoom_kernels.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <vector>

#include "graphics/picture/pixel_colour.h"
#include "graphics/picture/scale_kernels.h"
#include "graphics/picture/scaled_rows.h"
#include "graphics/effects/turned_runs.h"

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
  // 45 to 135 degrees from level, either way.
  bool Steep() const { return std::abs(s) >= std::abs(c); }
};
Turn TurnOf(float degrees) {
  const double radians = static_cast<double>(degrees) * (2.0 * std::numbers::pi / 360.0);
  return {static_cast<int>(128.0 * std::sin(radians)), static_cast<int>(128.0 * std::cos(radians))};
}

// Calls draw(top, m, left, n) for the tiles of a rows x columns rectangle:
// m rows from `top`, n columns from `left`.
template <class Draw>
void ForTiles(int columns, int rows, TurnedTiles tiles, Draw draw) {
  for (int top = 0; top < rows; top += tiles.rows)
    for (int left = 0; left < columns; left += tiles.columns)
      draw(top, std::min(tiles.rows, rows - top), left, std::min(tiles.columns, columns - left));
}

// floor(v / 128) and the rest 0..127.
struct Split {
  int64_t whole;
  int32_t rest;
};
Split SplitOf(int64_t v) { return {v >> 7, static_cast<int32_t>(v & 127)}; }

// The values of table[from, to) with runs of one value taken once, and the
// place of each entry among them.
struct Repeats {
  std::vector<int32_t> values, places;
};
Repeats RepeatsOf(const std::vector<int32_t>& table, int from, int to) {
  Repeats r;
  for (int i = from; i < to; ++i) {
    if (i == from || table[static_cast<size_t>(i)] != table[static_cast<size_t>(i) - 1])
      r.values.push_back(table[static_cast<size_t>(i)]);
    r.places.push_back(static_cast<int32_t>(r.values.size()) - 1);
  }
  return r;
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
  // The window cut to the destination, in 64 bits: positions may lie anywhere.
  const int64_t i0 = std::max<int64_t>(0, -int64_t{dx}), i1 = std::min<int64_t>(w, int64_t{destination->Width()} - dx);
  const int64_t j0 = std::max<int64_t>(0, -int64_t{dy}), j1 = std::min<int64_t>(h, int64_t{destination->Height()} - dy);
  if (i0 >= i1 || j0 >= j1) return;
  // Window pixel (i0 + k, j0 + m) reads x = floor((c k + s m + X) / 128) and
  // y = floor((c m - s k + Y) / 128): the centre's terms gathered in X and Y,
  // so that what varies stays small whatever the centre.
  const int64_t c = turn.c, sn = turn.s;
  const Split x = SplitOf(128 * int64_t{cx} + c * (i0 - cx) + sn * (j0 - cy));
  const Split y = SplitOf(128 * int64_t{cy} + c * (j0 - cy) - sn * (i0 - cx));
  // So far out that no step reaches the source.
  constexpr int64_t kFar = int64_t{1} << 30;
  if (std::abs(x.whole) > kFar || std::abs(y.whole) > kFar) return;
  const int columns = static_cast<int>(i1 - i0), rows = static_cast<int>(j1 - j0);
  std::vector<int32_t> xs(columns), ys(columns);
  for (int k = 0; k < columns; ++k) {
    xs[k] = turn.c * k + x.rest;
    ys[k] = turn.s * k;
  }
  const TurnedRunDrawer drawer(source, blend == 0 ? TurnedInk::kCopy : TurnedInk::kBlend, turn.Steep());
  ForTiles(columns, rows, drawer.Tiles(), [&](int top, int m, int left, int n) {
    const TurnedRun tile{&xs[left],
                         &ys[left],
                         n,
                         turn.s * top,
                         turn.c * top + y.rest,
                         static_cast<int>(x.whole),
                         static_cast<int>(y.whole),
                         m,
                         turn.s,
                         turn.c,
                         destination->m_nStride};
    drawer.Draw(destination->Pixel(static_cast<int>(dx + i0) + left, static_cast<int>(dy + j0) + top), tile);
  });
}

void ZoomRotateCenter(CBuffer* destination, const CBuffer* source, float zoom, float angle) {
  if (!Usable(source, destination) || zoom == 0.0f) return;
  const ZoomRects r = RectsFor(source, destination, zoom);
  const Turn turn = TurnOf(angle);
  const int cx = source->Width() / 2, cy = source->Height() / 2;
  // Positions about the centre from the source rectangle's index tables.
  std::vector<int32_t> u, v;
  MakeIndexTable(&u, std::max(r.destination.w, 0), r.source.w, r.source.x - cx);
  MakeIndexTable(&v, std::max(r.destination.h, 0), r.source.h, r.source.y - cy);
  const int i0 = std::max(0, -r.destination.x);
  const int i1 = std::min(r.destination.w, destination->Width() - r.destination.x);
  const int j0 = std::max(0, -r.destination.y);
  const int j1 = std::min(r.destination.h, destination->Height() - r.destination.y);
  if (i0 >= i1 || j0 >= j1) return;
  // Enlarged, neighbouring pixels repeat a position: each distinct one is
  // turned once, into a grid that is then spread over the destination. The
  // spreading costs about a quarter of the turning it saves, so where fewer
  // than a quarter of the columns repeat, the grid's rows are the first
  // destination rows of their positions instead.
  Repeats columns = RepeatsOf(u, i0, i1);
  const Repeats rows = RepeatsOf(v, j0, j1);
  const bool spread = 4 * columns.values.size() <= 3 * static_cast<size_t>(i1 - i0);
  if (!spread) columns.values.assign(u.begin() + i0, u.begin() + i1);
  std::vector<int32_t> xs, ys;
  for (const int32_t position : columns.values) {
    xs.push_back(position * turn.c);
    ys.push_back(position * turn.s);
  }
  const int gw = static_cast<int>(columns.values.size()), gh = static_cast<int>(rows.values.size());
  const auto row = [&](int j) { return destination->Pixel(r.destination.x + i0, r.destination.y + j); };
  std::vector<uint8_t> grid(spread ? static_cast<size_t>(gw) * gh * 4 : 0);
  std::vector<uint8_t*> gridRows;
  for (int j = j0; j < j1; ++j)
    if (j == j0 || v[j] != v[j - 1]) gridRows.push_back(spread ? &grid[gridRows.size() * gw * 4] : row(j));
  const TurnedRunDrawer drawer(source, TurnedInk::kCopyOrBlack, turn.Steep());
  ForTiles(gw, gh, drawer.Tiles(), [&](int top, int m, int left, int n) {
    for (int b = top; b < top + m; ++b) {
      const int32_t position = rows.values[static_cast<size_t>(b)];
      drawer.Draw(gridRows[static_cast<size_t>(b)] + 4 * static_cast<ptrdiff_t>(left),
                  TurnedRun{&xs[left], &ys[left], n, position * turn.s, position * turn.c, cx, cy});
    }
  });
  const ScaleSteps steps = MakeScaleSteps(spread ? columns.places : std::vector<int32_t>{}, gw);
  for (int j = j0; j < j1; ++j) {
    const bool repeated = j > j0 && v[j] == v[j - 1];
    if (repeated) {
      CopyColourRow(row(j), row(j - 1), i1 - i0);
    } else if (spread) {
      ScaleRow(row(j), gridRows[static_cast<size_t>(rows.places[static_cast<size_t>(j - j0)])], steps, false);
    }
  }
}
