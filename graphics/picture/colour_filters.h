// The colour filters of the `mono` setting: in place over 32-bit pixels, B,
// G, R changed, alpha kept. Grey is (151 B + 77 G + 28 R) >> 8, the weights
// the games were made with.
#pragma once
#include <cstdint>

struct CSprite;

// 0 no filter; 1 grey, 2 sepia, 3 warm, 4 blue, 5 negative, 6 red, 7 green,
// 8 deep red; any other kind grey.
extern int g_nMonoMode;

// The filter of `kind` over a w x h rectangle of pixels with rows of
// `stride` bytes.
void FilterPixels(uint8_t* pixels, int w, int h, int stride, int kind);
// Over every frame of an animated kind 1 or 3 record, and over every frame
// and rest picture of a kind-2 record.
void FilterAbmKind13(CSprite* record, int kind);
void FilterAbmKind2(CSprite* record, int kind);
// The `mono` filter on one sprite: in use, layer class 0, by its format.
void ApplySpriteFilter(CSprite* sprite);
