// The real presenter on SDL's offscreen driver: a known picture read back
// from the window, 1:1 and stretched with linear filtering, and frames of
// small changes.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "graphics/screen/d3d_presenter.h"
#include "platform/sdl/sdl_platform.h"

namespace {

// Every message goes to the platform's default handling; the test window needs a procedure but
// handles nothing itself.
LRESULT PassOn(HWND h, uint32_t m, WPARAM w, LPARAM l) { return plat::Get().DefWindowProc(h, m, w, l); }

// A 1024 x 600 popup window on SDL's offscreen driver, with the platform installed as the global
// one for the test, so that code reaching it through plat::Get, such as PassOn, finds it.
class SdlPresentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last argument 0 keeps a video driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    m_pPlatform = std::make_unique<plat::SdlPlatform>();
    ASSERT_TRUE(m_pPlatform->VideoReady());
    // Installed before the window is created, since the window's procedure reaches the platform
    // only through plat::Get.
    plat::Set(m_pPlatform.get());
    plat::WindowDesc d;
    d.className = "QEL";
    d.style = WS_POPUP;
    d.width = 1024;
    d.height = 600;
    d.proc = PassOn;
    m_hWnd = m_pPlatform->CreateWindow(d);
    ASSERT_NE(m_hWnd, nullptr);
    m_pPlatform->ShowWindow(m_hWnd, SW_SHOW);
  }
  // The reverse of SetUp: the window goes while the platform still exists, and the global is
  // cleared before the platform is freed, so it never points at a destroyed object.
  void TearDown() override {
    if (m_hWnd) m_pPlatform->DestroyWindow(m_hWnd);
    plat::Set(nullptr);
    m_pPlatform.reset();
  }
  // Left half black, right half white; a marker colour in the first pixel.
  static std::vector<uint32_t> Picture() {
    // Alpha is 0xFF everywhere; the black and white halves meet at x = 512, which the stretch test
    // looks for.
    std::vector<uint32_t> p(1024 * 600);
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 1024; ++x) p[y * 1024 + x] = x < 512 ? 0xFF000000u : 0xFFFFFFFFu;
    // The marker lets a test see where the picture's top-left pixel landed in the window.
    p[0] = 0xFF123456u;
    return p;
  }
  // A failed capture is a non-fatal failure here, so the caller goes on with what it got.
  std::vector<uint32_t> Capture(int* w, int* h) {
    std::vector<uint32_t> px;
    EXPECT_TRUE(m_pPlatform->CaptureWindow(m_hWnd, &px, w, h));
    return px;
  }
  std::unique_ptr<plat::SdlPlatform> m_pPlatform;
  HWND m_hWnd = nullptr;
};

TEST_F(SdlPresentTest, PresentsOneToOneInTheWindow) {
  std::vector<uint32_t> pic = Picture();
  // The pitch is 1024 pixels x 4 bytes = 4096.
  m_pPlatform->UploadRect(pic.data(), 4096, RECT{0, 0, 1024, 600});
  m_pPlatform->PresentPicture(m_hWnd, RECT{0, 0, 1024, 600});
  int w = 0, h = 0;
  std::vector<uint32_t> px = Capture(&w, &h);
  ASSERT_EQ(w, 1024);
  ASSERT_EQ(h, 600);
  int wrong = 0;
  // Only the colour bits are compared; the captured alpha is not checked.
  for (size_t i = 0; i < px.size(); ++i) wrong += (px[i] & 0xFFFFFF) != (pic[i] & 0xFFFFFF);
  EXPECT_EQ(wrong, 0);
  // A rectangle offered from another thread is drawn by the main thread.
  std::vector<uint32_t> red(8 * 4, 0x00FF0000u);
  // The thread is joined before the capture, so the upload is complete when the main thread draws.
  // The red block covers rows 10 to 13, so row 12 is red and row 14, just past the exclusive
  // bottom edge, is still white.
  std::thread([&] { m_pPlatform->UploadRect(red.data(), 32, RECT{600, 10, 608, 14}); }).join();
  px = Capture(&w, &h);
  EXPECT_EQ(px[12 * 1024 + 603] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(px[14 * 1024 + 603] & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(SdlPresentTest, StretchesWithLinearFilteringThroughThePresenter) {
  m_pPlatform->SetWindowPos(m_hWnd, true, 0, 0, 2048, 1300);
  CD3DPresenter presenter;
  // Init answers 1 on success.
  ASSERT_EQ(presenter.Init(m_hWnd, 2048, 1300), 1);
  std::vector<uint32_t> pic = Picture();
  presenter.Render(reinterpret_cast<const uint8_t*>(pic.data()), 0, 0, 1024, 600, 0, 0);
  int w = 0, h = 0;
  std::vector<uint32_t> px = Capture(&w, &h);
  ASSERT_EQ(w, 2048);
  ASSERT_EQ(h, 1300);
  auto at = [&](int x, int y) { return px[static_cast<size_t>(y) * w + x] & 0xFFFFFF; };
  // 2048 x 1200 at y 50: black bars above and below.
  EXPECT_EQ(at(1000, 20), 0u);
  EXPECT_EQ(at(1000, 1280), 0u);
  EXPECT_EQ(at(500, 600), 0u);
  EXPECT_EQ(at(1500, 600), 0xFFFFFFu);
  // The last stretched pixel, picture (1023, 599), is white.
  EXPECT_EQ(at(2047, 1249), 0xFFFFFFu);
  // Across the edge at x = 1024 the filter gives something in between.
  bool between = false;
  // Window x 1024 maps to picture x 512, the black-to-white edge. A blue value strictly between
  // 0x10 and 0xF0 counts as a blend.
  for (int x = 1020; x < 1028; ++x) {
    uint32_t g = at(x, 600) & 0xFF;
    between |= g > 0x10 && g < 0xF0;
  }
  EXPECT_TRUE(between);
}

}  // namespace

// In a 1280 x 720 window the picture sits 1:1 at (128, 60), with black bars around it.
TEST_F(SdlPresentTest, TheOverlayCoversTheClientAreaAboveThePictureUntilHidden) {
  m_pPlatform->SetWindowPos(m_hWnd, true, 0, 0, 1280, 720);
  std::vector<uint32_t> pic = Picture();
  m_pPlatform->UploadRect(pic.data(), 4096, RECT{0, 0, 1024, 600});
  m_pPlatform->PresentPicture(m_hWnd, RECT{128, 60, 1152, 660});
  std::vector<uint32_t> grey(1024 * 600, 0x00808080u);
  // Handed over by another thread, as the AVI player does.
  std::thread([&] {
    m_pPlatform->UploadOverlay(grey.data(), 4096);
    m_pPlatform->ShowOverlay(true);
  }).join();
  int w = 0, h = 0;
  std::vector<uint32_t> px = Capture(&w, &h);
  ASSERT_EQ(w, 1280);
  ASSERT_EQ(h, 720);
  // Index 0 is the top-left pixel, in the bar; window (200, 360) lies inside the picture; the last
  // index is the bottom-right pixel, in the bar. All three must be grey, so the overlay covers the
  // bars as well as the picture.
  for (size_t i : {size_t{0}, size_t{360 * 1280 + 200}, px.size() - 1}) EXPECT_EQ(px[i] & 0xFFFFFF, 0x808080u) << i;
  m_pPlatform->ShowOverlay(false);
  px = Capture(&w, &h);
  EXPECT_EQ(px[0] & 0xFFFFFF, 0u);  // the bars again
  // Window (1000, 360) is picture (872, 300), which is white.
  EXPECT_EQ(px[360 * 1280 + 1000] & 0xFFFFFF, 0xFFFFFFu);  // and the picture below, kept
}

// Neither the picture nor the overlay has a texture before it is shown; what
// was handed over meanwhile is what appears.
TEST_F(SdlPresentTest, WhatIsHandedOverBeforeItIsShownAppearsWhenShown) {
  std::vector<uint32_t> pic = Picture();
  m_pPlatform->UploadRect(pic.data(), 4096, RECT{0, 0, 1024, 600});
  std::vector<uint32_t> grey(1024 * 600, 0x00808080u);
  m_pPlatform->UploadOverlay(grey.data(), 4096);
  int w = 0, h = 0;
  std::vector<uint32_t> px = Capture(&w, &h);
  ASSERT_EQ(w, 1024);
  ASSERT_EQ(h, 600);
  // Nothing has been presented yet, so the white half of the picture is not shown.
  EXPECT_EQ(px[300 * 1024 + 800] & 0xFFFFFF, 0u);
  m_pPlatform->PresentPicture(m_hWnd, RECT{0, 0, 1024, 600});
  px = Capture(&w, &h);
  // After the present, the marker sits at the window's corner, since the picture was presented 1:1
  // at (0, 0).
  EXPECT_EQ(px[0] & 0xFFFFFF, 0x123456u);
  EXPECT_EQ(px[300 * 1024 + 800] & 0xFFFFFF, 0xFFFFFFu);
  m_pPlatform->ShowOverlay(true);
  px = Capture(&w, &h);
  // The overlay handed over before any present is the one that appears.
  EXPECT_EQ(px[300 * 1024 + 800] & 0xFFFFFF, 0x808080u);
}

namespace {

// Frames of many small rectangles, as a snowy reading page hands them over,
// drawn frame after frame (where the window keeps its pixels, only the
// rectangles are drawn): the window shows what drawing all of it again shows,
// which is the picture where it lies, whatever happened to the window between
// the frames.
class SdlChangesTest : public SdlPresentTest {
 public:
  // The steps Run performs. kCheck compares what is shown; the rest change the picture, the window
  // or what lies over it, and each keeps the fixture's expectations in step.
  enum class Step {
    kFrames,      // three frames of a few flakes
    kManyFrames,  // three frames of more rectangles than the picture keeps apart
    kWholeFrame,  // a frame that changes all of the picture
    kCheck,
    kAttachBar,
    kDetachBar,
    kOpenMenu,
    kCloseMenu,
    kExpose,
    kMoveInLargerWindow,  // the picture 1:1 in the middle of a larger window
    kStretch,
    kShowCover,
    kHideCover,
    kShowBox,
    kHideBox,
  };

 protected:
  // Every case starts from the known picture, mirrored in m_Model, shown 1:1, with its messages
  // handled.
  void SetUp() override {
    SdlPresentTest::SetUp();
    m_Model = Picture();
    m_pPlatform->UploadRect(m_Model.data(), 4096, RECT{0, 0, 1024, 600});
    m_pPlatform->PresentPicture(m_hWnd, m_Dest);
    DispatchAll();
  }

  // Drains the queue so that pushed SDL events and window messages take effect before the next
  // step.
  void DispatchAll() {
    plat::Message m;
    while (m_pPlatform->PeekMessage(&m)) m_pPlatform->DispatchMessage(m);
  }
  // A fatal failure in this helper returns only from the helper; the test body checks
  // HasFatalFailure after each step.
  static void PushKey(SDL_Scancode sc) {
    for (bool down : {true, false}) {
      SDL_Event e{};
      e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
      e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.scancode = sc;
      ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
  }

  // Flakes of 16 to 24 pixels in new colours, some across the picture's edges.
  void Frame(int flakes) {
    // The buffer is sized for the largest flake, 24 x 24. The pitch passed is 24 x 4 whatever the
    // flake's width, so each row is read from the start of a buffer row.
    std::vector<uint32_t> flake(24 * 24);
    for (int i = 0; i < flakes; ++i) {
      // The width and height run from 16 to 24. x runs from -12 to 1017, so a flake can cross the
      // left edge, or, at x 1017 and width 24, reach 1041, past the right edge. y behaves the same
      // way against the top and bottom edges.
      const int w = 16 + static_cast<int>(m_Random() % 9), h = 16 + static_cast<int>(m_Random() % 9);
      const int x = static_cast<int>(m_Random() % 1030) - 12, y = static_cast<int>(m_Random() % 606) - 12;
      const uint32_t colour = static_cast<uint32_t>(m_Random()) | 0xFF000000u;
      std::fill(flake.begin(), flake.end(), colour);
      m_pPlatform->UploadRect(flake.data(), 24 * 4, RECT{x, y, x + w, y + h});
      // The model takes only the part inside the picture, matching the picture's cut at its edges.
      for (int py = std::max(y, 0); py < std::min(y + h, 600); ++py)
        for (int px = std::max(x, 0); px < std::min(x + w, 1024); ++px) m_Model[py * 1024 + px] = colour;
    }
    m_pPlatform->PresentPicture(m_hWnd, m_Dest);
    DispatchAll();
  }

  void Resize(int width, int height, const RECT& dest) {
    m_pPlatform->SetWindowPos(m_hWnd, true, 0, 0, width, height);
    m_Dest = dest;
    m_pPlatform->PresentPicture(m_hWnd, m_Dest);
    DispatchAll();
  }

  void Run(Step step) {
    std::vector<uint32_t> grey(1024 * 600, 0x00808080u);
    switch (step) {
      case Step::kFrames:
      case Step::kManyFrames:
        // 24 flakes a frame stay within the rectangles kept apart; 130 exceed them.
        for (int i = 0; i < 3; ++i) Frame(step == Step::kFrames ? 24 : 130);
        break;
      case Step::kWholeFrame:
        for (uint32_t& p : m_Model) p = static_cast<uint32_t>(m_Random()) | 0xFF000000u;
        m_pPlatform->UploadRect(m_Model.data(), 4096, RECT{0, 0, 1024, 600});
        m_pPlatform->PresentPicture(m_hWnd, m_Dest);
        break;
      case Step::kCheck:
        ExpectShowsThePicture();
        break;
      case Step::kAttachBar:
      case Step::kDetachBar:
        m_pPlatform->SetMenu(m_hWnd, step == Step::kAttachBar ? &m_Menu : nullptr);
        // The bar pushes the picture down by its height; ExpectShowsThePicture skips those rows
        // and offsets the picture by them.
        m_nTop = step == Step::kAttachBar ? plat::MenuBar::kHeight : 0;
        break;
      case Step::kOpenMenu:
      case Step::kCloseMenu:
        PushKey(step == Step::kOpenMenu ? SDL_SCANCODE_F10 : SDL_SCANCODE_ESCAPE);
        // While m_bOver is set, only the comparison with a whole redraw runs, not the one with the
        // model.
        m_bOver = step == Step::kOpenMenu;  // the popup lies over the picture
        break;
      case Step::kExpose: {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_EXPOSED;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        break;
      }
      case Step::kMoveInLargerWindow:
        // The picture is centred: (1280 - 1024) / 2 = 128 and (720 - 600) / 2 = 60.
        Resize(1280, 720, RECT{128, 60, 1152, 660});
        break;
      case Step::kStretch:
        // Not 1:1, so a check here compares only with a whole redraw.
        Resize(2048, 1200, RECT{0, 0, 2048, 1200});
        break;
      case Step::kShowCover:
        m_pPlatform->UploadOverlay(grey.data(), 4096);
        m_pPlatform->ShowOverlay(true);
        m_bOver = true;
        break;
      case Step::kHideCover:
        m_pPlatform->ShowOverlay(false);
        m_bOver = false;
        break;
      case Step::kShowBox:
      case Step::kHideBox:
        // The box is created once and reused by both steps.
        if (m_hBox == nullptr) {
          m_hBox = m_pPlatform->CreateWindow(plat::WindowDesc{.className = "edit",
                                                              .title = "",
                                                              .style = WS_CHILD,
                                                              .x = 300,
                                                              .y = 200,
                                                              .width = 236,
                                                              .height = 24,
                                                              .parent = m_hWnd});
          ASSERT_NE(m_hBox, nullptr);
        }
        m_pPlatform->ShowWindow(m_hBox, step == Step::kShowBox ? SW_SHOW : SW_HIDE);
        m_bOver = step == Step::kShowBox;
        break;
    }
    DispatchAll();
  }

  // The first capture shows the result of drawing only the changes. Invalidating the window forces
  // everything to be drawn again, and the two captures must agree.
  void ExpectShowsThePicture() {
    int w = 0, h = 0;
    const std::vector<uint32_t> shown = Capture(&w, &h);
    m_pPlatform->InvalidateRect(m_hWnd);
    const std::vector<uint32_t> whole = Capture(&w, &h);
    ASSERT_EQ(shown.size(), whole.size());
    int wrong = 0;
    for (size_t i = 0; i < shown.size(); ++i) wrong += (shown[i] & 0xFFFFFF) != (whole[i] & 0xFFFFFF);
    EXPECT_EQ(wrong, 0) << "pixels unlike a whole redraw";
    const bool oneToOne = m_Dest.right - m_Dest.left == 1024 && m_Dest.bottom - m_Dest.top == 600;
    if (m_bOver || !oneToOne) return;
    // The client area: the picture where it lies, black around it.
    wrong = 0;
    for (int y = m_nTop; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // In the larger window, window pixel (128, 60) with no bar gives picture (0, 0), the
        // marker, unless a flake covered it.
        const int px = x - m_Dest.left, py = y - m_nTop - m_Dest.top;
        const bool inside = px >= 0 && px < 1024 && py >= 0 && py < 600;
        const uint32_t want = inside ? m_Model[py * 1024 + px] & 0xFFFFFF : 0;
        wrong += (shown[static_cast<size_t>(y) * w + x] & 0xFFFFFF) != want;
      }
    }
    EXPECT_EQ(wrong, 0) << "pixels unlike the picture";
  }

  plat::Menu m_Menu{{{"System", {{112, "Back to the title"}, {113, "Quit"}}}}};
  RECT m_Dest{0, 0, 1024, 600};
  std::vector<uint32_t> m_Model;  // the picture as uploaded
  int m_nTop = 0;                 // the bar's rows
  bool m_bOver = false;           // something lies over the picture
  HWND m_hBox = nullptr;
  // A fixed seed makes every run draw the same flakes and colours.
  std::minstd_rand m_Random{7};
};

struct ChangesCase {
  const char* name;
  std::vector<SdlChangesTest::Step> steps;
};

// Prints a case by its name in gtest's messages.
void PrintTo(const ChangesCase& c, std::ostream* os) { *os << c.name; }

class SdlChangesCaseTest : public SdlChangesTest, public ::testing::WithParamInterface<ChangesCase> {};

using S = SdlChangesTest::Step;

TEST_P(SdlChangesCaseTest, TheWindowShowsThePicture) {
  for (S step : GetParam().steps) {
    Run(step);
    // Stops at the first fatal failure, since an ASSERT inside Run or its helpers returns only
    // from that helper.
    if (HasFatalFailure()) return;
  }
}

// Each case is named after its own name field in the test list.
INSTANTIATE_TEST_SUITE_P(
    Frames, SdlChangesCaseTest,
    ::testing::Values(
        ChangesCase{"FewRectangles", {S::kFrames, S::kCheck, S::kFrames, S::kCheck}},
        ChangesCase{"MoreRectanglesThanKeptApart", {S::kManyFrames, S::kCheck, S::kFrames, S::kCheck}},
        ChangesCase{"AndThePictureWhole", {S::kFrames, S::kWholeFrame, S::kCheck, S::kFrames, S::kCheck}},
        ChangesCase{"UnderTheBar",
                    {S::kFrames, S::kAttachBar, S::kFrames, S::kCheck, S::kDetachBar, S::kFrames, S::kCheck}},
        ChangesCase{"UnderAnOpenMenu",
                    {S::kAttachBar, S::kFrames, S::kOpenMenu, S::kFrames, S::kCheck, S::kCloseMenu,
                     S::kFrames, S::kCheck}},
        ChangesCase{"AfterAnExpose", {S::kFrames, S::kExpose, S::kFrames, S::kCheck}},
        ChangesCase{"InALargerWindowAndStretched",
                    {S::kFrames, S::kMoveInLargerWindow, S::kFrames, S::kCheck, S::kStretch, S::kFrames,
                     S::kCheck, S::kMoveInLargerWindow, S::kFrames, S::kCheck}},
        ChangesCase{"UnderTheCover",
                    {S::kFrames, S::kShowCover, S::kFrames, S::kCheck, S::kHideCover, S::kFrames, S::kCheck}},
        ChangesCase{"UnderATextBox",
                    {S::kFrames, S::kShowBox, S::kFrames, S::kCheck, S::kHideBox, S::kFrames, S::kCheck}}),
    [](const ::testing::TestParamInfo<ChangesCase>& info) { return std::string(info.param.name); });

}  // namespace
