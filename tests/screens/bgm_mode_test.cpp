// The music room on the headless sound device: single, continuous and
// repeat play, the scene's music faded out on entry and restarted looping on
// leaving, and what the "bgm" variable gives the room to remember.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "scenario/script/script_context.h"
#include "scenario/sound/play_by_kind.h"
#include "scenario/script/var_value.h"
#include "screens/bgm_mode.h"
#include "sound/sound.h"
#include "sound/sound_levels.h"
#include "tests/screens/screen_fixture.h"

namespace {

// Runs the music room over the game screen, with the room's three pictures and one-second tones
// written fresh for each test.
class MusicRoomTest : public ScreenTest {
 protected:
  // Music is switched on, and the game screen is filled with one colour so that a pixel can tell
  // whether the game is showing again.
  void SetUp() override {
    ScreenTest::SetUp();
    g_bMusicOn = 1;
    FillClean(kGame);
    WriteFile("grp/bgmm_bk.bmp", SolidBmp(1024, 600, Bgr{40, 30, 20}));
    WriteFile("grp/bgmm_cp.abm", SolidAbm(568, 144, Bgr{0, 0, 200}));
    WriteFile("grp/bgmm000.abm", SolidAbm(480, 768, Bgr{0, 200, 0}));
    // Only bgm01 to bgm03, bgm16 and scene exist, so continuous play reaches a missing bgm04 after
    // bgm03.
    for (const char* name : {"bgm01", "bgm02", "bgm03", "bgm16", "scene"}) WriteTrack(name, 1);
  }
  // The length goes in as milliseconds, so a one-second track is a tone of 1000 ms at 44100 Hz.
  void WriteTrack(const std::string& name, int seconds) {
    WriteTone("bgm/" + name + ".wav", 44100, uint32_t(seconds) * 1000);
  }
  // If the root variable "bgm" is not found, nothing is set and the call does nothing.
  static void SetBgmVar(const char* text) {
    if (CVarNode* node = FindRootVar("bgm")) SetVarValue(node, VT_STRING, text);
  }
  // Takes the middle of the button's rectangle by integer halves. For example, a button at x 100
  // with width 41 gives x 120.
  static POINT Centre(int button) {
    const ControlRow& r = g_BgmButtons[button];
    return POINT{r.x + r.w / 2, r.y + r.h / 2};
  }
  // What the music channel plays, sampled on every pass (until `untilMs`
  // after the start).
  std::vector<std::string> Played(const std::function<void(uint32_t)>& script, uint32_t untilMs = UINT32_MAX) {
    std::vector<std::string> played;
    const uint32_t t0 = Platform().Now();
    // Each peek adds the channel's name only when it differs from the last one kept, so a track
    // held for many passes is one entry and silence is an empty string.
    Platform().OnPeek([&] {
      // Works in unsigned time from t0. With the default of UINT32_MAX the whole run is recorded.
      if (Platform().Now() - t0 >= untilMs) return;
      const std::string now = g_Sound.m_aChannel[kChannelBgm].m_szName;
      if (played.empty() || played.back() != now) played.push_back(now);
    });
    // The script only schedules clicks and keys relative to t0; they fire while RunBGMMode below
    // is running.
    script(t0);
    m_pCore->RunBGMMode();
    // The hook captures `played` and `untilMs` by reference, so it must be removed before they go
    // out of scope.
    Platform().OnPeek(nullptr);
    return played;
  }
};

TEST_F(MusicRoomTest, SingleContinuousAndRepeatPlay) {
  const struct Case {
    const char* what;
    int modeButton;  // -1 none
    int track;
    std::vector<std::string> played;  // after the scene's music went
    bool goesOn;                      // the sequence is still playing when the room is left
  } cases[] = {
      {"single: once, then silence", -1, 0, {"", "bgm01.wav", ""}, false},
      {"continuous: the next track at the end", CBGMMode::kContinuous, 1,
       {"", "bgm02.wav", "bgm03.wav", ""}, false},  // bgm04 is missing: the sequence stops
      {"continuous: after bgm16, bgm01", CBGMMode::kContinuous, 15, {"", "bgm16.wav", "bgm01.wav", "bgm02.wav"},
       true},
      {"repeat: the track loops until the room is left", CBGMMode::kRepeat, 2, {"", "bgm03.wav"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The scene's music is made to play before entry, so the first name recorded is always
    // scene.wav and the room's part starts at the silence after it.
    SetBgmVar("scene");
    char scene[] = "scene";
    ASSERT_EQ(PlayNamedSound("bgm", scene, 0, 0), 1);
    // Only the bgm02 start reaches the missing bgm04, whose warning box must be answered with OK.
    if (c.modeButton == CBGMMode::kContinuous && c.track == 1) Platform().ExpectBox(IDOK);  // bgm04's warning
    std::vector<std::string> played = Played([&](uint32_t t0) {
      // The mode button is pressed 200 ms before the track, so the track starts in that mode.
      if (c.modeButton >= 0) ClickAt(t0 + 400, Centre(c.modeButton).x, Centre(c.modeButton).y);
      ClickAt(t0 + 600, Centre(CBGMMode::kFirstTrack + c.track).x, Centre(CBGMMode::kFirstTrack + c.track).y);
      // Space leaves the room at 6500 ms, the same time that sampling stops, so the restarted
      // scene music is not recorded.
      KeyAt(t0 + 6500, kDikSpace);
    }, 6500);
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.front(), "scene.wav");
    // From the room's silence until the key that leaves it.
    std::vector<std::string> inRoom(played.begin() + 1, played.end());
    // A sequence that never ends records more tracks than the case lists, so only its listed
    // prefix is compared.
    if (c.goesOn && inRoom.size() > c.played.size()) inRoom.resize(c.played.size());
    EXPECT_EQ(inRoom, c.played);
    // Left: the scene's music again, looping.
    EXPECT_STREQ(g_Sound.m_aChannel[kChannelBgm].m_szName, "scene.wav");
    EXPECT_EQ(g_nBgmMode, 2);
    EXPECT_EQ(m_pCore->m_BGMMode.m_nResult, 0);
    EXPECT_EQ(Front(700, 300), kGame);
  }
}

TEST_F(MusicRoomTest, TheRememberedMusicComesFromTheBgmVariable) {
  CVarNode* node = FindRootVar("bgm");
  ASSERT_NE(node, nullptr);
  const struct Case {
    uint8_t type;
    int32_t number;
    const char* text;
    const char* remembered;
  } cases[] = {{VT_INT, 3, "", "3"}, {VT_INT, 1, "", ""}, {VT_INT, 0, "", ""}, {VT_STRING, 0, "", ""},
               {VT_STRING, 0, "night", "night"}};
  for (const Case& c : cases) {
    if (c.type == VT_INT)
      SetVarValue(node, VT_INT, &c.number);
    else
      SetVarValue(node, VT_STRING, c.text);
    char buffer[264];
    GetBgmVarText(buffer, sizeof buffer);
    EXPECT_STREQ(buffer, c.remembered) << c.number << c.text;
  }
  // Nothing remembered: nothing is played on leaving, and no music is kept.
  SetVarValue(node, VT_STRING, "");
  // With an empty variable, the first track is clicked and the room is left; no message box may
  // appear.
  Played([&](uint32_t t0) {
    ClickAt(t0 + 400, Centre(CBGMMode::kFirstTrack).x, Centre(CBGMMode::kFirstTrack).y);
    KeyAt(t0 + 600, kDikSpace);
  });
  EXPECT_STREQ(g_Sound.m_aChannel[kChannelBgm].m_szName, "");
  EXPECT_STREQ(g_szBgmName, "");
  EXPECT_TRUE(Platform().Boxes().empty());
}

// The variable keeps a name after its music stopped (the return to the title
// does so): only music that plays, or a loop asked for with music switched
// off, comes back on leaving.
TEST_F(MusicRoomTest, LeavingBringsBackOnlyTheMusicThatPlayedBefore) {
  const struct Case {
    const char* what;
    bool musicOn;
    // The title return is copied by setting the mode to 0 and stopping the channel.
    bool stopped;  // stopped as the return to the title stops it
    const char* channel;
    const char* recorded;
    int mode;
  } cases[] = {
      {"playing: restarted looping", true, false, "scene.wav", "scene.wav", 2},
      {"stopped: silence stays", true, true, "", "", 0},
      {"switched off: the loop is asked for again", false, false, "", "scene", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_bMusicOn = c.musicOn ? 1 : 0;
    SetBgmVar("scene");
    char scene[] = "scene";
    ASSERT_EQ(PlayNamedSound("bgm", scene, 0, 0), 1);
    if (c.stopped) {
      g_nBgmMode = 0;
      g_Sound.Stop(kChannelBgm);
    }
    // Space at 400 ms leaves the room at once, so only the leave path is tested.
    Played([&](uint32_t t0) { KeyAt(t0 + 400, kDikSpace); });
    // With music switched off the channel stays silent, but the name "scene" and mode 2 are still
    // recorded for later.
    EXPECT_STREQ(g_Sound.m_aChannel[kChannelBgm].m_szName, c.channel);
    EXPECT_STREQ(g_szBgmName, c.recorded);
    EXPECT_EQ(g_nBgmMode, c.mode);
    EXPECT_TRUE(Platform().Boxes().empty());
  }
}

TEST_F(MusicRoomTest, TheScenesMusicFadesOutWithThePictureOnEntry) {
  char scene[] = "scene";
  // Four seconds keeps the scene's track playing through the whole fade instead of ending on its
  // own.
  WriteTrack("scene", 4);
  ASSERT_EQ(PlayNamedSound("bgm", scene, 0, 0), 1);
  std::vector<int> levels;
  Platform().OnPeek([&] {
    if (!g_Sound.m_aChannel[kChannelBgm].m_szName[0]) return;
    const int level = g_Sound.m_aChannel[kChannelBgm].m_nLevel;
    if (levels.empty() || levels.back() != level) levels.push_back(level);
  });
  bool stopped = false;
  const uint32_t t0 = Platform().Now();
  // By 300 ms the fade must have ended with the channel emptied; the hook is dropped so no later
  // level is recorded.
  Platform().At(t0 + 300, [&] {
    stopped = !g_Sound.m_aChannel[kChannelBgm].m_szName[0];
    Platform().OnPeek(nullptr);
  });
  KeyAt(t0 + 400, kDikSpace);
  m_pCore->RunBGMMode();
  Platform().OnPeek(nullptr);
  std::vector<int> expected = {g_nBgmLevel};
  // Seven steps from 31 to 223 by 32 move the level toward 100. For example, starting at 60, step
  // 31 adds 40*31/255 = 4 to give 64, and step 223 adds 34 to give 94.
  for (int step = 31; step <= 223; step += 32) expected.push_back(g_nBgmLevel + (100 - g_nBgmLevel) * step / 255);
  EXPECT_EQ(levels, expected);
  EXPECT_TRUE(stopped);
}

TEST_F(MusicRoomTest, ArrowsMoveTheCursorAlongTheButtons) {
  // Expected cursor places are in client coordinates, matching the conversion done at each
  // reading.
  const POINT row4{308, 134}, row11{308, 428}, row12{717, 134}, continuous{364, 501}, repeat{515, 501},
      back{512, 579};
  const struct Step {
    uint8_t key;
    POINT to;
  } steps[] = {{kDikDown, row4},         {kDikRight, row12}, {kDikLeft, row4},  {0, row11},
               {kDikDown, continuous},   {kDikRight, repeat}, {kDikDown, back}, {kDikUp, continuous},
               {kDikUp, row11}};
  std::vector<POINT> seen, expected;
  const uint32_t t0 = Platform().Now();
  uint32_t at = t0 + 400;
  for (const Step& step : steps) {
    // A key of 0 means a mouse move; it sets the cursor's starting row and adds no expected place.
    if (step.key == 0) {
      // Put on row 11 by the mouse.
      Platform().At(at, [this, step] { MoveTo(step.to.x, step.to.y); });
      at += 100;
      continue;
    }
    KeyAt(at, step.key);
    // The cursor is read 120 ms after each key, in time for the move, and before the next key at
    // 150 ms.
    Platform().At(at + 120, [&] {
      POINT p{};
      Platform().GetCursorPos(&p);
      Platform().ScreenToClient(m_hWnd, &p);
      seen.push_back(p);
    });
    expected.push_back(step.to);
    at += 150;
  }
  KeyAt(at, kDikSpace);
  m_pCore->RunBGMMode();
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].x, expected[i].x) << i;
    EXPECT_EQ(seen[i].y, expected[i].y) << i;
  }
}

}  // namespace
