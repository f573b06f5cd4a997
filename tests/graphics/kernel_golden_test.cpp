// The rotations, the scaler and the per-picture transition kernels on odd
// sizes, windows cut at every edge and both paths, each on every vector
// width the processor has, against digests of the bytes the simple per-pixel
// loops they replaced drew from the same pictures: the vector loops must
// draw exactly those bytes, margins included.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "graphics/effects/halves_kernels.h"
#include "graphics/picture/scale_kernels.h"
#include "graphics/effects/wipe_kernels.h"
#include "graphics/effects/zoom_kernels.h"
#include "platform/system/random.h"
#include "tests/graphics/test_picture.h"
#include "tests/graphics/vector_widths.h"

namespace {

// Given to each destination picture as its frame of sentinel bytes; Digest covers the frame, so a
// kernel that writes outside the picture changes the digest.
constexpr size_t kMargin = 64;

// 64-bit FNV-1a over the bytes in order: each byte is xored into the hash, which is then
// multiplied by the FNV prime, so a single changed or moved byte gives another digest.
uint64_t Digest(const std::vector<uint8_t>& bytes) {
  uint64_t h = 1469598103934665603u;
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211u;
  return h;
}

struct Size {
  int w, h;
};

// The pictures of a size, made once: the large ones take long to make.
struct Pictures {
  // Seeds come from the sizes, so the same sizes make the same pictures on every run; for example,
  // a 301 x 173 destination is seeded 301 * 31 + 173 = 9504. Members are built in declaration
  // order, which lets pristine copy the destination just made.
  Pictures(Size d, Size s)
      : destination(d.w, d.h, static_cast<uint32_t>(d.w * 31 + d.h), kMargin),
        source(s.w, s.h, static_cast<uint32_t>(s.w * 17 + s.h * 5 + 1)),
        pristine(destination.Store()) {}
  TestPicture destination, source;
  // The destination's bytes before any kernel drew on them.
  const std::vector<uint8_t> pristine;
};

// Makes the pictures for each pair of sizes once and keeps them for every later case and vector
// width. It then restores the destination from pristine, so each draw starts on the same bytes
// whatever drew before; the source is not restored.
Pictures& PicturesOf(Size d, Size s) {
  static std::map<std::array<int, 4>, std::unique_ptr<Pictures>> made;
  // A new key's entry starts as a null pointer, which the next line fills.
  std::unique_ptr<Pictures>& p = made[{d.w, d.h, s.w, s.h}];
  if (!p) p = std::make_unique<Pictures>(d, s);
  std::copy(p->pristine.begin(), p->pristine.end(), p->destination.Store().begin());
  return *p;
}

// A destination framed by sentinel bytes, drawn on by `draw` from a source of
// the given size; the digest covers the frame.
uint64_t Drawn(Size d, Size s, const std::function<void(CBuffer*, CBuffer*)>& draw, int mmx = 1) {
  // The switch is set on both pictures, so mmx 0 takes the plain path for the whole draw.
  Pictures& p = PicturesOf(d, s);
  p.destination.SetMmx(mmx);
  p.source.SetMmx(mmx);
  draw(p.destination.Buf(), p.source.Buf());
  return Digest(p.destination.Store());
}

// A named drawing and the digest its bytes must give.
struct Case {
  const char* name;
  std::function<uint64_t()> draw;
  uint64_t digest;
};

// The widths 301 and 257 are odd, so no power-of-two step divides them and the vector loops must
// handle a remainder.
const Size kScreen{1024, 600}, kOdd{301, 173}, kSprite{257, 131};

std::vector<Case> Cases() {
  // Each helper returns a closure that holds its arguments by value and draws only when called, so
  // a case can be run again on each vector width.
  auto rotate = [](Size d, Size s, int dx, int dy, int w, int h, int cx, int cy, float angle, int blend) {
    return [=] {
      return Drawn(d, s, [=](CBuffer* dst, CBuffer* src) { RotateBlit(dst, dx, dy, src, w, h, cx, cy, angle, blend); });
    };
  };
  auto zoomTurn = [](Size d, Size s, float zoom, float angle) {
    return [=] { return Drawn(d, s, [=](CBuffer* dst, CBuffer* src) { ZoomRotateCenter(dst, src, zoom, angle); }); };
  };
  auto scale = [](Size d, Size s, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh, int blend) {
    return [=] {
      return Drawn(d, s,
                   [=](CBuffer* dst, CBuffer* src) { ScaleBlit(dst, dx, dy, dw, dh, src, sx, sy, sw, sh, blend); });
    };
  };
  using Kernel = void (*)(CBuffer*, const CBuffer*, float);
  auto whole = [](Kernel kernel, Size size, float t) {
    return [=] {
      // Reseeds the platform generator before every draw, so any random numbers the kernel takes
      // are the same on each run and width.
      plat::SeedRandom(77);
      return Drawn(size, size, [=](CBuffer* dst, CBuffer* src) { kernel(dst, src, t); });
    };
  };
  auto dissolve = [](Size size, Size mask, float t, int mmx) {
    return [=] {
      // The mask plane is seeded by the mask's width, so the two cases with a 304 x 37 mask get
      // the same plane and must give one digest on both paths.
      std::mt19937 rng(static_cast<uint32_t>(mask.w));
      std::vector<uint8_t> plane(static_cast<size_t>(mask.w) * mask.h);
      for (uint8_t& m : plane) m = TestPicture::RandomByte(rng);
      // Made again on each call with seed 5, unlike the cached destination and source.
      TestPicture next(size.w, size.h, 5);
      return Drawn(
          size, size,
          [&](CBuffer* dst, CBuffer* src) { RuleDissolve(dst, src, next.Buf(), plane.data(), mask.w, mask.h, t); },
          mmx);
    };
  };
  return {
      {"rotate cut on every edge, blended", rotate(kOdd, kSprite, -37, -11, 400, 220, 120, 70, 30.0f, 1),
       0xe4bc5123514b18b1u},
      {"rotate cut on every edge, copied", rotate(kOdd, kSprite, -37, -11, 400, 220, 120, 70, -72.0f, 0),
       0xcae966925ed3e8bau},
      {"rotate the screen", rotate(kScreen, kScreen, 0, 0, 1024, 600, 512, 300, 144.0f, 1), 0x1d997e14b10a7f0bu},
      {"rotate a quarter into a corner", rotate(kOdd, {64, 50}, 250, 150, 97, 61, 10, 60, 90.0f, 1),
       0x981456aa8a62c190u},
      {"rotate a little", rotate(kScreen, kSprite, 400, 200, 257, 131, 128, 65, 5.0f, 0), 0xfd98a0d94331b0d3u},
      {"rotate half a turn, small", rotate(kOdd, kSprite, 3, 4, 33, 17, 16, 8, 180.0f, 1), 0x904c41e15a0e7854u},
      {"turned zoom, enlarged", zoomTurn(kScreen, kScreen, 255.0f / 154.0f, 144.0f), 0xa69d8098f405113fu},
      {"turned zoom, shrunk", zoomTurn(kScreen, kScreen, 0.5f, -30.0f), 0x19f1d6ef7b83f6c8u},
      {"turned zoom, odd sizes", zoomTurn({999, 577}, {1001, 603}, 3.0f, 72.0f), 0xb11527cd89eb6931u},
      {"turned zoom, most of it", zoomTurn(kScreen, kScreen, 204.0f / 255.0f, 216.0f), 0x450dacb9b78acb1eu},
      {"scale up", scale(kScreen, kScreen, 0, 0, 1024, 600, 101, 59, 823, 482, 0), 0xf6dbbfd410a9b716u},
      {"scale up, blended", scale(kScreen, kScreen, 0, 0, 1024, 600, 101, 59, 823, 482, 1), 0xf243cd1c3a3d27aau},
      {"scale cut at the left and top", scale(kOdd, kSprite, -13, -7, 290, 170, 3, 5, 200, 100, 0),
       0x233ff44de974c417u},
      {"scale down by more than two", scale(kOdd, kScreen, 17, 9, 300, 200, 0, 0, 1024, 600, 0), 0x2ee86b9042844adbu},
      {"scale one to one, blended", scale(kOdd, kOdd, 0, 0, 301, 173, 0, 0, 301, 173, 1), 0x9fab5165ad09b274u},
      {"scale one to one, moved", scale(kOdd, kOdd, 5, 3, 250, 100, 7, 11, 250, 100, 0), 0x4b1c917a3611abb1u},
      {"scale down a little", scale(kScreen, kScreen, 0, 0, 600, 360, 0, 0, 1000, 600, 0), 0xcec50a4a09a79ff5u},
      {"scale a narrow source, blended", scale(kOdd, {12, 9}, 0, 0, 100, 50, 0, 0, 12, 9, 1), 0xcf8e52ec786ffc01u},
      {"blur the middle widest", whole(HBlurFx, {1024, 8}, 153.0f / 256), 0xb6a25bba1744363bu},
      {"blur an odd width", whole(HBlurFx, {301, 5}, 0.6f), 0xd174508d160933c0u},
      {"blur wider than the row", whole(HBlurFx, {37, 3}, 1.0f), 0xfacc57bf6640b0e7u},
      {"blur a few pixels", whole(HBlurFx, {5, 4}, 0.5f), 0x6928c69c2e6eae36u},
      {"blur both ends cut", whole(HBlurFx, {700, 3}, 1.0f), 0x8c19b804aa3d86e9u},
      {"mosaic odd sizes", whole(MosaicFx, kOdd, 0.37f), 0x04bb56f7c1a8551fu},
      {"mosaic a band", whole(MosaicFx, {1024, 60}, 153.0f / 256), 0xa365c1921deec137u},
      {"mosaic larger than the picture", whole(MosaicFx, {7, 5}, 1.0f), 0xeafc16d7884de1f7u},
      {"smear by the middle", whole(NoiseSmear, {301, 31}, 0.6f), 0x108b01348fdc6b98u},
      {"smear by the middle, long runs", whole(NoiseSmear, {1024, 9}, 1.0f), 0xcece290667717329u},
      {"smear by the mean", whole(NoiseSmear2, {301, 31}, 0.6f), 0x865a0718acaefa4fu},
      {"smear by the mean, long runs", whole(NoiseSmear2, {1024, 9}, 1.0f), 0x5e2d4cb5d0e627d1u},
      {"smear by the mean, short runs", whole(NoiseSmear2, {13, 3}, 0.0f), 0x79651ce96c6da901u},
      {"dissolve an odd width", dissolve({301, 37}, {301, 37}, 0.3f, 1), 0xa3c6de9b8f169946u},
      {"dissolve whole groups of eight", dissolve({304, 37}, {304, 37}, 0.77f, 1), 0x729d6df8c7c11a43u},
      {"dissolve on the plain path", dissolve({304, 37}, {304, 37}, 0.77f, 0), 0x729d6df8c7c11a43u},
      {"dissolve under a smaller mask", dissolve({304, 37}, {250, 30}, 0.5f, 1), 0xa7e2015689ddee16u},
  };
}

TEST(KernelGoldenTest, EveryVectorWidthDrawsTheBytesOfThePerPixelLoops) {
  const std::vector<Case> cases = Cases();
  // The cases are made once and run on each width in turn; their pictures come from the cache,
  // with the destination restored before each draw.
  OnEveryVectorWidth([&] {
    for (const Case& c : cases) EXPECT_EQ(c.draw(), c.digest) << c.name;
  });
}

}  // namespace
