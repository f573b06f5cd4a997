#include "graphics/picture/tile_region.h"

#include <algorithm>
#include <cstring>

namespace {

// The bits of tiles [first, last) of a row that fall in word `word`.
uint64_t RunBits(int word, int first, int last) {
  const int lo = std::max(first - word * 64, 0), hi = std::min(last - word * 64, 64);
  return hi - lo == 64 ? ~uint64_t{0} : ((uint64_t{1} << (hi - lo)) - 1) << lo;
}

void SetRun(uint64_t* words, int first, int last) {
  for (int word = first / 64; word <= (last - 1) / 64; ++word) words[word] |= RunBits(word, first, last);
}

bool TileSet(const uint64_t* words, int column) { return (words[column / 64] >> (column % 64)) & 1; }

bool AnyInRun(const uint64_t* words, int first, int last) {
  for (int word = first / 64; word <= (last - 1) / 64; ++word)
    if (words[word] & RunBits(word, first, last)) return true;
  return false;
}

struct TileSpan {
  int first, last, top, bottom;  // columns [first, last), rows [top, bottom)
};

// The tiles a rectangle touches, cut to the screen; false for none.
bool SpanOf(int x, int y, int w, int h, TileSpan* span) {
  constexpr int kTile = TileRegion::kTile;
  if (w <= 0 || h <= 0) return false;
  const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
  const int64_t right = std::min<int64_t>(int64_t{x} + w, TileRegion::kColumns * kTile);
  const int64_t bottom = std::min<int64_t>(int64_t{y} + h, TileRegion::kRows * kTile);
  if (left >= right || top >= bottom) return false;
  *span = TileSpan{static_cast<int>(left / kTile), static_cast<int>((right + kTile - 1) / kTile),
                   static_cast<int>(top / kTile), static_cast<int>((bottom + kTile - 1) / kTile)};
  return true;
}

}  // namespace

void TileRegion::Clear() {
  std::memset(m_Bits, 0, sizeof m_Bits);
  m_nTiles = 0;
  m_Rects.clear();
  m_bBuilt = true;
}

void TileRegion::Add(int x, int y, int w, int h) {
  TileSpan span;
  if (!SpanOf(x, y, w, h, &span)) return;
  for (int row = span.top; row < span.bottom; ++row) SetRun(m_Bits[row], span.first, span.last);
  m_bBuilt = false;
}

bool TileRegion::Touches(int x, int y, int w, int h) const {
  TileSpan span;
  if (!SpanOf(x, y, w, h, &span)) return false;
  for (int row = span.top; row < span.bottom; ++row)
    if (AnyInRun(m_Bits[row], span.first, span.last)) return true;
  return false;
}

void TileRegion::AddAll() { Add(0, 0, kColumns * kTile, kRows * kTile); }

int TileRegion::Tiles() const {
  Rects();
  return m_nTiles;
}

const std::vector<ScreenRect>& TileRegion::Rects() const {
  if (m_bBuilt) return m_Rects;
  m_Rects.clear();
  m_nTiles = 0;
  // The runs of the row above, each with the rectangle it extends.
  struct Open {
    int first, last;
    size_t rect;
  };
  std::vector<Open> above, here;
  for (int row = 0; row < kRows; ++row) {
    here.clear();
    const uint64_t* words = m_Bits[row];
    for (int column = 0; column < kColumns;) {
      const uint64_t rest = words[column / 64] >> (column % 64);
      if (rest == 0) {
        column = (column / 64 + 1) * 64;
        continue;
      }
      column += __builtin_ctzll(rest);
      int end = column;
      while (end < kColumns && TileSet(words, end)) ++end;
      m_nTiles += end - column;
      const auto same = std::find_if(above.begin(), above.end(),
                                     [&](const Open& o) { return o.first == column && o.last == end; });
      if (same != above.end()) {
        m_Rects[same->rect].h += kTile;
        here.push_back(*same);
      } else {
        m_Rects.push_back(ScreenRect{column * kTile, row * kTile, (end - column) * kTile, kTile});
        here.push_back(Open{column, end, m_Rects.size() - 1});
      }
      column = end;
    }
    above.swap(here);
  }
  // A rectangle is made in the row of its top, left to right: the list is
  // in order of the tops, then of the lefts.
  m_bBuilt = true;
  return m_Rects;
}
