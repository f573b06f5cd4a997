// The rectangle operations on pictures. Each draws the rectangle (dx, dy, w, h)
// of the destination from the same-sized rectangle at (sx, sy) of its source.
// Right and bottom edges of the destination always clip; the alpha blends also
// cut on the left and top. Beyond that every blit clips so that nothing outside
// any of its pictures is read or written. Buffers must be 32-bit; others are
// left alone.
//
// The blending ones take their "MMX" path when the destination's switch is 1
// and the width their own clipping leaves is even: there every byte, alpha
// included, becomes d + (((s - d) * (k >> 1)) >> 7), which differs from the
// plain d + ((s - d) * k >> 8) in the lowest bits and in the alpha byte.
#pragma once
#include <cstdint>

#include "graphics/picture/buffer.h"

void CopyBufferRect(CBuffer* pDst, int dx, int dy, int w, int h, const CBuffer* pSrc, int sx, int sy);
// B, G, R of the colour; alpha 0.
void FillRectBuf(CBuffer* pDst, int dx, int dy, int w, int h, COLORREF color);

// Weighted by each source pixel's alpha, which becomes the destination's.
void AlphaBlit(CBuffer* pDst, int dx, int dy, int w, int h, const CBuffer* pSrc, int sx, int sy);
// Weighted by one alpha (clamped to 0..255); the plain path keeps the
// destination's alpha.
void BlendBlit(CBuffer* pDst, int dx, int dy, int w, int h, const CBuffer* pSrc, int sx, int sy, int alpha);
// Weighted by (source alpha * opacity) >> 8; 255 and above is AlphaBlit, a
// negative opacity counts as 0.
void AlphaBlitOpacity(CBuffer* pDst, int dx, int dy, int w, int h, const CBuffer* pSrc, int sx, int sy, int opacity);
// Picture A at (sx, sy) over picture B at (bx, by) by A's alpha, into the
// destination. Right and bottom clipping.
void BltAlphaMix(CBuffer* pDst, int dx, int dy, int w, int h, const CBuffer* pA, int sx, int sy, const CBuffer* pB,
                 int bx, int by);

// Each channel moved toward the colour by amount/256; the source's alpha.
void BltTintCopy(CBuffer* pDst, int dx, int dy, int w, int h, const CBuffer* pSrc, int sx, int sy, COLORREF color,
                 int amount);
// The tinted source blended over the destination by the source's alpha.
void BltTintAlpha(CBuffer* pDst, int dx, int dy, int w, int h, const CBuffer* pSrc, int sx, int sy, COLORREF color,
                  int amount);
void BltTint(const CBuffer* pSrc, CBuffer* pDst, int sx, int sy, int dx, int dy, int w, int h, COLORREF color,
             int amount, int bAlpha);
// The colour in bits 0 to 23 and the amount in bits 24 to 31 of one value.
void BltTintRGBA(const CBuffer* pSrc, CBuffer* pDst, int sx, int sy, int dx, int dy, int w, int h, uint32_t colorAmount,
                 int bAlpha);

// Byte planes: each output byte is p when p == q, else pTable[p * 256 + q].
// After each row of `count` bytes the three pointers skip their own gaps.
void BlendByTable(const uint8_t* pP, const uint8_t* pQ, uint8_t* pOut, const uint8_t* pTable, int count, int rows,
                  int skipP, int skipQ, int skipOut);
