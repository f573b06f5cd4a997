// From a character drawn at four times its size to its coverage cell.
#pragma once
#include <cstdint>

#include "graphics/gdi_types.h"

// A cell has (height + 7) & ~7 rows of (width + 7) & ~7 bytes, top row first.
inline int GlyphCellRows(int cellHeight) { return (cellHeight + 7) & ~7; }
inline int GlyphCellColumns(int cellWidth) { return (cellWidth + 7) & ~7; }

// Cell pixel (r, c) is the mean of the red bytes of the picture's block of
// rows 4r..4r+3 and columns 4c..4c+3. Where c + 4 passes the cell width only
// the block's columns k with c + k < cell width are taken (the sum divided
// by 4 times their number), and a pixel with none is 0. Pixels outside the
// picture count as no ink. `picture` is any memory DC of 3 or 4 bytes a pixel.
void ReduceGlyph(const HDC__& picture, int cellWidth, int cellHeight, uint8_t* pCell);
