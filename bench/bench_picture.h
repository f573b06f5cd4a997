// The picture the decoders are measured on: 1024 x 600 BGRA like a game's
// CG, a dithered sky gradient, a cel-shaded figure of a few flat tones with
// soft edges, and a flat message panel.
#pragma once
#include <cstdint>
#include <vector>

inline const std::vector<uint8_t>& BenchPicture() {
  static const std::vector<uint8_t> px = [] {
    const int w = 1024, h = 600;
    std::vector<uint8_t> out(size_t(w) * h * 4);
    uint32_t seed = 1;
    auto noise = [&seed] {
      seed = seed * 214013u + 2531011u;
      return int((seed >> 16) & 7) - 3;
    };
    auto clamp = [](int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* p = &out[(size_t(y) * w + x) * 4];
        int dx = x - 620, dy = y - 330;
        int d2 = dx * dx / 2 + dy * dy;  // an upright ellipse
        int b, g, r;
        if (y >= 440 && x >= 40 && x < 984) {
          b = 0x40, g = 0x28, r = 0x20;  // the message panel
        } else if (d2 < 170 * 170) {
          int tone = d2 < 90 * 90 ? 0 : d2 < 130 * 130 ? 1 : 2;
          static const int tones[3][3] = {{0xD8, 0xE4, 0xF8}, {0xB0, 0xC0, 0xE8}, {0x60, 0x70, 0xA0}};
          b = tones[tone][0], g = tones[tone][1], r = tones[tone][2];
          if (d2 > 168 * 168) b /= 2, g /= 2, r /= 2;  // the outline
        } else {
          b = 230 - y / 5 + noise(), g = 180 - y / 6 + noise(), r = 120 + x / 20 + noise();
        }
        p[0] = clamp(b), p[1] = clamp(g), p[2] = clamp(r), p[3] = 0xFF;
      }
    return out;
  }();
  return px;
}
