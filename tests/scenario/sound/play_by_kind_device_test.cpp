// Playing by kind and name on the headless sound device: which channel
// plays, how the exclusive effect holds the script, the voice replacing the
// voice, the loop restarted at its end, archive members, the end of a fade.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/arc.h"
#include "scenario/message/pending.h"
#include "scenario/message/title_return.h"
#include "tests/scenario/sound_test_fixture.h"
#include "tests/support/aos_writer.h"
#include "tests/support/ogg_writer.h"
#include "tests/support/pcm_tone.h"
#include "tests/support/wave_writer.h"

namespace {

int g_nMouthResets = 0;

class SoundDeviceTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    g_bSoundEnabled = g_Sound.Init(nullptr);
    ASSERT_EQ(g_bSoundEnabled, 1);
    g_nMouthResets = 0;
    g_SoundCalls.ResetVoiceSyncFrames = [] { ++g_nMouthResets; };
  }
  void TearDown() override {
    g_Sound.Release();
    g_bSoundEnabled = 0;
    SoundTest::TearDown();
  }

  // Tone in the channel format of the kind's folder, half a second unless
  // `frames` says otherwise.
  void WriteWave(const std::string& path, int channels, uint32_t rate, uint32_t frames = 0) {
    wave::Form s;
    s.channels = static_cast<uint16_t>(channels);
    s.rate = rate;
    s.data = wave::Bytes16(PcmTone(channels, static_cast<int>(rate), frames ? frames : rate / 2));
    WriteFile(path, wave::Build(s));
  }
  static int Play(const char* kind, const char* name, int mode = 0, int slot = 0) {
    char text[64];
    std::snprintf(text, sizeof text, "%s", name);
    return PlayNamedSound(kind, text, mode, slot);
  }
  static std::vector<int> Busy() {
    std::vector<int> out;
    for (int i = 0; i < kSoundChannels; ++i)
      if (g_Sound.IsBusy(i)) out.push_back(i);
    return out;
  }
  // The end of a sound as its channel reports it.
  static void EndOf(int channel) {
    g_Sound.m_aChannel[channel].m_bEndPosted = 1;
    OnSoundEnded(channel);
  }
};

TEST_F(SoundDeviceTest, MusicLoopsOnModeZeroAndPlaysOnceOtherwise) {
  WriteWave("BGM/m01.wav", 2, 44100);
  for (int mode : {0, 1, 3}) {
    EXPECT_EQ(Play("bgm", "m01", mode), 1) << mode;
    EXPECT_EQ(Busy(), (std::vector<int>{kChannelBgm})) << mode;
    EXPECT_EQ(g_nBgmMode, mode == 0 ? 2 : 1) << mode;
    EXPECT_STREQ(g_szBgmName, "m01.wav");
  }
  // Switched off: the music stops, its name is kept.
  g_bMusicOn = 0;
  EXPECT_EQ(Play("bgm", "m02"), 1);
  EXPECT_TRUE(Busy().empty());
  EXPECT_STREQ(g_szBgmName, "m02");
}

TEST_F(SoundDeviceTest, EffectSlotsAreClampedToTheirChannels) {
  WriteWave("SE/s01.wav", 2, 22050);
  struct Case {
    int slot;
    int channel;
  };
  for (const Case c : {Case{20, 18}, Case{-3, 3}, Case{7, 10}, Case{15, 18}}) {
    StopAllEffects();
    EXPECT_EQ(Play("se", "s01", 0, c.slot), 1) << c.slot;
    EXPECT_EQ(Busy(), (std::vector<int>{c.channel})) << c.slot;
    EXPECT_EQ(g_nPending, 0u);
  }
  EXPECT_STREQ(g_szSeName, "s01.wav");
}

TEST_F(SoundDeviceTest, AnExclusiveEffectStopsTheOthersAndHoldsTheScript) {
  WriteWave("SE/s01.wav", 2, 22050);
  for (bool byStop : {false, true}) {
    ASSERT_EQ(Play("se", "s01", 0, 4), 1);
    ASSERT_EQ(Play("se", "s01", 2, 9), 1);
    EXPECT_EQ(Play("se", "s01", 1, 9), 1);
    EXPECT_EQ(Busy(), (std::vector<int>{kChannelSe}));
    EXPECT_EQ(g_nSeMode, 3);
    EXPECT_EQ(g_nPending, PND_EFFECT);
    if (byStop) StopSound(kChannelSe);
    else EndOf(kChannelSe);
    EXPECT_EQ(g_nPending, 0u) << byStop;
    EXPECT_TRUE(Busy().empty()) << byStop;
  }
  // Left out while skipping: nothing plays, nothing waits.
  g_nSkipState = 8;
  EXPECT_EQ(Play("se", "s01", 1, 0), 1);
  EXPECT_EQ(g_nPending, 0u);
}

TEST_F(SoundDeviceTest, AVoiceStopsTheVoiceBeforeIt) {
  WriteWave("CV/aa0001.wav", 1, 44100);
  WriteWave("CV/aa0002.wav", 1, 44100);
  ASSERT_EQ(Play("cv", "aa0001"), 1);
  EXPECT_STREQ(g_Sound.m_aChannel[kChannelVoice].m_szName, "aa0001.wav");
  EXPECT_EQ(g_nMouthResets, 0);
  ASSERT_EQ(Play("cv", "aa0002"), 1);
  EXPECT_STREQ(g_Sound.m_aChannel[kChannelVoice].m_szName, "aa0002.wav");
  EXPECT_EQ(g_nMouthResets, 1);  // the first voice's mouths rest
  StopSound(kChannelVoice);
  EXPECT_EQ(g_nMouthResets, 2);
  EXPECT_TRUE(Busy().empty());
}

TEST_F(SoundDeviceTest, TheEndRestartsLoopsOnly) {
  WriteWave("BGM/m01.wav", 2, 44100);
  WriteWave("SE/s01.wav", 2, 22050);
  struct Case {
    const char* kind;
    int mode;
    int slot;
    int channel;
    bool restarts;
  };
  const Case cases[] = {
      {"bgm", 0, 0, 0, true}, {"bgm", 1, 0, 0, false}, {"env", 0, 0, 1, true}, {"env", 2, 0, 1, false},
      {"se", 2, 0, 3, true},  {"se", 0, 0, 3, false},  {"se", 2, 5, 8, false},
  };
  for (const Case& c : cases) {
    const std::string name = c.channel == 0 ? "m01" : "s01";
    ASSERT_EQ(Play(c.kind, name.c_str(), c.mode, c.slot), 1) << c.kind;
    const uint32_t generation = g_Sound.m_aChannel[c.channel].m_nPlayGen;
    EndOf(c.channel);
    EXPECT_EQ(g_Sound.IsBusy(c.channel), c.restarts) << c.kind << " " << c.mode;
    EXPECT_EQ(g_Sound.m_aChannel[c.channel].m_nPlayGen, generation + (c.restarts ? 1 : 0)) << c.kind;
    EXPECT_EQ(g_Sound.m_aChannel[c.channel].m_bEndPosted, 0);
    g_Sound.Stop(c.channel);
  }
}

// Effect slot 0 loops by the effect mode as it stands at each refill: an
// effect left out while skipping still sets the mode, and the one playing on
// slot 0 follows it when it meets its end.
TEST_F(SoundDeviceTest, SlotZeroLoopsByTheModeAtEachRefill) {
  WriteWave("SE/s01.wav", 2, 22050, 22050 * 3 / 2);
  WriteWave("SE/s02.wav", 2, 22050);
  struct Case {
    int playing;  // the mode of the effect on slot 0
    int leftOut;  // the mode of the effect on slot 5, left out
    bool ends;
  };
  for (const Case c : {Case{2, 0, true}, Case{0, 2, false}}) {
    SCOPED_TRACE(c.playing);
    g_nSkipState = 1;
    ASSERT_EQ(Play("se", "s01", c.playing, 0), 1);
    g_nSkipState = 8;
    ASSERT_EQ(Play("se", "s02", c.leftOut, 5), 1);
    EXPECT_EQ(Busy(), (std::vector<int>{kChannelSe}));
    Platform().Advance(3000);
    const CSoundChannel& ch = g_Sound.m_aChannel[kChannelSe];
    EXPECT_EQ(ch.m_bEndPosted.load(), c.ends ? 1 : 0);
    EXPECT_EQ(ch.m_nEndHalf.load() != -1, c.ends);
    EXPECT_TRUE(g_Sound.IsBusy(kChannelSe));  // muted until the end is handled
    g_Sound.Stop(kChannelSe);
  }
  g_nSkipState = 1;
}

// A looping Ogg that decodes to nothing cannot rewind: one message, then it
// ends as at the end of its data, and is not started again.
TEST_F(SoundDeviceTest, ALoopThatCannotRewindEndsWithOneMessage) {
  const std::vector<uint8_t> ogg = EncodeOgg(PcmTone(2, 44100, 44100), 2, 44100);
  size_t audio = 0;  // the third page: the headers end there
  for (size_t i = 0, pages = 0; i + 4 <= ogg.size() && pages < 3; ++i) {
    if (std::memcmp(&ogg[i], "OggS", 4) == 0 && ++pages == 3) audio = i;
  }
  ASSERT_GT(audio, 0u);
  WriteFile("BGM/cut.ogg", std::vector<uint8_t>(ogg.begin(), ogg.begin() + audio));
  Platform().ExpectBox(IDOK);
  ASSERT_EQ(Play("bgm", "cut", 0), 1);
  Platform().Advance(2500);
  const CSoundChannel& ch = g_Sound.m_aChannel[kChannelBgm];
  ASSERT_EQ(ch.m_bEndPosted.load(), 1);
  EndOf(kChannelBgm);
  EXPECT_TRUE(Busy().empty());
  Platform().Advance(2500);
  const auto boxes = Platform().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, Sjis(u8"oggデータのシークに失敗しました。"));
  EXPECT_EQ(boxes[0].caption, Sjis(u8"エラー"));
  EXPECT_EQ(g_nBgmMode, 2);  // still asked for: a load or a new bgm plays it
}

TEST_F(SoundDeviceTest, ArchiveMembersPlayAlsoWhileSkipping) {
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(aos::BuildArchive("SE.AOS", {{"s02.ogg", EncodeOgg(PcmTone(2, 22050, 11025), 2, 22050)}}, &bytes));
  WriteFile("SE.AOS", bytes);
  CArc se;
  ASSERT_EQ(se.Open(PathOf("SE.AOS"), 0), 1);
  g_pSeArc = &se;
  g_nSkipState = 8;
  EXPECT_EQ(Play("se", "s02", 0, 2), 1);
  EXPECT_EQ(Busy(), (std::vector<int>{kChannelSe + 2}));
  EXPECT_STREQ(g_szSeName, "s02.ogg");
  EXPECT_EQ(Play("env", "s02"), 1);  // ambience from the effects' archive
  EXPECT_TRUE(g_Sound.IsBusy(kChannelEnv));
  g_Sound.Release();
  g_pSeArc = nullptr;
}

// A WAVE that cannot be read says so, as an Ogg does, and is not recorded.
TEST_F(SoundDeviceTest, AFailedPlayRecordsNothing) {
  WriteFile("SE/bad.wav", "RIFF....WAVEjunk");
  std::strcpy(g_szSeName, "old.wav");
  Platform().ExpectBox(IDOK);
  EXPECT_EQ(Play("se", "bad"), 0);
  EXPECT_STREQ(g_szSeName, "old.wav");
  EXPECT_TRUE(Busy().empty());
  const auto boxes = Platform().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, Sjis(u8"PCMデータのオープンに失敗しました。"));
  EXPECT_EQ(boxes[0].caption, Sjis(u8"エラー"));
}

// A WAVE member of the effects' archive plays from the archive, not from a
// file of its name in the working folder.
TEST_F(SoundDeviceTest, WaveMembersPlayFromTheArchive) {
  wave::Form s;
  s.data = wave::Bytes16(PcmTone(2, 22050, 11025));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(aos::BuildArchive("SE.AOS", {{"w01.wav", wave::Build(s)}}, &bytes));
  WriteFile("SE.AOS", bytes);
  CArc se;
  ASSERT_EQ(se.Open(PathOf("SE.AOS"), 0), 1);
  g_pSeArc = &se;
  EXPECT_EQ(Play("se", "w01"), 1);
  EXPECT_EQ(Busy(), (std::vector<int>{kChannelSe}));
  EXPECT_STREQ(g_szSeName, "w01.wav");
  g_Sound.Release();
  g_pSeArc = nullptr;
}

TEST_F(SoundDeviceTest, TheEndOfAFadeStopsTheMusic) {
  WriteWave("BGM/m01.wav", 2, 44100);
  ASSERT_EQ(Play("bgm", "m01"), 1);
  StartFadeOut(kChannelBgm, 100);
  Platform().SetNow(Platform().Now() + 50);
  SoundFadeTick();
  EXPECT_EQ(g_Sound.m_aChannel[kChannelBgm].m_nLevel, 55 + 45 * 50 / 100);
  EXPECT_TRUE(g_Sound.IsBusy(kChannelBgm));
  Platform().SetNow(Platform().Now() + 50);
  SoundFadeTick();
  EXPECT_FALSE(g_Sound.IsBusy(kChannelBgm));
  EXPECT_EQ(g_nPending, 0u);
}

// A sound played anew on a fading channel is heard at its level and outlives
// the fade's time.
TEST_F(SoundDeviceTest, PlayingAnewForgetsTheFade) {
  WriteWave("SE/a01.wav", 2, 22050);
  WriteWave("SE/a02.wav", 2, 22050);
  ASSERT_EQ(Play("env", "a01"), 1);
  StartFadeOut(kChannelEnv, 100);
  Platform().SetNow(Platform().Now() + 50);
  SoundFadeTick();
  ASSERT_GT(g_Sound.m_aChannel[kChannelEnv].m_nLevel, KindLevel(kChannelEnv));
  ASSERT_EQ(Play("env", "a02"), 1);
  Platform().SetNow(Platform().Now() + 100);
  SoundFadeTick();
  EXPECT_STREQ(g_Sound.m_aChannel[kChannelEnv].m_szName, "a02.wav");
  EXPECT_STREQ(g_szEnvName, "a02.wav");
  EXPECT_EQ(g_nEnvMode, 2);
  EXPECT_EQ(g_Sound.m_aChannel[kChannelEnv].m_nLevel, KindLevel(kChannelEnv));
}

// The return to the title: the music plays on when it is kept or no name is
// recorded, else it stops and its mode is forgotten; the voice stops with its
// mouths at rest; the exclusive effect stops and lets the script go; the
// ambience stops.
TEST_F(SoundDeviceTest, TheTitleReturnFollowsTheMusicRules) {
  WriteWave("BGM/m01.wav", 2, 44100);
  WriteWave("SE/s01.wav", 2, 22050);
  WriteWave("CV/aa0001.wav", 1, 44100);
  struct Case {
    int keep;
    bool named;
    bool kept;
  } cases[] = {{0, true, false}, {1, true, true}, {0, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.keep << " " << c.named);
    ASSERT_EQ(Play("bgm", "m01"), 1);
    if (!c.named) g_szBgmName[0] = '\0';
    g_bBgmKeep = c.keep;
    ASSERT_EQ(Play("env", "s01"), 1);
    ASSERT_EQ(Play("cv", "aa0001"), 1);
    ASSERT_EQ(Play("se", "s01", 1), 1);
    ASSERT_EQ(g_nPending, PND_EFFECT);
    g_nMouthResets = 0;
    StopSoundsForTitle();
    EXPECT_EQ(Busy(), c.kept ? std::vector<int>{kChannelBgm} : std::vector<int>{});
    EXPECT_EQ(g_nBgmMode, c.kept ? 2 : 0);
    EXPECT_EQ(g_nMouthResets, 1);
    EXPECT_EQ(g_nPending, 0u);
    g_Sound.Stop(kChannelBgm);
  }
  g_bBgmKeep = 0;
}

}  // namespace
