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
  p.bgra.reserve(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint8_t a = opaque ? 255 : static_cast<uint8_t>((x * 7 + y * 3 + seed) % 256);
      p.bgra.insert(p.bgra.end(), {static_cast<uint8_t>(x + seed), static_cast<uint8_t>(y * 2 + seed),
                                   static_cast<uint8_t>((x ^ y) + seed), a});
    }
  return p;
}

// A translucent frame of one colour with an opaque rim.
inline imgw::Picture PageFrame(int w, int h) {
  imgw::Picture p;
  p.w = w;
  p.h = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool rim = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
      p.bgra.insert(p.bgra.end(), {static_cast<uint8_t>(rim ? 240 : 60), static_cast<uint8_t>(rim ? 214 : 30),
                                   static_cast<uint8_t>(rim ? 200 : 20), static_cast<uint8_t>(rim ? 255 : 170)});
    }
  return p;
}
