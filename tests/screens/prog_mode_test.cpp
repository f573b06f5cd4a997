// What every screen shares: one input handler a pass, one action a press,
// the close and the window's end, the font given back, and the picture files
// that must fit their pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/win_hook_list.h"
#include "frame/window.h"
#include "graphics/text/anti_font.h"
#include "graphics/picture/buffer.h"
#include "screens/mode_fades.h"
#include "screens/mode_pictures.h"
#include "screens/prog_mode.h"
#include "tests/screens/screen_fixture.h"

namespace {

// Counts its handlers' calls; ends after `m_nPasses` passes.
class ProbeScreen : public IProgMode {
 public:
  void Init() override {
    m_bRunning = 1;
    m_nResult = 0;
  }
  void Update() override {
    if (++m_nUpdates >= m_nPasses) m_bRunning = 0;
  }
  void OnDecide() override {
    ++m_nDecides;
    WaitDecideRelease(KEY_DECIDE);
  }
  void OnCancel() override {
    ++m_nCancels;
    WaitDecideRelease(KEY_CANCEL);
  }
  int m_nPasses = 0, m_nUpdates = 0, m_nDecides = 0, m_nCancels = 0;
};

class ProgModeTest : public ScreenTest {
 protected:
  // The screen hooked and run as a runner would run it, for `passes` passes.
  int RunProbe(ProbeScreen* screen, int passes) {
    screen->m_nPasses = passes;
    ModeContext ctx{&g_App.m_pWindow->Hooks(), m_hWnd, g_App.m_pKeyManager, nullptr, 0};
    screen->Attach(ctx);
    const int result = screen->Run();
    g_App.m_pWindow->Hooks().Remove(screen);
    return result;
  }
};

TEST_F(ProgModeTest, OnePassRunsOneHandlerAndAHeldPressActsOnce) {
  ProbeScreen screen;
  // Decide and cancel down together, decide held for half a second.
  const uint32_t t0 = Platform().Now();
  Platform().At(t0 + 50, [this] {
    Platform().SetKey(kDikReturn, true);
    Platform().SetKey(kDikSpace, true);
  });
  Platform().At(t0 + 60, [this] { Platform().SetKey(kDikSpace, false); });
  Platform().At(t0 + 550, [this] { Platform().SetKey(kDikReturn, false); });
  Platform().At(t0 + 2000, [] {});
  EXPECT_EQ(RunProbe(&screen, 30), 0);
  EXPECT_EQ(screen.m_nDecides, 1);
  EXPECT_EQ(screen.m_nCancels, 0);
}

TEST_F(ProgModeTest, TheCloseAndTheWindowsEndStopTheScreenWithMinusOne) {
  for (uint32_t message : {uint32_t(WM_CLOSE), uint32_t(WM_DESTROY)}) {
    SCOPED_TRACE(message);
    ProbeScreen screen;
    Platform().At(Platform().Now() + 100, [&] { screen.OnMessage(m_hWnd, message, 0, 0); });
    EXPECT_EQ(RunProbe(&screen, 1000000), -1);
    EXPECT_EQ(screen.m_bCloseRequested, message == WM_CLOSE ? 1 : 0);
  }
}

TEST_F(ProgModeTest, AtRestTheScreenWakesOnlyForInputOrItsTimeOut) {
  ProbeScreen screen;
  uint32_t peeks = 0;
  Platform().OnPeek([&] { ++peeks; });
  const uint32_t t0 = Platform().Now();
  EXPECT_EQ(RunProbe(&screen, 11), 0);
  // Ten rests of 100 ms: a pump each, not one a millisecond.
  EXPECT_GE(Platform().Now() - t0, 1000u);
  EXPECT_LE(peeks, 12u);
}

TEST_F(ProgModeTest, CtrlEndsAFadeAtTheEndOfTheStepItIsSeenIn) {
  // Held before the fade: its first step is still shown; pressed during the
  // third step: that step is the last.
  for (const uint32_t pressAt : {0u, 35u}) {
    SCOPED_TRACE(pressAt);
    ProbeScreen screen;
    ModeContext ctx{&g_App.m_pWindow->Hooks(), m_hWnd, g_App.m_pKeyManager, nullptr, 0};
    screen.Attach(ctx);
    screen.m_bRunning = 1;
    screen.m_nResult = 0;
    const uint32_t t0 = Platform().Now();
    if (pressAt == 0)
      Platform().SetKey(kDikCtrl, true);
    else
      Platform().At(t0 + pressAt, [this] { Platform().SetKey(kDikCtrl, true); });
    std::vector<int> steps;
    EXPECT_TRUE(RunFadeSteps(&screen, FadeSteps{32, 32, 7}, 0, [&](int a) { steps.push_back(a); }));
    Platform().SetKey(kDikCtrl, false);
    g_App.m_pWindow->Hooks().Remove(&screen);
    EXPECT_EQ(steps, pressAt == 0 ? std::vector<int>{32} : std::vector<int>({32, 64, 96}));
  }
}

TEST_F(ProgModeTest, AScreenGivesTheGamesTextFontBack) {
  WriteFile("grp/endm_bk.bmp", SolidBmp(1024, 600, Bgr{230, 240, 250}));
  VsCreateFont(g_pVsFront, "IPAGothic", 26);
  const LOGFONTA before = g_AntiFont.LogFont();
  KeyAt(Platform().Now() + 300, kDikReturn);
  m_pCore->RunEndMode();
  const LOGFONTA after = g_AntiFont.LogFont();
  EXPECT_EQ(after.lfHeight, before.lfHeight);
  EXPECT_STREQ(after.lfFaceName, before.lfFaceName);
  EXPECT_EQ(g_pVsFront->m_hDC->hFont, g_pVsFront->m_hFont);
}

// The fades' two mixes over pictures of odd widths: every byte of the part
// the pictures share, in a row's words and in its last bytes, and nothing
// past it; equal bytes of a cross-blend stay as they are; in place too.
TEST(ModeFadesTest, TheMixesTakeEveryByteOfTheSharedPartAndNothingMore) {
  CBuffer from, other, to;
  ASSERT_EQ(from.Create(CBuffer::kModeHeap, 7, 3), CBuffer::kCreateOk);
  ASSERT_EQ(other.Create(CBuffer::kModeHeap, 7, 4), CBuffer::kCreateOk);
  ASSERT_EQ(to.Create(CBuffer::kModeHeap, 9, 4), CBuffer::kCreateOk);
  for (int y = 0; y < 4; ++y)
    for (int i = 0; i < 28; ++i) {
      if (y < 3) from.Pixel(0, y)[i] = uint8_t(i * 37 + y * 101 + 5);
      other.Pixel(0, y)[i] = i % 5 == 0 && y < 3 ? from.Pixel(0, y)[i] : uint8_t(i * 53 + y * 7 + 1);
    }
  auto untouchedPast = [&](int rowBytes) {
    for (int y = 0; y < 4; ++y)
      for (int i = y < 3 ? rowBytes : 0; i < 36; ++i)
        if (to.Pixel(0, y)[i] != 0xEE) return false;
    return true;
  };
  std::vector<uint8_t> row(256), blend(65536);
  for (int v = 0; v < 256; ++v) row[size_t(v)] = uint8_t(255 - v);
  for (int s = 0; s < 256; ++s)
    for (int d = 0; d < 256; ++d) blend[size_t(s) * 256 + d] = uint8_t(s * 3 + d);

  std::memset(to.m_pBits, 0xEE, size_t(to.m_nStride) * 4);
  ScaleBytes(from, row.data(), &to);
  int wrong = 0;
  for (int y = 0; y < 3; ++y)
    for (int i = 0; i < 28; ++i) wrong += to.Pixel(0, y)[i] != 255 - from.Pixel(0, y)[i];
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(untouchedPast(28));

  std::memset(to.m_pBits, 0xEE, size_t(to.m_nStride) * 4);
  CrossBlend(from, other, blend.data(), &to);
  wrong = 0;
  for (int y = 0; y < 3; ++y)
    for (int i = 0; i < 28; ++i) {
      const uint8_t s = from.Pixel(0, y)[i], d = other.Pixel(0, y)[i];
      wrong += to.Pixel(0, y)[i] != (s == d ? s : uint8_t(s * 3 + d));
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_TRUE(untouchedPast(28));
  CrossBlend(from, other, blend.data(), &other);
  for (int y = 0; y < 3; ++y) EXPECT_EQ(std::memcmp(other.Pixel(0, y), to.Pixel(0, y), 28), 0) << y;
  from.Destroy();
  other.Destroy();
  to.Destroy();
}

TEST_F(ProgModeTest, PictureFilesMustFitTheirPictures) {
  CBuffer picture;
  ASSERT_EQ(picture.Create(CBuffer::kModeHeap, 64, 32), CBuffer::kCreateOk);
  const imgw::Picture fits = Solid(64, 32, Bgr{1, 2, 3}), other = Solid(32, 64, Bgr{1, 2, 3});
  WriteFile("grp/fits.bmp", imgw::WriteBmp24(fits, true));
  WriteFile("grp/other.bmp", imgw::WriteBmp24(other, true));
  WriteFile("grp/fits.abm", imgw::WriteAbm32(fits));
  WriteFile("grp/other.abm", imgw::WriteAbm32(other));
  std::vector<uint8_t> cut = imgw::WriteAbm32(fits);
  cut.resize(cut.size() - 4);
  WriteFile("grp/cut.abm", cut);
  EXPECT_EQ(LoadBmpToBuffer("fits.bmp", &picture), 1);
  EXPECT_EQ(picture.Pixel(63, 31)[2], 3);
  EXPECT_EQ(LoadBmpToBuffer("other.bmp", &picture), 0);
  EXPECT_EQ(LoadBmpToBuffer("missing.bmp", &picture), 0);
  EXPECT_EQ(LoadAbmToBuffer("fits.abm", &picture), 1);
  EXPECT_EQ(LoadAbmToBuffer("other.abm", &picture), 0);
  EXPECT_EQ(LoadAbmToBuffer("cut.abm", &picture), 0);
  picture.Destroy();
}

}  // namespace
