// The sprite effects of slot 0 tick by tick on the headless clock: where each
// step draws the sprites (whole screens against a model of the scene), how
// each effect ends, and the queued motions.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "graphics/effects/effect_queue.h"
#include "graphics/effects/frame_effects.h"
#include "graphics/effects/sprite_effect_steps.h"
#include "tests/graphics/scene_fixture.h"

namespace {

constexpr Colour kBack{20, 40, 60, 255};
constexpr Colour kColours[6] = {kBack, {200, 10, 30, 255}, {10, 220, 40, 255}, {90, 30, 240, 255},
                                {250, 250, 5, 255}, {5, 160, 160, 255}};
constexpr int kW = 40, kH = 30;

struct Recorded {
  int finished = 0;
  int pageRedrawn = 0;
  int skipping = 0;
  int windowShown = 1;
  int effectsOff = 0;
};
Recorded s_Calls;

// Where a sprite is drawn in a frame, at what alpha.
struct At {
  int x, y, alpha = 255;
};
// Sprites left out of the map are drawn at their stored place; an empty
// list leaves one out.
using Placement = std::map<int, std::vector<At>>;

Picture Colours(Picture p) {
  for (size_t i = 3; i < p.size(); i += 4) p[i] = 0;
  return p;
}

class SpriteEffectsTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    s_Calls = Recorded{};
    g_SceneCalls.FinishEffect = [] { ++s_Calls.finished; };
    g_SceneCalls.RedrawMessagePage = [] { ++s_Calls.pageRedrawn; };
    g_SceneCalls.IsSkipping = [] { return s_Calls.skipping; };
    g_SceneCalls.IsWindowShown = [] { return s_Calls.windowShown; };
    g_SceneCalls.pEffectsOff = &s_Calls.effectsOff;
    ClearEffectQueue();
    g_nSpriteEffectStep = 0;
    SetPicture(Sprite(0), "bg", 0, 0, kVsWidth, kVsHeight, {kBack});
    Sprite(0).m_nFormat = 24;
    SetPicture(Sprite(1), "one", 100, 100, kW, kH, {kColours[1]});
    SetPicture(Sprite(2), "two", 300, 200, kW, kH, {kColours[2]});
    SetPicture(Sprite(3), "three", 500, 300, kW, kH, {kColours[3]});
    FillScreenPatterns();
    Platform().SetNow(kStart);
  }
  void TearDown() override {
    ClearEffectQueue();
    g_nSpriteEffectStep = 0;
    SceneTest::TearDown();
  }

  // The scene as the model draws it: the background, then the normal sprites
  // in index order (system ones only with `withSystem`).
  Picture Model(const Placement& placed, bool withSystem = false) {
    Picture p = Filled(kBack);
    if (const auto bg = placed.find(0); bg != placed.end()) {
      // A moved background leaves black where it no longer covers.
      p = Filled({0, 0, 0, 0});
      const At a = bg->second.at(0);
      for (int y = std::max(a.y, 0); y < std::min(a.y + kVsHeight, kVsHeight); ++y)
        for (int x = std::max(a.x, 0); x < std::min(a.x + kVsWidth, kVsWidth); ++x)
          std::memcpy(&p[(size_t{kVsWidth} * y + x) * 4], &kBack, 4);
    }
    for (int i = 1; i < 6; ++i) {
      const CSprite& s = Sprite(i);
      if (!s.m_szName[0] || (s.m_nClass != 0 && !withSystem)) continue;
      const auto found = placed.find(i);
      const std::vector<At> ats = found != placed.end() ? found->second : std::vector<At>{{s.m_nX, s.m_nY}};
      for (const At& a : ats) {
        Colour c = kColours[i];
        c.a = static_cast<uint8_t>(a.alpha >= 255 ? 255 : (255 * a.alpha) >> 8);
        BlendRect(p, a.x, a.y, s.m_nWidth, s.m_nHeight, c);
      }
    }
    return Colours(p);
  }
  int Tick(uint32_t elapsed) {
    Platform().SetNow(kStart + elapsed);
    return RunFrameEffects();
  }
  std::string FrontIs(const Picture& want) { return Difference(Colours(Snapshot(g_pVsFront)), want); }
  // A finish shows the composed scene on the clean and front screens.
  void ExpectFinished(const Placement& placed, bool withSystem = false) {
    EXPECT_EQ(s_Calls.finished, 1);
    EXPECT_EQ(g_EffectQueue[0].nCode, 0);
    EXPECT_EQ(g_nSpriteEffectStep, 0);
    const Picture want = Model(placed, withSystem);
    EXPECT_EQ(Difference(Colours(Snapshot(g_pVsScene)), want), "");
    EXPECT_EQ(Difference(Snapshot(g_pVsClean), Snapshot(g_pVsScene)), "");
    EXPECT_EQ(Difference(Snapshot(g_pVsFront), Snapshot(g_pVsScene)), "");
  }

  static constexpr uint32_t kStart = 0xFFFFFE00u;  // across the clock's wrap
  static constexpr int32_t kStartWord = static_cast<int32_t>(kStart);
};

// A slide of 100 pixels over 1000 ms from (200, 150): the sprite moves by
// elapsed * 100 / 1000 and only the slid axis is stored at the end.
TEST_F(SpriteEffectsTest, SlidesMoveByTheElapsedShareOfTheDistance) {
  struct Case {
    int32_t code;
    int dx, dy;  // direction
  } cases[] = {{39, 1, 0}, {40, -1, 0}, {41, 0, 1}, {42, 0, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    s_Calls.finished = 0;
    Sprite(2).m_nX = 300, Sprite(2).m_nY = 200;
    SetEffect(c.code, 2, 200, 150, 100, 1000, kStartWord);
    for (uint32_t t : {0u, 250u, 500u, 999u}) {
      SCOPED_TRACE(t);
      const int d = static_cast<int>(t * 100 / 1000);
      EXPECT_EQ(Tick(t), 1);
      EXPECT_EQ(FrontIs(Model({{2, {{200 + c.dx * d, 150 + c.dy * d}}}})), "");
      EXPECT_EQ(s_Calls.finished, 0);
    }
    EXPECT_EQ(Tick(1000), 1);
    const int endX = 200 + c.dx * 100, endY = 150 + c.dy * 100;
    EXPECT_EQ(Sprite(2).m_nX, c.dx ? endX : 300);
    EXPECT_EQ(Sprite(2).m_nY, c.dy ? endY : 200);
    // The scene holds the sprite where the slide ended, whatever was stored.
    ExpectFinished({{2, {{endX, endY}}}});
  }
}

TEST_F(SpriteEffectsTest, MovesAndFadesByTheElapsedTime) {
  struct Frame {
    uint32_t t;
    std::vector<At> at;
  };
  struct Case {
    const char* what;
    int32_t code;
    int32_t p4, p5;
    std::vector<Frame> frames;
    bool hidden;
    int endX, endY;
  } cases[] = {
      {"move", 43, 100, -50, {{0, {{200, 150}}}, {500, {{250, 125}}}, {990, {{299, 101}}}}, false, 300, 100},
      {"fade in while moving", 44, 100, -50, {{500, {{250, 125, 127}}}, {996, {{299, 101, 253}}}}, false, 300, 100},
      {"fade out while moving", 45, -60, 20, {{0, {{200, 150, 255}}}, {500, {{170, 160, 128}}}, {996, {{141, 169, 2}}}},
       true, 140, 170},
      {"copies converge while fading in", 46, 40, 0, {{0, {{240, 150, 0}, {160, 150, 0}}}, {500, {{220, 150, 127}, {180, 150, 127}}}},
       false, 200, 150},
      {"copies part while fading out", 47, 40, 0, {{250, {{210, 150, 192}, {190, 150, 192}}}, {750, {{230, 150, 64}, {170, 150, 64}}}},
       true, 200, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s_Calls.finished = 0;
    std::strcpy(Sprite(2).m_szName, "two");
    Sprite(2).m_nX = 200, Sprite(2).m_nY = 150;
    SetEffect(c.code, 2, 200, 150, c.p4, c.p5, 1000, kStartWord);
    for (const Frame& f : c.frames) {
      SCOPED_TRACE(f.t);
      EXPECT_EQ(Tick(f.t), 1);
      EXPECT_EQ(FrontIs(Model({{2, f.at}})), "");
    }
    EXPECT_EQ(s_Calls.finished, 0);
    EXPECT_EQ(Tick(1000), 1);
    EXPECT_EQ(Sprite(2).m_szName[0] == 0, c.hidden);
    EXPECT_EQ(Sprite(2).m_nX, c.endX);
    EXPECT_EQ(Sprite(2).m_nY, c.endY);
    ExpectFinished({});
  }
}

struct Off {
  int dx, dy;
};

// Shake 48 on sprite 2 draws it at x - 8, x + 8, ... over six ticks, then at x;
// for -1 the background and every normal sprite shake. The message page goes
// back over every step and over the finish.
TEST_F(SpriteEffectsTest, ShakesStepOncePerTick) {
  struct Case {
    int32_t code, sprite;
    std::vector<Off> steps;
  } cases[] = {
      {48, 2, {{-8, 0}, {8, 0}, {-8, 0}, {8, 0}, {-8, 0}, {8, 0}}},
      {49, 1, {{0, -8}, {0, 8}, {0, -8}, {0, 8}, {0, -8}, {0, 8}}},
      {50, -1, {{0, 8}, {8, 0}, {0, -8}, {-8, 0}}},
      {51, 3, {{0, 8}, {-8, 0}, {0, -8}, {8, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    s_Calls.finished = s_Calls.pageRedrawn = 0;
    SetEffect(c.code, c.sprite);
    for (size_t k = 0; k < c.steps.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(Tick(33 * k), 1);
      Placement placed;
      for (int i = 0; i < 4; ++i)
        if (c.sprite == -1 || c.sprite == i)
          placed[i] = {{Sprite(i).m_nX + c.steps[k].dx, Sprite(i).m_nY + c.steps[k].dy}};
      EXPECT_EQ(FrontIs(Model(placed)), "");
      EXPECT_EQ(Difference(Snapshot(g_pVsFront), Snapshot(g_pVsScene)), "");
      EXPECT_EQ(s_Calls.pageRedrawn, static_cast<int>(k + 1));
    }
    EXPECT_EQ(s_Calls.finished, 0);
    EXPECT_EQ(Tick(33 * c.steps.size()), 1);
    ExpectFinished({});
    EXPECT_EQ(s_Calls.pageRedrawn, static_cast<int>(c.steps.size() + 1));
  }
}

// A shake step sets every pixel of the front, scene and base screens: where
// no sprite lands they are black, whatever they held, with a background that
// leaves most of the screen and with no normal sprite to carry the base over
// the scene.
TEST_F(SpriteEffectsTest, ShakeStepsClearWhatNoSpriteCovers) {
  struct Case {
    const char* name;
    int backgroundFormat, spriteClass;
  } const cases[] = {{"32-bit background", 32, 0}, {"system sprites only", 24, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::free(Sprite(0).m_pPixels);  // the background the fixture or the last case set
    SetPicture(Sprite(0), "bg", 0, 0, 200, 100, {kBack});
    Sprite(0).m_nFormat = static_cast<int8_t>(c.backgroundFormat);
    for (int i = 0; i < 4; ++i) Sprite(i).m_nClass = static_cast<int8_t>(c.spriteClass);
    FillScreenPatterns();
    SetEffect(48, -1);
    EXPECT_EQ(Tick(0), 1);
    for (const VirtualScreen* screen : {g_pVsFront, g_pVsScene, g_pVsBase}) {
      const Picture shot = Colours(Snapshot(screen));
      for (const auto& [x, y] : {std::pair{900, 500}, std::pair{1023, 0}, std::pair{0, 599}}) {
        const uint8_t* p = &shot[(size_t{kVsWidth} * y + x) * 4];
        EXPECT_EQ(p[0] | p[1] | p[2], 0) << x << ", " << y;
      }
    }
    ClearEffectQueue();
    g_nSpriteEffectStep = 0;
  }
}

// Amplitudes (10, 4) over 10 steps: offsets 10, 9, 8, ... in x and 4, 3.6
// (3), 3.2 (3), 2.8 (2), 2.4 (2) in y, signs (-, -), (+, -), (-, +), (+, +);
// mode 1 turns the signs from sprite to sprite. The quake ends once its time
// is up even with steps left.
TEST_F(SpriteEffectsTest, QuakesDieDownStepByStep) {
  const std::vector<Off> offsets = {{-10, -4}, {9, -3}, {-8, 3}, {7, 2}, {-6, -2}};
  const Off turns[4] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  for (int32_t code : {52, 53}) {
    for (int32_t sprite : {2, -1}) {
      SCOPED_TRACE(testing::Message() << code << " sprite " << sprite);
      s_Calls.finished = 0;
      SetEffect(code, sprite, 10, 4, 10, 330, kStartWord);
      for (size_t k = 0; k < offsets.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(Tick(33 * k), 1);
        Placement placed;
        for (int i = 0; i < 4; ++i) {
          if (sprite != -1 && sprite != i) continue;
          const Off turn = code == 53 ? turns[i] : Off{1, 1};
          placed[i] = {{Sprite(i).m_nX + turn.dx * offsets[k].dx, Sprite(i).m_nY + turn.dy * offsets[k].dy}};
        }
        EXPECT_EQ(FrontIs(Model(placed)), "");
      }
      EXPECT_EQ(Tick(330), 1) << "at the duration a step still draws";
      EXPECT_EQ(s_Calls.finished, 0);
      EXPECT_EQ(Tick(331), 1);
      ExpectFinished({});
    }
  }
}

// Nearest-neighbour rows and columns: entry i of n over s from s0 is
// trunc(i * s / n + 0.5) + s0 in single precision.
int Nearest(int i, int n, int s, int s0) { return static_cast<int>(static_cast<float>(i) * s / n + 0.5f) + s0; }

Picture Stretched(const Picture& from, int sx, int sy, int sw, int sh) {
  Picture out(kScreenBytes);
  for (int y = 0; y < kVsHeight; ++y)
    for (int x = 0; x < kVsWidth; ++x)
      std::memcpy(&out[(size_t{kVsWidth} * y + x) * 4],
                  &from[(size_t{kVsWidth} * Nearest(y, kVsHeight, sh, sy) + Nearest(x, kVsWidth, sw, sx)) * 4], 4);
  return out;
}

// Code 63 over the whole scene: what lies under the first system sprite of
// class 1 or 2 is stretched from the part the offset leaves; from that sprite
// on every sprite is drawn onto the stretch, system ones unshaken, normal ones
// shaken.
TEST_F(SpriteEffectsTest, StretchingQuakeKeepsSystemSpritesStill) {
  SetPicture(Sprite(4), "sys", 600, 400, kW, kH, {kColours[4]});
  const std::vector<Off> offsets = {{-10, -4}, {9, -3}};
  // The first one after the normal sprites, then before two of them.
  for (int first : {4, 1}) {
    SCOPED_TRACE(first);
    Sprite(first).m_nClass = first == 4 ? 1 : 2;
    SetEffect(63, -1, 10, 4, 10, 330, kStartWord);
    for (size_t k = 0; k < offsets.size(); ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(Tick(33 * k), 1);
      const Off o = offsets[k];
      Picture under = Filled(kBack);
      for (int i = 1; i < first; ++i) BlendRect(under, Sprite(i).m_nX, Sprite(i).m_nY, kW, kH, kColours[i]);
      const int cutX = 2 * std::abs(o.dx), cutY = 2 * std::abs(o.dy);
      Picture want = Stretched(under, o.dx >= 0 ? cutX : 0, o.dy >= 0 ? cutY : 0, kVsWidth - cutX, kVsHeight - cutY);
      for (int i = first; i < 5; ++i) {
        const Off d = Sprite(i).m_nClass == 0 ? o : Off{0, 0};
        BlendRect(want, Sprite(i).m_nX + d.dx, Sprite(i).m_nY + d.dy, kW, kH, kColours[i]);
      }
      EXPECT_EQ(FrontIs(Colours(want)), "");
    }
    if (first != 4) continue;
    s_Calls.skipping = 1;
    EXPECT_EQ(Tick(66), 1);
    ExpectFinished({}, true);
    s_Calls.skipping = 0;
  }
}

// The base screen with every pixel telling its own column and row.
void FillCoordinates(VirtualScreen* screen) {
  for (int y = 0; y < kVsHeight; ++y)
    for (int x = 0; x < kVsWidth; ++x) {
      uint8_t* p = screen->m_pBits + (size_t{kVsWidth} * y + x) * 4;
      p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(x >> 8), p[2] = static_cast<uint8_t>(y);
      p[3] = static_cast<uint8_t>(y >> 8);
    }
}
Picture CoordinatesPicture() {
  Picture p(kScreenBytes);
  for (int y = 0; y < kVsHeight; ++y)
    for (int x = 0; x < kVsWidth; ++x) {
      uint8_t* d = &p[(size_t{kVsWidth} * y + x) * 4];
      d[0] = static_cast<uint8_t>(x), d[1] = static_cast<uint8_t>(x >> 8), d[2] = static_cast<uint8_t>(y);
      d[3] = static_cast<uint8_t>(y >> 8);
    }
  return p;
}

// Pattern 54 over the whole picture: at step 8 (q = 8) the top 300 rows are
// black and the middle half of the width is squeezed into the lower 300; at
// step 15 (q = 1) it is almost back. The sixteenth tick composes the scene.
TEST_F(SpriteEffectsTest, ZoomFoldOfTheWholePicture) {
  FillCoordinates(g_pVsBase);
  const Picture base = CoordinatesPicture();
  SetEffect(54, -1);
  for (int step = 0; step < 16; ++step) {
    FillPattern(g_pVsFront, 7);
    EXPECT_EQ(Tick(33 * step), 1);
    const int q = step <= 8 ? step : 16 - step;
    if (q != 8 && q != 1 && q != 0) continue;
    SCOPED_TRACE(step);
    const int a = 64 * q, b = 300 * q / 8;
    Picture want = Snapshot(g_pVsFront);
    for (int y = 0; y < kVsHeight; ++y)
      for (int x = 0; x < kVsWidth; ++x) {
        uint8_t* d = &want[(size_t{kVsWidth} * y + x) * 4];
        if (y < b) {
          std::memset(d, 0, 4);
          continue;
        }
        const int sx = Nearest(x, kVsWidth, kVsWidth - a, a / 2), sy = Nearest(y - b, kVsHeight - b, kVsHeight, 0);
        std::memcpy(d, &base[(size_t{kVsWidth} * sy + sx) * 4], 3);
      }
    EXPECT_EQ(Difference(Snapshot(g_pVsFront), want), "");
  }
  EXPECT_EQ(s_Calls.finished, 0);
  EXPECT_EQ(Tick(33 * 16), 1);
  ExpectFinished({});
}

// One sprite folded: the others stay, the sprite's rectangle changes by the
// pattern (58 at q = 8 doubles its height upward; 60 widens it by half).
TEST_F(SpriteEffectsTest, ZoomFoldOfOneSprite) {
  struct Case {
    int32_t code;
    int x, y, w, h;  // at q = 8 from (300, 200, 40, 30)
  } cases[] = {{58, 300, 185, 40, 45}, {60, 300, 200, 60, 30}, {54, 280, 215, 80, 15}, {57, 320, 185, 20, 60}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    s_Calls.finished = 0;
    SetEffect(c.code, 2);
    for (int step = 0; step <= 8; ++step) Tick(33 * step);
    // The model stretches a one-coloured sprite: only its rectangle counts.
    Picture want = Model({{2, {}}});
    BlendRect(want, c.x, c.y, c.w, c.h, kColours[2]);
    EXPECT_EQ(FrontIs(Colours(want)), "");
    for (int step = 9; step <= 16; ++step) Tick(33 * step);
    ExpectFinished({});
  }
}

// Row shift at step s: on row y the columns [944 - y, 1024) stay; left of
// them row y - D from column D, D = 37 min(s, 7), black above row D.
TEST_F(SpriteEffectsTest, RowShiftMovesRowsDownAndLeft) {
  FillCoordinates(g_pVsBase);
  const Picture base = CoordinatesPicture();
  SetEffect(62);
  for (int step = 0; step < 16; ++step) {
    SCOPED_TRACE(step);
    FillPattern(g_pVsFront, step);
    EXPECT_EQ(Tick(33 * step), 1);
    const int d = step == 0 ? 0 : 37 * std::min(step, 7);
    Picture want(kScreenBytes);
    for (int y = 0; y < kVsHeight; ++y)
      for (int x = 0; x < kVsWidth; ++x) {
        uint8_t* p = &want[(size_t{kVsWidth} * y + x) * 4];
        if (x >= 944 - y) std::memcpy(p, &base[(size_t{kVsWidth} * y + x) * 4], 4);
        else if (y >= d) std::memcpy(p, &base[(size_t{kVsWidth} * (y - d) + x + d) * 4], 4);
      }
    EXPECT_EQ(Difference(Snapshot(g_pVsFront), want), "");
  }
  EXPECT_EQ(Tick(33 * 16), 1);
  ExpectFinished({});
}

// The rotation draws only inside the sprite's rectangle, turns it (at a
// half turn it is upside down about its centre) and ends with it hidden.
TEST_F(SpriteEffectsTest, RotationTurnsHalfACircleAndHides) {
  // Top half of the sprite one colour, bottom half another.
  CSprite& s = Sprite(2);
  for (int y = kH / 2; y < kH; ++y)
    for (int x = 0; x < kW; ++x) std::memcpy(s.m_pPixels + (size_t{kW} * y + x) * 4, &kColours[4], 4);
  for (int32_t direction : {0, 1}) {
    SCOPED_TRACE(direction);
    s_Calls.finished = 0;
    std::strcpy(s.m_szName, "two");
    s.m_nX = 300, s.m_nY = 200;
    SetEffect(64, 2, kW / 2, kH / 2, 1000, kStartWord, direction);
    // A quarter turn (a = 128, about 90 degrees) tells the directions apart:
    // the positive angle brings the bottom colour to the left of the centre.
    EXPECT_EQ(Tick(502), 1);
    {
      const Picture quarter = Colours(Snapshot(g_pVsFront));
      const uint8_t* left = &quarter[(size_t{kVsWidth} * 215 + 312) * 4];
      const uint8_t* right = &quarter[(size_t{kVsWidth} * 215 + 328) * 4];
      EXPECT_EQ(left[0] > 200, direction == 1);
      EXPECT_EQ(right[0] > 200, direction == 0);
      EXPECT_EQ(left[0] < 100, direction == 0);
      EXPECT_EQ(right[0] < 100, direction == 1);
    }
    EXPECT_EQ(Tick(999), 1);  // a = 254: all but turned over
    const Picture front = Colours(Snapshot(g_pVsFront));
    Picture outside = Model({{2, {}}});
    // Outside the sprite's rectangle nothing differs from the scene without it.
    for (int y = 200; y < 200 + kH; ++y)
      std::memcpy(&outside[(size_t{kVsWidth} * y + 300) * 4], &front[(size_t{kVsWidth} * y + 300) * 4], 4 * kW);
    EXPECT_EQ(Difference(front, outside), "");
    // Turned over: the bottom colour now shows near the top.
    const uint8_t* nearTop = &front[(size_t{kVsWidth} * 203 + 320) * 4];
    const uint8_t* nearBottom = &front[(size_t{kVsWidth} * 226 + 320) * 4];
    EXPECT_GT(nearTop[0], 200);
    EXPECT_LT(nearBottom[0], 100);
    EXPECT_EQ(Tick(1000), 1);
    EXPECT_EQ(s.m_szName[0], 0);
    ExpectFinished({});
  }
}

// Motions queued for sprites 1 and 3 run together under code 66, fading in,
// and stop at their end positions; a queued code 70 hides its sprite.
TEST_F(SpriteEffectsTest, QueuedMotionsRunTogether) {
  struct Case {
    int32_t run;
    int32_t secondCode;
    int alphaAt500;
    bool secondHidden;
  } cases[] = {{65, 68, 255, false}, {66, 69, 127, false}, {67, 70, 128, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.run);
    s_Calls.finished = 0;
    std::strcpy(Sprite(3).m_szName, "three");
    Sprite(1).m_nX = Sprite(1).m_nY = 100;
    Sprite(3).m_nX = 500, Sprite(3).m_nY = 300;
    ClearEffectQueue();
    QueueEffect(68, 1, 100, 100, 300, 0);
    QueueEffect(c.secondCode, 3, 500, 300, 400, 500);
    QueueEffect(68, 1, 0, 0, 0, 0);  // a later motion of the same sprite is not run
    g_EffectQueue[0] = EffectSlot{c.run, {1000, kStartWord}, {}};
    EXPECT_EQ(Tick(500), 1);
    EXPECT_EQ(FrontIs(Model({{1, {{200, 50, c.alphaAt500}}}, {3, {{450, 400, c.alphaAt500}}}})), "");
    EXPECT_EQ(s_Calls.finished, 0);
    EXPECT_EQ(Tick(1000), 1);
    EXPECT_EQ(Sprite(1).m_nX, 300);
    EXPECT_EQ(Sprite(1).m_nY, 0);
    EXPECT_EQ(Sprite(3).m_szName[0] == 0, c.secondHidden);
    EXPECT_EQ(Sprite(3).m_nX, c.secondHidden ? 500 : 400);
    ExpectFinished({});
    for (const EffectSlot& slot : g_EffectQueue) EXPECT_EQ(slot.nCode, 0) << "the whole queue is emptied";
  }
}

// Skipping, effects off, a duration of 0 or below and a negative slide
// distance end every sprite effect on its first tick, at its end state.
TEST_F(SpriteEffectsTest, EffectsEndAtOnceWhenCutShort) {
  struct Case {
    const char* what;
    EffectSlot slot;
    int skipping, off;
    Placement end;  // where the scene shows sprite 2, when not where it is stored
    bool hidden;
  } cases[] = {
      {"slide skipped", {39, {2, 200, 150, 100, 1000, kStartWord}, {}}, 8, 0, {{2, {{300, 150}}}}, false},
      // The full distance, the other way.
      {"slide of a negative distance", {40, {2, 200, 150, -100, 1000, kStartWord}, {}}, 0, 0, {{2, {{300, 150}}}}, false},
      {"slide of no time", {41, {2, 200, 150, 100, 0, kStartWord}, {}}, 0, 0, {{2, {{200, 250}}}}, false},
      {"move with effects off", {43, {2, 300, 200, 50, 60, 1000, kStartWord}, {}}, 0, 1, {}, false},
      {"fade of a negative time", {45, {2, 300, 200, 50, 60, -5, kStartWord}, {}}, 0, 0, {}, true},
      {"double fade of no time", {46, {2, 300, 200, 40, 0, 0, kStartWord}, {}}, 0, 0, {}, false},
      {"shake skipped", {50, {-1}, {}}, 4, 0, {}, false},
      {"quake of no time", {52, {-1, 10, 4, 10, 0, kStartWord}, {}}, 0, 0, {}, false},
      {"quake of no steps", {53, {2, 10, 4, 0, 330, kStartWord}, {}}, 0, 0, {}, false},
      {"fold skipped", {55, {-1}, {}}, 8, 0, {}, false},
      {"row shift with effects off", {62, {}, {}}, 0, 1, {}, false},
      {"rotation of no time", {64, {2, 20, 15, 0, kStartWord, 1}, {}}, 0, 0, {}, true},
      {"motions of a negative time", {66, {-1000, kStartWord}, {}}, 0, 0, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s_Calls = Recorded{};
    s_Calls.skipping = c.skipping, s_Calls.effectsOff = c.off;
    std::strcpy(Sprite(2).m_szName, "two");
    Sprite(2).m_nX = 300, Sprite(2).m_nY = 200;
    g_EffectQueue[0] = c.slot;
    EXPECT_EQ(Tick(0), 1);
    EXPECT_EQ(Sprite(2).m_szName[0] == 0, c.hidden);
    ExpectFinished(c.end);
  }
}

}  // namespace
