// The scene composition and the rectangle operations on full-size pictures.
// Compositions are checked over the whole base and scene screens against a
// model that lays the same rectangles in the expected order with the plain
// alpha blend, so a layer out of place or a stray write fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "graphics/text/anti_font.h"
#include "graphics/scene/scene_compose.h"
#include "tests/graphics/scene_fixture.h"

namespace {

class SceneComposeTest : public SceneTest {
 protected:
  // Text with caption "QEL" naming the sprite.
  static std::string LayerMessage(int index) {
    return Sjis(u8"スプライトナンバー ") + std::to_string(index) +
           Sjis(u8" より後のスプライトで通常スプライトを使用しています。\nシステムスプライトを指定してください。");
  }
};

constexpr Colour kSky{200, 150, 100, 255};
constexpr Colour kRed{0, 0, 255, 255};
constexpr Colour kGreenHalf{0, 255, 0, 128};
constexpr Colour kBlueMost{255, 0, 0, 200};
constexpr Colour kGreyThird{90, 90, 90, 77};
constexpr Colour kButtonNormal{10, 20, 30, 255};
constexpr Colour kButtonHover{250, 250, 250, 255};

// Overlapping records of every kind: the base holds background and normal
// sprites; the scene adds the wait button over them and the system sprites
// over everything, each in index order.
TEST_F(SceneComposeTest, LayersInOrder) {
  SetPicture(Sprite(0), "bg", 0, 0, 1024, 600, {kSky});
  SetPicture(Sprite(1), "a", 100, 100, 300, 200, {kRed});
  SetPicture(Sprite(2), "b", 250, 150, 300, 200, {kGreenHalf});
  SetPicture(Sprite(3), "sys1", 350, 200, 300, 200, {kBlueMost});
  Sprite(3).m_nClass = 1;
  SetPicture(Sprite(4), "sys2", 380, 220, 100, 100, {kGreyThird});
  Sprite(4).m_nClass = 3;
  SetPicture(Sprite(5), "never", 0, 0, 50, 50, {kRed});
  Sprite(5).m_nClass = static_cast<int8_t>(0x81);  // bit 7: drawn by neither pass
  SetPicture(Button(0), "btn", 300, 250, 120, 40, {kButtonNormal, kButtonHover, kButtonHover});
  Button(0).m_nCel = 1;

  ComposeScene(1);

  // A 32-bit background blends over what the new base screen held: black.
  Picture base = Filled({0, 0, 0, 0});
  BlendRect(base, 0, 0, 1024, 600, kSky);
  BlendRect(base, 100, 100, 300, 200, kRed);
  BlendRect(base, 250, 150, 300, 200, kGreenHalf);
  Picture scene = base;
  BlendRect(scene, 300, 250, 120, 40, kButtonNormal);
  BlendRect(scene, 350, 200, 300, 200, kBlueMost);
  BlendRect(scene, 380, 220, 100, 100, kGreyThird);
  EXPECT_EQ(Difference(Snapshot(g_pVsBase), base), "");
  EXPECT_EQ(Difference(Snapshot(g_pVsScene), scene), "");
  EXPECT_EQ(Button(0).m_nCel, 0) << "a shown button returns to its normal cel";
  EXPECT_EQ(m_State.m_bRedrawPending, 0);
}

TEST_F(SceneComposeTest, WaitButtonStates) {
  struct Case {
    int state;
    bool drawn;
    int after;
  } cases[] = {{0, true, 0}, {1, true, 0}, {2, true, 0}, {kButtonHidden, false, kButtonHidden}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    FreeSpritePictures(static_cast<CSpriteHead*>(&Button(1)));
    SetPicture(Button(1), "btn", 40, 30, 20, 10, {kButtonNormal, kButtonHover, kButtonHover});
    Button(1).m_nCel = static_cast<int8_t>(c.state);
    ComposeScene(1);
    Picture want = Filled({0, 0, 0, 0});
    if (c.drawn) BlendRect(want, 40, 30, 20, 10, kButtonNormal);
    EXPECT_EQ(Difference(Snapshot(g_pVsScene), want), "");
    EXPECT_EQ(Button(1).m_nCel, c.after);
  }
}

TEST_F(SceneComposeTest, WithoutBackgroundBothScreensShowTheFillColour) {
  g_dwFillColor = 0x00112233;
  Sprite(0).m_nClass = 0;
  ComposeScene(1);
  const Picture want = Filled({0x11, 0x22, 0x33, 0});
  EXPECT_EQ(Difference(Snapshot(g_pVsBase), want), "");
  EXPECT_EQ(Difference(Snapshot(g_pVsScene), want), "");
}

TEST_F(SceneComposeTest, NormalSpritesOverTheFillColour) {
  g_dwFillColor = 0x00405060;
  SetPicture(Sprite(2), "a", -50, 500, 200, 200, {kGreenHalf});
  ComposeScene(1);
  Picture want = Filled({0x40, 0x50, 0x60, 0});
  BlendRect(want, -50, 500, 200, 200, kGreenHalf);
  EXPECT_EQ(Difference(Snapshot(g_pVsBase), want), "");
  EXPECT_EQ(Difference(Snapshot(g_pVsScene), want), "") << "the carry step brings the base to the scene";
}

TEST_F(SceneComposeTest, PartialCompositionLeavesOutSystemSpritesAndMarksTheRedraw) {
  SetPicture(Sprite(1), "a", 10, 10, 100, 100, {kRed});
  SetPicture(Sprite(2), "sys", 50, 50, 100, 100, {kBlueMost});
  Sprite(2).m_nClass = 1;
  ComposeScene(0);
  Picture want = Filled({0, 0, 0, 0});
  BlendRect(want, 10, 10, 100, 100, kRed);
  EXPECT_EQ(Difference(Snapshot(g_pVsScene), want), "");
  EXPECT_EQ(m_State.m_bRedrawPending, 1);

  ComposeScene(1);
  BlendRect(want, 50, 50, 100, 100, kBlueMost);
  EXPECT_EQ(Difference(Snapshot(g_pVsScene), want), "");
  EXPECT_EQ(m_State.m_bRedrawPending, 1) << "only the full redraw of a window clears it";
}

// A normal sprite after a system one is reported on every composition, by
// its own index, and still drawn as a normal sprite.
TEST_F(SceneComposeTest, NormalSpriteAfterASystemSpriteIsReported) {
  SetPicture(Sprite(1), "sys", 0, 0, 10, 10, {kBlueMost});
  Sprite(1).m_nClass = 1;
  SetPicture(Sprite(2), "late", 20, 20, 10, 10, {kRed});
  Sprite(3).m_nClass = 0;  // not in use: no message
  SetPicture(Sprite(4), "later", 40, 40, 10, 10, {kRed});
  for (int pass = 0; pass < 2; ++pass) {
    Platform().ExpectBox(IDOK);
    Platform().ExpectBox(IDOK);
  }
  ComposeScene(1);
  ComposeScene(1);
  const auto boxes = Platform().Boxes();
  ASSERT_EQ(boxes.size(), 4u);
  for (size_t i = 0; i < boxes.size(); ++i) {
    EXPECT_EQ(boxes[i].text, LayerMessage(i % 2 == 0 ? 2 : 4));
    EXPECT_EQ(boxes[i].caption, "QEL");
    EXPECT_EQ(boxes[i].type, static_cast<uint32_t>(MB_ICONEXCLAMATION));
  }
  Picture base = Filled({0, 0, 0, 0});
  BlendRect(base, 20, 20, 10, 10, kRed);
  BlendRect(base, 40, 40, 10, 10, kRed);
  EXPECT_EQ(Difference(Snapshot(g_pVsBase), base), "");
}

// The caption goes over the button in the glyphs of the screens' text font:
// the shadow moved by its offset (also when that is 0), then the text. A
// one-byte character advances by half a cell and one.
TEST_F(SceneComposeTest, CaptionShadowThenText) {
  VsCreateFont(g_pVsFront, Sjis(u8"ＭＳ ゴシック").c_str(), 24);
  if (!g_pVsFront->m_hFont) GTEST_SKIP() << "no Japanese face installed";
  const int cell = g_AntiFont.CellWidth();
  const COLORREF text = 0x00C0FFEE;
  g_SceneCalls.pTextColour = &text;
  SetPicture(Button(0), "btn", 200, 100, 160, 40, {kButtonNormal, kButtonHover, kButtonHover});
  Button(0).m_nCaptionDx = 8;
  Button(0).m_nCaptionDy = 6;
  const std::string decide = Sjis(u8"決"), fixed = Sjis(u8"定");
  struct Case {
    COLORREF shadow;
    int offset;
  } cases[] = {{0x02000000, 2}, {0x00402010, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    g_SceneCalls.pShadowColour = &c.shadow;
    Button(0).m_szCaption[0] = '\0';
    ComposeScene(1);
    // The same glyphs through the screens' own glyph drawing, on the clean screen.
    std::memcpy(g_pVsClean->m_pBits, g_pVsScene->m_pBits, kScreenBytes);
    for (int pass = 0; pass < 2; ++pass) {
      const int o = pass == 0 ? c.offset : 0;
      VsSetTextColor(g_pVsClean, pass == 0 ? c.shadow & 0xFFFFFF : text);
      VsDrawGlyph(reinterpret_cast<const uint8_t*>(decide.data()), 208 + o, 106 + o, g_pVsClean);
      VsDrawGlyph(reinterpret_cast<const uint8_t*>(fixed.data()), 208 + cell + (cell >> 1) + 1 + o, 106 + o,
                  g_pVsClean);
    }
    const std::string caption = decide + " " + fixed;
    std::strcpy(Button(0).m_szCaption, caption.c_str());
    ComposeScene(1);
    EXPECT_TRUE(Snapshot(g_pVsScene) == Snapshot(g_pVsClean));
    EXPECT_NE(Snapshot(g_pVsScene), Filled({0, 0, 0, 0}));
  }
}

// A caption that would reach the picture's edge loses its last glyphs
// whole, and one at a negative place is left out.
TEST_F(SceneComposeTest, CaptionGlyphsAtTheEdgesAreLeftOutWhole) {
  VsCreateFont(g_pVsFront, Sjis(u8"ＭＳ ゴシック").c_str(), 24);
  if (!g_pVsFront->m_hFont) GTEST_SKIP() << "no Japanese face installed";
  const COLORREF text = 0x00FFFFFF, shadow = 0;
  g_SceneCalls.pTextColour = &text;
  g_SceneCalls.pShadowColour = &shadow;
  const int w8 = (g_AntiFont.CellWidth() + 7) & ~7;
  for (int x : {-1, 1023 - w8, kVsWidth - w8}) {
    SCOPED_TRACE(x);
    SetPicture(Button(0), "btn", 0, 0, 1, 3, {kButtonNormal});
    Button(0).m_nCaptionDx = static_cast<int16_t>(x);
    Button(0).m_nCaptionDy = 300;
    std::strcpy(Button(0).m_szCaption, Sjis(u8"決").c_str());
    ComposeScene(1);
    Picture want = Filled({0, 0, 0, 0});
    BlendRect(want, 0, 0, 1, 1, kButtonNormal);
    if (x == 1023 - w8) {
      EXPECT_NE(Snapshot(g_pVsScene), want) << "the last glyph that fits";
    } else {
      EXPECT_EQ(Difference(Snapshot(g_pVsScene), want), "");
    }
    FreeSpritePictures(static_cast<CSpriteHead*>(&Button(0)));
  }
}

// Rows counted from the bottom: rectangle row y is picture row 599 - y.
TEST_F(SceneComposeTest, FillRectColorFillsRowsFromTheBottom) {
  Picture dst(kScreenBytes, 0x5A);
  const RECT rect{3, 0, 6, 9};
  FillRectColor(&rect, 0x10, 0, dst.data(), nullptr, 0x20, 0x30);
  for (int y = 0; y < kVsHeight; ++y)
    for (int x = 0; x < kVsWidth; ++x) {
      const uint8_t* d = &dst[(size_t{kVsWidth} * y + x) * 4];
      const bool inside = y >= 590 && y <= 599 && x >= 3 && x <= 6;
      const uint8_t want[4] = {static_cast<uint8_t>(inside ? 0x30 : 0x5A), static_cast<uint8_t>(inside ? 0x20 : 0x5A),
                               static_cast<uint8_t>(inside ? 0x10 : 0x5A), static_cast<uint8_t>(inside ? 0 : 0x5A)};
      ASSERT_EQ(std::memcmp(d, want, 4), 0) << x << "," << y;
    }
}

// offset = colour * percent / 100 for a positive percent, (255 - colour) *
// percent / 100 for a negative one, truncated toward zero; saturated; alpha 0.
TEST_F(SceneComposeTest, FillRectColorTints) {
  struct Case {
    int percent, colour, source, want;
  } cases[] = {
      {50, 100, 10, 60},     {50, 101, 10, 60},   {100, 255, 10, 255},  // saturates high
      {-50, 100, 200, 123},  {-50, 101, 200, 123}, {-30, 0, 50, 0},     // -76.5 truncates to -76, then saturates
      {-1, 200, 7, 7},       {1, 99, 7, 7},        {200, 255, 0, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.percent << " " << c.colour << " " << c.source);
    Picture src(kScreenBytes, static_cast<uint8_t>(c.source));
    Picture dst(kScreenBytes, 0xEE);
    const RECT rect{500, 300, 500, 300};
    FillRectColor(&rect, c.colour, c.percent, dst.data(), src.data(), c.colour, c.colour);
    const uint8_t* d = &dst[(size_t{kVsWidth} * 299 + 500) * 4];
    for (int k = 0; k < 3; ++k) EXPECT_EQ(d[k], c.want) << k;
    EXPECT_EQ(d[3], 0);
    EXPECT_EQ(d[4], 0xEE);
    EXPECT_EQ(d[-4], 0xEE);
  }
  // Each channel by its own colour.
  Picture src(kScreenBytes, 100);
  Picture dst(kScreenBytes, 0);
  const RECT rect{0, 0, 0, 0};
  FillRectColor(&rect, 200, 10, dst.data(), src.data(), 50, 0);
  const uint8_t* d = &dst[(size_t{kVsWidth} * 599) * 4];
  EXPECT_EQ(d[0], 100);  // blue: 0 * 10 / 100
  EXPECT_EQ(d[1], 105);  // green: 50 * 10 / 100
  EXPECT_EQ(d[2], 120);  // red: 200 * 10 / 100
}

TEST_F(SceneComposeTest, FillRectColorClipsToThePicture) {
  struct Case {
    RECT rect;
    int x0, x1, y0, y1;  // picture columns and rows changed, inclusive; x0 > x1 none
  } cases[] = {
      {{-5, -5, 2, 1}, 0, 2, 598, 599},
      {{1020, 595, 2000, 900}, 1020, 1023, 0, 4},
      {{1024, 0, 1100, 10}, 1, 0, 0, 0},
      {{0, 600, 10, 700}, 1, 0, 0, 0},
      {{5, 5, 4, 9}, 1, 0, 0, 0},
      {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, 0, 1023, 0, 599},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rect.left << "," << c.rect.top << "," << c.rect.right << ","
                                    << c.rect.bottom);
    Picture dst(kScreenBytes, 0x5A);
    FillRectColor(&c.rect, 1, 0, dst.data(), nullptr, 2, 3);
    size_t changed = 0;
    for (int y = 0; y < kVsHeight; ++y)
      for (int x = 0; x < kVsWidth; ++x) {
        const bool inside = x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1;
        const uint8_t b = dst[(size_t{kVsWidth} * y + x) * 4];
        changed += b != 0x5A;
        ASSERT_EQ(b, inside ? 3 : 0x5A) << x << "," << y;
      }
    EXPECT_EQ(changed, c.x0 > c.x1 ? 0u : size_t(c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1));
  }
}

TEST_F(SceneComposeTest, RectangleCopies) {
  Picture src(kScreenBytes), dst(kScreenBytes, 0);
  for (size_t i = 0; i < kScreenBytes; ++i) src[i] = static_cast<uint8_t>(i * 7 + 1);
  auto copied = [&](int x0, int y0, int x1, int y1) {
    Picture want(kScreenBytes, 0);
    for (int y = std::max(y0, 0); y <= std::min(y1, kVsHeight - 1); ++y)
      for (int x = std::max(x0, 0); x <= std::min(x1, kVsWidth - 1); ++x)
        std::memcpy(&want[(size_t{kVsWidth} * y + x) * 4], &src[(size_t{kVsWidth} * y + x) * 4], 4);
    return want;
  };
  const RECT inside{10, 20, 30, 25}, edge{1000, 590, 1500, 700}, second{0, 0, 3, 3};
  CopyRectToScreen(&inside, dst.data(), src.data());
  EXPECT_TRUE(dst == copied(10, 20, 30, 25));
  std::fill(dst.begin(), dst.end(), 0);
  CopyRectToScreen(&edge, dst.data(), src.data());
  EXPECT_TRUE(dst == copied(1000, 590, 1023, 599));
  std::fill(dst.begin(), dst.end(), 0);
  CopyScreenRect(nullptr, src.data(), dst.data(), &second);
  EXPECT_TRUE(dst == copied(0, 0, 3, 3)) << "without a first rectangle, the second";
  std::fill(dst.begin(), dst.end(), 0);
  CopyScreenRect(&inside, src.data(), dst.data(), &second);
  EXPECT_TRUE(dst == copied(10, 20, 30, 25));
  std::fill(dst.begin(), dst.end(), 0);
  CopyScreenRect(&inside, nullptr, dst.data(), &second);
  EXPECT_TRUE(dst == Picture(kScreenBytes, 0)) << "nothing without a source";
}

}  // namespace
