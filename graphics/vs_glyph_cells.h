// The coverage cells VsDrawGlyph blends, of the font VsCreateFont set last:
// rendered by the font service at the text's own size and kept until the font
// changes. The anti-aliased text object takes this role once it exists.
#pragma once
#include <cstdint>

#include "graphics/gdi_types.h"

// Cell height = the font's height, cell width = the wider B + C of 0x815C
// and 0x82A0 on the measuring DC, at least the height + 1.
void VsGlyphSetFont(const LOGFONTA& logFont, HDC measuringDc);
// The cell's size in bytes (0 and *ppCell NULL without a font): rows of the
// width rounded up to 8, the height rounded up to 8 rows, top row first.
uint32_t VsGlyphGet(uint32_t code, const uint8_t** ppCell);
int VsGlyphCellWidth();
int VsGlyphCellHeight();
// Drops the cells and the font (the engine's teardown).
void VsGlyphReset();
