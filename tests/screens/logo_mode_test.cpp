// The start-up logo: its fades from and to black, the clip it says, the hold
// until the clip has ended and a second has passed, and the player's cancel
// and Ctrl.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/menu.h"
#include "platform/files/file.h"
#include "scenario/sound/play_by_kind.h"
#include "sound/sound.h"
#include "tests/screens/screen_fixture.h"

namespace {

constexpr Bgr kLogo{200, 150, 100};
constexpr Bgr kBlack{0, 0, 0};
// The test that checks the clip expects it to be one of these six.
const std::vector<std::string> kClips = {"aa3423", "ab3494", "ac3017", "ba1805", "bb0997", "bc0712"};

class LogoTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // A solid 1024x600 logo, so the watched centre point shows only logo, game or black blends.
    WriteFile("grp/ld_logo.bmp", SolidFile(SolidForm::kBmpBottomUp, 1024, 600, kLogo));
    Watch({POINT{512, 300}});
  }
  // The time the watched point first showed `c`, or 0.
  uint32_t FirstSeen(Bgr c) const {
    // Goes through the recorded changes in time order and returns the time of the first match.
    for (const SampleRow& s : Changes(0))
      if (s.at[0] == c) return s.time;
    return 0;
  }
  // The name loaded on the effects channel, or empty when it holds no clip.
  static std::string SlotZero() { return g_Sound.m_aChannel[kChannelSe].m_szName; }
};

TEST_F(LogoTest, FadesInHoldsASecondAndFadesOutWhateverTheEffectsSetting) {
  for (int effectsOff : {0, 1}) {
    SCOPED_TRACE(effectsOff);
    g_bEffectsOff = effectsOff;
    // The front picture is the game's colour first, so the first change recorded is kGame.
    FillFront(kGame);
    Watch({POINT{512, 300}});
    const uint32_t t0 = Platform().Now();
    m_pCore->StartUp();
    std::vector<Bgr> expected = {kGame};
    // The fade in runs a = 8, 16, …, 248, 31 steps (31 * 8 = 248), and the whole logo follows.
    for (int a = 8; a <= 248; a += 8) expected.push_back(Scale(a, kLogo));
    expected.push_back(kLogo);
    // The fade out runs 240 down to 16 in steps of 16, 15 steps, and black follows.
    for (int a = 240; a >= 16; a -= 16) expected.push_back(Scale(a, kLogo));
    expected.push_back(kBlack);
    std::vector<Bgr> seen;
    for (const SampleRow& s : Changes(0)) seen.push_back(s.at[0]);
    EXPECT_EQ(seen, expected);
    // 31 steps of 15 ms in, the hold, 15 steps out.
    const uint32_t shown = FirstSeen(kLogo), black = FirstSeen(kBlack);
    // 31 steps of 15 to 17 ms: 465 to 527 ms.
    EXPECT_GE(shown - t0, 31u * 15);
    EXPECT_LE(shown - t0, 31u * 17);
    // The hold plus 15 fade-out steps: at least 1000 + 225 = 1225 ms, at most 1000 + 255 + 20 =
    // 1275 ms.
    EXPECT_GE(black - shown, 1000u + 15 * 15);
    EXPECT_LE(black - shown, 1000u + 15 * 17 + 20);
    EXPECT_EQ(m_pCore->m_Logo.m_nResult, 0);
    EXPECT_EQ(m_pCore->m_bModeRunning, 0);
    EXPECT_TRUE(Platform().IsMenuItemEnabled(m_hWnd, IDM_BACK_TO_TITLE));
  }
}

TEST_F(LogoTest, HoldsUntilItsClipHasEndedAndASecondMore) {
  g_bSoundOn = 1;
  for (const std::string& clip : kClips) WriteClip(clip, 1500);
  std::string said;
  uint32_t quietAt = 0;
  Platform().OnPeek([&] {
    // Counted as busy while a clip name is loaded and its end has not yet been posted.
    const bool busy = !SlotZero().empty() && !g_Sound.m_aChannel[kChannelSe].m_bEndPosted;
    if (busy) said = SlotZero();
    // The first pump after the clip fell quiet.
    if (!said.empty() && !busy && quietAt == 0) quietAt = Platform().Now();
  });
  m_pCore->StartUp();
  // The extension is cut off before the name is compared with the list.
  EXPECT_NE(std::find(kClips.begin(), kClips.end(), said.substr(0, said.find('.'))), kClips.end()) << said;
  ASSERT_NE(quietAt, 0u);
  // The clips last 1500 ms, so the slot falls quiet more than 1500 ms after the logo is whole.
  EXPECT_GT(quietAt - FirstSeen(kLogo), 1500u);
  const uint32_t black = FirstSeen(kBlack);
  EXPECT_GE(black - quietAt, 1000u + 15 * 15);
  EXPECT_LE(black - quietAt, 1000u + 15 * 17 + 120);
}

TEST_F(LogoTest, CancelDuringTheFadeShowsTheWholeLogoAndEndsWithoutClipOrFadeOut) {
  g_bSoundOn = 1;
  for (const std::string& clip : kClips) WriteClip(clip, 1500);
  const uint32_t t0 = Platform().Now();
  // Space at 100 ms falls during the fade in.
  KeyAt(t0 + 100, kDikSpace);
  m_pCore->StartUp();
  EXPECT_LE(Platform().Now(), t0 + 200);
  EXPECT_EQ(Front(512, 300), kLogo);
  // Never going black means the fade out never ran.
  EXPECT_EQ(FirstSeen(kBlack), 0u);
  EXPECT_EQ(SlotZero(), "");
  EXPECT_EQ(m_pCore->m_Logo.m_nResult, 0);
}

TEST_F(LogoTest, CtrlHeldAtTheStartSkipsTheFadesTheClipAndTheHold) {
  g_bSoundOn = 1;
  for (const std::string& clip : kClips) WriteClip(clip, 1500);
  // Ctrl is already held when StartUp begins, and released right after it.
  Platform().SetKey(kDikCtrl, true);
  std::string said;
  Platform().OnPeek([&] {
    if (!SlotZero().empty()) said = SlotZero();
  });
  const uint32_t t0 = Platform().Now();
  m_pCore->StartUp();
  Platform().SetKey(kDikCtrl, false);
  EXPECT_LE(Platform().Now(), t0 + 60);
  EXPECT_EQ(Front(512, 300), kBlack);
  EXPECT_EQ(said, "");
}

TEST_F(LogoTest, WithoutItsPictureTheGameStartsAtOnce) {
  ASSERT_TRUE(plat::RemoveFile(PathOf("grp/ld_logo.bmp")));
  const uint32_t t0 = Platform().Now();
  m_pCore->StartUp();
  // Without its picture the logo does no waiting, within 5 ms.
  EXPECT_LE(Platform().Now(), t0 + 5);
  EXPECT_EQ(Front(512, 300), kGame);
  // -1 is the logo's result when its picture is missing.
  EXPECT_EQ(m_pCore->m_Logo.m_nResult, -1);
  EXPECT_TRUE(Platform().IsMenuItemEnabled(m_hWnd, IDM_BACK_TO_TITLE));
}

// Only a logo that is shown keeps the game's picture in the back picture;
// without one the back picture is left as it was (untouched pages).
TEST_F(LogoTest, WithoutItsPictureTheBackPictureIsLeftAlone) {
  ASSERT_TRUE(plat::RemoveFile(PathOf("grp/ld_logo.bmp")));
  // The back buffer's pixels are taken before StartUp and checked after it.
  const uint8_t* back = m_pCore->m_pBackBuffer->m_pBits;
  m_pCore->StartUp();
  // All kVsWidth * kVsHeight * 4 bytes must still be zero.
  EXPECT_EQ(*std::max_element(back, back + size_t{kVsWidth} * kVsHeight * 4), 0);
}

}  // namespace
