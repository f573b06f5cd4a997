// The settings screen: each change reaching the live settings and the
// channels at once, the reversed sliders' arithmetic, the reset question,
// the face taken only when the screen is left, the factory values, and what
// the text speed and the screen mode change in the engine, and system.dat
// written when the screen is left with a change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "frame/menu.h"
#include "graphics/screen/screen_mode.h"
#include "graphics/text/font_list.h"
#include "scenario/message/msg_system.h"
#include "scenario/message/pending.h"
#include "scenario/script/script_file.h"
#include "scenario/saved/settings.h"
#include "scenario/saved/system_data.h"
#include "scenario/script/script_context.h"
#include "scenario/script/var_value.h"
#include "scenario/sound/play_by_kind.h"
#include "screens/config_mode.h"
#include "screens/live_settings.h"
#include "platform/file.h"
#include "platform/sjis.h"
#include "sound/sound.h"
#include "sound/sound_levels.h"
#include "tests/screens/screen_fixture.h"
#include "tests/support/pcm_tone.h"
#include "tests/support/wave_writer.h"

namespace {

constexpr POINT kTab1{597, 34}, kReset{138, 577}, kNextFace{677, 418}, kTextSpeed0{257, 294};
constexpr POINT kYes{428, 354}, kNo{596, 354};
constexpr POINT kModeButtons[3] = {{250 + 16, 81 + 20}, {395 + 16, 81 + 20}, {554 + 16, 81 + 20}};
constexpr int kMusicY = 108;

class ConfigTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    for (const char* name : {"grp/cfm_bk0.bmp", "grp/cfm_bk1.bmp"})
      WriteFile(name, SolidBmp(1024, 600, Bgr{230, 240, 250}));
    WriteFile("grp/cfm_cp.abm", SolidAbm(256, 376, Bgr{40, 80, 160}));
    WriteFile("grp/cfini_yn.abm", SolidAbm(352, 360, Bgr{200, 160, 40}));
    ApplyConfig(g_DefaultConfig);
    g_bSoundOn = 0;
  }
  void TearDown() override {
    SetScreenMode(m_hWnd, 0);
    ApplyConfig(g_DefaultConfig);
    ScreenTest::TearDown();
  }
  // The screen run with the scripted input, left with cancel at `leaveAt`
  // (after the start).
  int Run(uint32_t leaveAt) {
    KeyAt(Platform().Now() + leaveAt, kDikSpace);
    return m_pCore->RunConfigMode();
  }
  // A press at `from`, dragged to `to` and held there until `release`.
  void DragAt(uint32_t at, POINT from, POINT to, uint32_t release) {
    Platform().At(at, [this, from] { MoveTo(from.x, from.y); });
    Platform().At(at + 20, [this] { Platform().SetMouseButton(0, true); });
    Platform().At(at + 60, [this, to] { MoveTo(to.x, to.y); });
    Platform().At(at + release, [this] { Platform().SetMouseButton(0, false); });
  }
  static int ChannelLevel(int channel) { return g_Sound.m_aChannel[channel].m_nLevel; }
};

TEST_F(ConfigTest, TheFactoryRecordIsWrittenByTheScreen) {
  const ConfigRecord& c = g_DefaultConfig;
  EXPECT_EQ(std::string(c.szFontFace), Sjis(u8"ＭＳ ゴシック"));
  const int32_t values[] = {c.nScreenMode, c.bMusicOn, c.bVoiceOn, c.bSoundOn, c.bEffectsOff,
                            c.bSkipReadOnly, c.nBgmLevel, c.nVoiceLevel, c.nSeLevel, c.nTextSpeed,
                            c.nAutoMsPerChar, c.nAutoBaseSec, c.nAutoMinSec, c.nReserved,
                            c.bSmoothCursor, c.bFadeOn, c.bVoiceDucking, c.bStopVoiceOnClick,
                            c.nVoiceKinds};
  const int32_t factory[] = {0, 1, 1, 1, 0, 1, 55, 0, 35, 3, 50, 1, 0, 0, 0, 1, 1, 0, 3};
  EXPECT_TRUE(std::equal(std::begin(values), std::end(values), std::begin(factory)));
  for (int i = 0; i < kSpeakerCount; ++i) {
    EXPECT_EQ(c.anSpeakerLevel[i], 0);
    EXPECT_EQ(c.abSpeakerVoice[i], 1);
  }
}

// The knob of the music level (55 by default) dragged fully right is level
// 0, fully left 100; a click on the track puts the knob there.
TEST_F(ConfigTest, TheMusicSliderIsReversedAndTheChannelFollowsTheDrag) {
  const int knobX = 402 + 304 - 304 * 55 / 100 + 8;
  int right = -1, rightChannel = -1, left = -1;
  ClickAt(Platform().Now() + 100, kTab1.x, kTab1.y);
  DragAt(Platform().Now() + 300, POINT{knobX, kMusicY}, POINT{1000, kMusicY}, 200);
  Platform().At(Platform().Now() + 450, [&] { right = g_nBgmLevel, rightChannel = ChannelLevel(kChannelBgm); });
  Platform().At(Platform().Now() + 460, [this] { MoveTo(0, kMusicY); });
  Platform().At(Platform().Now() + 500, [&] { left = g_nBgmLevel; });
  // The track left of the knob, which now lies at the left end: 50 there.
  ClickAt(Platform().Now() + 700, 402 + 8 + 152, kMusicY);
  EXPECT_EQ(Run(1000), 0);
  EXPECT_EQ(right, 0);
  if (g_bSoundEnabled) {
    EXPECT_EQ(rightChannel, 0);
  }
  EXPECT_EQ(left, 100);
  EXPECT_EQ(g_nBgmLevel, 50);
  if (g_bSoundEnabled) {
    EXPECT_EQ(ChannelLevel(kChannelBgm), 50);
  }
}

TEST_F(ConfigTest, RadioButtonsAndTheAutoSliderChangeTheLiveSettingsAtOnce) {
  int speedSeen = -1;
  ClickAt(Platform().Now() + 100, kTextSpeed0.x, kTextSpeed0.y);
  Platform().At(Platform().Now() + 200, [&] { speedSeen = g_nTextSpeed; });
  // The auto slider (row 15, track 324) clicked at its far left end: 200 ms
  // a character and 4 s.
  ClickAt(Platform().Now() + 300, 311 + 1, 337 + 20);
  ClickAt(Platform().Now() + 500, 505 + 16, 133 + 20);  // effects off
  ClickAt(Platform().Now() + 700, 505 + 16, 450 + 20);  // skip all text
  Run(1000);
  EXPECT_EQ(speedSeen, 0);
  EXPECT_EQ(g_nAutoMsPerChar, 200);
  EXPECT_EQ(g_nAutoBaseSec, 4);
  EXPECT_EQ(g_bEffectsOff, 1);
  EXPECT_EQ(g_bSkipReadOnly, 0);
}

// A damaged settings file's levels put no knob off its track: the screen
// reads them as 100.
TEST_F(ConfigTest, LevelsOutOfRangeAreReadAsTheirEnds) {
  g_nBgmLevel = 400;
  g_nAutoMsPerChar = 5000;
  // Each knob is drawn at its end of the track before anything is touched:
  // the auto speed's at its slowest, the music's at level 100, both at the
  // left end; the track's other end shows the background.
  const Bgr knob{40, 80, 160}, paper{230, 240, 250};
  Bgr autoLeft{}, autoRight{}, musicLeft{}, musicRight{};
  const uint32_t t0 = Platform().Now();
  Platform().At(t0 + 90, [&] { autoLeft = Front(311 + 8, 357), autoRight = Front(311 + 324 + 8, 357); });
  ClickAt(t0 + 100, kTab1.x, kTab1.y);
  Platform().At(t0 + 280, [&] { musicLeft = Front(402 + 8, kMusicY), musicRight = Front(402 + 304 + 8, kMusicY); });
  // The knob at level 100 lies at the left end of the track.
  DragAt(t0 + 300, POINT{402 + 8, kMusicY}, POINT{402 + 8, kMusicY}, 100);
  Run(600);
  // The knob's look blended over the paper by its alpha of 255.
  auto near = [](Bgr a, Bgr b) { return std::abs(a.b - b.b) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.r - b.r) <= 1; };
  EXPECT_TRUE(near(autoLeft, knob)) << autoLeft;
  EXPECT_EQ(autoRight, paper);
  EXPECT_TRUE(near(musicLeft, knob)) << musicLeft;
  EXPECT_EQ(musicRight, paper);
  EXPECT_EQ(g_nBgmLevel, 100);
}

TEST_F(ConfigTest, EachSpeakerRowSetsTheSpeakersBoundToIt) {
  // Rows 35 to 50: a reversed slider (x 181 or 656) and its switch (x 445 or 920).
  std::fill(std::begin(g_abSpeakerVoice), std::end(g_abSpeakerVoice), 1);
  std::fill(std::begin(g_anSpeakerLevel), std::end(g_anSpeakerLevel), 0);
  const uint32_t t0 = Platform().Now();
  ClickAt(t0 + 100, kTab1.x, kTab1.y);
  uint32_t at = t0 + 300;
  for (int pair = 0; pair < 8; ++pair) {
    const int column = pair / 4, y = 357 + 45 * (pair % 4);
    ClickAt(at, 445 + 475 * column + 28, y + 4 + 16);  // the switch: off
    ClickAt(at + 100, 181 + 475 * column + 8, y + 20);  // the slider's left end: 100
    at += 200;
  }
  Run(at - t0 + 100);
  for (int pair = 0; pair < 8; ++pair) {
    SCOPED_TRACE(pair);
    const int slider = 35 + 2 * pair, toggle = slider + 1;
    ASSERT_GE(FirstSpeakerOf(toggle), 0);
    EXPECT_EQ(g_abSpeakerVoice[FirstSpeakerOf(toggle)], 0);
    ASSERT_GE(FirstSpeakerOf(slider), 0);
    EXPECT_EQ(g_anSpeakerLevel[FirstSpeakerOf(slider)], 100);
  }
}

TEST_F(ConfigTest, TheMusicSwitchStopsTheMusicAndStartsItAgain) {
  g_bMusicOn = 1;
  WriteTone("bgm/scene.wav", 22050, 4000);
  char scene[] = "scene";
  ASSERT_EQ(PlayNamedSound("bgm", scene, 0, 0), 1);
  if (CVarNode* node = FindRootVar("bgm")) SetVarValue(node, VT_STRING, "scene");
  constexpr POINT kSwitch{749 + 28, 92 + 16};
  std::string off = "unset", on = "unset";
  const uint32_t t0 = Platform().Now();
  ClickAt(t0 + 100, kTab1.x, kTab1.y);
  ClickAt(t0 + 300, kSwitch.x, kSwitch.y);
  Platform().At(t0 + 450, [&] { off = g_Sound.m_aChannel[kChannelBgm].m_szName; });
  ClickAt(t0 + 500, kSwitch.x, kSwitch.y);
  Platform().At(t0 + 700, [&] { on = g_Sound.m_aChannel[kChannelBgm].m_szName; });
  Run(800);
  EXPECT_EQ(off, "");
  EXPECT_EQ(on, "scene.wav");
  EXPECT_EQ(g_bMusicOn, 1);
}

TEST_F(ConfigTest, TheResetAsksFirstAndYesAppliesTheFactoryValues) {
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    g_nBgmLevel = 10;
    g_nTextSpeed = 0;
    g_bSkipReadOnly = 0;
    g_anSpeakerLevel[3] = 70;
    ClickAt(Platform().Now() + 100, kReset.x, kReset.y);
    const POINT answer = yes ? kYes : kNo;
    ClickAt(Platform().Now() + 500, answer.x, answer.y);
    Run(1200);
    EXPECT_EQ(g_nBgmLevel, yes ? 55 : 10);
    EXPECT_EQ(g_nTextSpeed, yes ? 3 : 0);
    EXPECT_EQ(g_bSkipReadOnly, yes ? 1 : 0);
    EXPECT_EQ(g_anSpeakerLevel[3], yes ? 0 : 70);
    EXPECT_EQ(m_pCore->m_bMsgBoxRunning, 0);
  }
}

// The reset applies the music and effects switches as a press of each does,
// whether or not their value changes: a loop asked for comes back.
TEST_F(ConfigTest, TheResetAppliesTheSoundSwitchesEvenWhenTheyStayOn) {
  g_bMusicOn = 1;
  g_bSoundOn = 1;
  WriteTone("bgm/scene.wav", 22050, 4000);
  WriteTone("se/waves.wav", 22050, 4000);
  if (CVarNode* node = FindRootVar("bgm")) SetVarValue(node, VT_STRING, "scene");
  g_nBgmMode = 2;
  g_nEnvMode = 2;
  std::strcpy(g_szEnvName, "waves");
  ClickAt(Platform().Now() + 100, kReset.x, kReset.y);
  ClickAt(Platform().Now() + 500, kYes.x, kYes.y);
  Run(1200);
  EXPECT_STREQ(g_Sound.m_aChannel[kChannelBgm].m_szName, "scene.wav");
  EXPECT_STREQ(g_Sound.m_aChannel[kChannelEnv].m_szName, "waves.wav");
  // The next test's folder has neither sound.
  g_nBgmMode = g_nEnvMode = 0;
  g_szBgmName[0] = g_szEnvName[0] = '\0';
  g_Sound.Stop(kChannelBgm);
  g_Sound.Stop(kChannelEnv);
}

// Only the reset question itself answers a second reset at once; another
// open question of the engine does not, and keeps its flag.
TEST_F(ConfigTest, TheResetQuestionIsRefusedOnlyWhileItIsOpen) {
  m_pCore->m_bMsgBoxRunning = 1;
  int nested = 0;
  g_nTextSpeed = 0;
  ClickAt(Platform().Now() + 100, kReset.x, kReset.y);
  Platform().At(Platform().Now() + 400, [&] { nested = m_pCore->m_ConfigMode.AskResetDialog(); });
  ClickAt(Platform().Now() + 500, kYes.x, kYes.y);
  Run(1200);
  EXPECT_EQ(nested, 2);
  EXPECT_EQ(g_nTextSpeed, 3);
  EXPECT_EQ(m_pCore->m_bMsgBoxRunning, 1);
  m_pCore->m_bMsgBoxRunning = 0;
}

// A close while the reset question is open, by the close button or by
// ゲームの終了, puts the quit question over it. No leaves the reset question
// to be answered; yes ends the question, the screen and the game, with no
// other box.
TEST_F(ConfigTest, ACloseDuringTheResetQuestionAsksTheQuitQuestionOverIt) {
  constexpr Bgr kQuitFrame{10, 10, 10}, kResetFrame{200, 160, 40};
  constexpr POINT kOnTheFrame{400, 250};
  WriteFile("grp/end_yn.abm", SolidAbm(352, 360, kQuitFrame));
  const struct Case {
    const char* what;
    bool menu, yes;
  } cases[] = {{"close button, no", false, false}, {"menu, no", true, false}, {"close button, yes", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_nTextSpeed = 0;
    g_bSoundOn = 0;  // the reset of a case before turned it on: no farewell
    const int before = g_App.m_pWindow->Hooks().Count();
    int hooks = -1;
    bool chosen = true;
    Bgr asked{}, after{};
    const uint32_t t0 = Platform().Now();
    ClickAt(t0 + 100, kReset.x, kReset.y);
    Platform().At(t0 + 400, [&] {
      if (c.menu) {
        chosen = Platform().ChooseMenu(IDM_QUIT);
      } else {
        Platform().Close();
      }
    });
    Platform().At(t0 + 700, [&] {
      hooks = g_App.m_pWindow->Hooks().Count();
      asked = OnWindow(kOnTheFrame.x, kOnTheFrame.y);
    });
    const POINT answer = c.yes ? kYes : kNo;
    ClickAt(t0 + 800, answer.x, answer.y);
    if (!c.yes) {
      Platform().At(t0 + 1100, [&] { after = OnWindow(kOnTheFrame.x, kOnTheFrame.y); });
      ClickAt(t0 + 1200, kYes.x, kYes.y);
    }
    Run(1800);
    const int result = m_pCore->m_ConfigMode.m_nResult;
    EXPECT_TRUE(chosen);
    // The settings screen, the reset question and the quit question.
    EXPECT_EQ(hooks, before + 3);
    EXPECT_TRUE(Near(asked, kQuitFrame)) << asked;
    EXPECT_TRUE(Platform().Boxes().empty());
    if (c.yes) {
      EXPECT_EQ(result, -1);
      EXPECT_GE(g_App.m_nState, 3);  // closing, or the window gone
      EXPECT_EQ(g_nTextSpeed, 0);
    } else {
      EXPECT_TRUE(Near(after, kResetFrame)) << after;
      EXPECT_EQ(result, 0);
      EXPECT_EQ(g_App.m_nState, 1);
      EXPECT_EQ(g_nTextSpeed, 3);
    }
  }
}

TEST_F(ConfigTest, TheFaceIsTakenOnlyWhenTheScreenIsLeft) {
  BuildFontList();
  ASSERT_GT(g_nFontCount, 0);
  char first[32] = {};
  GetFontName(0, first);
  const std::string before = g_szFontFace;
  ASSERT_EQ(FindFontIndex(g_szFontFace), -1);  // the factory face is not installed here
  std::string during;
  ClickAt(Platform().Now() + 100, kNextFace.x, kNextFace.y);
  Platform().At(Platform().Now() + 300, [&] { during = g_szFontFace; });
  Run(500);
  EXPECT_EQ(during, before);
  EXPECT_EQ(std::string(g_szFontFace), std::string(first));
}

// The font row names the face the text is drawn in: the factory face, not
// installed here, shows as its stand-in, pixel for pixel as that face chosen.
TEST_F(ConfigTest, TheFontRowShowsTheFaceTheTextIsDrawnIn) {
  BuildFontList();
  ASSERT_GT(g_nFontCount, 0);
  char drawn[32] = {};
  GetDrawnFaceName(g_DefaultConfig.szFontFace, drawn);
  ASSERT_NE(std::string(drawn), std::string(g_DefaultConfig.szFontFace));
  ASSERT_GE(FindFontIndex(drawn), 0);
  const auto row = [&](const char* face) {
    std::strcpy(g_szFontFace, face);
    std::vector<Bgr> pixels;
    Platform().At(Platform().Now() + 200, [&] {
      for (int y = 402; y < 442; ++y)
        for (int x = 311; x < 651; ++x) pixels.push_back(Front(x, y));
    });
    Run(300);
    return pixels;
  };
  const std::vector<Bgr> factory = row(g_DefaultConfig.szFontFace);
  // Shown as its stand-in, the factory face is still the one kept.
  EXPECT_STREQ(g_szFontFace, g_DefaultConfig.szFontFace);
  const std::vector<Bgr> chosen = row(drawn);
  ASSERT_FALSE(factory.empty());
  EXPECT_TRUE(factory == chosen);
  EXPECT_NE(std::count(factory.begin(), factory.end(), Bgr{230, 240, 250}), std::ptrdiff_t(factory.size()));
}

// The reset puts the face back with the rest; it is taken when the screen
// is left, and a page drawn again meanwhile keeps it.
TEST_F(ConfigTest, TheResetPutsTheFaceBack) {
  BuildFontList();
  ASSERT_GT(g_nFontCount, 0);
  char listed[32] = {};
  GetFontName(0, listed);
  constexpr POINT kTab0{363 + 64, 14 + 20};
  for (const bool pageSwitch : {false, true}) {
    SCOPED_TRACE(pageSwitch);
    std::strcpy(g_szFontFace, listed);
    std::string during;
    ClickAt(Platform().Now() + 100, kReset.x, kReset.y);
    ClickAt(Platform().Now() + 500, kYes.x, kYes.y);
    if (pageSwitch) {
      ClickAt(Platform().Now() + 800, kTab1.x, kTab1.y);
      ClickAt(Platform().Now() + 1000, kTab0.x, kTab0.y);
    }
    Platform().At(Platform().Now() + 1150, [&] { during = g_szFontFace; });
    Run(1200);
    EXPECT_EQ(during, std::string(listed));
    EXPECT_STREQ(g_szFontFace, g_DefaultConfig.szFontFace);
  }
}

// The speed chosen is the pace at which the next page is typed.
TEST_F(ConfigTest, TheTextSpeedChosenPacesTheTypewriter) {
  constexpr int kGlyphs = 10;
  uint32_t took[4] = {};
  for (int speed = 0; speed < 4; ++speed) {
    SCOPED_TRACE(speed);
    g_nTextSpeed = speed == 3 ? 0 : 3;
    ClickAt(Platform().Now() + 100, 241 + 122 * speed + 16, 274 + 20);
    Run(400);
    ASSERT_EQ(g_nTextSpeed, speed);
    WriteStartScript(std::string(kMessageWindowScript) + "あいうえおかきくけこ\n\n");
    ASSERT_EQ(LoadScript("START"), 1);
    MsgSystemReset();
    // The windows are set up and the first glyph typed before the clock starts.
    ASSERT_TRUE(RunGame(3000, [] { return g_nPending == PND_MSG || g_nPending == PND_FPROMPT; }));
    const uint32_t t0 = Platform().Now();
    ASSERT_TRUE(RunGame(5000, [] { return g_nPending == PND_FPROMPT; }));
    took[speed] = Platform().Now() - t0;
  }
  const uint32_t pace[] = {90, 45, 16};
  for (int speed = 0; speed < 3; ++speed) {
    EXPECT_GE(took[speed], (kGlyphs - 1) * pace[speed]) << speed;
    EXPECT_LT(took[speed], (kGlyphs + 2) * std::max(pace[speed], 33u)) << speed;
  }
  EXPECT_LT(took[3], 100u);  // the whole text at once
}

// Each screen-mode button switches the presentation at once: the style,
// the menu and where the picture lies.
TEST_F(ConfigTest, TheScreenModeButtonsSwitchThePresentation) {
  struct Seen {
    int mode = -1;
    bool window = false, menu = false;
    PictureArea area{};
  };
  const int order[] = {1, 2, 0};
  Seen seen[3];
  uint32_t at = Platform().Now() + 100;
  for (int i = 0; i < 3; ++i) {
    ClickAt(at, kModeButtons[order[i]].x, kModeButtons[order[i]].y);
    // A display that switched settles for half a second before the style changes.
    Platform().At(at + 1500, [this, out = &seen[i]] {
      *out = Seen{g_nScreenMode, Platform().GetWindowStyle(m_hWnd) == kWindowModeStyle, Platform().HasMenu(m_hWnd),
                  CurrentPictureArea()};
    });
    at += 1800;
  }
  EXPECT_EQ(Run(at - Platform().Now()), 0);
  EXPECT_EQ(seen[0].mode, 1);
  EXPECT_FALSE(seen[0].window);
  EXPECT_FALSE(seen[0].menu);
  EXPECT_GT(seen[0].area.width, 1024);  // stretched to the screen
  EXPECT_EQ(seen[1].mode, 2);
  EXPECT_FALSE(seen[1].window);
  // (the menu of a full screen follows the cursor to the top row)
  EXPECT_EQ(seen[1].area.width, 1024);
  EXPECT_GT(seen[1].area.x, 0);  // centred
  EXPECT_EQ(seen[2].mode, 0);
  EXPECT_TRUE(seen[2].window);
  EXPECT_TRUE(seen[2].menu);
  EXPECT_EQ(seen[2].area.x, 0);
  EXPECT_EQ(seen[2].area.width, 1024);
}

// Without the game's pictures for the question the system box asks.
TEST_F(ConfigTest, TheResetAsksWithTheSystemBoxWhenItsPicturesAreMissing) {
  plat::RemoveFile(PathOf("grp/cfini_yn.abm"));
  for (const bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    g_nBgmLevel = 10;
    g_nTextSpeed = 0;
    Platform().ExpectBox(yes ? IDOK : IDCANCEL);
    ClickAt(Platform().Now() + 100, kReset.x, kReset.y);
    Run(600);
    ASSERT_EQ(Platform().Boxes().size(), yes ? 2u : 1u);
    const auto box = Platform().Boxes().back();
    EXPECT_EQ(plat::SjisToUtf8(box.text), "初期化してもよろしいですか？");
    EXPECT_EQ(plat::SjisToUtf8(box.caption), "確認");
    EXPECT_EQ(box.type, uint32_t{MB_OKCANCEL});
    EXPECT_EQ(g_nBgmLevel, yes ? 55 : 10);
    EXPECT_EQ(g_nTextSpeed, yes ? 3 : 0);
    EXPECT_EQ(m_pCore->m_bMsgBoxRunning, 0);
  }
}

// Left with a change, the screen writes system.dat at once, so that a crash
// or a power cut after it keeps what the player set; left without a change
// it writes nothing.
TEST_F(ConfigTest, LeavingWithAChangeWritesTheSettingsAtOnce) {
  constexpr POINT kEffectsOff{505 + 16, 133 + 20};
  std::remove(PathOf("save/system.dat").c_str());
  EXPECT_EQ(Run(300), 0);
  EXPECT_TRUE(ReadFile("save/system.dat").empty()) << "nothing changed, nothing written";

  ClickAt(Platform().Now() + 100, kEffectsOff.x, kEffectsOff.y);
  EXPECT_EQ(Run(500), 0);
  ASSERT_EQ(g_bEffectsOff, 1);
  const std::vector<uint8_t> file = ReadFile("save/system.dat");
  EXPECT_EQ(file, SystemDataImage());
  uint32_t effectsOff = 0;
  ASSERT_GE(file.size(), 20u);
  std::memcpy(&effectsOff, file.data() + 16, 4);
  EXPECT_EQ(effectsOff, 1u);
}

}  // namespace
