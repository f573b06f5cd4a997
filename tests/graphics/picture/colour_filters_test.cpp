// The colour filters as a table: each kind against its formula per pixel on
// every corner of the colour cube and random pixels, alpha and row padding
// untouched; and which records the sprite filter reaches.
#include "graphics/picture/colour_filters.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "tests/graphics/sprite_fixture.h"

namespace {

using namespace sprite_test;

using Bgr = std::array<int, 3>;

// g = (151 B + 77 G + 28 R) >> 8: the games' weights, blue's and green's
// swapped against the usual ones.
int Grey(const Bgr& p) { return (151 * p[0] + 77 * p[1] + 28 * p[2]) >> 8; }

// A filter number paired with its expected formula on blue, green and red; alpha is not part of
// the formula.
struct Kind {
  int kind;
  std::function<Bgr(const Bgr&)> formula;
};

// Built once in a static. Kinds 0, 9 and -3 expect the grey formula, as the table's comment on
// them says.
const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = [] {
    auto grey = [](const Bgr& p) {
      const int g = Grey(p);
      return Bgr{g, g, g};
    };
    std::vector<Kind> k = {
        {1, grey},
        {2,
         [](const Bgr& p) {
           const int g = Grey(p);
           return Bgr{g - (56 * g >> 8), g - (8 * g >> 8), g + (48 * (255 - g) >> 8)};
         }},
        {3,
         [](const Bgr& p) {
           return Bgr{p[0] - (51 * p[0] >> 8), p[1] - (51 * p[1] >> 8), p[2]};
         }},
        {4,
         [](const Bgr& p) {
           // Kind 4 raises blue by an eighth of its headroom and lowers green and red by a
           // quarter.
           return Bgr{p[0] + ((255 - p[0]) >> 3), p[1] - (p[1] >> 2), p[2] - (p[2] >> 2)};
         }},
        {5,
         [](const Bgr& p) {
           return Bgr{255 - p[0], 255 - p[1], 255 - p[2]};
         }},
        {6,
         [](const Bgr& p) {
           return Bgr{p[0], p[1] - (80 * p[1] >> 8), p[2] + (96 * (255 - p[2]) >> 8)};
         }},
        {7,
         [](const Bgr& p) {
           return Bgr{p[0] - (96 * p[0] >> 8), p[1] + (32 * (255 - p[1]) >> 8), p[2] - (96 * p[2] >> 8)};
         }},
        {8,
         [](const Bgr& p) {
           return Bgr{p[0] - (192 * p[0] >> 8), p[1] - (192 * p[1] >> 8), p[2] + (32 * (255 - p[2]) >> 8)};
         }},
        {0, grey},  // kinds without a row are grey
        {9, grey},
        {-3, grey},
    };
    return k;
  }();
  return kinds;
}

// A stride of 44 leaves 12 padding bytes per row. Since want starts as a copy of base, padding and
// alpha must come out unchanged. The first eight pixels take the cube corners, with bit c of i
// setting channel c to 255. The range ASSERT makes the cast to uint8_t exact.
TEST(ColourFiltersTest, EachKindFollowsItsFormula) {
  constexpr int kW = 8, kH = 9, kStride = kW * 4 + 12;
  std::vector<uint8_t> base(size_t{kStride} * kH);
  Pattern(base.data(), base.size(), 5);
  for (int i = 0; i < 8; ++i)  // the corners of the colour cube
    for (int c = 0; c < 3; ++c) base[i * 4 + c] = (i >> c & 1) ? 255 : 0;
  for (const Kind& k : Kinds()) {
    std::vector<uint8_t> pixels = base;
    FilterPixels(pixels.data(), kW, kH, kStride, k.kind);
    std::vector<uint8_t> want = base;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        uint8_t* p = want.data() + y * kStride + x * 4;
        const Bgr out = k.formula(Bgr{p[0], p[1], p[2]});
        for (int c = 0; c < 3; ++c) {
          ASSERT_TRUE(out[c] >= 0 && out[c] <= 255) << "kind " << k.kind;
          p[c] = static_cast<uint8_t>(out[c]);
        }
      }
    EXPECT_TRUE(pixels == want) << "kind " << k.kind;
  }
}

// 151*255>>8 = 150, 77*255>>8 = 76, 28*255>>8 = 27; alpha 9 stays.
TEST(ColourFiltersTest, GreyWeighsBlueMost) {
  uint8_t px[3][4] = {{255, 0, 0, 9}, {0, 255, 0, 9}, {0, 0, 255, 9}};
  FilterPixels(&px[0][0], 3, 1, 12, 1);
  EXPECT_EQ(px[0][0], 150);
  EXPECT_EQ(px[1][1], 76);
  EXPECT_EQ(px[2][2], 27);
  EXPECT_EQ(px[2][3], 9);
}

// TearDown clears g_nMonoMode so that a failing test cannot leave filtering on for the next.
// Filtered assumes unpadded rows of w pixels and n/(4w) rows.
class SpriteFilterTest : public SpriteDrawTest {
 protected:
  void TearDown() override {
    g_nMonoMode = 0;
    SpriteDrawTest::TearDown();
  }
  static std::vector<uint8_t> Filtered(const uint8_t* p, size_t n, int kind, int w) {
    std::vector<uint8_t> v(p, p + n);
    FilterPixels(v.data(), w, static_cast<int>(n / (4 * w)), 4 * w, kind);
    return v;
  }
};

// With g_nMonoMode 2 the expected result is kind 2 over all pixel bytes. Formats 24 and 32 of
// class 0 with a name are filtered, and so are formats 1 and 3 over every frame. Class 1, an empty
// name, and formats 8 and -8 are not. With mode 0, nothing changes.
TEST_F(SpriteFilterTest, OnlyNormalSpritesInUseOfTheTrueColourFormatsAreFiltered) {
  g_nMonoMode = 2;
  struct Case {
    int format, layerClass;
    bool inUse, filtered;
  };
  for (const Case& c :
       {Case{24, 0, true, true}, Case{32, 0, true, true}, Case{32, 1, true, false}, Case{24, 0, false, false},
        Case{8, 0, true, false}, Case{-8, 0, true, false}, Case{1, 0, true, true}, Case{3, 0, true, true}}) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << " class " << c.layerClass);
    CSprite* s = Sprite(c.format, 5, 6, 4, 40);
    if (c.format == 1 || c.format == 3) {  // three frames of two rows
      s->m_nHeight = 2;
      s->m_nFrames = 3;
    }
    s->m_nClass = static_cast<int8_t>(c.layerClass);
    if (!c.inUse) s->m_szName[0] = '\0';
    const std::vector<uint8_t> before(s->m_pPixels, s->m_pPixels + s->m_nPixelBytes);
    ApplySpriteFilter(s);
    const std::vector<uint8_t> after(s->m_pPixels, s->m_pPixels + s->m_nPixelBytes);
    EXPECT_TRUE(after == (c.filtered ? Filtered(before.data(), before.size(), 2, 5) : before));
  }
  g_nMonoMode = 0;
  CSprite* s = Sprite(24, 5, 6, 4, 41);
  const std::vector<uint8_t> before(s->m_pPixels, s->m_pPixels + s->m_nPixelBytes);
  ApplySpriteFilter(s);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), s->m_pPixels));
}

// Kind 2: every frame picture and every rest picture, each by its size.
TEST_F(SpriteFilterTest, LayeredRecordsFilterEveryPicture) {
  g_nMonoMode = 5;
  CSprite* s = Sprite(2, 6, 4, 4, 42);
  s->m_nFrames = 2;
  s->m_nSeqCount = 2;
  s->m_ppFrames = static_cast<AbmPicture*>(std::calloc(3, sizeof(AbmPicture)));
  const int sizes[3][2] = {{6, 4}, {3, 2}, {3, 2}};
  std::vector<std::vector<uint8_t>> want;
  for (int i = 0; i < 3; ++i) {
    AbmPicture& p = s->m_ppFrames[i];
    p.m_nW = sizes[i][0];
    p.m_nH = sizes[i][1];
    const size_t n = size_t{4} * p.m_nW * p.m_nH;
    p.m_pPixels = static_cast<uint8_t*>(std::calloc(n, 1));
    Pattern(p.m_pPixels, n, 43 + i);
    want.push_back(Filtered(p.m_pPixels, n, 5, p.m_nW));
  }
  ApplySpriteFilter(s);
  for (int i = 0; i < 3; ++i) {
    const AbmPicture& p = s->m_ppFrames[i];
    EXPECT_TRUE(std::equal(want[i].begin(), want[i].end(), p.m_pPixels)) << i;
  }
}

}  // namespace
