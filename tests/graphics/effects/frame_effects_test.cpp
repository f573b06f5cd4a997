// The per-tick run of the effect queue: the cut, the per-tick redraw, the
// fades, the finishes the transitions share and the page clear's hand-off,
// checked on the screens' pixels with the message system's calls recorded.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "app/app_base.h"
#include "graphics/effects/effect_queue.h"
#include "graphics/effects/frame_effects.h"
#include "scenario/message/msg_system.h"
#include "scenario/message/pending.h"
#include "tests/app/app_test_fixture.h"
#include "tests/graphics/scene_fixture.h"

namespace {

// What the effect runners asked of the message system.
struct Recorded {
  int finished = 0;      // FinishEffect
  int layerRestored = 0;  // RestoreMessageLayer
  int pageRedrawn = 0;   // RedrawMessagePage
  std::vector<int> pageClears;
  std::vector<int32_t> loadFade;  // pending, no-prompt flag
  int skipping = 0;
  int windowShown = 0;
  int effectsOff = 0;
};
Recorded s_Calls;

void RecordCalls() {
  s_Calls = Recorded{};
  g_SceneCalls.FinishEffect = [] { ++s_Calls.finished; };
  g_SceneCalls.RestoreMessageLayer = [] { ++s_Calls.layerRestored; };
  g_SceneCalls.RedrawMessagePage = [] { ++s_Calls.pageRedrawn; };
  g_SceneCalls.PageClear = [](int code) { s_Calls.pageClears.push_back(code); };
  g_SceneCalls.FinishLoadFade = [](int32_t pending, int32_t noPromptEnd) { s_Calls.loadFade = {pending, noPromptEnd}; };
  g_SceneCalls.IsSkipping = [] { return s_Calls.skipping; };
  g_SceneCalls.IsWindowShown = [] { return s_Calls.windowShown; };
  g_SceneCalls.pEffectsOff = &s_Calls.effectsOff;
}

class FrameEffectsTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    RecordCalls();
    ClearEffectQueue();
    FillScreenPatterns();
  }
  void TearDown() override {
    ClearEffectQueue();
    SceneTest::TearDown();
  }
  // Slot 1 holds a queued motion, so a pop shows.
  static void QueueMotion() { g_EffectQueue[1] = EffectSlot{68, {1, 2, 3}, {}}; }
  static bool Popped() { return g_EffectQueue[0].nCode == 68 && g_EffectQueue[1].nCode == 0; }
  static Picture Shifted(const Picture& p, int by) {
    Picture out = p;
    for (size_t i = 0; i < out.size(); i += 4)
      for (int c = 0; c < 3; ++c) out[i + c] = static_cast<uint8_t>(std::clamp(p[i + c] + by, 0, 255));
    return out;
  }
  // Alpha is not significant in the fades' frames.
  static Picture Colours(Picture p) {
    for (size_t i = 3; i < p.size(); i += 4) p[i] = 0;
    return p;
  }
};

TEST_F(FrameEffectsTest, CutCopiesTheSceneAndReleasesTheWait) {
  for (int shown : {0, 1}) {
    SCOPED_TRACE(shown);
    s_Calls.finished = s_Calls.pageRedrawn = 0;
    s_Calls.windowShown = shown;
    FillPattern(g_pVsScene, 10 + shown);
    const Picture scene = Snapshot(g_pVsScene), base = Snapshot(g_pVsBase);
    SetEffect(5, 0, 0, 1024, 600);
    QueueMotion();
    EXPECT_EQ(RunFrameEffects(), 1);
    EXPECT_EQ(Difference(Snapshot(g_pVsClean), scene), "");
    EXPECT_EQ(Difference(Snapshot(g_pVsFront), scene), "");
    EXPECT_EQ(Difference(Snapshot(g_pVsBase), base), "");
    EXPECT_TRUE(Popped());
    EXPECT_EQ(s_Calls.finished, 1);
    EXPECT_EQ(s_Calls.pageRedrawn, shown) << "the page goes back over a shown window";
  }
}

// The redraw rests on a screen out, a held scene, and a scene where nothing
// moves; the codes without a runner change nothing either.
TEST_F(FrameEffectsTest, NothingMovesNothingIsDrawn) {
  struct Case {
    const char* what;
    int32_t code;
    int screenOut, held, raster;
  } cases[] = {
      {"still scene", 0, 0, 0, 0},        {"still scene while typing", 75, 0, 0, 0},
      {"black-out", 0, 1, 0, 1},          {"white-out", 75, 2, 0, 1},
      {"held picture", 0, 0, 1, 1},       {"a shown gauge", 76, 0, 0, 1},
      {"no runner", 3, 0, 0, 1},          {"no runner", 38, 0, 0, 1},
      {"no runner", 79, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    m_State.m_nScreenOut = c.screenOut;
    m_State.m_bSceneHeld = c.held;
    m_State.m_nRasterPhase = c.raster;
    SetEffect(c.code, 7);
    const Picture scene = Snapshot(g_pVsScene), front = Snapshot(g_pVsFront), clean = Snapshot(g_pVsClean);
    EXPECT_EQ(RunFrameEffects(), 0);
    EXPECT_EQ(Difference(Snapshot(g_pVsScene), scene), "");
    EXPECT_EQ(Difference(Snapshot(g_pVsFront), front), "");
    EXPECT_EQ(Difference(Snapshot(g_pVsClean), clean), "");
    EXPECT_EQ(g_EffectQueue[0].nCode, c.code);
    EXPECT_EQ(s_Calls.layerRestored, 0);
    EXPECT_EQ(s_Calls.finished, 0);
  }
}

// Only the still formats keep the scene at rest; a sprite of any other
// format in use counts as animated, out of use it counts for nothing.
TEST_F(FrameEffectsTest, AnyFormatButTheStillOnesIsAnimated) {
  struct Case {
    int8_t format;
    int any, kind2, kind1, kind3;
  } cases[] = {
      {8, 0, 0, 0, 0}, {-8, 0, 0, 0, 0}, {24, 0, 0, 0, 0}, {32, 0, 0, 0, 0}, {1, 1, 0, 1, 0},
      {2, 1, 1, 0, 0}, {3, 1, 0, 0, 1},  {0, 1, 0, 0, 0},  {4, 1, 0, 0, 0},  {16, 1, 0, 0, 0},
  };
  SetPicture(Sprite(0), "bg", 0, 0, 8, 8, {{1, 2, 3, 255}});
  SetPicture(Sprite(2), "two", 0, 0, 8, 8, {{1, 2, 3, 255}});
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.format));
    Sprite(2).m_nFormat = c.format;
    EXPECT_EQ(HasAnimatedSprite(-1), c.any);
    EXPECT_EQ(HasAnimatedSprite(-2), c.kind2);
    EXPECT_EQ(HasAnimatedSprite(-3), c.kind1);
    EXPECT_EQ(HasAnimatedSprite(-4), c.kind3);
    EXPECT_EQ(HasAnimatedSprite(2), c.any);
    EXPECT_EQ(HasAnimatedSprite(0), 0);
    Sprite(2).m_szName[0] = 0;
    EXPECT_EQ(HasAnimatedSprite(-1), 0);
    EXPECT_EQ(HasAnimatedSprite(2), 0);
    Sprite(2).m_szName[0] = 't';
  }
  EXPECT_EQ(HasAnimatedSprite(6), 0) << "past the list";
  EXPECT_EQ(HasAnimatedSprite(-5), 0);
}

// A running raster wave or overlay keeps the scene moving: the base is carried
// into the scene, system sprites go over it while the window is shown, the
// scene goes to the front and the message layer over that.
TEST_F(FrameEffectsTest, PerTickRedrawOfAMovingScene) {
  constexpr Colour kSystem{40, 80, 120, 255};
  SetPicture(Sprite(3), "sys", 100, 100, 50, 40, {kSystem});
  Sprite(3).m_nClass = 1;
  struct Case {
    const char* what;
    int32_t code;
    int raster, fall, filter, shown;
  } cases[] = {
      {"raster wave", 0, 1, 0, 0, 0},       {"falling particles", 1, 0, 1, 0, 1},
      {"filter picture", 72, 0, 0, 2, 1},   {"typing", 75, 3, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s_Calls.layerRestored = 0;
    s_Calls.windowShown = c.shown;
    m_State.m_nRasterPhase = c.raster;
    m_State.m_Fall.m_nState = c.fall;
    m_State.m_Filter.m_nState = c.filter;
    FillPattern(g_pVsBase, 20);
    g_EffectQueue[0].nCode = c.code;
    g_EffectQueue[0].p[0] = 100000;  // a long fade: only its redraw is looked at here
    g_EffectQueue[0].p[1] = static_cast<int32_t>(Platform().Now());
    Picture want = Snapshot(g_pVsBase);
    if (c.shown) BlendRect(want, 100, 100, 50, 40, kSystem);
    const int changed = RunFrameEffects();
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Difference(Snapshot(g_pVsScene), want), "");
    if (c.code < 71) {
      EXPECT_EQ(Difference(Snapshot(g_pVsFront), want), "");
    }
    EXPECT_EQ(s_Calls.layerRestored, 1);
  }
  m_State.m_Fall.m_nState = m_State.m_Filter.m_nState = 0;
}

// The wait buttons stay over the moving scene: the per-tick redraw lays them
// where the composition does, over the carried base screen and its overlays
// and under the system sprites, each in the look the player's cursor gave
// it, still or animated; a hidden one is left out.
TEST_F(FrameEffectsTest, PerTickRedrawKeepsTheWaitButtonsInTheirLooks) {
  constexpr Colour kSystem{40, 80, 120, 255};
  const std::vector<Colour> looks = {{10, 20, 30, 255}, {250, 250, 250, 200}, {90, 10, 200, 128}};
  SetPicture(Sprite(3), "sys", 330, 260, 50, 40, {kSystem});
  Sprite(3).m_nClass = 1;
  s_Calls.windowShown = 1;
  SetPicture(Button(0), "b0", 300, 250, 120, 40, looks);
  SetPicture(Button(1), "b1", 600, 250, 120, 40, looks);
  Button(1).m_nCel = kButtonHidden;
  for (bool animated : {false, true}) {
    if (animated) {
      // A normal sprite of a format that counts as animated and draws nothing.
      SetPicture(Sprite(2), "moving", 0, 0, 8, 8, {kSystem});
      Sprite(2).m_nFormat = 0;
    }
    for (int8_t look = 0; look < 3; ++look) {
      SCOPED_TRACE(testing::Message() << (animated ? "animated" : "still") << " look " << int{look});
      Button(0).m_nCel = look;
      m_State.m_Fall.m_nState = 1;  // the particles fall: the scene moves
      FillPattern(g_pVsBase, 20);
      FillPattern(g_pVsScene, 21);
      Picture want = Snapshot(g_pVsBase);
      BlendRect(want, 300, 250, 120, 40, looks[look]);
      BlendRect(want, 330, 260, 50, 40, kSystem);
      EXPECT_EQ(RunFrameEffects(), 1);
      EXPECT_EQ(Difference(Snapshot(g_pVsScene), want), "");
      EXPECT_EQ(Button(0).m_nCel, look);
      EXPECT_EQ(Button(1).m_nCel, kButtonHidden);
    }
  }
  m_State.m_Fall.m_nState = 0;
}

// Without a background or a normal sprite there is no carry step: under an
// animated system sprite the per-tick redraw lays the fill colour, the wait
// buttons and the falling snow over them, as the whole composition does.
TEST_F(FrameEffectsTest, PerTickRedrawOfASystemSpriteAloneDrawsWhatTheCompositionDraws) {
  constexpr Colour kSystem{40, 80, 120, 255};
  const std::vector<Colour> looks = {{10, 20, 30, 255}, {250, 250, 250, 200}, {90, 10, 200, 128}};
  ASSERT_EQ(m_State.m_Fall.Init(&s_Calls.effectsOff), 1);
  m_State.m_Fall.Start(CFall::kSnow);
  g_dwFillColor = 0x00304050;
  s_Calls.windowShown = 1;
  SetPicture(Sprite(3), "lamp", 0, 0, 8, 8, {kSystem});
  Sprite(3).m_nClass = 1;
  Sprite(3).m_nFormat = 0;  // counts as animated and draws nothing
  SetPicture(Sprite(4), "sys", 330, 260, 50, 40, {kSystem});
  Sprite(4).m_nClass = 1;
  SetPicture(Button(0), "b0", 300, 160, 200, 120, looks);
  SetPicture(Button(1), "b1", 300, 300, 200, 120, looks);
  for (int tick = 0; tick < 3; ++tick) {
    SCOPED_TRACE(tick);
    const std::vector<FallParticle> particles = m_State.m_Fall.m_Particles;
    ComposeScene(1);
    const Picture composed = Snapshot(g_pVsScene);
    m_State.m_Fall.m_Particles = particles;
    FillPattern(g_pVsScene, 21);
    EXPECT_EQ(RunFrameEffects(), 1);
    EXPECT_EQ(Difference(Snapshot(g_pVsScene), composed), "");
    EXPECT_NE(m_State.m_Fall.m_Particles[0].y, particles[0].y) << "the snow falls";
  }
  m_State.m_Fall.Free();
  m_State.m_Fall.m_nState = 0;
}

// A caption comes out of the per-tick redraw as the composition drew it.
TEST_F(FrameEffectsTest, PerTickRedrawDrawsTheCaptionsAsTheCompositionDoes) {
  VsCreateFont(g_pVsFront, Sjis(u8"ＭＳ ゴシック").c_str(), 24);
  if (!g_pVsFront->m_hFont) GTEST_SKIP() << "no Japanese face installed";
  const COLORREF text = 0x00C0FFEE, shadow = 0x02000000;
  g_SceneCalls.pTextColour = &text;
  g_SceneCalls.pShadowColour = &shadow;
  SetPicture(Button(0), "btn", 200, 100, 160, 40, {{10, 20, 30, 255}, {250, 250, 250, 255}, {0, 0, 0, 255}});
  Button(0).m_nCaptionDx = 8;
  Button(0).m_nCaptionDy = 6;
  std::strcpy(Button(0).m_szCaption, Sjis(u8"先へ進む").c_str());
  ComposeScene(1);
  const Picture composed = Snapshot(g_pVsScene);
  FillPattern(g_pVsScene, 5);
  m_State.m_Fall.m_nState = 1;
  EXPECT_EQ(RunFrameEffects(), 1);
  EXPECT_EQ(Difference(Snapshot(g_pVsScene), composed), "");
  m_State.m_Fall.m_nState = 0;
}

// While skipping or with effects off every fade ends on its first tick: the
// outs leave the scene black or white and the screen out.
TEST_F(FrameEffectsTest, FadesFinishAtOnceWhenSkippingOrOff) {
  struct Case {
    int32_t code;
    int skipping, off;
    int32_t duration;
    bool cleared;
    uint8_t colour;
    int screenOut;
  } cases[] = {
      {71, 1, 0, 1000, true, 0, 1},     {72, 1, 0, 1000, false, 0, 0},  {73, 0, 1, 1000, true, 255, 2},
      {74, 0, 1, 1000, false, 0, 0},    {71, 0, 0, 0, true, 0, 1},      {73, 0, 0, -5, true, 255, 2},
      {72, 0, 0, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " skip " << c.skipping << " off " << c.off << " duration "
                                    << c.duration);
    s_Calls.finished = 0;
    s_Calls.skipping = c.skipping;
    s_Calls.effectsOff = c.off;
    m_State.m_nScreenOut = 0;
    FillPattern(g_pVsScene, 30);
    SetEffect(c.code, c.duration, static_cast<int32_t>(Platform().Now()));
    QueueMotion();
    const Picture scene = c.cleared ? Filled({c.colour, c.colour, c.colour, 0}) : Snapshot(g_pVsScene);
    EXPECT_EQ(RunFrameEffects(), 1);
    EXPECT_EQ(Difference(Snapshot(g_pVsScene), scene), "");
    EXPECT_EQ(Difference(Snapshot(g_pVsClean), scene), "");
    EXPECT_EQ(Difference(Snapshot(g_pVsFront), scene), "");
    EXPECT_EQ(m_State.m_nScreenOut, c.screenOut);
    EXPECT_TRUE(Popped());
    EXPECT_EQ(s_Calls.finished, 1);
  }
}

// A fade of 1000 ms: the front screen is the scene moved by a = elapsed *
// 256 / 1000 (the way in by 256 - a); it ends on the first tick at 1000 ms.
TEST_F(FrameEffectsTest, FadeFramesFollowTheElapsedTime) {
  struct Case {
    int32_t code;
    uint32_t elapsed;
    int shift;  // -1000: finished
  } cases[] = {
      {71, 0, 0},     {71, 500, -128}, {71, 999, -255}, {71, 1000, -1000},
      {72, 250, -192}, {72, 999, -1},  {73, 500, 128},   {74, 750, 64},
      {74, 1500, -1000},
  };
  const uint32_t start = 0xFFFFFF00u;  // across the clock's wrap
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " at " << c.elapsed);
    s_Calls.finished = 0;
    m_State.m_nScreenOut = 0;
    FillPattern(g_pVsScene, 40);
    const Picture scene = Snapshot(g_pVsScene), clean = Snapshot(g_pVsClean);
    Platform().SetNow(start);
    SetEffect(c.code, 1000, static_cast<int32_t>(start));
    Platform().SetNow(start + c.elapsed);
    EXPECT_EQ(RunFrameEffects(), 1);
    if (c.shift == -1000) {
      EXPECT_EQ(s_Calls.finished, 1);
      EXPECT_EQ(g_EffectQueue[0].nCode, 0);
      continue;
    }
    EXPECT_EQ(Difference(Colours(Snapshot(g_pVsFront)), Colours(Shifted(scene, c.shift))), "");
    EXPECT_EQ(Difference(Snapshot(g_pVsScene), scene), "") << "the scene is only read";
    EXPECT_EQ(Difference(Snapshot(g_pVsClean), clean), "");
    EXPECT_EQ(g_EffectQueue[0].nCode, c.code);
    EXPECT_EQ(s_Calls.finished, 0);
    EXPECT_EQ(m_State.m_nScreenOut, 0);
  }
}

// While skipping the transitions end on their first tick, each with its own
// finish: the new picture in place, the scene held after 19. (17 and 21 end
// on the old picture's centre at full zoom: transitions_zoom_test.)
TEST_F(FrameEffectsTest, TransitionsFinishWithTheirOwnFinish) {
  struct Case {
    int32_t code;
    bool held;
    bool frontIsNew;
  } cases[] = {
      {6, false, true},  {7, false, true},   {9, false, true},   {12, false, true}, {13, false, true},
      {16, false, true}, {18, false, true},  {19, true, true},  {20, false, true},  {22, false, true},
      {37, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    s_Calls.finished = 0;
    s_Calls.skipping = 1;
    m_State.m_bSceneHeld = 0;
    FillPattern(g_pVsBase, 50 + c.code);
    FillPattern(g_pVsFront, 90 + c.code);
    const Picture base = Snapshot(g_pVsBase), front = Snapshot(g_pVsFront);
    SetEffect(c.code, 0, 0, 0, 0, 1000, static_cast<int32_t>(Platform().Now()));
    QueueMotion();
    EXPECT_EQ(RunFrameEffects(), 1);
    const Picture& shown = c.frontIsNew ? base : front;
    EXPECT_EQ(Difference(Snapshot(g_pVsFront), shown), "");
    EXPECT_EQ(Difference(Snapshot(g_pVsClean), shown), "");
    EXPECT_EQ(m_State.m_bSceneHeld, c.held ? 1 : 0);
    EXPECT_TRUE(Popped());
    EXPECT_EQ(s_Calls.finished, 1);
  }
}

TEST_F(FrameEffectsTest, LoadFadeHandsTheSavedStateBack) {
  const Picture base = Snapshot(g_pVsBase);
  SetEffect(80, 0, 0, 0, 0, 1000, static_cast<int32_t>(Platform().Now()), PND_SLCT, 1);
  Platform().SetNow(Platform().Now() + 1000);  // the cross-fade is over
  EXPECT_EQ(RunFrameEffects(), 1);
  EXPECT_EQ(Difference(Snapshot(g_pVsFront), base), "");
  EXPECT_EQ(Difference(Snapshot(g_pVsClean), base), "");
  EXPECT_EQ(s_Calls.loadFade, (std::vector<int32_t>{PND_SLCT, 1}));
  EXPECT_EQ(g_EffectQueue[0].nCode, 0);
  EXPECT_EQ(s_Calls.finished, 0) << "the saved wait comes back instead of a release";
}

// The page clear belongs to the message system: handed over, nothing drawn
// here, and the window is presented there.
TEST_F(FrameEffectsTest, PageClearIsHandedToTheMessageSystem) {
  for (int32_t code : {1, 2}) {
    s_Calls.pageClears.clear();
    const Picture front = Snapshot(g_pVsFront);
    SetEffect(code, 0);
    EXPECT_EQ(RunFrameEffects(), 0);
    EXPECT_EQ(s_Calls.pageClears, std::vector<int>{code});
    EXPECT_EQ(Difference(Snapshot(g_pVsFront), front), "");
  }
}

TEST_F(FrameEffectsTest, WithoutScreensNothingRuns) {
  VsReleaseAll();
  SetEffect(5);
  EXPECT_EQ(RunFrameEffects(), 0);
  EXPECT_EQ(g_EffectQueue[0].nCode, 5);
  VsCreateAll(nullptr);
}

// Through the running program: a cut started by the script's side shows the
// scene in the window on the next 30 Hz tick and lets the script go on.
TEST_F(AppTest, ACutReachesTheWindowAndReleasesTheScript) {
  ASSERT_EQ(g_App.Init(), 1);
  std::memset(g_pVsSceneBits, 0x44, kScreenBytes);
  g_nPending = PND_EFFECT;
  SetEffect(5, 0, 0, 1024, 600);
  FrameUpdate();
  int w = 0, h = 0;
  const std::vector<uint32_t> frame = Platform().CapturedFrame(&w, &h);
  ASSERT_EQ(w, 1024);
  ASSERT_EQ(h, 600);
  EXPECT_EQ(frame[0], 0x444444u);
  EXPECT_EQ(frame[static_cast<size_t>(w) * h - 1], 0x444444u);
  EXPECT_EQ(g_nPending, 0u);
  EXPECT_EQ(g_EffectQueue[0].nCode, 0);
  EXPECT_EQ(g_bFrameDue, 0);
}

}  // namespace
