// Captions are drawn with the coverage cells of the text font the screens set
// last, in the character rules of the anti-aliased text.
#include "graphics/button_caption.h"

#include <cstring>

#include "graphics/app_graphics.h"
#include "graphics/glyph_blend.h"
#include "graphics/scene_calls.h"
#include "graphics/sprite.h"
#include "graphics/virtual_screen.h"
#include "graphics/vs_glyph_cells.h"

namespace {

constexpr ptrdiff_t kRowBytes = ptrdiff_t{kVsWidth} * 4;

// A two-byte character starts here; '@' starts an inline icon pair.
bool StartsPair(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFE) || c == '@'; }

// A glyph whose cell would reach the picture's edge is left out, not cut.
void DrawCell(uint8_t* pixels, int x, int y, uint32_t code, COLORREF colour) {
  const uint8_t* cell = nullptr;
  VsGlyphGet(code, &cell);
  if (!cell) return;
  const int w8 = (VsGlyphCellWidth() + 7) & ~7;
  const int rows = VsGlyphCellHeight();
  if (x < 0 || y < 0 || x + w8 >= kVsWidth || y + rows >= kVsHeight) return;
  BlendGlyphCell(pixels + y * kRowBytes + ptrdiff_t{x} * 4, kRowBytes, cell, w8, rows, colour,
                 AppGraphics().m_bUseMmx == 1);
}

void DrawCaptionText(uint8_t* pixels, int x, int y, const uint8_t* text, size_t count, COLORREF colour) {
  const int width = VsGlyphCellWidth();
  for (size_t i = 0; i < count;) {
    const uint8_t c = text[i];
    if (StartsPair(c) && i + 1 < count) {
      // Inline icons belong to the anti-aliased text object; their cell
      // stays empty here.
      if (c != '@') DrawCell(pixels, x, y, c * 256u + text[i + 1], colour);
      x += width;
      i += 2;
    } else {
      DrawCell(pixels, x, y, c, colour);
      x += (width >> 1) + 1;
      i += 1;
    }
  }
}

}  // namespace

void DrawButtonCaption(const CButton* button, uint8_t* pixels) {
  if (!button || !pixels) return;
  const size_t count = strnlen(button->m_szCaption, sizeof button->m_szCaption);
  if (count == 0) return;
  const auto* text = reinterpret_cast<const uint8_t*>(button->m_szCaption);
  const int x = button->m_nX + button->m_nCaptionDx;
  const int y = button->m_nY + button->m_nCaptionDy;
  const COLORREF shadow = SceneShadowColour();
  const int offset = static_cast<int>(shadow >> 24);
  DrawCaptionText(pixels, x + offset, y + offset, text, count, shadow & 0xFFFFFF);
  DrawCaptionText(pixels, x, y, text, count, SceneTextColour());
}
