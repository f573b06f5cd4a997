// The sound commands run from scripts: what each passes on, the variables
// "bgm" and "cv", the fade-outs and their waits, the voices' conditions.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "scenario/message/pending.h"
#include "scenario/script/args.h"
#include "scenario/saved/read_marks.h"
#include "scenario/script/script_context.h"
#include "scenario/commands/sound_commands.h"
#include "tests/scenario/sound_test_fixture.h"

namespace {

using SoundCommandsTest = SoundTest;

constexpr char8_t kNoFile[] = u8"サウンドファイルオープンに失敗しました。";

// Each cv replaces the text variable "cv" with its argument; the second prefix does not append to
// the first.
TEST_F(SoundCommandsTest, CvKeepsTheVoicePrefix) {
  RunLines("cv(\"ev01_\")");
  EXPECT_EQ(TextVar("cv"), "ev01_");
  RunLines("cv(\"ev02_\")");
  EXPECT_EQ(TextVar("cv"), "ev02_");
}

// bgmon always writes its name argument to the variable "bgm". Whether it also replaces the
// recorded music name depends on a comparison with the name already recorded, which is held with
// its extension.
TEST_F(SoundCommandsTest, BgmOnPlaysOnlyAnotherMusic) {
  g_bMusicOn = 0;  // names are recorded, nothing plays
  RunLines("bgmon(\"m01\", 1)");
  EXPECT_EQ(TextVar("bgm"), "m01");
  EXPECT_STREQ(g_szBgmName, "m01");
  EXPECT_EQ(g_nBgmMode, 1);

  // The music playing, by its file name: the same name does nothing.
  std::strcpy(g_szBgmName, "m01.ogg");
  g_nBgmMode = 2;
  // The recorded "m01.ogg" matches "m01" once its extension is dropped, so this call counts as the
  // same music and leaves the mode at 2.
  RunLines("bgmon(\"m01\", 1)");
  EXPECT_EQ(g_nBgmMode, 2);
  // A different name with no mode argument is recorded, and the mode stays at 2 as it was.
  RunLines("bgmon(\"m02\")");
  EXPECT_EQ(TextVar("bgm"), "m02");
  EXPECT_STREQ(g_szBgmName, "m02");
  EXPECT_EQ(g_nBgmMode, 2);

  // Names shorter than an extension: nothing is left of them to compare.
  for (const char* recorded : {"a", "ab.", "abc"}) {
    // Each of these names is too short to hold an extension, so it never matches. An empty name
    // leaves the record alone, while "a" replaces it.
    std::strcpy(g_szBgmName, recorded);
    RunLines("bgmon(\"\")");
    EXPECT_STREQ(g_szBgmName, recorded);
    RunLines("bgmon(\"a\")");
    EXPECT_STREQ(g_szBgmName, "a");
  }

  // An int argument makes "bgm" an int variable holding 7, and the recorded file name stays "a".
  RunLines("bgmon(7)");
  EXPECT_EQ(IntVar("bgm"), 7);
  EXPECT_STREQ(g_szBgmName, "a");
}

// No "m03" file is written, so looking for it shows one warning box. The box text is the quoted
// name followed by kNoFile. The variable is set even though nothing plays.
TEST_F(SoundCommandsTest, BgmOnLooksForTheFileWhenMusicIsOn) {
  ExpectBoxes(1);
  const ScriptTrace t = RunLines("bgmon(\"m03\")");
  ASSERT_EQ(t.boxes.size(), 1u);
  EXPECT_EQ(t.boxes[0].caption, U8(u8"警告"));
  EXPECT_EQ(t.boxes[0].text, U8(u8"「 m03 」　") + U8(kNoFile));
  EXPECT_EQ(TextVar("bgm"), "m03");
}

TEST_F(SoundCommandsTest, BgmOffFadesOrStops) {
  struct Case {
    const char* line;
    int musicOn, fadeOn, skip, keep;
    bool fades;
    int time;
    bool stopped;  // the name forgotten at once
  };
  // A fade needs music on, fades on, skip state 1, no keep, and a first argument of 0 or none. A
  // positive second argument gives the fade time, while -500 falls back to the 1200 of a bare
  // bgmoff.
  const Case cases[] = {
      {"bgmoff", 1, 1, 1, 0, true, 1200, false},
      {"bgmoff(0, 500)", 1, 1, 1, 0, true, 500, false},
      {"bgmoff(0, -500)", 1, 1, 1, 0, true, 1200, false},
      {"bgmoff(1)", 1, 1, 1, 0, false, 0, true},
      {"bgmoff", 0, 1, 1, 0, false, 0, true},
      {"bgmoff", 1, 0, 1, 0, false, 0, true},
      {"bgmoff", 1, 1, 4, 0, false, 0, true},
      {"bgmoff", 1, 1, 8, 0, false, 0, true},
      {"bgmoff", 1, 1, 1, 1, false, 0, false},  // kept music stays
  };
  for (const Case& c : cases) {
    // Each case restarts the script and the sound state, so no fade or pending flag from the case
    // before is seen.
    Restart();
    ResetSound();
    DefText("bgm", "m01");
    std::strcpy(g_szBgmName, "m01.ogg");
    g_nBgmMode = 2;
    g_bMusicOn = c.musicOn;
    g_bFadeOn = c.fadeOn;
    g_bBgmKeep = c.keep;
    g_nSkipState = c.skip;
    const ScriptTrace t = RunLines(c.line);
    // bgmoff empties "bgm" in every case, including when the music is kept.
    EXPECT_EQ(TextVar("bgm"), "") << c.line;
    EXPECT_EQ(g_abFading[kChannelBgm], c.fades ? 1 : 0) << c.line;
    // A fade leaves the script waiting on PND_FADE; a stop or a kept music leaves nothing pending.
    EXPECT_EQ(t.pending, c.fades ? PND_FADE : 0u) << c.line;
    if (c.fades) {
      EXPECT_EQ(g_anFadeTime[kChannelBgm], c.time) << c.line;
      // The fade step is 45 whatever the fade time, and the fade's start is the current platform
      // time.
      EXPECT_EQ(g_anFadeDelta[kChannelBgm], 45) << c.line;
      EXPECT_EQ(g_adwFadeStart[kChannelBgm], Platform().Now()) << c.line;
    }
    // A fade still holds "m01.ogg" and mode 2 when the line returns. A stop forgets the name and
    // drops the mode to 0 at once.
    EXPECT_STREQ(g_szBgmName, c.stopped ? "" : "m01.ogg") << c.line;
    EXPECT_EQ(g_nBgmMode, c.stopped ? 0 : 2) << c.line;
  }
}

// An int "bgm" is emptied to 0 rather than to an empty text.
TEST_F(SoundCommandsTest, BgmOffEmptiesTheVariableByItsType) {
  DefInt("bgm", 4);
  RunLines("bgmoff");
  EXPECT_EQ(IntVar("bgm"), 0);
  EXPECT_EQ(g_nPending, 0u);  // no music recorded: nothing to fade
}

TEST_F(SoundCommandsTest, EnvOffFadesOrStops) {
  struct Case {
    const char* line;
    int soundOn;
    bool fades;
  };
  // envoff fades only with sound on and no argument of 1. A fade keeps the name for now, and a
  // stop empties it at once.
  for (const Case& c : {Case{"envoff", 1, true}, Case{"envoff(1)", 1, false}, Case{"envoff", 0, false}}) {
    Restart();
    ResetSound();
    std::strcpy(g_szEnvName, "a01.ogg");
    g_nEnvMode = 2;
    g_bSoundOn = c.soundOn;
    const ScriptTrace t = RunLines(c.line);
    EXPECT_EQ(g_abFading[kChannelEnv], c.fades ? 1 : 0) << c.line;
    EXPECT_EQ(t.pending, c.fades ? PND_FADE : 0u) << c.line;
    // The env fade steps by 65, written as 100 less 35. A stop leaves the step at 0.
    EXPECT_EQ(g_anFadeDelta[kChannelEnv], c.fades ? 100 - 35 : 0) << c.line;
    EXPECT_STREQ(g_szEnvName, c.fades ? "a01.ogg" : "") << c.line;
  }
  // Nothing recorded: nothing to do.
  Restart();
  ResetSound();
  EXPECT_EQ(RunLines("envoff").pending, 0u);
}

TEST_F(SoundCommandsTest, OnCommandsPassKindModeAndSlot) {
  g_bSoundOn = 0;
  RunLines("envon(\"a01\")");
  EXPECT_EQ(g_nEnvMode, 2);
  EXPECT_STREQ(g_szEnvName, "a01");
  RunLines("envon(\"a02\", 1)");
  EXPECT_EQ(g_nEnvMode, 1);
  RunLines("seon(\"s01\", 2, 5)");
  EXPECT_EQ(g_nSeMode, 2);
  // A seon mode of 1 is recorded as 3, so the stored mode is not always the one passed.
  RunLines("seon(\"s01\", 1, 5)");
  EXPECT_EQ(g_nSeMode, 3);
}

// A slot outside 0 to 15 (and -1 for every slot) is the author's error: the
// box, and nothing is stopped (the exclusive effect on slot 0 still waits).
TEST_F(SoundCommandsTest, SeOffStopsSlotsAndReleasesTheExclusiveWait) {
  struct Case {
    int32_t slot;
    uint32_t after;
    bool bad;
  };
  // Slots -1 and 0 both release the exclusive wait, so pending drops to 0. Slots 1 to 15 stop only
  // their own slot and leave PND_EFFECT pending. 16, -2 and the int32 extremes are rejected with
  // one box.
  for (const Case c : {Case{-1, 0, false}, Case{0, 0, false}, Case{1, PND_EFFECT, false}, Case{15, PND_EFFECT, false},
                       Case{16, PND_EFFECT, true}, Case{-2, PND_EFFECT, true}, Case{INT32_MAX, PND_EFFECT, true},
                       Case{INT32_MIN, PND_EFFECT, true}}) {
    ResetSound();
    g_nSeMode = 3;
    SetBusy(kChannelSe, "s01.ogg");
    g_nPending = PND_EFFECT;
    // The slot is written as four bytes straight into the first argument buffer and typed VT_INT,
    // so CmdSeOff runs without a script line.
    std::memcpy(g_apArg[0], &c.slot, 4);
    g_anArgType[0] = VT_INT;
    ExpectBoxes(c.bad ? 1 : 0);
    // Boxes from earlier cases stay in the platform's list, so the count is taken relative to this
    // call.
    const size_t before = Platform().Boxes().size();
    CmdSeOff();
    EXPECT_EQ(g_nPending, c.after) << c.slot;
    ASSERT_EQ(Platform().Boxes().size(), before + (c.bad ? 1 : 0)) << c.slot;
    if (c.bad) {
      EXPECT_EQ(Platform().Boxes().back().caption, Sjis(u8"デバッグ"));
      EXPECT_EQ(Platform().Boxes().back().text, Sjis(u8"seoff コマンドのスロット番号指定が間違っています。"));
    }
  }
  g_anArgType[0] = 0;
}

// A slot outside 0 to 15 is said, and the effect plays on the nearest slot.
TEST_F(SoundCommandsTest, SeOnWithASlotOutsideTheTableSaysSo) {
  g_bSoundOn = 0;  // names are recorded, nothing plays
  for (const char* slot : {"16", "40", "-1", "2147483647"}) {
    SCOPED_TRACE(slot);
    ExpectBoxes(1);
    // Each out-of-range slot shows one box, and the mode is still recorded as 2.
    const ScriptTrace t = RunLines(std::string("seon(\"s01\", 2, ") + slot + ")");
    ASSERT_EQ(t.boxes.size(), 1u);
    EXPECT_EQ(t.boxes[0].caption, U8(u8"デバッグ"));
    EXPECT_EQ(t.boxes[0].text, U8(u8"seon コマンドのスロット番号指定が間違っています。"));
    EXPECT_EQ(g_nSeMode, 2);
  }
  // 0 and 15, the two ends of the table, show no box.
  for (const char* slot : {"0", "15"}) EXPECT_TRUE(RunLines(std::string("seon(\"s01\", 0, ") + slot + ")").boxes.empty());
}

TEST_F(SoundCommandsTest, CvOnRecordsTheVoiceAndPlaysItByTheSkipRules) {
  struct Case {
    int skip, speed, readOnly;
    bool readBeyond;  // the block has been read past this line
    bool plays;
  };
  // With skip state 1, a text speed of 4 silences the voice unless read-only skipping is on. Skip
  // states 4 and 8 silence it too. With read-only skipping, state 8 still plays it while the block
  // has not been read past this line.
  const Case cases[] = {
      {1, 0, 0, false, true},  {2, 3, 0, false, true},  {1, 4, 0, false, false}, {8, 0, 0, false, false},
      {4, 0, 0, false, false}, {8, 0, 1, false, true},  {8, 0, 1, true, false},  {1, 4, 1, false, true},
  };
  for (const Case& c : cases) {
    Restart();
    ResetSound();
    g_nSkipState = c.skip;
    g_nTextSpeed = c.speed;
    g_bSkipReadOnly = c.readOnly;
    WriteScript("main", "::START\ncvon(\"aa0001\")\n::END\n");
    Load("main");
    if (c.readBeyond) {
      MarkRead();
      // A read mark of 40 lies past the cvon line of this three-line script.
      VarInt(g_ScriptRoot.m_pReadMark) = 40;
    }
    ExpectBoxes(c.plays ? 1 : 0);  // no voice file: looking for it shows its box
    const ScriptTrace t = Run(2);
    // The name is recorded in every case, whether the voice plays or not.
    EXPECT_STREQ(g_szVoiceName, "aa0001") << c.skip << " " << c.speed << " " << c.readOnly;
    EXPECT_EQ(t.boxes.size(), c.plays ? 1u : 0u) << c.skip << " " << c.speed << " " << c.readOnly;
  }
}

TEST_F(SoundCommandsTest, CvOnCutsALongNameForTheBacklog) {
  g_bVoiceOn = 0;
  // With voices off nothing plays, so only the record is checked. A 40-byte name keeps its first
  // 31 bytes.
  RunLines("cvon(\"" + std::string(40, 'v') + "\")");
  EXPECT_EQ(std::string(g_szVoiceName), std::string(31, 'v'));
}

TEST_F(SoundCommandsTest, CvOffMarksThePlayingVoiceEnded) {
  SetBusy(kChannelVoice, "aa0001.ogg");
  RunLines("cvoff");
  EXPECT_EQ(g_Sound.m_aChannel[kChannelVoice].m_bEndPosted, 1);
  // An idle voice is not marked.
  g_Sound.m_aChannel[kChannelVoice].m_szName[0] = '\0';
  g_Sound.m_aChannel[kChannelVoice].m_bEndPosted = 0;
  RunLines("cvoff");
  EXPECT_EQ(g_Sound.m_aChannel[kChannelVoice].m_bEndPosted, 0);
}

}  // namespace
