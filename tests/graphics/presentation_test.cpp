// The stretch geometry of screen mode 1, the rectangle collector and the
// presenter on the headless platform's captured frame.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/screen_coords.h"
#include "graphics/d3d_presenter.h"
#include "graphics/draw_rect.h"
#include "tests/support/headless_fixture.h"

namespace {

bool SameArea(const PictureArea& a, const PictureArea& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The expected areas keep the 1024:600 ratio and truncate. For 1920 x 1080 the width is 1080 *
// 1024 / 600 = 1843.2, so 1843, and x is (1920 - 1843) / 2 = 38. For 1920 x 1200 the height is
// 1125 and y is 37.
TEST(StretchDestination, FitsThePictureOnEveryDesktop) {
  struct Case {
    int w, h;
    PictureArea want;
  } cases[] = {
      {1920, 1200, {0, 37, 1920, 1125}},  // taller than 1024:600: full width
      {1280, 1024, {0, 137, 1280, 750}},
      {1024, 768, {0, 84, 1024, 600}},
      {1920, 1080, {38, 0, 1843, 1080}},  // wider: fitted whole, bars at the sides
      {2048, 1200, {0, 0, 2048, 1200}},   // exactly 1024:600
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    PictureArea a = StretchDestination(c.w, c.h);
    EXPECT_TRUE(SameArea(a, c.want)) << a.x << "," << a.y << " " << a.width << "x" << a.height;
  }
}

// Points map by the area's scale and truncate. Client (960, 37) in the first area becomes picture
// (960 * 1024 / 1920, 0) = (512, 0). Picture (1023, 599) comes back as client (1918, 1160). A
// client point left of the picture gives a negative picture x: -38 * 1024 / 1843 = -21.
TEST(StretchDestination, ConvertsBetweenClientAndPicture) {
  struct Case {
    PictureArea area;
    POINT client, picture;  // client -> picture
    POINT back, backClient;  // picture -> client
  } cases[] = {
      {{0, 37, 1920, 1125}, {960, 37}, {512, 0}, {1023, 599}, {1918, 1160}},
      {{38, 0, 1843, 1080}, {960, 540}, {512, 300}, {0, 0}, {38, 0}},
      {{38, 0, 1843, 1080}, {0, 0}, {-21, 0}, {1023, 599}, {1879, 1078}},
      {{0, 84, 1024, 600}, {512, 84}, {512, 0}, {10, 10}, {10, 94}},  // mode 2 offsets
  };
  for (const Case& c : cases) {
    POINT p = ClientToPicture(c.area, c.client);
    EXPECT_EQ(p.x, c.picture.x);
    EXPECT_EQ(p.y, c.picture.y);
    POINT q = PictureToClient(c.area, c.back);
    EXPECT_EQ(q.x, c.backClient.x);
    EXPECT_EQ(q.y, c.backClient.y);
  }
}

// The result is never below 2, so 0 and 1 both give 2, and an exact power of two returns itself.
TEST(NextPow2, SmallestPowerOfTwoFromTwo) {
  struct Case {
    int n, want;
  } cases[] = {{600, 1024}, {1024, 1024}, {1, 2}, {0, 2}, {2, 2}, {3, 4}, {1025, 2048}};
  for (const Case& c : cases) EXPECT_EQ(NextPow2(c.n), c.want) << c.n;
}

// Add takes the destination corner before the source corner. Two 10 x 10 rectangles at 0 and at
// 100 unite into 0..110 on both sides. After GetAndReset the collector reports nothing, and a
// second call yields empty rectangles.
TEST(DrawRect, CollectsTheUnionAndResets) {
  CDrawRect r;
  EXPECT_FALSE(r.Collected());
  r.Add(0, 0, 0, 0, 10, 10);
  r.Add(100, 100, 100, 100, 10, 10);
  EXPECT_TRUE(r.Collected());
  RECT src, dst;
  EXPECT_EQ(r.GetAndReset(&src, &dst), 0);
  for (const RECT& x : {src, dst}) {
    EXPECT_EQ(x.left, 0);
    EXPECT_EQ(x.top, 0);
    EXPECT_EQ(x.right, 110);
    EXPECT_EQ(x.bottom, 110);
  }
  EXPECT_FALSE(r.Collected());
  r.GetAndReset(&src, &dst);
  EXPECT_EQ(src.right, 0);
  EXPECT_EQ(dst.bottom, 0);
  // Source and destination are collected separately.
  r.Add(50, 60, 0, 0, 10, 10);
  r.GetAndReset(&src, &dst);
  EXPECT_EQ(src.left, 0);
  EXPECT_EQ(dst.left, 50);
  EXPECT_EQ(dst.bottom, 70);
}

// SetUp makes a 1920 x 1080 popup window on the headless platform. FrameAt reads one pixel of the
// latest captured frame row by row, and at() throws for a place outside it.
class PresenterTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    plat::WindowDesc d;
    d.className = "QEL";
    d.style = WS_POPUP;
    d.width = 1920;
    d.height = 1080;
    d.proc = [](HWND h, uint32_t m, WPARAM w, LPARAM l) { return plat::Get().DefWindowProc(h, m, w, l); };
    m_hWnd = Platform().CreateWindow(d);
    ASSERT_NE(m_hWnd, nullptr);
  }
  uint32_t FrameAt(int x, int y) {
    int w = 0, h = 0;
    std::vector<uint32_t> f = Platform().CapturedFrame(&w, &h);
    return f.at(static_cast<size_t>(y) * w + x);
  }
  HWND m_hWnd = nullptr;
};

// Nothing is presented by Render before Init, by Init without a window, or by a zero-width render.
// The texture is 1024 square because the height 600 rounds up to the next power of two. At 1920 x
// 1080 the picture spans client x 38 through 1880, so 37 and 1881 fall in the bars.
TEST_F(PresenterTest, RendersOnlyWhenInitialisedAndGivenAnArea) {
  std::vector<uint8_t> frame(1024 * 600 * 4, 0x80);
  CD3DPresenter p;
  EXPECT_EQ(p.Render(frame.data(), 0, 0, 1024, 600, 0, 0), 0);
  EXPECT_EQ(Platform().PresentCount(), 0);
  EXPECT_EQ(p.Init(nullptr, 1920, 1080), 0);
  ASSERT_EQ(p.Init(m_hWnd, 1920, 1080), 1);
  EXPECT_EQ(p.TextureWidth(), 1024);
  EXPECT_EQ(p.TextureHeight(), 1024);
  p.Render(frame.data(), 0, 0, 0, 600, 0, 0);
  EXPECT_EQ(Platform().PresentCount(), 0);
  p.Render(frame.data(), 0, 0, 1024, 600, 0, 0);
  EXPECT_EQ(Platform().PresentCount(), 1);
  // The whole picture, fitted, with black bars left and right.
  EXPECT_EQ(FrameAt(37, 540), 0u);
  EXPECT_EQ(FrameAt(38, 0), 0x808080u);
  EXPECT_EQ(FrameAt(1880, 1079), 0x808080u);
  EXPECT_EQ(FrameAt(1881, 540), 0u);
}

// At 2048 x 1200 the picture is doubled exactly. The 16 x 8 block at picture (100, 50) therefore
// covers client 200..231 by 100..115, and the trailing 16, 8 give the block's own size.
TEST_F(PresenterTest, UploadsOnlyTheChangedRectangleAndNeverReadsPastTheFrame) {
  CD3DPresenter p;
  ASSERT_EQ(p.Init(m_hWnd, 2048, 1200), 1);
  std::vector<uint8_t> grey(1024 * 600 * 4, 0x40);
  p.Render(grey.data(), 0, 0, 1024, 600, 0, 0);
  // A small block of its own size: the rectangle asked for is far larger.
  std::vector<uint8_t> block(16 * 8 * 4, 0xFF);
  p.Render(block.data(), 100, 50, 1024, 600, 0, 0, 16, 8);
  EXPECT_EQ(FrameAt(200, 100), 0xFFFFFFu);    // picture (100, 50) at 2x
  EXPECT_EQ(FrameAt(231, 115), 0xFFFFFFu);    // picture (115, 57)
  EXPECT_EQ(FrameAt(232, 100), 0x404040u);    // picture (116, 50): kept from before
  EXPECT_EQ(FrameAt(200, 116), 0x404040u);
}

// A scoped collector given no rectangles presents nothing when it leaves scope.
TEST_F(PresenterTest, AnEmptyScopedCollectorDrawsNothing) {
  { CUBitBlt scope; }
  EXPECT_EQ(Platform().PresentCount(), 0);
}

}  // namespace
