// The filter layer: loading by name, the fades, the wrap-around drawing at
// any offset, the scroll and its wrap, and what stops it from drawing.
#include "graphics/scene/filter_layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/arc.h"
#include "graphics/picture/buffer.h"
#include "tests/graphics/scene_fixture.h"
#include "tests/support/aos_writer.h"
#include "tools/imgwrite/image_writer.h"

namespace {

// The screen's fill before each draw, with alpha 0; Wrapped blends the expected picture over this
// same colour.
constexpr Colour kBackground{10, 20, 30, 0};

// Every pixel its own colour (within a 256 x 256 repeat), opaque: a picture
// shown at the wrong place never matches.
imgw::Picture Pattern(int w, int h) {
  imgw::Picture p;
  p.w = w;
  p.h = h;
  p.bgra.resize(size_t(w) * h * 4);
  uint8_t* out = p.bgra.data();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x, out += 4) {
      out[0] = uint8_t(x);
      out[1] = uint8_t(y);
      // The third channel records which 256-pixel tile a pixel is in, so pixel (300, 10) becomes
      // 44, 10, 1 and cannot be mistaken for (44, 10).
      out[2] = uint8_t(x / 256 + 16 * (y / 256));
      out[3] = 255;
    }
  return p;
}

class FilterLayerTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // The filter keeps the flag's address, so a test can set m_nEffectsOff later and the next
    // UpdateDraw sees the change.
    m_Filter.SetEffectsOff(&m_nEffectsOff);
    m_Screen = Filled(kBackground);
    // The view's pixel pointer is m_Screen's storage, so draws through m_View land straight in
    // m_Screen.
    SetupBufferHeader(&m_View, kVsWidth, kVsHeight, 32, m_Screen.data());
    m_View.m_pMmxFlag = &m_nMmx;
  }
  void TearDown() override {
    // The filter is freed before the archive closes, and g_pGrpArc is cleared so no later test
    // loads through a closed archive.
    m_Filter.Free();
    g_pGrpArc = nullptr;
    m_Arc.Close();
    HeadlessTest::TearDown();
  }

  void WritePicture(const std::string& name, int w, int h) {
    m_Pattern = Pattern(w, h);
    WriteFile("grp/" + name + ".abm", imgw::WriteAbm32(m_Pattern));
  }
  // A shown filter at full opacity, its picture w x h (written once a size).
  void Show(int w, int h) {
    // The picture file is rewritten only when the size changes, so cases of the same size reuse
    // it.
    if (m_Pattern.w != w || m_Pattern.h != h) WritePicture("pat", w, h);
    ASSERT_EQ(m_Filter.Load("pat"), 1);
    // Load starts the opacity at 1, so it is raised here to draw at full strength.
    m_Filter.m_nOpacity = 255;
  }
  void ClearScreen() {
    const Picture clear = Filled(kBackground);
    // The pixels are copied into the existing buffer rather than assigned, so m_Screen keeps the
    // storage m_View points at.
    std::copy(clear.begin(), clear.end(), m_Screen.begin());
  }
  // Screen pixel (x, y) shows picture pixel ((x + ox) mod W, (y + oy) mod H)
  // blended over the background by its alpha.
  Picture Wrapped(int ox, int oy) const {
    Picture want = Filled(kBackground);
    const int w = m_Pattern.w, h = m_Pattern.h;
    for (int y = 0; y < kVsHeight; ++y)
      for (int x = 0; x < kVsWidth; ++x) {
        // The double modulo keeps negative offsets in range: x = 0, ox = -7, w = 1100 gives -7 %
        // 1100 = -7, then (-7 + 1100) % 1100 = 1093.
        const int px = ((x + ox) % w + w) % w, py = ((y + oy) % h + h) % h;
        const uint8_t* s = &m_Pattern.bgra[(size_t(py) * w + px) * 4];
        uint8_t* d = &want[(size_t(y) * kVsWidth + x) * 4];
        // This is the model's blend: d = 10, s = 200, a = 255 gives 10 + (190 * 255 >> 8) = 10 +
        // 189 = 199.
        for (int k = 0; k < 3; ++k) d[k] = uint8_t(d[k] + (((s[k] - d[k]) * s[3]) >> 8));
        d[3] = s[3];
      }
    return want;
  }

  CFilter m_Filter;
  imgw::Picture m_Pattern;
  int m_nEffectsOff = 0;
  int m_nMmx = 0;
  Picture m_Screen;
  CBuffer m_View;
  CArc m_Arc;
};

}  // namespace

TEST_F(FilterLayerTest, LoadShowsThePictureUnshiftedFromOpacityOne) {
  WritePicture("fog", 1100, 640);
  m_Filter.m_nState = CFilter::kFadingOut;
  ASSERT_EQ(m_Filter.Load("fog"), 1);
  EXPECT_EQ(m_Filter.m_nState, CFilter::kShown);
  EXPECT_EQ(m_Filter.m_nOpacity, 1);
  // An offset equal to the width is the same as 0 under the wrap, so the picture shows unshifted.
  EXPECT_EQ(m_Filter.m_nOffsetX, 1100);
  EXPECT_EQ(m_Filter.m_nOffsetY, 640);
  EXPECT_STREQ(m_Filter.m_szName, "fog");
  ASSERT_NE(m_Filter.m_pcPixFr, nullptr);
  EXPECT_EQ(m_Filter.m_pcPixFr->Width(), 1100);
  EXPECT_EQ(m_Filter.m_pcPixFr->Height(), 640);
}

TEST_F(FilterLayerTest, AnArchiveMemberServesWhenThereIsNoLooseFile) {
  std::vector<uint8_t> archive;
  ASSERT_TRUE(aos::BuildArchive("GRP.AOS", {{"mist.abm", imgw::WriteAbm32(Pattern(1024, 600))}}, &archive));
  ASSERT_EQ(m_Arc.Open(WriteFile("GRP.AOS", archive), 0), 1);
  // No loose grp/mist.abm exists, so the load has to go through this archive.
  g_pGrpArc = &m_Arc;
  EXPECT_EQ(m_Filter.Load("mist"), 1);
  EXPECT_EQ(m_Filter.m_nOffsetX, 1024);
}

TEST_F(FilterLayerTest, AFailedLoadChangesNothingElse) {
  WritePicture("fog", 1024, 600);
  ASSERT_EQ(m_Filter.Load("fog"), 1);
  m_Filter.m_nOpacity = 200;
  m_Filter.m_nOffsetX = 5;
  std::vector<uint8_t> damaged = imgw::WriteAbm32(Pattern(1024, 600));
  // Cutting the file in half leaves a header that promises more pixels than it holds.
  damaged.resize(damaged.size() / 2);
  WriteFile("grp/half.abm", damaged);
  const std::string tooLong(kFilterNameSize, 'a');
  // The names are a missing file, a truncated one, one reaching outside grp, and one that fills
  // kFilterNameSize. Each must fail and keep the earlier picture's state.
  for (const char* name : {"missing", "half", "../grp/fog", tooLong.c_str()}) {
    EXPECT_EQ(m_Filter.Load(name), 0) << name;
    EXPECT_EQ(m_Filter.m_nState, CFilter::kShown);
    EXPECT_EQ(m_Filter.m_nOpacity, 200);
    EXPECT_EQ(m_Filter.m_nOffsetX, 5);
    EXPECT_STREQ(m_Filter.m_szName, "fog");
  }
}

TEST_F(FilterLayerTest, ReloadTakesTheStoredName) {
  WritePicture("fog", 1024, 600);
  ASSERT_EQ(m_Filter.Load("fog"), 1);
  EXPECT_EQ(m_Filter.Reload(m_Filter.m_szName), 1);
  EXPECT_NE(m_Filter.m_pcPixFr, nullptr);
  EXPECT_EQ(m_Filter.Reload("missing"), 0);
  // A failed Reload leaves the state shown but with no picture, and the draw below must cope with
  // that.
  EXPECT_EQ(m_Filter.m_pcPixFr, nullptr) << "the old picture goes first";
  m_Filter.UpdateDraw(&m_View, 1);  // shown without a picture: nothing drawn
  EXPECT_EQ(Difference(m_Screen, Filled(kBackground)), "");
}

TEST_F(FilterLayerTest, FadesInToTwoFiftyTwoAndOutToNothing) {
  Show(1024, 600);
  m_Filter.m_nOpacity = 1;
  // Each value is the last plus a quarter of the distance to 255, rounded down: 1 + 254 / 4 = 64,
  // and 64 + 191 / 4 = 111. At 252 the step 3 / 4 is 0, so the rise stops there.
  const int rise[] = {64, 111, 147, 174, 194, 209, 220, 228, 234, 239, 243, 246, 248, 249, 250, 251, 252};
  for (int want : rise) {
    m_Filter.UpdateDraw(&m_View, 0);  // only advancing passes fade
    m_Filter.UpdateDraw(&m_View, 1);
    EXPECT_EQ(m_Filter.m_nOpacity, want);
  }
  for (int i = 0; i < 20; ++i) m_Filter.UpdateDraw(&m_View, 1);
  EXPECT_EQ(m_Filter.m_nOpacity, 252);
  m_Filter.m_nState = CFilter::kFadingOut;
  // Each value loses a quarter of itself: 252 - 63 = 189, and 189 - 47 = 142. From 16 the opacity
  // drops straight to 0 and the layer turns off.
  const int fall[] = {189, 142, 107, 81, 61, 46, 35, 27, 21, 16, 0};
  for (int want : fall) {
    m_Filter.UpdateDraw(&m_View, 1);
    EXPECT_EQ(m_Filter.m_nOpacity, want);
  }
  EXPECT_EQ(m_Filter.m_nState, CFilter::kOff);
}

TEST_F(FilterLayerTest, DrawsWrappedAroundAtAnyOffset) {
  struct Case {
    int w, h, ox, oy;
  } cases[] = {
      {1100, 640, 1100, 640},  // as loaded: unshifted
      {1100, 640, 0, 0},       {1100, 640, 5, 3},     {1100, 640, 76, 40},  // the right edge exactly on screen
      {1100, 640, 77, 41},     {1100, 640, 1099, 639}, {1100, 640, -7, -2},
      {1100, 640, -1024, -600}, {1024, 600, 1, 599},   {1024, 600, -1023, -1},
      {1024, 600, -1024, 0},
  };
  for (const Case& c : cases) {
    Show(c.w, c.h);
    m_Filter.m_nOffsetX = c.ox;
    m_Filter.m_nOffsetY = c.oy;
    ClearScreen();
    m_Filter.UpdateDraw(&m_View, 0);
    EXPECT_EQ(Difference(m_Screen, Wrapped(c.ox, c.oy)), "") << c.w << "x" << c.h << " at " << c.ox << "," << c.oy;
  }
}

// The cases show the ranges kept. Going past the width lands at -1024, and going below -1024 lands
// at the width. The y offset does the same with -600 and the height. Even INT32_MAX and INT32_MIN
// speeds land inside these ranges.
TEST_F(FilterLayerTest, ScrollsOnEveryPassAndWrapsPastEitherEnd) {
  struct Case {
    int w, h, ox, oy, sx, sy;
    int wantX, wantY;
  } cases[] = {
      {1024, 600, 1024, 600, 2, 0, -1024, 600},  // past the end: shows the picture unshifted
      {1024, 600, 10, 20, -3, 5, 7, 25},
      {1100, 640, -1024, -600, -1, -1, 1100, 640},
      {1100, 640, -1023, -599, -1, -1, -1024, -600},
      {1100, 640, 1100, 640, 0, 1, 1100, -600},
      {1100, 640, 0, 0, 2147483647, -2147483647 - 1, -1024, 640},  // never overflows
  };
  for (const Case& c : cases) {
    Show(c.w, c.h);
    m_Filter.m_nOffsetX = c.ox;
    m_Filter.m_nOffsetY = c.oy;
    m_Filter.m_nSpeedX = c.sx;
    m_Filter.m_nSpeedY = c.sy;
    // A non-advancing pass still scrolls.
    m_Filter.UpdateDraw(&m_View, 0);
    EXPECT_EQ(m_Filter.m_nOffsetX, c.wantX) << c.ox << "+" << c.sx;
    EXPECT_EQ(m_Filter.m_nOffsetY, c.wantY) << c.oy << "+" << c.sy;
  }
}

TEST_F(FilterLayerTest, NothingDrawsOrScrollsWhenOffTooSmallOrEffectsOff) {
  struct Case {
    const char* what;
    int w, h, state, effectsOff;
  } cases[] = {
      {"too narrow", 1023, 600, CFilter::kShown, 0},
      {"too low", 1024, 599, CFilter::kShown, 0},
      {"off", 1024, 600, CFilter::kOff, 0},
      {"effects off", 1024, 600, CFilter::kShown, 1},
  };
  for (const Case& c : cases) {
    Show(c.w, c.h);
    m_Filter.m_nState = c.state;
    m_Filter.m_nSpeedX = 3;
    m_nEffectsOff = c.effectsOff;
    ClearScreen();
    m_Filter.UpdateDraw(&m_View, 0);
    // Load set the offset to the width, so an unchanged value proves no scroll happened despite
    // speed 3.
    EXPECT_EQ(m_Filter.m_nOffsetX, c.w) << c.what;
    EXPECT_EQ(Difference(m_Screen, Filled(kBackground)), "") << c.what;
  }
}

TEST_F(FilterLayerTest, EffectsOffStillFadesAndEndsTheLayer) {
  Show(1024, 600);
  m_nEffectsOff = 1;
  m_Filter.m_nState = CFilter::kFadingOut;
  // Effects off stops the drawing but not the fade. Eleven advancing passes from 255 reach 0, as
  // in the fade test.
  for (int i = 0; i < 11; ++i) m_Filter.UpdateDraw(&m_View, 1);
  EXPECT_EQ(m_Filter.m_nState, CFilter::kOff);
}
