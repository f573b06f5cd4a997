/*
 * Builds the tables that map destination positions to source positions, and runs the
 * nearest-neighbour and box-average scalers over CBuffer pictures. ScaleBlit clamps a column table
 * to the source and turns it into ScaleSteps once, then hands each destination row to ScaleRow;
 * when the row table repeats the row above, it copies that row instead. ShrinkBoxes averages n x n
 * blocks and hands the 2 x 2 case to Shrink2xRow. ScaleChannelFlip and ScaleMaskToGray step plain
 * byte planes by the same clamped tables.
 */
#include "graphics/picture/scale_kernels.h"

#include <algorithm>

#include "graphics/picture/pixel_colour.h"
#include "graphics/picture/scaled_rows.h"
#include "graphics/picture/shrink2x_row.h"

namespace {

// i * s / n rounded half up, in single precision as the tables always were.
int32_t TableEntry(int i, int n, int s) { return static_cast<int32_t>(static_cast<float>(i) * s / n + 0.5f); }

// The index table with its entries held inside 0..limit - 1: an enlarging
// table reaches one past its source extent, which at a picture's edge lies
// outside it.
std::vector<int32_t> ClampedIndexTable(int n, int s, int s0, int limit) {
  std::vector<int32_t> table;
  MakeIndexTable(&table, n, s, s0);
  // Example: n = 4, s = 2, s0 = 0 gives 0, 1, 1, 2; the last entry is one past a source two pixels
  // wide, so it is clamped to 1.
  for (int32_t& entry : table) entry = std::clamp(entry, 0, limit - 1);
  return table;
}

// The n x n source block at (sx + n * i, sy + n * j) averaged by a shift into
// each destination pixel; only blocks wholly inside the source are drawn.
void ShrinkBoxes(const CBuffer* source, int sx, int sy, CBuffer* destination, int dx, int dy, int dw, int dh, int n,
                 int shift) {
  if (!source || !destination || source->IsEmpty() || destination->IsEmpty()) return;
  // First and last-plus-one block index inside both pictures on each axis.
  auto range = [n](int d, int extent, int s, int sourceExtent, int count, int* lo, int* hi) {
    *lo = std::max({0, -d, (-s + n - 1) / n});
    *hi = std::min({count, extent - d, s < sourceExtent ? (sourceExtent - s) / n : 0});
  };
  int i0, i1, j0, j1;
  // lo is the first block that starts at or right of source column 0 (s = -5, n = 4 gives (5 + 3)
  // / 4 = 2, a block starting at 3); hi counts the blocks that end inside the source (width 10, s
  // = 3, n = 4 gives 1).
  range(dx, destination->Width(), sx, source->Width(), dw, &i0, &i1);
  range(dy, destination->Height(), sy, source->Height(), dh, &j0, &j1);
  // Only the columns are tested here; an empty row range just leaves the loop below unrun.
  if (i0 >= i1) return;
  for (int j = j0; j < j1; ++j) {
    uint8_t* d = destination->Pixel(dx + i0, dy + j);
    if (n == 2) {
      // Shrink2xRow divides by 4 itself, so `shift` is not used on this path.
      Shrink2xRow(d, source->Pixel(sx + 2 * i0, sy + 2 * j), source->Pixel(sx + 2 * i0, sy + 2 * j + 1), i1 - i0);
      continue;
    }
    for (int i = i0; i < i1; ++i, d += 4) {
      int sum[3] = {};
      for (int y = 0; y < n; ++y) {
        const uint8_t* s = source->Pixel(sx + n * i, sy + n * j + y);
        for (int x = 0; x < n; ++x, s += 4)
          for (int k = 0; k < 3; ++k) sum[k] += s[k];
      }
      // The shift is log2(n * n) for both callers, so this is the mean truncated: sixteen samples
      // of 255 sum to 4080, and 4080 >> 4 is 255. Alpha, d[3], is left as it was.
      for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(sum[k] >> shift);
    }
  }
}

}  // namespace

void MakeIndexTable(std::vector<int32_t>* table, int n, int s, int s0) {
  table->resize(std::max(n, 0));
  // Example: n = 3, s = 4, s0 = 10 gives 10, 11, 13. A negative n leaves the table empty.
  for (int i = 0; i < n; ++i) (*table)[i] = TableEntry(i, n, s) + s0;
}

void MakeColumnTable(std::vector<int32_t>* table, int n, int s, int s0) {
  MakeIndexTable(table, n, s, s0);
  for (int32_t& entry : *table) entry *= 4;
}

void MakeRowTable(std::vector<int32_t>* table, int n, int s, int s0, int rowBytes) {
  MakeIndexTable(table, n, s, s0);
  for (int32_t& entry : *table) entry *= rowBytes;
}

void ScaleBlit(CBuffer* destination, int dx, int dy, int dw, int dh, const CBuffer* source, int sx, int sy, int sw,
               int sh, int blend) {
  if (!source || !destination || source->IsEmpty() || destination->IsEmpty()) return;
  // This limits dw to what fits right of dx; a negative dx is cut afterwards through i0.
  dw = std::max(std::min(dw, destination->Width() - dx), 0);
  dh = std::max(std::min(dh, destination->Height() - dy), 0);
  if (dw == 0 || dh == 0) return;
  // Left of or above the destination is cut, the source cut in proportion.
  const int i0 = std::max(0, -dx);
  if (i0 >= dw) return;
  // The table spans the dw left after the right-hand limit, so a right-clipped destination
  // squeezes the whole source. The i0 entries off the left edge are dropped so that the rest keep
  // their places.
  std::vector<int32_t> columns = ClampedIndexTable(dw, sw, sx, source->Width());
  columns.erase(columns.begin(), columns.begin() + i0);
  const ScaleSteps steps = MakeScaleSteps(std::move(columns), source->Width());
  const std::vector<int32_t> rows = ClampedIndexTable(dh, sh, sy, source->Height());
  const uint8_t* previous = nullptr;
  for (int j = std::max(0, -dy); j < dh; ++j) {
    uint8_t* d = destination->Pixel(dx + i0, dy + j);
    // rows[j - 1] exists because previous is set only after one row has been drawn. The copy is
    // only valid without blending, since a blended pixel depends on what its own destination row
    // held.
    if (blend == 0 && previous && rows[j] == rows[j - 1]) {
      // An enlarged row repeats the one above: its colours without the lookups.
      CopyColourRow(d, previous, dw - i0);
    } else {
      ScaleRow(d, source->Pixel(0, rows[j]), steps, blend != 0);
    }
    previous = d;
  }
}

void ScaleBlitSelect(CBuffer* destination, int dx, int dy, int dw, int dh, const CBuffer* source, int sx, int sy,
                     int sw, int sh, int boxes) {
  // Box averaging is used only when the factor is exactly 2 or 4 on both axes; any other size, or
  // boxes other than 1, takes nearest neighbour.
  if (boxes == 1 && sw == 2 * dw && sh == 2 * dh) return Shrink2x(source, sx, sy, destination, dx, dy, dw, dh);
  if (boxes == 1 && sw == 4 * dw && sh == 4 * dh) return Shrink4x(source, sx, sy, destination, dx, dy, dw, dh);
  ScaleBlit(destination, dx, dy, dw, dh, source, sx, sy, sw, sh, 0);
}

void Shrink2x(const CBuffer* source, int sx, int sy, CBuffer* destination, int dx, int dy, int dw, int dh) {
  ShrinkBoxes(source, sx, sy, destination, dx, dy, dw, dh, 2, 2);
}

void Shrink4x(const CBuffer* source, int sx, int sy, CBuffer* destination, int dx, int dy, int dw, int dh) {
  ShrinkBoxes(source, sx, sy, destination, dx, dy, dw, dh, 4, 4);
}

void ScaleChannelFlip(const uint8_t* source, int sw, int sh, int sourceRowBytes, uint8_t* destination, int dw, int dh,
                      int destinationRowBytes) {
  if (!source || !destination || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  const std::vector<int32_t> columns = ClampedIndexTable(dw, sw, 0, sw);
  const std::vector<int32_t> rows = ClampedIndexTable(dh, sh, 0, sh);
  for (int j = 0; j < dh; ++j) {
    // Rows are read bottom up: with sh = 4, rows[0] = 0 reads source row 3.
    const uint8_t* s = source + static_cast<ptrdiff_t>(sh - 1 - rows[j]) * sourceRowBytes;
    uint8_t* d = destination + static_cast<ptrdiff_t>(j) * destinationRowBytes;
    // These are one-byte pixels, so the column entries index bytes directly.
    for (int i = 0; i < dw; ++i) d[i] = s[columns[i]];
  }
}

void ScaleMaskToGray(const uint8_t* mask, int mw, int mh, int maskRowBytes, CBuffer* destination, int dx, int dy,
                     int dw, int dh, float factor) {
  if (!mask || !destination || destination->IsEmpty() || mw <= 0 || mh <= 0) return;
  dw = std::max(std::min(dw, destination->Width() - dx), 0);
  dh = std::max(std::min(dh, destination->Height() - dy), 0);
  if (dw == 0 || dh == 0) return;
  factor = std::clamp(factor, 0.0f, 1.0f);
  uint32_t grey[256];
  // The table lets each pixel be one lookup. Values truncate, so m = 200 with factor 0.5 gives
  // 100, which is 0xFF646464. A zero value leaves the whole pixel zero, alpha included.
  for (int m = 0; m < 256; ++m) {
    const uint32_t v = static_cast<uint32_t>(static_cast<float>(m) * factor);
    grey[m] = v == 0 ? 0 : 0xFF000000u | v << 16 | v << 8 | v;
  }
  const std::vector<int32_t> columns = ClampedIndexTable(dw, mw, 0, mw);
  const std::vector<int32_t> rows = ClampedIndexTable(dh, mh, 0, mh);
  // The tables span the full clipped dw and are indexed by i from i0, so the hidden left and top
  // pixels keep their sampling positions.
  const int i0 = std::max(0, -dx);
  for (int j = std::max(0, -dy); j < dh; ++j) {
    const uint8_t* m = mask + static_cast<ptrdiff_t>(rows[j]) * maskRowBytes;
    uint8_t* d = destination->Pixel(dx + i0, dy + j);
    for (int i = i0; i < dw; ++i, d += 4) StorePixel(d, grey[m[columns[i]]]);
  }
}
