// The fade-outs and the ducking of music and ambience as the 30 Hz tick
// works them: the level of each tick, the end of a fade, what the voice does.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "scenario/message/pending.h"
#include "tests/scenario/sound_test_fixture.h"

namespace {

class SoundFadeTest : public SoundTest {
 protected:
  // Starts a music fade from level 55 over `time` ms and gives the levels of
  // the ticks at the times after the start.
  std::vector<int> MusicFadeLevels(int time, const std::vector<uint32_t>& at) {
    GiveBuffer(kChannelBgm);
    std::strcpy(g_szBgmName, "m01.ogg");
    g_nBgmMode = 2;
    StartFadeOut(kChannelBgm, time);
    const uint32_t start = Platform().Now();
    std::vector<int> levels;
    for (uint32_t t : at) {
      Platform().SetNow(start + t);
      SoundFadeTick();
      levels.push_back(g_abFading[kChannelBgm] ? g_Sound.m_aChannel[kChannelBgm].m_nLevel : -1);
    }
    return levels;
  }
};

TEST_F(SoundFadeTest, MusicFadesLinearlyAndEndsAtItsTime) {
  const std::vector<int> levels = MusicFadeLevels(1200, {0, 300, 600, 900, 1199, 1200, 1233});
  // -1: the fade has ended.
  EXPECT_EQ(levels, (std::vector<int>{55, 66, 77, 88, 99, -1, -1}));
  EXPECT_EQ(static_cast<LevelBuffer*>(g_Sound.m_aChannel[0].m_pBuffer.get())->volumes[2], LevelVolume(77));
  EXPECT_EQ(g_nBgmMode, 0);
  EXPECT_STREQ(g_szBgmName, "");
  EXPECT_EQ(g_nPending, 0u);
}

TEST_F(SoundFadeTest, TheFadeWaitsTheScriptUntilItEnds) {
  struct Case {
    uint32_t pendingAtEnd;  // what the script waits for when the fade ends
    uint32_t after;
  };
  for (const Case c : {Case{PND_FADE, 0}, Case{PND_BACKLOG, PND_BACKLOG}}) {
    GiveBuffer(kChannelEnv);
    std::strcpy(g_szEnvName, "a01.ogg");
    g_nEnvMode = 2;
    StartFadeOut(kChannelEnv, 0);  // the default, 1200 ms
    EXPECT_EQ(g_nPending, PND_FADE);
    EXPECT_EQ(g_anFadeDelta[kChannelEnv], 100 - g_nSeLevel);
    EXPECT_EQ(g_anFadeTime[kChannelEnv], 1200);
    g_nPending = c.pendingAtEnd;
    Platform().Advance(1199);
    SoundFadeTick();
    EXPECT_EQ(g_abFading[kChannelEnv], 1);
    Platform().Advance(1);
    SoundFadeTick();
    EXPECT_EQ(g_abFading[kChannelEnv], 0);
    EXPECT_EQ(g_nEnvMode, 0);
    EXPECT_STREQ(g_szEnvName, "");
    EXPECT_EQ(g_nPending, c.after);
  }
}

TEST_F(SoundFadeTest, LongAndNegativeDurations) {
  // Forty thousand seconds: delta times elapsed passes 32 bits.
  g_nBgmLevel = 0;
  EXPECT_EQ(MusicFadeLevels(40000000, {30000000}), (std::vector<int>{75}));
  g_abFading[kChannelBgm] = 0;
  // A negative duration counts as none: the first tick ends it.
  g_nBgmLevel = 55;
  GiveBuffer(kChannelBgm);
  std::strcpy(g_szBgmName, "m01.ogg");
  g_abFading[kChannelBgm] = 1;
  g_anFadeDelta[kChannelBgm] = 45;
  g_anFadeTime[kChannelBgm] = -5;
  g_adwFadeStart[kChannelBgm] = Platform().Now();
  SoundFadeTick();
  EXPECT_EQ(g_abFading[kChannelBgm], 0);
  EXPECT_STREQ(g_szBgmName, "");
}

TEST_F(SoundFadeTest, FadesRestWhileFadingIsSwitchedOff) {
  g_bFadeOn = 0;
  EXPECT_EQ(MusicFadeLevels(1200, {600, 5000}), (std::vector<int>{0, 0}));  // never set
  EXPECT_TRUE(static_cast<LevelBuffer*>(g_Sound.m_aChannel[0].m_pBuffer.get())->volumes.empty());
  EXPECT_EQ(g_nPending, PND_FADE);
  EXPECT_STREQ(g_szBgmName, "m01.ogg");
}

TEST_F(SoundFadeTest, AVoiceDucksMusicAndAmbience) {
  g_bVoiceDucking = 1;
  struct Case {
    int level;
    int ducked;
  };
  for (const Case c : {Case{55, 89}, Case{0, 75}, Case{100, 100}, Case{99, 100}}) {
    g_nBgmLevel = g_nSeLevel = c.level;
    LevelBuffer* music = GiveBuffer(kChannelBgm);
    LevelBuffer* ambience = GiveBuffer(kChannelEnv);
    g_Sound.m_aChannel[kChannelBgm].m_nLevel = g_Sound.m_aChannel[kChannelEnv].m_nLevel = c.level;
    SetBusy(kChannelVoice, "aa01.ogg");
    for (int tick = 0; tick < 3; ++tick) SoundFadeTick();
    EXPECT_EQ(g_Sound.m_aChannel[kChannelBgm].m_nLevel, c.ducked) << c.level;
    EXPECT_EQ(g_Sound.m_aChannel[kChannelEnv].m_nLevel, c.ducked) << c.level;
    // Set once, not again on every tick.
    EXPECT_EQ(music->volumes.size(), c.ducked == c.level ? 0u : 1u) << c.level;
    EXPECT_EQ(ambience->volumes.size(), c.ducked == c.level ? 0u : 1u) << c.level;

    g_Sound.m_aChannel[kChannelVoice].m_szName[0] = '\0';
    SoundFadeTick();
    EXPECT_EQ(g_Sound.m_aChannel[kChannelBgm].m_nLevel, c.level) << c.level;
    EXPECT_EQ(music->volumes.empty() ? 1 : music->volumes.back(), c.ducked == c.level ? 1 : LevelVolume(c.level));
  }
}

TEST_F(SoundFadeTest, DuckingSwitchedOffDuringAVoiceGivesTheMusicBack) {
  g_bVoiceDucking = 1;
  GiveBuffer(kChannelBgm);
  g_Sound.m_aChannel[kChannelBgm].m_nLevel = 55;
  SetBusy(kChannelVoice, "aa01.ogg");
  SoundFadeTick();
  ASSERT_EQ(g_Sound.m_aChannel[kChannelBgm].m_nLevel, 89);
  g_bVoiceDucking = 0;
  SoundFadeTick();
  EXPECT_EQ(g_Sound.m_aChannel[kChannelBgm].m_nLevel, 55);
  // Without ducking, a level set by someone else stays.
  g_Sound.m_aChannel[kChannelBgm].m_nLevel = 70;
  SoundFadeTick();
  EXPECT_EQ(g_Sound.m_aChannel[kChannelBgm].m_nLevel, 70);
}

TEST_F(SoundFadeTest, AnEndedChannelStaysMuted) {
  g_bVoiceDucking = 1;
  LevelBuffer* music = GiveBuffer(kChannelBgm);
  g_Sound.m_aChannel[kChannelBgm].m_nLevel = 55;
  g_Sound.m_aChannel[kChannelBgm].m_bEndPosted = 1;
  SetBusy(kChannelVoice, "aa01.ogg");
  SoundFadeTick();
  g_Sound.m_aChannel[kChannelVoice].m_szName[0] = '\0';
  g_Sound.m_aChannel[kChannelBgm].m_nLevel = 60;
  SoundFadeTick();
  EXPECT_TRUE(music->volumes.empty());
}

TEST_F(SoundFadeTest, AFadingChannelIsHeldAtTheDuckingLevel) {
  g_bVoiceDucking = 1;
  SetBusy(kChannelVoice, "aa01.ogg");
  EXPECT_EQ(MusicFadeLevels(1200, {0, 600, 1200}), (std::vector<int>{89, 89, -1}));
}

}  // namespace
