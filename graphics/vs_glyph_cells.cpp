/*
 * Holds one process-wide font in a function-local static, plus a cache of coverage cells for each
 * character code rendered from it. VsGlyphSetFont opens the font and fixes the cell size by
 * measuring two characters on a DC. VsGlyphGet renders a cell on its first request and returns the
 * cached one after that. Cell pointers stay valid until VsGlyphSetFont or VsGlyphReset clears the
 * cache.
 */
#include "graphics/vs_glyph_cells.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "graphics/gdi_text.h"
#include "platform/font.h"

namespace {

// The largest cell the anti-aliased text can hold.
constexpr int kMaxCellHeight = 64;

struct CellFont {
  std::unique_ptr<plat::Font> font;
  int width = 0;
  int height = 0;
  std::map<uint32_t, std::vector<uint8_t>> cells;
};

CellFont& Current() {
  static CellFont s;
  return s;
}

// Rounds up to a multiple of 8: 17 becomes 24 and 16 stays 16.
int RoundUp8(int v) { return (v + 7) & ~7; }

int MeasureBC(HDC dc, uint32_t code) {
  ABC abc;
  // B + C, or 0 when the DC cannot measure the character.
  return GetCharABCWidthsA(dc, code, code, &abc) ? static_cast<int>(abc.abcB) + abc.abcC : 0;
}

void Render(CellFont& f, uint32_t code, std::vector<uint8_t>* cell) {
  const int w8 = RoundUp8(f.width);
  // The cell is zero-filled with a row stride of w8. Only the first f.height rows can receive
  // coverage.
  cell->assign(static_cast<size_t>(w8) * RoundUp8(f.height), 0);
  plat::Glyph g;
  f.font->GetGlyph(code, &g);
  if (g.coverage.empty()) return;
  // Where the character lands when its cell's top-left is at (0, 0).
  const int left = g.originX;
  const int top = f.font->Metrics().ascent - g.originY;
  for (int row = 0; row < g.blackBoxY; ++row) {
    const int y = top + row;
    // Any part of the glyph outside the cell is dropped.
    if (y < 0 || y >= f.height) continue;
    for (int col = 0; col < g.blackBoxX; ++col) {
      const int x = left + col;
      if (x < 0 || x >= f.width) continue;
      (*cell)[static_cast<size_t>(y) * w8 + x] = g.coverage[static_cast<size_t>(row) * g.blackBoxX + col];
    }
  }
}

}  // namespace

void VsGlyphSetFont(const LOGFONTA& logFont, HDC measuringDc) {
  CellFont& f = Current();
  f.cells.clear();
  f.font.reset(CreateFontIndirectA(&logFont));
  f.height = f.width = 0;
  if (!f.font) return;
  // A positive lfHeight is used as it is; zero or a negative value takes the font's own height.
  const int height = logFont.lfHeight > 0 ? logFont.lfHeight : f.font->Metrics().height;
  f.height = std::clamp(height, 1, kMaxCellHeight);
  f.width = std::max(MeasureBC(measuringDc, 0x815C), MeasureBC(measuringDc, 0x82A0));
  // The width is at least height + 1 and at most 65. With height 24 and a measured width of 22, it
  // becomes 25, giving rows of 32 bytes.
  if (f.width < f.height) f.width = f.height + 1;
  f.width = std::min(f.width, kMaxCellHeight + 1);
}

uint32_t VsGlyphGet(uint32_t code, const uint8_t** ppCell) {
  CellFont& f = Current();
  *ppCell = nullptr;
  if (!f.font) return 0;
  // The empty vector is inserted only on the first request for a code, and rendering happens only
  // then.
  auto [it, added] = f.cells.try_emplace(code);
  if (added) Render(f, code, &it->second);
  *ppCell = it->second.data();
  return static_cast<uint32_t>(it->second.size());
}

int VsGlyphCellWidth() { return Current().width; }
int VsGlyphCellHeight() { return Current().height; }

void VsGlyphReset() {
  CellFont& f = Current();
  f.cells.clear();
  f.font.reset();
  f.width = f.height = 0;
}
