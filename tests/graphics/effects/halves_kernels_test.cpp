// The per-picture effects of the two-halves transitions, checked pixel by
// pixel against plain models of their rules on small random pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "graphics/picture/blit.h"
#include "graphics/effects/halves_kernels.h"
#include "graphics/picture/scale_kernels.h"
#include "platform/system/random.h"
#include "tests/graphics/test_picture.h"

namespace {

// The progress values the transitions hand over, rounding-sensitive middles included.
const float kProgress[] = {0.0f, 1.0f / 256, 51.0f / 256, 102.0f / 256, 153.0f / 256, 204.0f / 256, 255.0f / 256, 1.0f};

using Pixels = std::vector<uint8_t>;

// A picture of w x h pixels in rows of w * 4 bytes.
struct Model {
  Model(int width, int height, Pixels bytes) : w(width), h(height), px(std::move(bytes)) {}
  uint8_t* At(int x, int y) { return &px[(static_cast<size_t>(y) * w + x) * 4]; }
  int w, h;
  Pixels px;
};

Pixels Bytes(TestPicture& p) { return {p.Px(0, 0), p.Px(0, 0) + static_cast<size_t>(p.Width()) * p.Height() * 4}; }
Model ModelOf(TestPicture& p) { return Model(p.Width(), p.Height(), Bytes(p)); }

// Where the first pixel differs, or empty.
std::string Difference(TestPicture& got, const Model& want) {
  const Pixels bytes = Bytes(got);
  for (size_t i = 0; i < bytes.size(); i += 4) {
    if (std::memcmp(&bytes[i], &want.px[i], 4) == 0) continue;
    char text[96];
    std::snprintf(text, sizeof text, "(%zu,%zu): got %02x%02x%02x%02x want %02x%02x%02x%02x", i / 4 % want.w,
                  i / 4 / want.w, bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3], want.px[i], want.px[i + 1],
                  want.px[i + 2], want.px[i + 3]);
    return text;
  }
  return "";
}

// The mean of source pixels [x0, x1) x [y0, y1) with alpha 0 into every
// destination pixel of the same rectangle.
void PutMean(Model& d, Model& s, int x0, int x1, int y0, int y1) {
  uint32_t sum[3] = {0, 0, 0};
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      for (int c = 0; c < 3; ++c) sum[c] += s.At(x, y)[c];
  const uint32_t n = static_cast<uint32_t>((x1 - x0) * (y1 - y0));
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      for (int c = 0; c < 3; ++c) d.At(x, y)[c] = static_cast<uint8_t>(sum[c] / n);
      d.At(x, y)[3] = 0;
    }
}

TEST(HalvesKernelsTest, MosaicFillsBlocksWithTheirMeans) {
  for (float t : kProgress) {
    SCOPED_TRACE(t);
    TestPicture src(83, 61, 1), dst(83, 61, 2);
    Model s = ModelOf(src), want = ModelOf(dst);
    const int n = static_cast<int>(32.0f * t + 8.0f);
    for (int y = 0; y < want.h; y += n)
      for (int x = 0; x < want.w; x += n) PutMean(want, s, x, std::min(x + n, want.w), y, std::min(y + n, want.h));
    MosaicFx(dst.Buf(), src.Buf(), t);
    EXPECT_EQ(Difference(dst, want), "");
  }
}

// The window of each pixel cut at the row's ends; radius 320 reaches across
// the whole row from near either end.
TEST(HalvesKernelsTest, BlurTakesTheMeanOfTheRowWindow) {
  const float cases[] = {0.003f, 0.00625f, 51.0f / 256, 102.0f / 256, 153.0f / 256, 204.0f / 256, 1.0f, 3.0f};
  for (float t : cases) {
    SCOPED_TRACE(t);
    TestPicture src(700, 3, 3), dst(700, 3, 4);
    Model s = ModelOf(src), want = ModelOf(dst);
    const int r = std::min(static_cast<int>(320.0f * std::min(t, 1.0f)), 320);
    if (r <= 1) {
      want = s;
    } else {
      Model blurred = want;
      for (int y = 0; y < want.h; ++y)
        for (int x = 0; x < want.w; ++x) {
          PutMean(blurred, s, std::max(x - r, 0), std::min(x + r, want.w - 1) + 1, y, y + 1);
          std::memcpy(want.At(x, y), blurred.At(std::max(x - r, 0), y), 4);
        }
    }
    HBlurFx(dst.Buf(), src.Buf(), t);
    EXPECT_EQ(Difference(dst, want), "");
  }
}

// Row y shifts by sin(phase + 0.05 y) * 1024 t, the vacated pixels wholly
// black; each drawn frame moves the phase on by 0.1 until it reaches 2 pi.
TEST(HalvesKernelsTest, SineWaveShiftsRowsByThePhase) {
  ResetSineWavePhase();
  float phase = 0.0f;
  for (int frame = 0; frame < 80; ++frame) {
    const float t = kProgress[frame % 8] * ((frame % 3) ? 1.0f : 0.25f);
    SCOPED_TRACE(testing::Message() << "frame " << frame << " t " << t);
    TestPicture src(1024, 40, 5 + frame), dst(1024, 40, 6);
    Model s = ModelOf(src), want = ModelOf(dst);
    if (t == 0.0f) {
      want = s;
    } else {
      float angle = phase;
      for (int y = 0; y < want.h; ++y, angle += 0.05f) {
        const int shift = static_cast<int>(std::sin(angle) * (1024.0f * t));
        for (int x = 0; x < want.w; ++x) {
          const int from = x - shift;
          if (from >= 0 && from < want.w) {
            std::memcpy(want.At(x, y), s.At(from, y), 4);
          } else {
            std::memset(want.At(x, y), 0, 4);
          }
        }
      }
    }
    SineWaveFx(dst.Buf(), src.Buf(), t);
    EXPECT_EQ(Difference(dst, want), "");
    if (t != 0.0f) {
      phase += 0.1f;
      if (phase >= 6.2831855f) phase = 0.0f;
    }
    ASSERT_EQ(SineWavePhase(), phase);
  }
  EXPECT_LT(SineWavePhase(), 1.0f) << "the phase went round once";
  ResetSineWavePhase();
  EXPECT_EQ(SineWavePhase(), 0.0f);
}

// Black margins of trunc(size * t / 2) on two sides; between them the source,
// cut by as much on its other sides, scaled into the band.
TEST(HalvesKernelsTest, CollapsesSqueezeThePictureBetweenBlackBands) {
  for (bool vertical : {true, false}) {
    for (float t : kProgress) {
      SCOPED_TRACE(testing::Message() << (vertical ? "V " : "H ") << t);
      TestPicture src(96, 60, 7), dst(96, 60, 8), band(96, 60, 8);
      Model want = ModelOf(dst);
      if (t == 0.0f) {
        want = ModelOf(src);
      } else if (t == 1.0f) {
        std::fill(want.px.begin(), want.px.end(), 0);
      } else {
        const int b = static_cast<int>(60.0f * t * 0.5f), c = static_cast<int>(96.0f * t * 0.5f);
        if (vertical) {
          ScaleBlit(band.Buf(), 0, b, 96, 60 - 2 * b, src.Buf(), c, 0, 96 - 2 * c, 60, 0);
        } else {
          ScaleBlit(band.Buf(), c, 0, 96 - 2 * c, 60, src.Buf(), 0, b, 96, 60 - 2 * b, 0);
        }
        want = ModelOf(band);
        for (int y = 0; y < 60; ++y)
          for (int x = 0; x < 96; ++x) {
            const bool margin = vertical ? (y < b || y >= 60 - b) : (x < c || x >= 96 - c);
            if (margin) std::memset(want.At(x, y), 0, 4);
          }
      }
      (vertical ? CollapseV : CollapseH)(dst.Buf(), src.Buf(), t);
      EXPECT_EQ(Difference(dst, want), "");
    }
  }
}

// Runs of 1 + rand() % trunc(256 t + 16) from the shared sequence, the last cut
// at the row's end, in the colour at the run's middle or the run's mean.
TEST(HalvesKernelsTest, NoiseSmearsFillRandomRuns) {
  for (bool mean : {false, true}) {
    for (float t : kProgress) {
      SCOPED_TRACE(testing::Message() << (mean ? "mean " : "middle ") << t);
      TestPicture src(300, 7, 9), dst(300, 7, 10);
      Model s = ModelOf(src), want = ModelOf(dst);
      const int longest = static_cast<int>(256.0f * t + 16.0f);
      plat::SeedRandom(1234);
      for (int y = 0; y < want.h; ++y)
        for (int x = 0; x < want.w;) {
          const int n = std::min(1 + plat::NextRandom() % longest, want.w - x);
          if (mean) {
            PutMean(want, s, x, x + n, y, y + 1);
          } else {
            for (int i = x; i < x + n; ++i) {
              std::memcpy(want.At(i, y), s.At(x + n / 2, y), 3);
              want.At(i, y)[3] = 0;
            }
          }
          x += n;
        }
      const int next = plat::NextRandom();
      plat::SeedRandom(1234);
      (mean ? NoiseSmear2 : NoiseSmear)(dst.Buf(), src.Buf(), t);
      EXPECT_EQ(Difference(dst, want), "");
      EXPECT_EQ(plat::NextRandom(), next) << "one draw a run";
    }
  }
}

// Pictures of different sizes: only the part both hold is touched, and
// missing pictures are left alone.
TEST(HalvesKernelsTest, KernelsStayInsideBothPictures) {
  using Kernel = void (*)(CBuffer*, const CBuffer*, float);
  for (Kernel k : {MosaicFx, HBlurFx, SineWaveFx, NoiseSmear, NoiseSmear2}) {
    TestPicture small(20, 10, 11, 64), large(40, 30, 12, 64);
    const Pixels before = large.Store(), smallBefore = small.Store();
    k(large.Buf(), small.Buf(), 0.5f);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 40; ++x)
        if (x >= 20 || y >= 10) {
          ASSERT_EQ(std::memcmp(large.Px(x, y), &before[64 + (y * 40 + x) * 4], 4), 0);
        }
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + 64, large.Store().begin()));
    EXPECT_TRUE(std::equal(before.end() - 64, before.end(), large.Store().end() - 64));
    k(small.Buf(), large.Buf(), 0.5f);
    EXPECT_TRUE(std::equal(smallBefore.begin(), smallBefore.begin() + 64, small.Store().begin()));
    EXPECT_TRUE(std::equal(smallBefore.end() - 64, smallBefore.end(), small.Store().end() - 64));
    CBuffer empty;
    k(&empty, small.Buf(), 0.5f);
    k(small.Buf(), &empty, 0.5f);
    k(small.Buf(), nullptr, 0.5f);
  }
  ResetSineWavePhase();
}

}  // namespace
