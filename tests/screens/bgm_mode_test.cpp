// The music room on the headless sound device: single, continuous and
// repeat play, the scene's music faded out on entry and restarted looping on
// leaving, and what the "bgm" variable gives the room to remember.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "scenario/script/script_context.h"
#include "scenario/sound/play_by_kind.h"
#include "scenario/script/var_value.h"
#include "screens/bgm_mode.h"
#include "sound/sound.h"
#include "sound/sound_levels.h"
#include "tests/screens/screen_fixture.h"

namespace {

class MusicRoomTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    g_bMusicOn = 1;
    FillClean(kGame);
    WriteFile("grp/bgmm_bk.bmp", imgw::WriteBmp24(Solid(1024, 600, Bgr{40, 30, 20}), false));
    WriteFile("grp/bgmm_cp.abm", imgw::WriteAbm32(Solid(568, 144, Bgr{0, 0, 200})));
    WriteFile("grp/bgmm000.abm", imgw::WriteAbm32(Solid(480, 768, Bgr{0, 200, 0})));
    for (const char* name : {"bgm01", "bgm02", "bgm03", "bgm16", "scene"}) WriteTrack(name, 1);
  }
  void WriteTrack(const std::string& name, int seconds) {
    wave::Form s;
    s.channels = 2;
    s.rate = 44100;
    s.data = wave::Bytes16(PcmTone(2, 44100, uint32_t(44100 * seconds)));
    WriteFile("bgm/" + name + ".wav", wave::Build(s));
  }
  static void SetBgmVar(const char* text) {
    if (CVarNode* node = FindRootVar("bgm")) SetVarValue(node, VT_STRING, text);
  }
  static POINT Centre(int button) {
    const ControlRow& r = g_BgmButtons[button];
    return POINT{r.x + r.w / 2, r.y + r.h / 2};
  }
  // What the music channel plays, sampled on every pass.
  std::vector<std::string> Played(const std::function<void(uint32_t)>& script) {
    std::vector<std::string> played;
    Platform().OnPeek([&] {
      const std::string now = g_Sound.m_aChannel[kChannelBgm].m_szName;
      if (played.empty() || played.back() != now) played.push_back(now);
    });
    script(Platform().Now());
    m_pCore->RunBGMMode();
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
  } cases[] = {
      {"single: once, then silence", -1, 0, {"", "bgm01.wav", ""}},
      {"continuous: the next track at the end", CBGMMode::kContinuous, 1,
       {"", "bgm02.wav", "bgm03.wav", ""}},  // bgm04 is missing: the sequence stops
      {"continuous: after bgm16, bgm01", CBGMMode::kContinuous, 15, {"", "bgm16.wav", "bgm01.wav", "bgm02.wav"}},
      {"repeat: the track loops", CBGMMode::kRepeat, 2, {"", "bgm03.wav"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetBgmVar("scene");
    char scene[] = "scene";
    ASSERT_EQ(PlayNamedSound("bgm", scene, 0, 0), 1);
    if (c.modeButton == CBGMMode::kContinuous && c.track == 1) Platform().ExpectBox(IDOK);  // bgm04's warning
    std::vector<std::string> played = Played([&](uint32_t t0) {
      if (c.modeButton >= 0) ClickAt(t0 + 400, Centre(c.modeButton).x, Centre(c.modeButton).y);
      ClickAt(t0 + 600, Centre(CBGMMode::kFirstTrack + c.track).x, Centre(CBGMMode::kFirstTrack + c.track).y);
      KeyAt(t0 + 6500, kDikSpace);
    });
    ASSERT_FALSE(played.empty());
    EXPECT_EQ(played.front(), "scene.wav");
    // From the room's silence until it is left.
    std::vector<std::string> inRoom(played.begin() + 1, played.end());
    while (!inRoom.empty() && inRoom.back() == "scene.wav") inRoom.pop_back();
    while (inRoom.size() > c.played.size()) inRoom.pop_back();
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
  Played([&](uint32_t t0) {
    ClickAt(t0 + 400, Centre(CBGMMode::kFirstTrack).x, Centre(CBGMMode::kFirstTrack).y);
    KeyAt(t0 + 600, kDikSpace);
  });
  EXPECT_STREQ(g_Sound.m_aChannel[kChannelBgm].m_szName, "");
  EXPECT_STREQ(g_szBgmName, "");
  EXPECT_TRUE(Platform().Boxes().empty());
}

}  // namespace
