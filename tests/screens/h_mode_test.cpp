// The scene-replay gallery: the unlocked scene's number in "reg", the screen
// and the music faded out together, the screen's end state, the album and
// page kept after a choice, back and cancel, and the damaged lists.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "scenario/backlog/backlog_list.h"
#include "scenario/message/pending.h"
#include "scenario/script/script_context.h"
#include "scenario/sound/play_by_kind.h"
#include "sound/sound.h"
#include "sound/sound_levels.h"
#include "tests/screens/gallery_fixture.h"
#include "tests/support/pcm_tone.h"
#include "tests/support/wave_writer.h"

namespace {

class SceneGalleryTest : public GalleryTest {
 protected:
  void SetUp() override {
    GalleryTest::SetUp();
    WriteAlbum("hm", 0, 2);
    std::string scenes;
    for (int i = 0; i < 11; ++i) scenes += "s" + std::to_string(i) + " " + std::to_string(100 + i) + "\n";
    WriteFile("hmlist00.dat", albums::SceneList(scenes));
    m_pCore->m_HMode.m_nCurrentPage = -1;
  }
  // Reads the first script variable as an integer; -99 when there is none or it is not an integer,
  // so it cannot be mistaken for -1 (no scene chosen) or a scene number of 100 and up.
  static int32_t Reg() {
    CVarNode* reg = g_ScriptRoot.m_pVars;
    return reg && reg->m_nType == VT_INT ? VarInt(reg) : -99;
  }
  // The input is scheduled first, at times counted from the current clock, because RunHMode only
  // returns once the gallery has ended and takes in that input as the clock runs.
  void Run(const std::function<void(uint32_t t0)>& script) {
    script(Platform().Now());
    m_pCore->RunHMode();
  }
};

TEST_F(SceneGalleryTest, AnUnlockedSceneGivesItsNumberAndEndsBlackWithTheMusicForgotten) {
  // Music playing, a backlog line, three backlog lines counted and skip state 8 are set up so that
  // the test can see the gallery clear each of them.
  g_bMusicOn = 1;
  WriteTone("bgm/m01.wav", 44100, 4000);
  char name[] = "m01";
  ASSERT_EQ(PlayNamedSound("bgm", name, 0, 0), 1);
  Unlock("S10");
  VarListAppend("1", &g_pBacklogList, VT_BACKLOG, "line");
  g_nBacklogLines = 3;
  g_nSkipState = 8;
  std::vector<int> levels;
  // Keeps each new level of the music channel, pump by pump, so the fade can be compared step by
  // step.
  Platform().OnPeek([&] {
    const int level = g_Sound.m_aChannel[kChannelBgm].m_nLevel;
    if (levels.empty() || levels.back() != level) levels.push_back(level);
  });
  Run([&](uint32_t t0) {
    ClickAt(t0 + 400, PageButton(1).x, PageButton(1).y);
    ClickAt(t0 + 700, Cell(1).x, Cell(1).y);  // s10: scene 110
  });
  Platform().OnPeek(nullptr);
  EXPECT_EQ(Reg(), 110);
  EXPECT_EQ(m_pCore->m_HMode.m_nResult, 0);
  EXPECT_EQ(Front(900, 300), Bgr{});
  EXPECT_FALSE(g_Sound.IsBusy(kChannelBgm));
  EXPECT_STREQ(g_szBgmName, "");
  EXPECT_EQ(g_nBgmMode, 0);
  // The music's level steps toward silence with the picture.
  std::vector<int> expected;
  // Seven steps, s = 31, 63, …, 223; with integer division a base level of 50 at s = 127 gives 50
  // + 50 * 127 / 255 = 74.
  for (int s = 31; s <= 223; s += 32) expected.push_back(g_nBgmLevel + (100 - g_nBgmLevel) * s / 255);
  ASSERT_GE(levels.size(), expected.size());
  // Only the last seven levels are compared: the ones before them are the level the music had
  // before the fade began.
  EXPECT_EQ(std::vector<int>(levels.end() - 7, levels.end()), expected);
  EXPECT_EQ(g_pBacklogList, nullptr);
  EXPECT_EQ(g_nBacklogLines, 0);
  EXPECT_EQ(g_nSkipState, 1);
  // The next visit opens on the same page.
  Bgr cell{};
  // The second visit only looks at cell 1 and cancels with Space.
  Run([&](uint32_t t0) {
    SeeAt(t0 + 300, Cell(1), &cell);
    KeyAt(t0 + 400, kDikSpace);
  });
  EXPECT_EQ(cell, Tinted(kThumb, 64));  // under the cursor still
  EXPECT_EQ(m_pCore->m_HMode.m_nPage, 1);
}

TEST_F(SceneGalleryTest, BackCancelAndALockedSceneGiveNoSceneAndTheNextVisitStartsOver) {
  Unlock("s0");
  const struct Case {
    const char* what;
    bool cancel;
  } cases[] = {{"back", false}, {"cancel", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts on page 1, where cell 1 is locked.
    m_pCore->m_HMode.m_nCurrentPage = 1;
    g_nSkipState = 8;
    Bgr locked{};
    Run([&](uint32_t t0) {
      ClickAt(t0 + 400, Cell(1).x, Cell(1).y);  // locked on page 1: nothing happens
      SeeAt(t0 + 600, Cell(1), &locked);
      if (c.cancel)
        KeyAt(t0 + 700, kDikSpace);
      else
        ClickAt(t0 + 700, kBackButton.x, kBackButton.y);
    });
    EXPECT_EQ(locked, LockedOver(Background(0), 64));
    // After back or cancel no scene is chosen (-1), and the page goes back to -1, the value SetUp
    // gives.
    EXPECT_EQ(Reg(), -1);
    EXPECT_EQ(m_pCore->m_HMode.m_nCurrentPage, -1);
    EXPECT_EQ(Front(900, 300), Bgr{});
    EXPECT_EQ(g_nSkipState, 1);
  }
}

TEST_F(SceneGalleryTest, ASceneMarkedInTheFileAloneLooksLockedAndCanBeChosen) {
  std::string scenes;
  for (int i = 0; i < 3; ++i) scenes += "s" + std::to_string(i) + " " + std::to_string(100 + i) + "\n";
  std::vector<uint8_t> list = albums::SceneList(scenes);
  // Each record takes 48 bytes, so 2 * 48 + 32 = 128 is the byte that marks s2; no global variable
  // is unlocked for it.
  list[2 * 48 + 32] = 1;  // s2's mark, without its global variable
  WriteFile("hmlist00.dat", list);
  Bgr cell{};
  Run([&](uint32_t t0) {
    SeeAt(t0 + 300, Cell(2), &cell);
    ClickAt(t0 + 400, Cell(2).x, Cell(2).y);
    // Space at 1500 ms only ends a gallery that is still running.
    KeyAt(t0 + 1500, kDikSpace);  // leaves a gallery that did not take the scene
  });
  EXPECT_EQ(cell, LockedOver(Background(0), 128));
  // s2 is the third record, so 100 + 2 = 102.
  EXPECT_EQ(Reg(), 102);
  EXPECT_EQ(Front(900, 300), Bgr{});
}

TEST_F(SceneGalleryTest, CtrlHeldAsTheGalleryEndsKeepsTheSkipState) {
  g_nSkipState = 8;
  Run([&](uint32_t t0) {
    // Ctrl goes down 20 ms before the Space that ends the gallery.
    Platform().At(t0 + 380, [this] { Platform().SetKey(kDikCtrl, true); });
    KeyAt(t0 + 400, kDikSpace);
  });
  // Ctrl is released so that no later test starts with it held.
  Platform().SetKey(kDikCtrl, false);
  EXPECT_EQ(Reg(), -1);
  EXPECT_EQ(g_nSkipState, 8);
}

TEST_F(SceneGalleryTest, TheSceneCountIsTheLowByteOfTheLastWord) {
  std::string five;
  for (int i = 0; i < 5; ++i) five += "s" + std::to_string(i) + " " + std::to_string(i) + "\n";
  std::vector<uint8_t> list = albums::SceneList(five);
  // The count's low byte is 5; setting the next byte to 1 makes the word 1 * 256 + 5 = 261, yet
  // the gallery reads 5 records.
  list[list.size() - 3] = 1;  // 261
  WriteFile("hmlist00.dat", list);
  int records = 0;
  Run([&](uint32_t t0) {
    Platform().At(t0 + 300, [&] { records = m_pCore->m_HMode.m_nRecords; });
    KeyAt(t0 + 400, kDikSpace);
  });
  EXPECT_EQ(records, 5);
}

TEST_F(SceneGalleryTest, AListThatCannotBeTrustedIsAnEmptyAlbumAfterItsMessage) {
  const std::vector<uint8_t> good = albums::SceneList("a 1\nb 2\n");
  std::vector<uint8_t> tooMany = good, noNul = good;
  // The count's low byte is set to 3 while only two records follow.
  tooMany[tooMany.size() - 4] = 3;
  // The first 32 bytes, the first record's name, become 'x' with no terminating NUL.
  std::memset(noNul.data(), 'x', 32);
  const struct Case {
    const char* what;
    std::vector<uint8_t> list;
  } cases[] = {{"more records than bytes", tooMany}, {"a name without its NUL", noNul}, {"3 bytes", {2, 0, 0}}};
  Unlock("b");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("hmlist00.dat", c.list);
    Platform().ExpectBox(IDOK);
    Bgr cell{};
    Run([&](uint32_t t0) {
      SeeAt(t0 + 300, Cell(1), &cell);
      KeyAt(t0 + 400, kDikSpace);
    });
    // The cell shows only the background, so the album is empty even though "b" is unlocked.
    EXPECT_EQ(cell, Background(0));
    ASSERT_FALSE(Platform().Boxes().empty());
    EXPECT_EQ(Platform().Boxes().back().text, Sjis(u8"hmlist.datのファイルデータ取得に失敗しました。"));
  }
}

}  // namespace
