// A set of pixels of a 1024 x 600 screen kept as 4 x 4 tiles: rectangles go
// in, disjoint rectangles come out, sorted by their top and then their left,
// so that what is drawn through them is drawn once.
#pragma once
#include <cstdint>
#include <vector>

struct ScreenRect {
  int x, y, w, h;
};

class TileRegion {
 public:
  static constexpr int kTile = 4;
  static constexpr int kColumns = 1024 / kTile;
  static constexpr int kRows = 600 / kTile;

  void Clear();
  // The tiles the rectangle touches, cut to the screen; any position and
  // size is safe.
  void Add(int x, int y, int w, int h);
  void AddAll();
  // Whether any tile the rectangle touches is in the region.
  bool Touches(int x, int y, int w, int h) const;
  bool Empty() const { return Tiles() == 0; }
  int Tiles() const;
  // Runs of tiles in a row, rows of equal runs merged downward.
  const std::vector<ScreenRect>& Rects() const;

 private:
  static constexpr int kWords = kColumns / 64;
  uint64_t m_Bits[kRows][kWords] = {};
  mutable int m_nTiles = 0;
  mutable bool m_bBuilt = true;
  mutable std::vector<ScreenRect> m_Rects;
};
