// Pictures of a reading page for the program tests: patterns that look like
// art to the drawing (smooth, with every alpha) and a translucent frame.
#pragma once
#include <cstdint>

#include "tools/imgwrite/image_writer.h"

// B, G, R, A from a position and a seed: smooth enough to look like art, busy
// enough that a misplaced pixel changes a digest.
inline imgw::Picture PagePattern(int w, int h, int seed, bool opaque) {
  imgw::Picture p;
  p.w = w;
  p.h = h;
  p.bgra.resize(size_t(w) * h * 4);
  uint8_t* px = p.bgra.data();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x, px += 4) {
      px[0] = static_cast<uint8_t>(x + seed);
      px[1] = static_cast<uint8_t>(y * 2 + seed);
      px[2] = static_cast<uint8_t>((x ^ y) + seed);
      px[3] = opaque ? 255 : static_cast<uint8_t>((x * 7 + y * 3 + seed) % 256);
    }
  return p;
}

// A translucent frame of one colour with an opaque rim.
inline imgw::Picture PageFrame(int w, int h) {
  imgw::Picture p;
  p.w = w;
  p.h = h;
  p.bgra.resize(size_t(w) * h * 4);
  uint8_t* px = p.bgra.data();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x, px += 4) {
      const bool rim = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
      px[0] = rim ? 240 : 60;
      px[1] = rim ? 214 : 30;
      px[2] = rim ? 200 : 20;
      px[3] = rim ? 255 : 170;
    }
  return p;
}
