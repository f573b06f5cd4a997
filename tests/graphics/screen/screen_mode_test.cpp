// Screen modes on the running application: the switches, the display they
// change, the window they place, the picture's geometry and the mouse.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "frame/key_manager.h"
#include "graphics/screen/screen_coords.h"
#include "graphics/screen/screen_mode.h"
#include "graphics/screen/window_present.h"
#include "graphics/screen/d3d_presenter.h"
#include "graphics/screen/direct_draw.h"
#include "graphics/screen/virtual_screen.h"
#include "tests/app/app_test_fixture.h"
#include "tests/graphics/place_codes.h"

namespace {

class ScreenModeTest : public AppTest {
 protected:
  // The platform's desktop size and mode list are set before g_App.Init runs, and the saved
  // desktop mode is zeroed, so each test starts from the state its arguments describe. The window
  // handle is read only after Init returns 1. A failed ASSERT here leaves only Start, not the
  // test.
  void Start(int desktopW, int desktopH, std::vector<plat::DisplayMode> modes) {
    Platform().SetDesktopSize(desktopW, desktopH);
    Platform().SetDisplayModes(std::move(modes));
    g_dmDesktop = DEVMODEA{};
    ASSERT_EQ(g_App.Init(), 1);
    m_hWnd = Platform().MainWindow();
  }
  void TearDown() override {
    // The mode and saved desktop mode are reset before the base teardown, so the next test starts
    // windowed whatever this one left.
    g_nScreenMode = 0;
    g_dmDesktop = DEVMODEA{};
    AppTest::TearDown();
  }
  // The captured frame is row-major with w pixels per row. For example, (512, 84) on a 1024-wide
  // frame is element 84 * 1024 + 512 = 86528, and at() throws rather than reading past the frame.
  uint32_t FrameAt(int x, int y) {
    int w = 0, h = 0;
    std::vector<uint32_t> f = Platform().CapturedFrame(&w, &h);
    return f.at(static_cast<size_t>(y) * w + x);
  }
  HWND m_hWnd = nullptr;
};

TEST_F(ScreenModeTest, ModeTwoFallsBackToTheNextTallerModeWithBarsAboveAndBelow) {
  // The list has no 1024 x 600 mode, so mode 2 must try 600 first, see it fail and take the
  // 768-high mode.
  Start(1280, 1024, {{1280, 1024, 32, 60}, {1024, 768, 32, 60}, {1024, 768, 32, 75}});
  SetScreenMode(m_hWnd, 2);
  EXPECT_EQ(g_nScreenMode, 2);
  std::vector<plat::HeadlessPlatform::ModeChange> changes = Platform().ModeChanges();
  ASSERT_EQ(changes.size(), 2u);
  EXPECT_EQ(changes[0].height, 600);
  EXPECT_FALSE(changes[0].ok);
  EXPECT_EQ(changes[1].height, 768);
  EXPECT_TRUE(changes[1].ok);
  EXPECT_EQ(g_nScreenWidth, 1024);
  EXPECT_EQ(g_nScreenHeight, 768);
  EXPECT_EQ(g_App.m_pWindow->GetOffsetX(), 0);
  // The picture is 600 rows in a 768-row display, so the offset is (768 - 600) / 2 = 84, which
  // leaves equal bars of 84 rows.
  EXPECT_EQ(g_App.m_pWindow->GetOffsetY(), 84);
  EXPECT_FALSE(Platform().HasMenu(m_hWnd));
  EXPECT_EQ(g_App.m_pPresenter, nullptr);

  PictureArea a = CurrentPictureArea();
  RECT bars[2];
  // The bars are [0, 84) above and [684, 768) below, since 84 + 600 = 684.
  ASSERT_EQ(BorderRects(2, a, bars), 2);
  EXPECT_EQ(bars[0].bottom, 84);
  EXPECT_EQ(bars[1].top, 684);
  EXPECT_EQ(bars[1].bottom, 768);

  // The picture goes 1:1 below the bar; the mouse follows the same offsets.
  std::memset(g_pVsFrontBits, 0x33, 1024 * 600 * 4);
  BlitToWindow(0, 0, 0, 0, 1024, 600, nullptr);
  // Row 83 is the last bar row and row 684 the first one below; rows 84 to 683 hold the 0x33
  // bytes.
  EXPECT_EQ(FrameAt(512, 83), 0u);
  EXPECT_EQ(FrameAt(512, 84), 0x333333u);
  EXPECT_EQ(FrameAt(512, 683), 0x333333u);
  EXPECT_EQ(FrameAt(512, 684), 0u);
  // Client (100, 84) is the picture's top-left row, so the game position is the client position
  // minus the offsets: (100 - 0, 84 - 84) = (100, 0).
  g_App.m_pKeyManager->m_ptCursor = POINT{100, 84};
  POINT pt;
  GetMouseGamePos(&pt);
  EXPECT_EQ(pt.x, 100);
  EXPECT_EQ(pt.y, 0);
  // Clicks count on the whole screen, on the bars too.
  POINT onBar{1000, 760};
  ASSERT_TRUE(Platform().ClientToScreen(m_hWnd, &onBar));
  Platform().SetCursor(onBar.x, onBar.y);
  Platform().SetMouseButton(0, true);
  EXPECT_EQ(g_App.m_pKeyManager->IsPressed(KEY_DECIDE, nullptr), 1);
  Platform().SetMouseButton(0, false);
  EXPECT_EQ(g_App.m_pKeyManager->IsPressed(KEY_DECIDE, nullptr), 0);

  // Back to the window: the desktop again, the window style and its menu.
  SetScreenMode(m_hWnd, 0);
  // The last display change is back to the 1280-wide desktop, and it must succeed.
  EXPECT_EQ(Platform().ModeChanges().back().width, 1280);
  EXPECT_TRUE(Platform().ModeChanges().back().ok);
  EXPECT_EQ(Platform().GetWindowStyle(m_hWnd), kWindowModeStyle);
  EXPECT_TRUE(Platform().HasMenu(m_hWnd));
  EXPECT_EQ(g_bMenuShown, 1);
}

// Where the display cannot switch, mode 2 keeps the desktop's 1920 x 1080 and
// puts the picture 1:1 in its middle: offsets past 1024 minus the picture's
// width must not pull rectangles toward the left.
TEST_F(ScreenModeTest, ModeTwoAtDesktopSizePutsRectanglesAtTheirPicturePlace) {
  Start(1920, 1080, {});
  // With changes refused, mode 2 keeps the 1920 x 1080 desktop. The picture is centred at ((1920 -
  // 1024) / 2, (1080 - 600) / 2) = (448, 240).
  Platform().RefuseModeChanges(true);
  SetScreenMode(m_hWnd, 2);
  ASSERT_EQ(g_nScreenMode, 2);
  ASSERT_EQ(g_App.m_pWindow->GetOffsetX(), 448);
  ASSERT_EQ(g_App.m_pWindow->GetOffsetY(), 240);
  struct Case {
    const char* name;
    int sx, sy, dx, dy, w, h;
    // The rectangle in picture coordinates after clamping. In "cut at the right and bottom", 1000
    // + 100 and 580 + 100 are cut to 1024 and 600.
    RECT drawn;  // in the picture
    POINT from;  // the source of its top-left pixel
  } cases[] = {
      {"right half", 800, 100, 800, 100, 100, 50, {800, 100, 900, 150}, {800, 100}},
      {"moved", 10, 20, 700, 300, 64, 32, {700, 300, 764, 332}, {10, 20}},
      {"cut at the right and bottom", 0, 0, 1000, 580, 100, 100, {1000, 580, 1024, 600}, {0, 0}},
      // The destination is clamped to the picture, the source is not moved.
      {"from off the top left", 5, 6, -30, -40, 20, 10, {0, 0, 20, 10}, {5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // First the whole area is blanked and presented; then place codes are painted into the picture
    // without presenting. Afterwards only the case's blit can bring codes onto the window, so
    // anything drawn outside its rectangle shows up as a wrong pixel.
    std::memset(g_pVsFrontBits, 0, 1024 * 600 * 4);
    BlitToWindow(0, 0, 0, 0, 1024, 600, nullptr);
    PaintPlaceCodes(g_pVsFrontBits);
    BlitToWindow(c.sx, c.sy, c.dx, c.dy, c.w, c.h, nullptr);
    int w = 0, h = 0;
    const std::vector<uint32_t> frame = Platform().CapturedFrame(&w, &h);
    ASSERT_GE(w, 1920);
    ASSERT_GE(h, 1080);
    int wrong = 0;
    for (int cy = 0; cy < h; ++cy)
      for (int cx = 0; cx < w; ++cx) {
        // This turns client coordinates into picture coordinates. For "moved", client (1148, 540)
        // is picture (700, 300), whose wanted code is PlaceCode(10, 20).
        const int x = cx - 448, y = cy - 240;
        const bool in = x >= c.drawn.left && x < c.drawn.right && y >= c.drawn.top && y < c.drawn.bottom;
        const uint32_t want = in ? PlaceCode(x - c.drawn.left + c.from.x, y - c.drawn.top + c.from.y) : 0u;
        // The whole captured frame is counted, bars included, so a stray write anywhere fails the
        // case.
        wrong += frame[static_cast<size_t>(cy) * w + cx] != want;
      }
    EXPECT_EQ(wrong, 0);
  }

  // Script values at the ends of the int range neither overflow nor draw.
  const int before = Platform().PresentCount();
  BlitToWindow(INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, nullptr);
  // 4096 is the row length in bytes, 1024 pixels times 4.
  PixelBlock block{g_pVsFrontBits, 4096, 1024, 600};
  BitBltToWindow(nullptr, INT_MAX, INT_MAX, INT_MAX, INT_MAX, block);
  EXPECT_EQ(Platform().PresentCount(), before);
  SetCursorGamePosXY(INT_MAX, INT_MIN);
  EXPECT_EQ(g_App.m_pKeyManager->m_ptCursor.x, 32767);  // held within 16-bit coordinates
  EXPECT_EQ(g_App.m_pKeyManager->m_ptCursor.y, -32768);
  POINT pt;
  GetMouseGamePos(&pt);
  // The offsets are taken off without a further clamp: 32767 - 448 = 32319 and -32768 - 240 =
  // -33008.
  EXPECT_EQ(pt.x, 32767 - 448);
  EXPECT_EQ(pt.y, -32768 - 240);
}

TEST_F(ScreenModeTest, ModeOneFitsTheWholePictureOnAWideDesktop) {
  Start(1920, 1080, {});
  // Mode 1 stretches through a presenter at the desktop's size; the display mode stays unchanged.
  SetScreenMode(m_hWnd, 1);
  ASSERT_NE(g_App.m_pPresenter, nullptr);
  PictureArea a = g_App.m_pPresenter->Area();
  EXPECT_EQ(a.x, 38);
  EXPECT_EQ(a.y, 0);
  // The height fills 1080, a scale of 1080 / 600 = 1.8, so the width is 1024 * 1.8 = 1843.2, taken
  // as 1843. The x offset is (1920 - 1843) / 2 = 38.5, taken as 38. The picture spans columns 38
  // to 1880.
  EXPECT_EQ(a.width, 1843);
  EXPECT_EQ(a.height, 1080);
  EXPECT_TRUE(Platform().ModeChanges().empty());
  RECT client;
  Platform().GetClientRect(m_hWnd, &client);
  EXPECT_EQ(client.right, 1920);
  EXPECT_GE(client.bottom, 1080);

  // Rectangles are collected and presented stretched, nothing cut off.
  std::memset(g_pVsFrontBits, 0x7F, 1024 * 600 * 4);
  int before = Platform().PresentCount();
  // In mode 1 a blit only collects its rectangle; the present count moves only when
  // PresentStretched runs.
  BlitToWindow(0, 0, 0, 0, 1024, 600, nullptr);
  EXPECT_EQ(Platform().PresentCount(), before);
  PresentStretched(nullptr, nullptr);
  EXPECT_EQ(Platform().PresentCount(), before + 1);
  EXPECT_EQ(FrameAt(37, 540), 0u);
  EXPECT_EQ(FrameAt(38, 0), 0x7F7F7Fu);
  EXPECT_EQ(FrameAt(1880, 1079), 0x7F7F7Fu);
  EXPECT_EQ(FrameAt(1881, 540), 0u);
  // Nothing collected: nothing presented.
  PresentStretched(nullptr, nullptr);
  EXPECT_EQ(Platform().PresentCount(), before + 1);

  // The centre maps back through the scale: (960 - 38) * 1024 / 1843 = 512.27, taken as 512, and
  // 540 * 600 / 1080 = 300.
  POINT pt{960, 540};
  ClientToGame(&pt);
  EXPECT_EQ(pt.x, 512);
  EXPECT_EQ(pt.y, 300);
  // Game (0, 0) is the picture's left edge, client x 38.
  SetCursorGamePos(POINT{0, 0});
  EXPECT_EQ(g_App.m_pKeyManager->m_ptCursor.x, 38);
  GetCursorGamePos(&pt);
  EXPECT_EQ(pt.x, 0);
  EXPECT_EQ(pt.y, 0);
  // Scaled script values at the ends of the int range do not overflow.
  SetCursorGamePosXY(INT_MAX, INT_MIN);
  EXPECT_EQ(g_App.m_pKeyManager->m_ptCursor.x, 32767);
  EXPECT_EQ(g_App.m_pKeyManager->m_ptCursor.y, -32768);
}

TEST_F(ScreenModeTest, BorderRectanglesOfEachMode) {
  struct Case {
    int mode;
    PictureArea area;
    int count;
    RECT first, second;
  } cases[] = {
      {1, {0, 37, 1920, 1125}, 2, {0, 0, 1920, 37}, {0, 1162, 1920, 1199}},
      {1, {38, 0, 1843, 1080}, 2, {0, 0, 38, 1080}, {1881, 0, 1919, 1080}},
      {1, {0, 0, 2048, 1200}, 0, {}, {}},
      {2, {0, 84, 1024, 600}, 2, {0, 0, 1024, 84}, {0, 684, 1024, 768}},
      {2, {128, 0, 1024, 600}, 2, {0, 0, 128, 600}, {1152, 0, 1280, 600}},
      {0, {0, 0, 1024, 600}, 0, {}, {}},
  };
  for (const Case& c : cases) {
    // Only the first count entries are compared, so a zero-count case checks the return value
    // alone.
    RECT out[2] = {};
    ASSERT_EQ(BorderRects(c.mode, c.area, out), c.count);
    for (int i = 0; i < c.count; ++i) {
      const RECT& want = i == 0 ? c.first : c.second;
      EXPECT_EQ(out[i].left, want.left);
      EXPECT_EQ(out[i].top, want.top);
      EXPECT_EQ(out[i].right, want.right);
      EXPECT_EQ(out[i].bottom, want.bottom);
    }
  }
}

TEST_F(ScreenModeTest, SwitchingOneToTwoPassesThroughTheWindowWithAPause) {
  // Here the desktop is 1024 x 768, and the list holds an exact 1024 x 600 mode, so mode 2 needs
  // no bars.
  Start(1024, 768, {{1024, 768, 32, 60}, {1024, 600, 32, 60}});
  SetScreenMode(m_hWnd, 1);
  // Now() is the platform's clock; the pauses and settling waits inside SetScreenMode advance it.
  uint32_t t0 = Platform().Now();
  SetScreenMode(m_hWnd, 2);
  // Style to the window (mode 1 kept the display's mode: nothing to settle),
  // the pause (100), the switch to 1024 x 600 settling before the style (500).
  EXPECT_EQ(Platform().Now() - t0, 600u);
  EXPECT_EQ(g_nScreenMode, 2);
  ASSERT_FALSE(Platform().ModeChanges().empty());
  EXPECT_EQ(Platform().ModeChanges().back().height, 600);
  // With an exact 600-row mode there is no vertical offset.
  EXPECT_EQ(g_App.m_pWindow->GetOffsetY(), 0);
  // The presenter made for mode 1 stays.
  EXPECT_NE(g_App.m_pPresenter, nullptr);
}

TEST_F(ScreenModeTest, AStyleChangeWaitsHalfASecondOnlyForADisplayThatSwitched) {
  struct Case {
    const char* what;
    int desktopW, desktopH;
    std::vector<plat::DisplayMode> modes;
    bool refuse;
    bool settles;
  } cases[] = {
      {"the desktop has the size already", 1024, 600, {}, false, false},
      {"the server cannot switch", 1920, 1080, {}, true, false},
      {"a switch to the taller mode", 1280, 1024, {{1280, 1024, 32, 60}, {1024, 768, 32, 60}}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Platform().RefuseModeChanges(c.refuse);
    // A desktop 1024 pixels wide starts in mode 2.
    const uint32_t t0 = Platform().Now();
    // Start runs once per case, so each case ends with g_App.Exit before the next Init. The
    // refusal flag is reset as well, so it does not carry into the next case.
    Start(c.desktopW, c.desktopH, c.modes);
    SetScreenMode(m_hWnd, 2);
    const uint32_t elapsed = Platform().Now() - t0;
    if (c.settles) {
      // Only the case whose display switched waits at least 500 for it to settle. The other two
      // must finish in under 100.
      EXPECT_GE(elapsed, 500u);
    } else {
      EXPECT_LT(elapsed, 100u);
    }
    // Mode 2 always ends with the popup style, whether or not the display switched.
    EXPECT_EQ(Platform().GetWindowStyle(m_hWnd) & WS_POPUP, WS_POPUP);
    SetScreenMode(m_hWnd, 0);
    g_App.Exit();
    Platform().RefuseModeChanges(false);
  }
}

TEST_F(ScreenModeTest, AStyleChangeThatChangesNothingNeitherSleepsNorMoves) {
  Start(1920, 1080, {});
  RECT before, after;
  Platform().GetWindowRect(m_hWnd, &before);
  uint32_t t0 = Platform().Now();
  // The window is already in the windowed style, so applying it again returns 0. The clock does
  // not move and the window rectangle stays put.
  EXPECT_EQ(ApplyWindowStyle(0, kWindowModeStyle), 0);
  EXPECT_EQ(Platform().Now(), t0);
  Platform().GetWindowRect(m_hWnd, &after);
  EXPECT_EQ(before.left, after.left);
  EXPECT_EQ(before.bottom, after.bottom);
}

TEST_F(ScreenModeTest, RestoringAMinimisedModeTwoSwitchesTheDisplayAgain) {
  Start(1280, 1024, {{1280, 1024, 32, 60}, {1024, 600, 32, 60}});
  SetScreenMode(m_hWnd, 2);
  // Deactivating drops to mode 0; the display change of width 0 is the return to the desktop's own
  // mode.
  Platform().Activate(false);
  EXPECT_EQ(g_nScreenMode, 0);
  EXPECT_EQ(Platform().ModeChanges().back().width, 0);  // restored
  // Reactivating returns to mode 2 and switches the display to 1024 x 600 again, so that change
  // must succeed too.
  Platform().Activate(true);
  EXPECT_EQ(g_nScreenMode, 2);
  EXPECT_EQ(Platform().ModeChanges().back().width, 1024);
  EXPECT_TRUE(Platform().ModeChanges().back().ok);
}

TEST_F(ScreenModeTest, TallerModeAndModeIndexFollowTheList) {
  Start(1280, 1024, {{1280, 1024, 32, 60}, {1024, 768, 32, 60}, {1024, 800, 32, 60}});
  // Each call returns the height of the next taller mode of that width in the list, and -1 when
  // there is none.
  EXPECT_EQ(FindTallerMode(1024, 600), 768);
  EXPECT_EQ(FindTallerMode(1024, 768), 800);
  EXPECT_EQ(FindTallerMode(1024, 800), -1);
  // Index 2 is the desktop's own mode and index 0 gives 1024 x 768. The indices are therefore not
  // positions in the list given to Start.
  EXPECT_EQ(SetDisplayModeIndex(2), 1);  // the desktop's own: nothing happens
  EXPECT_TRUE(Platform().ModeChanges().empty());
  // An index past the platform's modes returns 0 and leaves the display untouched.
  EXPECT_EQ(SetDisplayModeIndex(7), 0);
  EXPECT_TRUE(Platform().ModeChanges().empty());
  EXPECT_EQ(SetDisplayModeIndex(0), 1);
  EXPECT_EQ(g_nScreenWidth, 1024);
  EXPECT_EQ(g_nScreenHeight, 768);
  // ChangeDisplayMode(0, 0) returns 0 and puts the desktop's 1280 width back; a refused change
  // returns -1.
  EXPECT_EQ(ChangeDisplayMode(0, 0), 0);
  EXPECT_EQ(Platform().GetSystemMetric(plat::Metric::ScreenWidth), 1280);
  Platform().RefuseModeChanges(true);
  EXPECT_EQ(ChangeDisplayMode(1024, 768), -1);
}

}  // namespace
