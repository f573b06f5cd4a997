// Drawing still records: every format and blend mode against its per-pixel
// formula over the whole screen, the background's clearing rules, the layer
// classes (opacity and the way to the base screen), cels, and the carry step.
#include "graphics/scene/sprite_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "tests/graphics/sprite_fixture.h"

namespace {

using namespace sprite_test;

struct Place {
  int x, y;
};
// Inside, cut on the left and top, cut on the right and bottom.
constexpr Place kPlaces[] = {{10, 20}, {-2, -1}, {1021, 597}};

// The 32-bit blend modes per pixel (plain path): d destination, s source.
void Blend32(uint8_t* d, const uint8_t* s, int blend, int opacity) {
  const int a = s[3];
  switch (blend) {
    case 1:
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(std::min(255, d[c] + s[c]));
      return;
    case 2:
      for (int c = 0; c < 3; ++c) d[c] = Lerp(d[c], 0, a);
      return;
    case 3:
      for (int c = 0; c < 3; ++c) d[c] = Lerp(d[c], 255, a);
      return;
    default: {
      const int k = opacity >= 255 ? a : (a * opacity) >> 8;
      for (int c = 0; c < 3; ++c) d[c] = Lerp(d[c], s[c], k);
      d[3] = static_cast<uint8_t>(k);
    }
  }
}

TEST_F(SpriteDrawTest, Format32ByBlendModeAndOpacity) {
  constexpr int kW = 5, kH = 4;
  CSprite* s = Sprite(32, kW, kH, 4, 11);
  for (int blend : {0, 1, 2, 3, 9})
    for (int alpha : {255, 128, 300, -4})
      for (const Place& p : kPlaces) {
        SCOPED_TRACE(testing::Message() << "blend " << blend << " alpha " << alpha << " at " << p.x << "," << p.y);
        s->m_nBlend = static_cast<uint8_t>(blend);
        Pattern(g_pVsFront, blend * 7 + alpha);
        std::vector<uint8_t> want = Snapshot(g_pVsFront);
        const int opacity = std::clamp(alpha, 0, 255);
        ModelRect(want, p.x, p.y, kW, kH,
                  [&](uint8_t* d, int i, int j) { Blend32(d, s->m_pPixels + (j * kW + i) * 4, blend, opacity); });
        DrawSprite(s, p.x, p.y, g_pVsFront, 0, 0, alpha, 0, 0);
        EXPECT_TRUE(SameScreen(want, g_pVsFront));
      }
}

TEST_F(SpriteDrawTest, Format24CopiesOrBlendsAndIgnoresBlendModes) {
  constexpr int kW = 6, kH = 3;
  CSprite* s = Sprite(24, kW, kH, 4, 12);
  for (int blend : {0, 1, 2})
    for (int alpha : {255, 100})
      for (const Place& p : kPlaces) {
        SCOPED_TRACE(testing::Message() << "blend " << blend << " alpha " << alpha << " at " << p.x << "," << p.y);
        s->m_nBlend = static_cast<uint8_t>(blend);
        Pattern(g_pVsFront, blend + alpha);
        std::vector<uint8_t> want = Snapshot(g_pVsFront);
        ModelRect(want, p.x, p.y, kW, kH, [&](uint8_t* d, int i, int j) {
          const uint8_t* src = s->m_pPixels + (j * kW + i) * 4;
          if (alpha == 255) {
            std::memcpy(d, src, 4);
          } else {
            for (int c = 0; c < 3; ++c) d[c] = Lerp(d[c], src[c], alpha);
          }
        });
        DrawSprite(s, p.x, p.y, g_pVsFront, 0, 0, alpha, 0, 0);
        EXPECT_TRUE(SameScreen(want, g_pVsFront));
      }
}

// The background in format 24: cleared to black first unless it covers the
// picture opaquely; the additive one is cleared and added.
TEST_F(SpriteDrawTest, Format24BackgroundClearingRules) {
  struct Case {
    int x, y, w, h, blend, alpha;
    bool cleared;
  };
  const Case cases[] = {
      {0, 0, kVsWidth, kVsHeight, 0, 255, false},  // covers, opaque: drawn over what was there
      {-3, -2, kVsWidth + 5, kVsHeight + 4, 0, 255, false},
      {1, 0, kVsWidth, kVsHeight, 0, 255, true},  // column 0 not covered
      {0, 1, kVsWidth, kVsHeight, 0, 255, true},
      {0, 0, kVsWidth - 1, kVsHeight, 0, 255, true},
      {0, 0, kVsWidth, kVsHeight - 1, 0, 255, true},
      {0, 0, kVsWidth, kVsHeight, 0, 128, true},  // translucent
      {0, 0, kVsWidth, kVsHeight, 1, 255, true},  // additive: cleared, then added
      {40, 30, 8, 6, 1, 255, true},
      {40, 30, 8, 6, 0, 255, true},
      {-3, -2, kVsWidth, kVsHeight, 0, 255, true},  // cut on the left and top, short on the right and bottom
      {kVsWidth + 5, 30, 8, 6, 0, 255, true},       // wholly off the picture
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h << " blend " << c.blend
                                    << " alpha " << c.alpha);
    CSprite* bg = Sprite(24, c.w, c.h, 4, 13);
    bg->m_nBlend = static_cast<uint8_t>(c.blend);
    SetList({bg});
    Pattern(g_pVsFront, 5);
    std::vector<uint8_t> want = c.cleared ? std::vector<uint8_t>(kScreenBytes, 0) : Snapshot(g_pVsFront);
    ModelRect(want, c.x, c.y, c.w, c.h, [&](uint8_t* d, int i, int j) {
      const uint8_t* src = bg->m_pPixels + (size_t{1} * j * c.w + i) * 4;
      if (c.blend == 1) {
        for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(std::min(255, d[k] + src[k]));
      } else if (c.alpha < 255) {
        for (int k = 0; k < 3; ++k) d[k] = Lerp(d[k], src[k], c.alpha);
      } else {
        std::memcpy(d, src, 4);
      }
    });
    DrawSprite(bg, c.x, c.y, g_pVsFront, 0, 0, c.alpha, 0, 0);
    EXPECT_TRUE(SameScreen(want, g_pVsFront));
  }
}

TEST_F(SpriteDrawTest, Format8LeavesIndexZeroAndWritesAlphaZero) {
  constexpr int kW = 7, kH = 5;
  CSprite* s = Sprite(8, kW, kH, 1, 14);
  s->m_pPalette = MakePalette(15);
  s->m_nBlend = 1;  // 8-bit formats ignore the blend mode
  for (const Place& p : kPlaces) {
    Pattern(g_pVsFront, 6);
    std::vector<uint8_t> want = Snapshot(g_pVsFront);
    ModelRect(want, p.x, p.y, kW, kH, [&](uint8_t* d, int i, int j) {
      const uint8_t index = s->m_pPixels[j * kW + i];
      if (index == 0) return;
      const RGBQUAD& e = s->m_pPalette[index];
      const uint8_t px[4] = {e.rgbBlue, e.rgbGreen, e.rgbRed, 0};
      std::memcpy(d, px, 4);
    });
    DrawSprite(s, p.x, p.y, g_pVsFront, 0, 0, 77, 0, 0);
    EXPECT_TRUE(SameScreen(want, g_pVsFront)) << p.x << "," << p.y;
  }
}

// Format -8 through the alpha table, for each cel of a three-cel button.
TEST_F(SpriteDrawTest, FormatMinus8BlendsThroughTheTableForEachCel) {
  constexpr int kW = 9, kCel = 4;
  auto* b = MakeRecord<CButton>(-8, kW, 3 * kCel, 1, 16);
  b->m_nLastCel = 2;
  b->m_pPalette = MakePalette(17);
  b->m_pAlpha = static_cast<uint8_t*>(std::calloc(kW * 3 * kCel, 1));
  Pattern(b->m_pAlpha, kW * 3 * kCel, 18);
  for (int cel = 0; cel < 3; ++cel)
    for (const Place& p : kPlaces) {
      SCOPED_TRACE(testing::Message() << "cel " << cel << " at " << p.x << "," << p.y);
      Pattern(g_pVsFront, cel + 30);
      std::vector<uint8_t> want = Snapshot(g_pVsFront);
      ModelRect(want, p.x, p.y, kW, kCel, [&](uint8_t* d, int i, int j) {
        const size_t at = size_t{1} * (cel * kCel + j) * kW + i;
        const int a = b->m_pAlpha[at];
        const RGBQUAD& e = b->m_pPalette[b->m_pPixels[at]];
        const uint8_t pal[3] = {e.rgbBlue, e.rgbGreen, e.rgbRed};
        if (a == 0) return;
        for (int c = 0; c < 3; ++c)
          d[c] = a == 255 ? pal[c] : static_cast<uint8_t>(a * pal[c] / 255 + (255 - a) * d[c] / 255);
        d[3] = 0;
      });
      DrawSprite(b, p.x, p.y, g_pVsFront, cel, 2, 128, 0, 0);
      EXPECT_TRUE(SameScreen(want, g_pVsFront));
    }
  FreeRecord(b);
}

// A cel count below one draws the whole picture as one cel; a cel beyond
// the last shows the last.
TEST_F(SpriteDrawTest, CelsAreKeptInsideThePicture) {
  constexpr int kW = 4, kCel = 3;
  CSprite* s = Sprite(24, kW, 2 * kCel, 4, 19);
  struct Case {
    int cel, lastCel, firstRow, rows;
  };
  for (const Case& c : {Case{1, 1, kCel, kCel}, Case{5, 1, kCel, kCel}, Case{-3, 1, 0, kCel}, Case{0, -1, 0, 2 * kCel},
                        Case{2, -7, 0, 2 * kCel}}) {
    SCOPED_TRACE(testing::Message() << "cel " << c.cel << " of last " << c.lastCel);
    Pattern(g_pVsFront, 8);
    std::vector<uint8_t> want = Snapshot(g_pVsFront);
    ModelRect(want, 50, 60, kW, c.rows,
              [&](uint8_t* d, int i, int j) { std::memcpy(d, s->m_pPixels + ((c.firstRow + j) * kW + i) * 4, 4); });
    DrawSprite(s, 50, 60, g_pVsFront, c.cel, c.lastCel, 255, 0, 0);
    EXPECT_TRUE(SameScreen(want, g_pVsFront));
  }
}

// A block shorter than the record says draws only the rows it holds.
TEST_F(SpriteDrawTest, AShortPixelBlockDrawsOnlyItsRows) {
  for (int format : {24, 32, 8, -8}) {
    SCOPED_TRACE(format);
    const int bpp = format == 8 || format == -8 ? 1 : 4;
    CSprite* s = Sprite(format, 4, 2, bpp, 20);
    s->m_nHeight = 50;
    s->m_pPalette = MakePalette(21);
    s->m_pAlpha = static_cast<uint8_t*>(std::calloc(4 * 50, 1));
    std::memset(s->m_pAlpha, 255, 4 * 50);
    Pattern(g_pVsFront, 9);
    DrawSprite(s, 0, 0, g_pVsFront, 0, 0, 255, 0, 0);
    std::vector<uint8_t> shot = Snapshot(g_pVsFront);
    Pattern(g_pVsFront, 9);
    std::vector<uint8_t> untouched = Snapshot(g_pVsFront);
    for (int y = 2; y < 50; ++y) EXPECT_EQ(0, std::memcmp(At(shot, 0, y), At(untouched, 0, y), 16)) << y;
  }
}

// Class 2 draws at the window opacity whatever alpha it is given: 70 % is 178.
TEST_F(SpriteDrawTest, ClassTwoDrawsAtTheWindowOpacity) {
  const int opacity = 70;
  g_SceneCalls.pWindowOpacity = &opacity;
  constexpr int kW = 5, kH = 5;
  CSprite* s = Sprite(32, kW, kH, 4, 22);
  s->m_nClass = 2;
  for (int alpha : {255, 40, 0}) {
    Pattern(g_pVsFront, 10);
    std::vector<uint8_t> want = Snapshot(g_pVsFront);
    ModelRect(want, 3, 4, kW, kH,
              [&](uint8_t* d, int i, int j) { Blend32(d, s->m_pPixels + (j * kW + i) * 4, 0, 178); });
    DrawSprite(s, 3, 4, g_pVsFront, 0, 0, alpha, 0, 0);
    EXPECT_TRUE(SameScreen(want, g_pVsFront)) << alpha;
  }
  // Format 24 takes the same opacity as its constant alpha.
  CSprite* t = Sprite(24, kW, kH, 4, 23);
  t->m_nClass = 2;
  Pattern(g_pVsFront, 11);
  std::vector<uint8_t> want = Snapshot(g_pVsFront);
  ModelRect(want, 3, 4, kW, kH, [&](uint8_t* d, int i, int j) {
    for (int c = 0; c < 3; ++c) d[c] = Lerp(d[c], t->m_pPixels[(j * kW + i) * 4 + c], 178);
  });
  DrawSprite(t, 3, 4, g_pVsFront, 0, 0, 255, 0, 0);
  EXPECT_TRUE(SameScreen(want, g_pVsFront));
}

// Where a draw lands: a class-0 record aimed at the scene with "to base" goes
// to the base screen; a system class, or without "to base", stays.
TEST_F(SpriteDrawTest, ToBaseRoutesNormalSpritesOnly) {
  struct Case {
    int layerClass, toBase;
    VirtualScreen** given;
    VirtualScreen** lands;
  };
  const Case cases[] = {
      {0, 1, &g_pVsScene, &g_pVsBase},  {1, 1, &g_pVsScene, &g_pVsScene},    {0, 0, &g_pVsScene, &g_pVsScene},
      {0, 1, &g_pVsFront, &g_pVsFront}, {-128, 1, &g_pVsScene, &g_pVsScene},
  };
  CSprite* s = Sprite(24, 3, 3, 4, 24);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "class " << c.layerClass << " to base " << c.toBase);
    s->m_nClass = static_cast<int8_t>(c.layerClass);
    VirtualScreen* screens[] = {g_pVsBase, g_pVsScene, g_pVsFront, g_pVsClean};
    for (int i = 0; i < 4; ++i) VsClear(screens[i], 0x010203);
    DrawSprite(s, 0, 0, *c.given, 0, 0, 255, c.toBase, 0);
    for (VirtualScreen* v : screens) EXPECT_EQ(std::memcmp(Px(v, 0, 0), s->m_pPixels, 4) == 0, v == *c.lands);
    EXPECT_EQ(g_pVsPresent, g_pVsFront);  // put back after the draw
  }
}

// A wait button (empty command) is a normal sprite; a window button's command
// gives it a system class and it never reaches the base screen.
TEST_F(SpriteDrawTest, ButtonsTakeTheirClassFromTheCommand) {
  auto* b = MakeRecord<CButton>(24, 3, 3, 4, 25);
  for (const char* command : {"", "automode", "\x83\x5a"}) {
    SCOPED_TRACE(command);
    std::strcpy(b->m_szCommand, command);
    VsClear(g_pVsBase, 0);
    VsClear(g_pVsScene, 0);
    DrawSprite(b, 0, 0, g_pVsScene, 0, 0, 255, 1, 1);
    VirtualScreen* lands = command[0] ? g_pVsScene : g_pVsBase;
    VirtualScreen* other = command[0] ? g_pVsBase : g_pVsScene;
    EXPECT_EQ(0, std::memcmp(Px(lands, 0, 0), b->m_pPixels, 4));
    EXPECT_EQ(Px(other, 0, 0)[0] | Px(other, 0, 0)[1] | Px(other, 0, 0)[2], 0);
  }
  FreeRecord(b);
}

// The animated kinds belong to sprites: a button of such a format draws nothing.
TEST_F(SpriteDrawTest, ButtonsNeverAnimate) {
  for (int format : {1, 2, 3, 5, 0}) {
    auto* b = MakeRecord<CButton>(format, 4, 4, 4, 26);
    Pattern(g_pVsFront, 12);
    const std::vector<uint8_t> want = Snapshot(g_pVsFront);
    DrawSprite(b, 0, 0, g_pVsFront, 0, 0, 255, 0, 0);
    EXPECT_TRUE(SameScreen(want, g_pVsFront)) << format;
    FreeRecord(b);
  }
}

// After the last normal sprite in use, the base screen is carried into the
// scene screen; other draws leave the scene screen alone.
TEST_F(SpriteDrawTest, TheLastNormalSpriteCarriesTheBaseToTheScene) {
  CSprite* bg = Sprite(24, 4, 4, 4, 27);
  CSprite* one = Sprite(24, 4, 4, 4, 28);
  CSprite* unused = Sprite(24, 4, 4, 4, 29);
  unused->m_szName[0] = '\0';
  CSprite* system = Sprite(24, 4, 4, 4, 30);
  system->m_nClass = 1;
  CSprite* odd = Sprite(77, 4, 4, 4, 31);  // a format that draws nothing still carries
  SetList({bg, one, unused, system});
  struct Case {
    CSprite* record;
    VirtualScreen** screen;
    int raster, kind;
    bool carried;
  };
  const Case cases[] = {
      {one, &g_pVsScene, 0, 0, true},  {bg, &g_pVsScene, 0, 0, false}, {system, &g_pVsScene, 0, 0, false},
      // A horizontal wave just started, then stopping, is still too weak to
      // move a row (the waves' own pictures: raster_wave_test).
      {one, &g_pVsFront, 0, 0, false}, {one, &g_pVsScene, 1, 0, true}, {one, &g_pVsScene, 3, 0, true},
      {one, &g_pVsScene, 1, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "raster " << c.raster << " kind " << c.kind);
    m_State.m_nRasterPhase = c.raster;
    m_State.m_nRasterKind = c.kind;
    Pattern(g_pVsBase, 13);
    Pattern(g_pVsScene, 14);
    const std::vector<uint8_t> scene = Snapshot(g_pVsScene);
    DrawSprite(c.record, 0, 0, *c.screen, 0, 0, 255, 1, 1);
    if (c.carried) {
      EXPECT_TRUE(SameScreen(Snapshot(g_pVsBase), g_pVsScene));
    } else if (c.record == system) {
      EXPECT_NE(Snapshot(g_pVsScene), Snapshot(g_pVsBase));
    } else {
      EXPECT_TRUE(SameScreen(scene, g_pVsScene));
    }
  }
  // The background alone is the last normal sprite when nothing else is.
  one->m_szName[0] = '\0';
  m_State.m_nRasterPhase = 0;
  Pattern(g_pVsScene, 15);
  DrawSprite(bg, 0, 0, g_pVsScene, 0, 0, 255, 1, 1);
  EXPECT_TRUE(SameScreen(Snapshot(g_pVsBase), g_pVsScene));
  SetList({odd});
  Pattern(g_pVsScene, 16);
  DrawSprite(odd, 0, 0, g_pVsScene, 0, 0, 255, 1, 1);
  EXPECT_TRUE(SameScreen(Snapshot(g_pVsBase), g_pVsScene));
}

// The 8-bit worker draws a sub-rectangle and hands a 32-bit record on.
TEST_F(SpriteDrawTest, Paletted8AlphaDrawsASubRectangleAndForwards32) {
  constexpr int kW = 10, kH = 8;
  CSprite* s = Sprite(8, kW, kH, 1, 32);
  s->m_pPalette = MakePalette(33);
  struct Rect {
    int sx, sy, w, h, dx, dy;
  };
  for (const Rect& r :
       {Rect{2, 3, 4, 3, 100, 50}, Rect{-2, -1, 6, 4, 0, 0}, Rect{7, 6, 9, 9, 1020, 596}, Rect{1, 1, 5, 5, -3, -2}}) {
    Pattern(g_pVsFront, 17);
    std::vector<uint8_t> want = Snapshot(g_pVsFront);
    ModelRect(want, r.dx, r.dy, r.w, r.h, [&](uint8_t* d, int i, int j) {
      const int x = r.sx + i, y = r.sy + j;
      if (x < 0 || y < 0 || x >= kW || y >= kH) return;
      const uint8_t index = s->m_pPixels[y * kW + x];
      if (index == 0) return;
      const RGBQUAD& e = s->m_pPalette[index];
      d[0] = e.rgbBlue, d[1] = e.rgbGreen, d[2] = e.rgbRed, d[3] = 0;
    });
    DrawPaletted8Alpha(s, r.sx, r.sy, r.w, r.h, r.dx, r.dy, g_pVsFront->m_pBits, 255);
    EXPECT_TRUE(SameScreen(want, g_pVsFront)) << r.sx << "," << r.sy << " -> " << r.dx << "," << r.dy;
  }
  CSprite* t = Sprite(32, kW, kH, 4, 34);
  Pattern(g_pVsFront, 18);
  std::vector<uint8_t> want = Snapshot(g_pVsFront);
  ModelRect(want, 30, 40, 3, 2,
            [&](uint8_t* d, int i, int j) { Blend32(d, t->m_pPixels + ((4 + j) * kW + 5 + i) * 4, 0, 255); });
  DrawPaletted8Alpha(t, 5, 4, 3, 2, 30, 40, g_pVsFront->m_pBits, 255);
  EXPECT_TRUE(SameScreen(want, g_pVsFront));
}

}  // namespace
