// Runs of destination pixels drawn from a turned source: the inner loop of
// the rotations, on the widest vectors the processor has.
#pragma once
#include <cstddef>
#include <cstdint>

#include "graphics/picture/buffer.h"

// Pixel k of a run reads the source at (x0 + ((xs[k] + xr) >> 7),
// y0 + ((yr - ys[k]) >> 7)): xs and ys are the column's shares, xr and yr the
// row's, all in 128ths. A run is a straight line through the source: xs and
// ys each move one way along it (or stand still). A run may stand for `rows`
// runs, `pitch` bytes apart, each one's xr and yr the one above's plus the
// steps.
struct TurnedRun {
  const int32_t* xs;
  const int32_t* ys;
  int n;
  int32_t xr, yr;
  int x0, y0;
  int rows = 1;
  int32_t xrStep = 0, yrStep = 0;
  ptrdiff_t pitch = 0;
};

// What a pixel becomes: the source's B, G, R, or those blended by its alpha,
// over the destination's alpha; where the source has no pixel, the
// destination stays, or (kCopyOrBlack) its colour becomes black.
enum class TurnedInk { kCopy, kBlend, kCopyOrBlack };

// The source's pixels as the loops address them.
struct TurnedSource {
  const uint8_t* first;
  int w, h, pitch;
};

// The tiles a turned picture is drawn in, columns by rows: the source pixels
// a tile turns onto lie close together (a turned row crosses a source row
// every few pixels: walked whole, each step would reach another cache line
// and page). A run of a tile is at most `columns` long.
struct TurnedTiles {
  int columns, rows;
};
inline constexpr int kWholeRows = 1 << 30;

// Draws runs from one source in one ink; the loop for the ink and the vector
// width, and the tiles that suit it, are chosen once, since a picture's runs
// are short and many.
class TurnedRunDrawer {
 public:
  // `steep`: the turn lies 45 to 135 degrees from level, either way, so that
  // a run crosses a source row at every pixel or two.
  TurnedRunDrawer(const CBuffer* source, TurnedInk ink, bool steep);
  void Draw(uint8_t* d, const TurnedRun& run) const { m_pLoop(d, run, m_Source); }
  TurnedTiles Tiles() const { return m_Tiles; }

 private:
  using Loop = void (*)(uint8_t*, const TurnedRun&, const TurnedSource&);
  TurnedSource m_Source;
  Loop m_pLoop;
  TurnedTiles m_Tiles;
};
