#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files/file.h"
#include "scenario/saved/settings.h"
#include "scenario/saved/system_data.h"
#include "screens/config_mode.h"
#include "tests/scenario/saved_words.h"
#include "tests/scenario/script_test_fixture.h"

namespace {

class SystemDataTest : public ScriptTest {
 protected:
  CConfigMode m_Screen;  // writes the factory values, as the core's does

  std::vector<uint8_t> SavedFile() { return ReadFile("save/system.dat"); }

  // Every field in its range, the numbers distinct and the switches
  // alternating from `first`: a field in the wrong word shows in one of the
  // two patterns.
  static void SetDistinctSettings(const std::string& face, int first = 1) {
    std::memset(g_szFontFace, 0, sizeof g_szFontFace);
    std::memcpy(g_szFontFace, face.data(), face.size());
    int v = 10;
    for (int* number : {&g_nBgmLevel, &g_nVoiceLevel, &g_nSeLevel, &g_nFontSize, &g_nAutoMsPerChar, &g_nAutoMinSec,
                        &g_nWindowOpacity})
      *number = v++;
    int on = first;
    for (int* on_off : {&g_bMusicOn, &g_bVoiceOn, &g_bSoundOn, &g_bEffectsOff, &g_bAntiAlias, &g_bSkipReadOnly,
                        &g_bFadeOn, &g_bVoiceDucking, &g_bStopVoiceOnClick, &g_bAutoMode, &g_bAutoNoWait,
                        &g_bSmoothCursor}) {
      *on_off = on;
      on = 1 - on;
    }
    g_nScreenMode = 2;
    g_nTextSpeed = 3;
    g_nVoiceKinds = 2;
    g_nAutoBaseSec = 4;
    for (int i = 0; i < kSpeakerCount; ++i) {
      g_anSpeakerLevel[i] = i % 101;
      g_abSpeakerVoice[i] = (i + first) % 2;
    }
  }

  // The file of the current settings, built from its layout.
  static std::vector<uint8_t> Expected() {
    SavedWords w;
    for (int v : {g_nScreenMode, g_bMusicOn, g_bVoiceOn, g_bSoundOn, g_bEffectsOff, g_nBgmLevel,
                  g_nVoiceLevel, g_nSeLevel, g_nTextSpeed, g_bAntiAlias, g_bSkipReadOnly})
      w.Word(static_cast<uint32_t>(v));
    const size_t length = std::strlen(g_szFontFace);
    w.Bytes(std::string(g_szFontFace, length), (length + 4) / 4);
    for (int v : {g_nFontSize, g_bFadeOn, g_bVoiceDucking, g_bStopVoiceOnClick, g_nVoiceKinds,
                  g_bAutoMode, g_nAutoMsPerChar, g_nAutoBaseSec, g_nAutoMinSec, g_bAutoNoWait,
                  g_nWindowOpacity, g_bSmoothCursor})
      w.Word(static_cast<uint32_t>(v));
    for (int v : g_anSpeakerLevel) w.Word(static_cast<uint32_t>(v));
    for (int v : g_abSpeakerVoice) w.Word(static_cast<uint32_t>(v));
    return w.ZeroTo(kSystemDataSize);
  }

  // Every setting at a value no file gives, so that a field not read shows.
  static void ClearSettings() {
    std::memset(g_szFontFace, 0, sizeof g_szFontFace);
    for (int* field : {&g_nScreenMode, &g_bMusicOn, &g_bVoiceOn, &g_bSoundOn, &g_bEffectsOff, &g_nBgmLevel,
                       &g_nVoiceLevel, &g_nSeLevel, &g_nTextSpeed, &g_bAntiAlias, &g_bSkipReadOnly, &g_nFontSize,
                       &g_bFadeOn, &g_bVoiceDucking, &g_bStopVoiceOnClick, &g_nVoiceKinds, &g_bAutoMode,
                       &g_nAutoMsPerChar, &g_nAutoBaseSec, &g_nAutoMinSec, &g_bAutoNoWait, &g_nWindowOpacity,
                       &g_bSmoothCursor, &g_nFontWidth})
      *field = -7;
    std::fill(std::begin(g_anSpeakerLevel), std::end(g_anSpeakerLevel), -7);
    std::fill(std::begin(g_abSpeakerVoice), std::end(g_abSpeakerVoice), -7);
  }
};

uint32_t WordAt(const std::vector<uint8_t>& bytes, size_t word) {
  uint32_t v = 0;
  std::memcpy(&v, bytes.data() + word * 4, 4);
  return v;
}

TEST_F(SystemDataTest, FreshInstallWritesTheFactoryFile) {
  ClearSettings();
  LoadSystemData();
  const std::vector<uint8_t> file = SavedFile();
  ASSERT_EQ(file.size(), 1292u);
  const uint32_t head[] = {0, 1, 1, 1, 0, 55, 0, 35, 3, 1, 1};
  for (size_t i = 0; i < std::size(head); ++i) EXPECT_EQ(WordAt(file, i), head[i]) << "word " << i;
  const std::string face = Sjis(u8"ＭＳ ゴシック");
  ASSERT_EQ(face.size(), 13u);
  SavedWords expected;
  for (uint32_t v : head) expected.Word(v);
  expected.Bytes(face, 4);
  for (uint32_t v : {20, 1, 1, 0, 3, 0, 50, 1, 0, 0, 70, 0}) expected.Word(v);
  for (int i = 0; i < kSpeakerCount; ++i) expected.Word(0);
  for (int i = 0; i < kSpeakerCount; ++i) expected.Word(1);
  EXPECT_EQ(WordAt(file, 282), 1u);  // the last speaker switch
  EXPECT_EQ(file, expected.ZeroTo(1292).Get());
  EXPECT_EQ(std::string(g_szFontFace), face);
  EXPECT_EQ(g_nFontSize, 20);
  EXPECT_EQ(g_nFontWidth, 20);
  EXPECT_EQ(g_nWindowOpacity, 70);
  EXPECT_EQ(g_abSpeakerVoice[127], 1);
}

// Face lengths of 12, 13 and 16 bytes take 4, 4 and 5 words; the later fields move with them.
TEST_F(SystemDataTest, SavedFileIsByteExactAndReadsBack) {
  for (const std::string& face : {std::string("ABCDEFGHIJKL"), Sjis(u8"ＭＳ ゴシック"),
                                 std::string("0123456789abcdef"), std::string(31, 'f')}) {
    for (int first : {0, 1}) {
      SCOPED_TRACE(face + " " + std::to_string(first));
      SetDistinctSettings(face, first);
      const std::vector<uint8_t> expected = Expected();
      SaveSystemData();
      ASSERT_EQ(SavedFile(), expected);
      ClearSettings();
      LoadSystemData();
      EXPECT_EQ(Expected(), expected);
      EXPECT_EQ(std::string(g_szFontFace), face);
      EXPECT_EQ(g_nFontWidth, g_nFontSize);
    }
  }
}

// Extreme words in every field: each setting stays in its range (a switch
// 0 or 1), so that none reaches a table index or a sum unchecked.
TEST_F(SystemDataTest, EveryValueIsKeptInItsRange) {
  for (uint32_t word : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 5u}) {
    SCOPED_TRACE(word);
    SavedWords w;
    for (size_t i = 0; i < kSystemDataSize / 4; ++i) w.Word(word);
    WriteFile("save/system.dat", w.Get());
    ClearSettings();
    LoadSystemData();
    const auto within = [](int v, int low, int high) { return v >= low && v <= high; };
    for (int on : {g_bMusicOn, g_bVoiceOn, g_bSoundOn, g_bEffectsOff, g_bAntiAlias, g_bSkipReadOnly, g_bFadeOn,
                   g_bVoiceDucking, g_bStopVoiceOnClick, g_bAutoMode, g_bAutoNoWait, g_bSmoothCursor,
                   g_abSpeakerVoice[0], g_abSpeakerVoice[127]})
      EXPECT_TRUE(within(on, 0, 1)) << on;
    for (int level : {g_nBgmLevel, g_nVoiceLevel, g_nSeLevel, g_anSpeakerLevel[0], g_anSpeakerLevel[127]})
      EXPECT_TRUE(within(level, 0, 100)) << level;
    EXPECT_TRUE(within(g_nScreenMode, 0, 2));
    EXPECT_TRUE(within(g_nTextSpeed, 0, 4)) << g_nTextSpeed;
    EXPECT_TRUE(within(g_nVoiceKinds, 0, 3)) << g_nVoiceKinds;
    EXPECT_TRUE(within(g_nAutoMsPerChar, 0, 200)) << g_nAutoMsPerChar;
    EXPECT_TRUE(within(g_nAutoBaseSec, 0, 4)) << g_nAutoBaseSec;
    EXPECT_TRUE(within(g_nAutoMinSec, 0, 3600)) << g_nAutoMinSec;
    EXPECT_TRUE(within(g_nFontSize, 0, 600)) << g_nFontSize;
    EXPECT_TRUE(within(g_nWindowOpacity, 0, 255)) << g_nWindowOpacity;
    EXPECT_EQ(g_nFontWidth, g_nFontSize);
  }
}

struct DamagedCase {
  const char* what;
  size_t keep;          // bytes of the factory file kept
  size_t extraBytes;    // bytes of 0xFF appended
  int fontSize, opacity, lastSwitch;
};

// Every length and content loads without a box: missing words read as zero,
// words past 1,292 bytes are not read, and levels and the screen mode stay in range.
TEST_F(SystemDataTest, DamagedFilesLoadWithoutHarm) {
  const DamagedCase cases[] = {
      {"empty", 0, 0, 0, 0, 0},
      {"100 bytes", 100, 0, 20, 0, 0},
      {"cut in the speaker switches", 1000, 0, 20, 70, 0},
      {"long", 1292, 700, 20, 70, 1},
      {"garbage", 0, 1292, 0, 0, 0},  // every word -1: each kept in its range
  };
  for (const DamagedCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::remove(PathOf("save/system.dat").c_str());
    LoadSystemData();
    std::vector<uint8_t> file = SavedFile();
    file.resize(c.keep);
    file.insert(file.end(), c.extraBytes, 0xFF);
    WriteFile("save/system.dat", file);
    ClearSettings();
    LoadSystemData();
    EXPECT_EQ(g_nFontSize, c.fontSize);
    EXPECT_EQ(g_nWindowOpacity, c.opacity);
    EXPECT_EQ(g_abSpeakerVoice[127], c.lastSwitch);
    EXPECT_EQ(g_nFontWidth, g_nFontSize);
    EXPECT_LT(std::strlen(g_szFontFace), sizeof g_szFontFace);
    EXPECT_TRUE(g_nScreenMode >= 0 && g_nScreenMode <= 2);
    for (int level : {g_nBgmLevel, g_nVoiceLevel, g_nSeLevel, g_anSpeakerLevel[0]})
      EXPECT_TRUE(level >= 0 && level <= 100);
    EXPECT_EQ(SavedFile(), file);  // reading never rewrites
  }
}

// A file that cannot be read: the factory values stand in, and the file is
// written at shutdown only when a setting changed, the old one kept as .bad.
TEST_F(SystemDataTest, UnreadableFileIsKeptUntilASettingChanges) {
  LoadSystemData();
  std::vector<uint8_t> original = SavedFile();
  original[5 * 4] = 10;  // music level 10
  WriteFile("save/system.dat", original);
  {
    plat::File holder;
    ASSERT_TRUE(holder.Open(PathOf("save/system.dat"), plat::File::Mode::ReadWrite));
    ASSERT_TRUE(holder.LockRegion(0, 1292));
    Platform().ExpectBox(IDOK);
    ClearSettings();
    LoadSystemData();
  }
  ASSERT_EQ(Texts(), std::vector<std::string>{U8(u8"システム情報のロードに失敗しました。")});
  EXPECT_EQ(Captions(), std::vector<std::string>{U8(u8"エラー")});
  EXPECT_EQ(g_nBgmLevel, 55);
  EXPECT_EQ(g_nFontSize, 20);

  SaveSystemData();
  EXPECT_EQ(SavedFile(), original);
  EXPECT_FALSE(plat::FileExists(PathOf("save/system.dat.bad")));

  g_nBgmLevel = 20;
  SaveSystemData();
  EXPECT_EQ(ReadFile("save/system.dat.bad"), original);
  EXPECT_EQ(SavedFile(), Expected());
}

}  // namespace
