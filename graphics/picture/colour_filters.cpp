/*
 * The mono filters rewrite B, G, R of each pixel in place. Each Filter* function handles one
 * pixel, Run builds a row-by-row loop for each filter, and FilterPixels picks one by kind.
 * ApplySpriteFilter reads g_nMonoMode and passes a sprite, by its format, to one block walk or to
 * a walk over each of its pictures.
 */
#include "graphics/picture/colour_filters.h"

#include "graphics/scene/sprite.h"
#include "graphics/scene/sprite_views.h"

// Zero stops ApplySpriteFilter from running; FilterPixels itself treats 0, like 1, as grey.
int g_nMonoMode = 0;

namespace {

// Bytes in memory order: p[0] blue, p[1] green, p[2] red; p[3] alpha stays.
int Grey(const uint8_t* p) { return (151 * p[0] + 77 * p[1] + 28 * p[2]) >> 8; }
// Every filter's result already lies in 0..255, so the cast only narrows the type.
uint8_t Byte(int v) { return static_cast<uint8_t>(v); }

void FilterGray(uint8_t* p) { p[0] = p[1] = p[2] = Byte(Grey(p)); }

void FilterSepia(uint8_t* p) {
  // Grey 128 gives B 100, G 124, R 151: blue and green drop a little, and red rises toward 255.
  const int g = Grey(p);
  p[0] = Byte(g - ((56 * g) >> 8));
  p[1] = Byte(g - ((8 * g) >> 8));
  p[2] = Byte(g + ((48 * (255 - g)) >> 8));
}

void FilterTintWarm(uint8_t* p) {
  // Blue and green each lose 51/256 of themselves: 200 becomes 161.
  p[0] = Byte(p[0] - ((51 * p[0]) >> 8));
  p[1] = Byte(p[1] - ((51 * p[1]) >> 8));
}

void FilterTintBlue(uint8_t* p) {
  p[0] = Byte(p[0] + ((255 - p[0]) >> 3));
  p[1] = Byte(p[1] - (p[1] >> 2));
  p[2] = Byte(p[2] - (p[2] >> 2));
}

void FilterNegative(uint8_t* p) {
  for (int c = 0; c < 3; ++c) p[c] = Byte(255 - p[c]);
}

void FilterTintRed(uint8_t* p) {
  p[1] = Byte(p[1] - ((80 * p[1]) >> 8));
  p[2] = Byte(p[2] + ((96 * (255 - p[2])) >> 8));
}

void FilterTintGreen(uint8_t* p) {
  p[0] = Byte(p[0] - ((96 * p[0]) >> 8));
  p[1] = Byte(p[1] + ((32 * (255 - p[1])) >> 8));
  p[2] = Byte(p[2] - ((96 * p[2]) >> 8));
}

void FilterTintDeepRed(uint8_t* p) {
  p[0] = Byte(p[0] - ((192 * p[0]) >> 8));
  p[1] = Byte(p[1] - ((192 * p[1]) >> 8));
  p[2] = Byte(p[2] + ((32 * (255 - p[2])) >> 8));
}

template <void (*kFilter)(uint8_t*)>
void Run(uint8_t* pixels, int w, int h, int stride) {
  for (int y = 0; y < h; ++y) {
    uint8_t* p = pixels + static_cast<ptrdiff_t>(y) * stride;
    for (int x = 0; x < w; ++x, p += 4) kFilter(p);
  }
}

// A record's 32-bit block of `rows` rows, as far as the block holds them.
void FilterBlock(CSprite* s, int64_t rows, int kind) {
  FilterPixels(s->m_pPixels, s->m_nWidth, RecordRows(*s, rows, 4), s->m_nWidth * 4, kind);
}

}  // namespace

void FilterPixels(uint8_t* pixels, int w, int h, int stride, int kind) {
  if (!pixels || w <= 0 || h <= 0) return;
  switch (kind) {
    case 2:
      return Run<FilterSepia>(pixels, w, h, stride);
    case 3:
      return Run<FilterTintWarm>(pixels, w, h, stride);
    case 4:
      return Run<FilterTintBlue>(pixels, w, h, stride);
    case 5:
      return Run<FilterNegative>(pixels, w, h, stride);
    case 6:
      return Run<FilterTintRed>(pixels, w, h, stride);
    case 7:
      return Run<FilterTintGreen>(pixels, w, h, stride);
    case 8:
      return Run<FilterTintDeepRed>(pixels, w, h, stride);
    default:
      return Run<FilterGray>(pixels, w, h, stride);
  }
}

void FilterAbmKind13(CSprite* record, int kind) {
  if (!record || (record->m_nFormat != 1 && record->m_nFormat != 3)) return;
  // All frames as one block of frames x height rows, multiplied in 64 bits so the product cannot
  // overflow.
  FilterBlock(record, int64_t{record->m_nFrames} * record->m_nHeight, kind);
}

// Each picture by its own size: a layer's pictures are the size of its
// rectangle.
void FilterAbmKind2(CSprite* record, int kind) {
  if (!record || record->m_nFormat != 2 || !record->m_ppFrames || record->m_nSeqCount == 0) return;
  // Frames plus sequences less one: 3 frames and 2 sequences give 4 pictures.
  const int pictures = record->m_nFrames + record->m_nSeqCount - 1;
  for (int i = 0; i < pictures; ++i) {
    const AbmPicture& p = record->m_ppFrames[i];
    FilterPixels(p.m_pPixels, p.m_nW, p.m_nH, p.m_nW * 4, kind);
  }
}

void ApplySpriteFilter(CSprite* sprite) {
  // Nothing happens for an empty name, a class other than 0, or mono off.
  if (!sprite || !sprite->m_szName[0] || sprite->m_nClass != 0 || g_nMonoMode == 0) return;
  switch (sprite->m_nFormat) {
    case 1:
    case 3:
      return FilterAbmKind13(sprite, g_nMonoMode);
    case 2:
      return FilterAbmKind2(sprite, g_nMonoMode);
    // Both depths are filtered at 4 bytes per pixel over height rows; any other format is left as
    // it is.
    case 24:
    case 32:
      return FilterBlock(sprite, sprite->m_nHeight, g_nMonoMode);
  }
}
