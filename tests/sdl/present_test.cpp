// The real presenter on SDL's offscreen driver: a known picture read back
// from the window, 1:1 and stretched with linear filtering.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "graphics/screen/d3d_presenter.h"
#include "platform/sdl/sdl_platform.h"

namespace {

LRESULT PassOn(HWND h, uint32_t m, WPARAM w, LPARAM l) { return plat::Get().DefWindowProc(h, m, w, l); }

class SdlPresentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    m_pPlatform = std::make_unique<plat::SdlPlatform>();
    ASSERT_TRUE(m_pPlatform->VideoReady());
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
  void TearDown() override {
    if (m_hWnd) m_pPlatform->DestroyWindow(m_hWnd);
    plat::Set(nullptr);
    m_pPlatform.reset();
  }
  // Left half black, right half white; a marker colour in the first pixel.
  static std::vector<uint32_t> Picture() {
    std::vector<uint32_t> p(1024 * 600);
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 1024; ++x) p[y * 1024 + x] = x < 512 ? 0xFF000000u : 0xFFFFFFFFu;
    p[0] = 0xFF123456u;
    return p;
  }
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
  m_pPlatform->UploadRect(pic.data(), 4096, RECT{0, 0, 1024, 600});
  m_pPlatform->PresentPicture(m_hWnd, RECT{0, 0, 1024, 600});
  int w = 0, h = 0;
  std::vector<uint32_t> px = Capture(&w, &h);
  ASSERT_EQ(w, 1024);
  ASSERT_EQ(h, 600);
  int wrong = 0;
  for (size_t i = 0; i < px.size(); ++i) wrong += (px[i] & 0xFFFFFF) != (pic[i] & 0xFFFFFF);
  EXPECT_EQ(wrong, 0);
  // A rectangle offered from another thread is drawn by the main thread.
  std::vector<uint32_t> red(8 * 4, 0x00FF0000u);
  std::thread([&] { m_pPlatform->UploadRect(red.data(), 32, RECT{600, 10, 608, 14}); }).join();
  px = Capture(&w, &h);
  EXPECT_EQ(px[12 * 1024 + 603] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(px[14 * 1024 + 603] & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(SdlPresentTest, StretchesWithLinearFilteringThroughThePresenter) {
  m_pPlatform->SetWindowPos(m_hWnd, true, 0, 0, 2048, 1300);
  CD3DPresenter presenter;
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
  EXPECT_EQ(at(2047, 1249), 0xFFFFFFu);
  // Across the edge at x = 1024 the filter gives something in between.
  bool between = false;
  for (int x = 1020; x < 1028; ++x) {
    uint32_t g = at(x, 600) & 0xFF;
    between |= g > 0x10 && g < 0xF0;
  }
  EXPECT_TRUE(between);
}

}  // namespace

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
  for (size_t i : {size_t{0}, size_t{360 * 1280 + 200}, px.size() - 1}) EXPECT_EQ(px[i] & 0xFFFFFF, 0x808080u) << i;
  m_pPlatform->ShowOverlay(false);
  px = Capture(&w, &h);
  EXPECT_EQ(px[0] & 0xFFFFFF, 0u);  // the bars again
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
  EXPECT_EQ(px[300 * 1024 + 800] & 0xFFFFFF, 0u);
  m_pPlatform->PresentPicture(m_hWnd, RECT{0, 0, 1024, 600});
  px = Capture(&w, &h);
  EXPECT_EQ(px[0] & 0xFFFFFF, 0x123456u);
  EXPECT_EQ(px[300 * 1024 + 800] & 0xFFFFFF, 0xFFFFFFu);
  m_pPlatform->ShowOverlay(true);
  px = Capture(&w, &h);
  EXPECT_EQ(px[300 * 1024 + 800] & 0xFFFFFF, 0x808080u);
}
