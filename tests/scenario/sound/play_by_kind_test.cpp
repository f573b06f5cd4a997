// Playing by kind and name without a sound device: the kinds' modes and
// switches, the names cut and recorded, the voices' speakers, where each kind
// looks for its files, the skip rule, stopping and the end of a sound. A play
// that is tried fails (sound is off for the run), which tells it from one left
// out by the rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "frame/arc.h"
#include "frame/key_manager.h"
#include "graphics/app_graphics.h"
#include "graphics/scene/sprite.h"
#include "graphics/scene/voice_sync.h"
#include "scenario/backlog/backlog_list.h"
#include "scenario/backlog/backlog_page.h"
#include "scenario/message/message_input_parts.h"
#include "scenario/message/pending.h"
#include "scenario/sound/voice_codes.h"
#include "scenario/sound/voice_sync_start.h"
#include "tests/scenario/sound_test_fixture.h"
#include "tests/support/aos_writer.h"

namespace {

using SoundPlayTest = SoundTest;

constexpr char8_t kNoFile[] = u8"サウンドファイルオープンに失敗しました。";

int Play(const char* kind, const char* name, int mode = 0, int slot = 0) {
  char text[256];
  std::snprintf(text, sizeof text, "%s", name);
  return PlayNamedSound(kind, text, mode, slot);
}

TEST_F(SoundPlayTest, MusicAndAmbienceLoopOnModeZero) {
  g_bMusicOn = g_bSoundOn = 0;
  struct Case {
    const char* kind;
    int mode;
    int loop;
  };
  for (const Case c : {Case{"bgm", 0, 2}, Case{"bgm", 1, 1}, Case{"BGM", -4, 1}, Case{"env", 0, 2}, Case{"Env", 3, 1}}) {
    EXPECT_EQ(Play(c.kind, "m01", c.mode), 1) << c.kind << c.mode;
    EXPECT_EQ(c.kind[0] == 'b' || c.kind[0] == 'B' ? g_nBgmMode : g_nEnvMode, c.loop) << c.kind << c.mode;
  }
  EXPECT_STREQ(g_szBgmName, "m01");
  EXPECT_STREQ(g_szEnvName, "m01");
}

TEST_F(SoundPlayTest, SwitchedOffMusicKeepsItsNameBounded) {
  g_bMusicOn = 0;  // recorded before it would be cut
  EXPECT_EQ(Play("bgm", "abcdefghijklmnopqrst"), 1);
  EXPECT_STREQ(g_szBgmName, "abcdefghijklmno");
}

TEST_F(SoundPlayTest, EffectModes) {
  g_bSoundOn = 0;
  struct Case {
    int mode;
    int seMode;
  };
  for (const Case c : {Case{0, 1}, Case{1, 3}, Case{2, 2}, Case{9, 2}, Case{0, 1}, Case{-1, 1}}) {
    EXPECT_EQ(Play("se", "s01", c.mode, 4), 1);
    EXPECT_EQ(g_nSeMode, c.seMode) << c.mode;
  }
  EXPECT_STREQ(g_szSeName, "");  // nothing played, nothing recorded
}

TEST_F(SoundPlayTest, AnUnknownKindIsAnError) {
  ExpectBoxes(1);
  EXPECT_EQ(Play("music", "m01"), 0);
  ASSERT_EQ(Platform().Boxes().size(), 1u);
  EXPECT_EQ(Platform().Boxes()[0].caption, Sjis(u8"デバッグ"));
  EXPECT_EQ(Platform().Boxes()[0].text, Sjis(u8"サウンドのディレクトリ指定が間違っています。"));
}

TEST_F(SoundPlayTest, LongNamesAreCutInTheCallersText) {
  struct Case {
    std::string name;
    std::string cut;
  };
  const Case cases[] = {
      {"abcdefghijkl", "abcdefghijk"},            // 12 bytes, no extension: 11
      {"abcdefghijk", "abcdefghijk"},             // fits
      {"abcdefghijkl.ogg", "abcdefghijkl.og"},    // with an extension: 15
      {"abcdefghij\x82\xa0", "abcdefghij"},       // never half a character
  };
  for (const Case& c : cases) {
    const bool tooLong = c.name != c.cut;
    ExpectBoxes(tooLong ? 2 : 1);
    char text[64];
    std::snprintf(text, sizeof text, "%s", c.name.c_str());
    const size_t before = Platform().Boxes().size();
    EXPECT_EQ(PlayNamedSound("se", text, 0, 0), 0) << c.name;  // no such file
    EXPECT_EQ(std::string(text), c.cut);
    const auto& boxes = Platform().Boxes();
    ASSERT_EQ(boxes.size(), before + (tooLong ? 2 : 1));
    if (tooLong) {
      EXPECT_EQ(boxes[before].caption, "QEL");
      EXPECT_EQ(boxes[before].text, Sjis(u8"ファイル名の指定が長すぎます\n「 ") + c.name + Sjis(u8" 」"));
    }
    EXPECT_EQ(boxes.back().caption, Sjis(u8"警告"));
    EXPECT_EQ(boxes.back().text, Sjis(u8"「 ") + c.cut + Sjis(u8" 」　") + Sjis(kNoFile));
  }
}

TEST_F(SoundPlayTest, VoiceCodesGiveSpeakers) {
  struct Case {
    const char* name;
    int group;  // row, or -1
    int chara;
  };
  const Case cases[] = {
      {"ga0001", 0, -1}, {"GT0001", 17, -1}, {"ma0001", 18, -1}, {"aa0001", -1, 0},  {"Bb0001", -1, 4},
      {"ck0001", -1, 17}, {"gl0001", -1, -1}, {"zz0001", -1, -1}, {"a", -1, -1},    {"", -1, -1},
  };
  for (const Case& c : cases) {
    int row = 0;
    EXPECT_EQ(FindVoiceGroup(c.name, &row), c.group >= 0 ? 1 : 0) << c.name;
    EXPECT_EQ(row, c.group >= 0 ? c.group : kVoiceNoRow) << c.name;
    EXPECT_EQ(FindVoiceChar(c.name, &row), c.chara >= 0 ? 1 : 0) << c.name;
    EXPECT_EQ(row, c.chara >= 0 ? c.chara : kVoiceNoRow) << c.name;
  }
}

TEST_F(SoundPlayTest, VoicesFollowTheKindsAndSpeakers) {
  struct Case {
    const char* name;
    int kinds;
    int speakerOff;  // a speaker switched off, or -1
    bool looked;     // the file was looked for (its box shows)
    int speaker;
  };
  const Case cases[] = {
      {"ga0001", 2, -1, false, -1}, {"ga0001", 1, -1, true, 20},  {"ma0001", 3, -1, true, 38},
      {"aa0001", 1, -1, false, -1}, {"aa0001", 2, -1, true, 0},   {"bb0001", 3, -1, true, 4},
      {"zz0001", 0, -1, true, 127}, {"bb0001", 3, 4, false, 4},   {"zz0001", 3, 127, false, 127},
  };
  for (const Case& c : cases) {
    ResetSound();
    g_nSpeaker = -1;
    g_nVoiceKinds = c.kinds;
    if (c.speakerOff >= 0) g_abSpeakerVoice[c.speakerOff] = 0;
    ExpectBoxes(c.looked ? 1 : 0);
    const size_t before = Platform().Boxes().size();
    EXPECT_EQ(Play("cv", c.name), c.looked ? 0 : 1) << c.name << " " << c.kinds;
    EXPECT_EQ(Platform().Boxes().size(), before + (c.looked ? 1 : 0)) << c.name;
    EXPECT_EQ(g_nSpeaker, c.speaker) << c.name << " " << c.kinds;
  }
  g_bVoiceOn = 0;
  EXPECT_EQ(Play("cv", "aa0001"), 1);
}

TEST_F(SoundPlayTest, ALooseEffectIsLeftOutWhileSkippingButRecorded) {
  WriteFile("SE/s01.wav", "RIFF");
  for (int skip : {4, 8}) {
    g_nSkipState = skip;
    g_szSeName[0] = '\0';
    EXPECT_EQ(Play("se", "s01", 0, 2), 1) << skip;
    EXPECT_STREQ(g_szSeName, "s01.wav");
  }
  // Not skipping, the play is tried (and fails without a device).
  g_nSkipState = 1;
  g_szSeName[0] = '\0';
  EXPECT_EQ(Play("se", "s01", 0, 2), 0);
  EXPECT_STREQ(g_szSeName, "");
  // Music is never left out.
  WriteFile("bgm/m01.ogg", "OggS");
  g_nSkipState = 8;
  EXPECT_EQ(Play("bgm", "M01"), 0);
}

TEST_F(SoundPlayTest, ArchiveMembersAndTheirKinds) {
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(aos::BuildArchive("SE.AOS", {{"s02.ogg", {1, 2, 3}}, {"a02.wav", {4}}}, &bytes));
  WriteFile("SE.AOS", bytes);
  CArc se;
  ASSERT_EQ(se.Open(PathOf("SE.AOS"), 0), 1);
  g_pSeArc = &se;
  // Found: the play is tried on the member, also while skipping.
  g_nSkipState = 8;
  EXPECT_EQ(Play("se", "s02", 0, 1), 0);
  EXPECT_EQ(g_Sound.m_aChannel[kChannelSe + 1].m_pArc, &se);
  // Ambience uses the effects' archive.
  EXPECT_EQ(Play("env", "a02"), 0);
  EXPECT_EQ(g_Sound.m_aChannel[kChannelEnv].m_pArc, &se);
  // Without an archive of its kind: left out without a message.
  g_pBgmArc = nullptr;
  EXPECT_EQ(Play("bgm", "s02"), 1);
  // Missing from the archive.
  ExpectBoxes(1);
  EXPECT_EQ(Play("se", "s09"), 0);
  g_pSeArc = nullptr;
}

TEST_F(SoundPlayTest, AmbienceIsLookedForBesideTheEffects) {
  WriteFile("se/a01.ogg", "OggS");
  WriteFile("env/a02.ogg", "OggS");
  EXPECT_EQ(Play("env", "a01"), 0);  // found, the play tried
  EXPECT_EQ(g_Sound.m_aChannel[kChannelEnv].m_pArc, nullptr);
  ExpectBoxes(1);
  EXPECT_EQ(Play("env", "a02"), 0);  // not in its own folder
  EXPECT_EQ(Platform().Boxes().back().text, Sjis(u8"「 a02 」　") + Sjis(kNoFile));
}

TEST_F(SoundPlayTest, NamesNeverLeaveTheirFolder) {
  WriteFile("x.ogg", "OggS");
  WriteFile("bgm/m01.ogg", "OggS");
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(aos::BuildArchive("BGM.AOS", {{"../x.ogg", {1}}, {"m?1.ogg", {1}}}, &bytes));
  WriteFile("BGM.AOS", bytes);
  CArc bgm;
  ASSERT_EQ(bgm.Open(PathOf("BGM.AOS"), 0), 1);
  g_pBgmArc = &bgm;
  for (const char* name : {"../x", "m?1", "m*", "/tmp/x", "bgm\\..\\..\\x"}) {
    ExpectBoxes(1);
    EXPECT_EQ(Play("bgm", name), 0) << name;
    EXPECT_EQ(Platform().Boxes().back().caption, Sjis(u8"警告")) << name;
  }
  g_pBgmArc = nullptr;
}

TEST_F(SoundPlayTest, StoppingAnExclusiveEffectReleasesTheWait) {
  struct Case {
    int channel;
    int seMode;
    bool busy;
    uint32_t pending;
    uint32_t after;
  };
  const Case cases[] = {
      {3, 3, true, PND_EFFECT, 0},  {3, 3, true, PND_BACKLOG, PND_BACKLOG}, {3, 3, false, PND_EFFECT, PND_EFFECT},
      {3, 1, true, PND_EFFECT, PND_EFFECT}, {4, 3, true, PND_EFFECT, PND_EFFECT},
  };
  for (const Case& c : cases) {
    ResetSound();
    g_nSeMode = c.seMode;
    if (c.busy) SetBusy(c.channel, "s01.ogg");
    g_nPending = c.pending;
    StopSound(c.channel);
    EXPECT_EQ(g_nPending, c.after) << c.channel << " " << c.seMode << " " << c.busy;
  }
  g_nPending = PND_EFFECT;
  SetBusy(kChannelSe, "s01.ogg");
  StopAllEffects();
  EXPECT_EQ(g_nPending, 0u);
}

// Channels that do not exist are nothing: no wait released, no loop started
// again (it would look for its file and say it is missing), no voice marked.
TEST_F(SoundPlayTest, ChannelsOutsideTheRangeAreNothing) {
  g_nBgmMode = g_nEnvMode = 2;
  std::strcpy(g_szBgmName, "m01.ogg");
  std::strcpy(g_szEnvName, "a01.ogg");
  g_nSeMode = 3;
  SetBusy(kChannelSe, "s01.ogg");
  SetBusy(kChannelVoice, "aa01.ogg");
  g_nPending = PND_EFFECT;
  for (int channel : {-1, kSoundChannels, 0xFFFF}) {
    StopSound(channel);
    OnSoundEnded(channel);
  }
  EXPECT_EQ(g_nPending, PND_EFFECT);
  EXPECT_TRUE(Platform().Boxes().empty());
  EXPECT_STREQ(g_Sound.m_aChannel[kChannelSe].m_szName, "s01.ogg");
  for (const CSoundChannel& ch : g_Sound.m_aChannel) EXPECT_EQ(ch.m_bEndPosted, 0);
}

// The backlog plays an entry's voice under the name the typewriter played it
// by, the script's voice prefix first; only the entry under the cursor.
TEST_F(SoundPlayTest, TheBacklogReplaysAVoiceWithItsPrefix) {
  DefText("cv", "ev_");
  CBacklogEntry header{};
  header.x0 = 10;
  header.y0 = 10;
  header.x1 = 200;
  header.y1 = 40;
  std::strcpy(header.szVoice, "aa01");
  g_pBacklogPage = VarListAppend("1", &g_pBacklogList, VT_BACKLOG, "text", &header);
  CKeyManager keys;
  AppGraphics().m_pKeyManager = &keys;
  // Each edge is outside.
  for (POINT edge : {POINT{10, 20}, POINT{200, 20}, POINT{50, 10}, POINT{50, 40}}) {
    keys.m_ptCursor = edge;
    BacklogReplayVoice();
    EXPECT_TRUE(Platform().Boxes().empty()) << edge.x << "," << edge.y;
  }
  const POINT inside[] = {{50, 20}, {11, 11}, {199, 39}};
  ExpectBoxes(std::size(inside));
  for (POINT p : inside) {
    keys.m_ptCursor = p;
    BacklogReplayVoice();
  }
  ASSERT_EQ(Platform().Boxes().size(), std::size(inside));
  EXPECT_EQ(Platform().Boxes()[0].text, Sjis(u8"「 ev_aa01 」　") + Sjis(kNoFile));
  AppGraphics().m_pKeyManager = nullptr;
  g_pBacklogPage = nullptr;
  VarListFree(&g_pBacklogList);
}

TEST_F(SoundPlayTest, StoppingAVoiceMarksItForTheMouthReset) {
  SetBusy(kChannelVoice, "aa0001.ogg");
  StopSound(kChannelVoice);
  EXPECT_EQ(g_Sound.m_aChannel[kChannelVoice].m_bEndPosted, 1);
}

TEST_F(SoundPlayTest, TheEndOfASound) {
  // The end of the exclusive effect releases the script.
  g_nSeMode = 3;
  g_nPending = PND_EFFECT;
  OnSoundEnded(kChannelSe);
  EXPECT_EQ(g_nPending, 0u);

  // Looping kinds start again from their recorded names (missing here: the
  // box says which was looked for); others do not.
  struct Case {
    int channel;
    int mode;
    const char* name;
    bool restarts;
  };
  const Case cases[] = {
      {0, 2, "m01.ogg", true},         {0, 1, "m01.ogg", false}, {1, 2, "a01.ogg", true},
      {3, 2, "s01.ogg", true},         {4, 2, "s01.ogg", false}, {2, 2, "aa01.ogg", false},
      {0, 2, "abcdefghijk.ogg", true},  // the full field, read while it is written
  };
  for (const Case& c : cases) {
    ResetSound();
    g_nBgmMode = g_nEnvMode = g_nSeMode = c.mode;
    std::strcpy(c.channel == 0 ? g_szBgmName : c.channel == 1 ? g_szEnvName : g_szSeName, c.name);
    ExpectBoxes(c.restarts ? 1 : 0);
    const size_t before = Platform().Boxes().size();
    OnSoundEnded(c.channel);
    ASSERT_EQ(Platform().Boxes().size(), before + (c.restarts ? 1 : 0)) << c.channel << c.name;
    if (c.restarts) {
      EXPECT_EQ(Platform().Boxes().back().text, Sjis(u8"「 ") + c.name + Sjis(u8" 」　") + Sjis(kNoFile));
    }
  }
}

// Kind-2 sprites with a base layer, a mouth layer (mode 2) and a blinking one.
class VoiceSyncTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    for (int i = 0; i < 3; ++i) {
      m_aSprites[i].m_nFormat = 2;
      m_aSprites[i].m_nSeqCount = 3;
      m_aSprites[i].m_pSeqTable = m_abTable;
      m_aSprites[i].m_nSeqTableSize = sizeof m_abTable;
      m_aSprites[i].m_ppLayers = m_aLayers[i];
      m_apSprites[i] = &m_aSprites[i];
    }
    std::strcpy(m_aSprites[0].m_szName, "t1a_face");
    std::strcpy(m_aSprites[1].m_szName, "T12face");
    std::strcpy(m_aSprites[2].m_szName, "bg");
    g_ppSprite = m_apSprites;
    g_nSpriteCount = 3;
  }
  void TearDown() override {
    g_ppSprite = nullptr;
    g_nSpriteCount = 0;
    g_VoiceSync = VoiceSync{};
    SoundTest::TearDown();
  }
  std::vector<uint32_t> Animate(int sprite) const {
    std::vector<uint32_t> out;
    for (const AbmLayerState& l : m_aLayers[sprite]) out.push_back(l.m_bAnimate);
    return out;
  }

  // {u8, u8 mode, u16 count, frames}: modes 0, 2, 1 of one frame each.
  uint8_t m_abTable[18] = {0, 0, 1, 0, 0, 0, 0, 2, 1, 0, 1, 0, 0, 1, 1, 0, 2, 0};
  CSprite m_aSprites[3]{};
  CSprite* m_apSprites[3]{};
  AbmLayerState m_aLayers[3][3]{};
};

TEST_F(VoiceSyncTest, MouthsStartWithAnMwdVoiceAndRestAfterIt) {
  Platform().Advance(500);
  EXPECT_EQ(MarkVoiceStart("aa0001.cog"), 1);
  EXPECT_EQ(g_VoiceSync.dwStart, Platform().Now());
  EXPECT_EQ(Animate(0), (std::vector<uint32_t>{0, 0, 0}));

  EXPECT_EQ(MarkVoiceStart("MWD0001.cog"), 1);
  EXPECT_EQ(Animate(0), (std::vector<uint32_t>{0, 1, 0}));
  EXPECT_EQ(Animate(1), (std::vector<uint32_t>{0, 0, 0}));  // "T1" and a digit
  EXPECT_EQ(Animate(2), (std::vector<uint32_t>{0, 0, 0}));

  m_aLayers[2][1].m_bAnimate = 1;
  m_aLayers[0][2].m_bAnimate = 1;
  ResetVoiceSyncFrames();
  EXPECT_EQ(Animate(0), (std::vector<uint32_t>{0, 0, 1}));
  EXPECT_EQ(Animate(2), (std::vector<uint32_t>{0, 0, 0}));
  // The channel's stop resets through the call the scenario filled in.
  m_aLayers[0][1].m_bAnimate = 1;
  ASSERT_NE(g_SoundCalls.ResetVoiceSyncFrames, nullptr);
  g_SoundCalls.ResetVoiceSyncFrames();
  EXPECT_EQ(Animate(0)[1], 0u);
}

TEST_F(VoiceSyncTest, TheCompanionIsReadLooseOrFromTheArchive) {
  WriteFile("cv/aa01.cog", "LOOSE");
  std::vector<uint8_t> block;
  EXPECT_EQ(LoadWholeFile(&block, PathOf("CV/AA01.COG"), "aa01.cog", nullptr), 1);
  EXPECT_EQ(std::string(block.begin(), block.end()), "LOOSE");
  EXPECT_EQ(LoadWholeFile(&block, PathOf("cv/none.cog"), "none.cog", nullptr), 0);
  EXPECT_TRUE(block.empty());

  std::vector<uint8_t> bytes;
  ASSERT_TRUE(aos::BuildArchive("CV.AOS", {{"aa01.cog", {'A', 'R', 'C'}}, {"e.cog", {}}}, &bytes));
  WriteFile("CV.AOS", bytes);
  CArc cv;
  ASSERT_EQ(cv.Open(PathOf("CV.AOS"), 0), 1);
  EXPECT_EQ(LoadWholeFile(&block, PathOf("cv/aa01.cog"), "aa01.cog", &cv), 1);
  EXPECT_EQ(std::string(block.begin(), block.end()), "ARC");
  EXPECT_EQ(LoadWholeFile(&block, PathOf("cv/e.cog"), "e.cog", &cv), 1);
  EXPECT_TRUE(block.empty());
  EXPECT_EQ(LoadWholeFile(&block, PathOf("cv/b.cog"), "b.cog", &cv), 0);
}

TEST_F(VoiceSyncTest, AVoiceLoadsItsCompanionWhenAMouthCanMove) {
  WriteFile("cv/mwd0001.cog", "SYNC");
  WriteFile("cv/mwd0001.wav", "RIFF");  // the play is tried, and fails without a device
  g_pCvArc = nullptr;
  Platform().Advance(100);
  EXPECT_EQ(Play("cv", "mwd0001"), 0);
  ASSERT_EQ(g_VoiceSync.nSize, 4u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_VoiceSync.pData), 4), "SYNC");
  EXPECT_EQ(g_VoiceSync.dwStart, Platform().Now());
  EXPECT_EQ(Animate(0)[1], 1u);

  // While the backlog is open the companion is read but the voice not marked.
  m_aLayers[0][1].m_bAnimate = 0;
  g_nPending = PND_BACKLOG;
  Platform().Advance(100);
  Play("cv", "mwd0001");
  EXPECT_EQ(Animate(0)[1], 0u);
  EXPECT_NE(g_VoiceSync.dwStart, Platform().Now());
  g_nPending = 0;

  // Without a kind-2 sprite nothing is read.
  g_nSpriteCount = 0;
  Play("cv", "mwd0002");
  EXPECT_EQ(g_VoiceSync.nSize, 4u);
}

TEST_F(VoiceSyncTest, TheVoiceArchiveIsReopenedForAVoice) {
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(aos::BuildArchive("CV.AOS", {{"aa0001.cog", {'C'}}}, &bytes));
  WriteFile("CV.AOS", bytes);
  CArc cv;
  ASSERT_EQ(cv.Open(PathOf("CV.AOS"), 0), 1);
  cv.Close();  // as the voice channel leaves it
  g_pCvArc = nullptr;
  FillSoundCalls(&cv);
  ExpectBoxes(1);  // no voice in it
  EXPECT_EQ(Play("cv", "aa0001"), 0);
  EXPECT_EQ(g_pCvArc, &cv);
  EXPECT_TRUE(cv.IsOpen());
  EXPECT_EQ(g_VoiceSync.nSize, 1u);
  g_pCvArc = nullptr;
}

}  // namespace
