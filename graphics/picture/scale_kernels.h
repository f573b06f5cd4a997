// Nearest-neighbour scaling between pictures, the box reductions, and the
// tables they step by. Shared by the zoom transitions, the collapse kernels,
// the vertical raster wave, the sprite effects and the save thumbnails.
#pragma once
#include <cstdint>
#include <vector>

#include "graphics/picture/buffer.h"

// n destination positions over a source extent s from s0: entry i is
// trunc(i * s / n + 0.5) + s0 in floating point; the column table holds it
// times 4 (a byte offset in a row), the row table times the source's row
// length, the index table as it is.
void MakeColumnTable(std::vector<int32_t>* table, int n, int s, int s0);
void MakeRowTable(std::vector<int32_t>* table, int n, int s, int s0, int rowBytes);
void MakeIndexTable(std::vector<int32_t>* table, int n, int s, int s0);

// The source rectangle onto the destination one (sizes limited to the
// destination; a clipped destination squeezes the whole source into what
// shows). blend 0 copies B, G, R; else d + ((s - d) * a >> 8) by the source alpha.
void ScaleBlit(CBuffer* destination, int dx, int dy, int dw, int dh, const CBuffer* source, int sx, int sy, int sw,
               int sh, int blend);
// With `boxes`, an exact half or quarter goes through Shrink2x / Shrink4x;
// otherwise ScaleBlit without blending.
void ScaleBlitSelect(CBuffer* destination, int dx, int dy, int dw, int dh, const CBuffer* source, int sx, int sy,
                     int sw, int sh, int boxes);
void Shrink2x(const CBuffer* source, int sx, int sy, CBuffer* destination, int dx, int dy, int dw, int dh);
void Shrink4x(const CBuffer* source, int sx, int sy, CBuffer* destination, int dx, int dy, int dw, int dh);
// An 8-bit plane (rows read from its last upward) rescaled into an 8-bit one.
void ScaleChannelFlip(const uint8_t* source, int sw, int sh, int sourceRowBytes, uint8_t* destination, int dw,
                      int dh, int destinationRowBytes);
// An 8-bit coverage plane into a 32-bit rectangle: B = G = R = trunc(m *
// factor), alpha 255 where that is non-zero.
void ScaleMaskToGray(const uint8_t* mask, int mw, int mh, int maskRowBytes, CBuffer* destination, int dx, int dy,
                     int dw, int dh, float factor);
