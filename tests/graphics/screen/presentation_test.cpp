// The stretch geometry of screen mode 1, the rectangle collector and the
// presenter on the headless platform's captured frame.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <utility>
#include <vector>

#include "graphics/screen/screen_coords.h"
#include "graphics/screen/d3d_presenter.h"
#include "graphics/screen/direct_draw.h"
#include "graphics/screen/draw_rect.h"
#include "graphics/screen/screen_mode.h"
#include "graphics/screen/virtual_screen.h"
#include "graphics/screen/window_present.h"
#include "tests/app/app_test_fixture.h"
#include "tests/graphics/place_codes.h"
#include "tests/support/headless_fixture.h"

namespace {

// Equal only when position and size all match.
bool SameArea(const PictureArea& a, const PictureArea& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// The picture keeps its 1024:600 shape and is centred, with sizes and offsets rounded down: for
// 1280 x 1024 the height is 1280 × 600 / 1024 = 750 and the top (1024 − 750) / 2 = 137; for 1920 x
// 1080 the width is 1080 × 1024 / 600 = 1843.2, so 1843, and the left (1920 − 1843) / 2 = 38.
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

// Client to picture subtracts the area's offset and scales by 1024 / width and 600 / height,
// truncating toward zero, so (0 − 38) × 1024 / 1843 = −21.1 gives −21; picture to client scales
// the other way and adds the offset, so 1023 × 1920 / 1024 gives 1918. The product (INT_MAX − 38)
// × 1024 passes the int range yet yields the exact 1193175917, and only results beyond int are
// held at its ends.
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
      // Script values at the ends of the int range are held there.
      {{448, 240, 1024, 600}, {INT_MIN, INT_MAX}, {INT_MIN, INT_MAX - 240},
       {INT_MAX, INT_MIN}, {INT_MAX, INT_MIN + 240}},
      {{38, 0, 1843, 1080}, {INT_MAX, INT_MIN}, {1193175917, -1193046471}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MIN}},
      {{0, 0, 1, 1}, {INT_MAX, INT_MIN}, {INT_MAX, INT_MIN}, {INT_MIN, INT_MAX}, {-2097152, 3579139}},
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

// Never returns 1: both 0 and 1 give 2. The 600 to 1024 case is the texture height the presenter
// test expects for a 1024 x 600 picture.
TEST(NextPow2, SmallestPowerOfTwoFromTwo) {
  struct Case {
    int n, want;
  } cases[] = {{600, 1024}, {1024, 1024}, {1, 2}, {0, 2}, {2, 2}, {3, 4}, {1025, 2048}};
  for (const Case& c : cases) EXPECT_EQ(NextPow2(c.n), c.want) << c.n;
}

// Add takes the destination corner first, then the source corner, then one shared width and
// height; each union grows from its own corners, and GetAndReset zeroes both once read.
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

// A negative height is not reordered: the first case keeps a bottom of −10 below a top of 0, while
// INT_MIN − 10 on the destination stays at INT_MIN.
TEST(DrawRect, EdgesPastTheIntRangeAreHeldAtItsEnds) {
  struct Case {
    int dx, dy, sx, sy, w, h;
    RECT src, dst;
  } cases[] = {
      {INT_MAX, INT_MIN, INT_MAX - 5, 0, 10, -10, {INT_MAX - 5, 0, INT_MAX, -10}, {INT_MAX, INT_MIN, INT_MAX, INT_MIN}},
      {0, 0, 10, 10, INT_MAX, INT_MAX, {10, 10, INT_MAX, INT_MAX}, {0, 0, INT_MAX, INT_MAX}},
      {INT_MIN, 5, INT_MIN, 5, INT_MIN, INT_MIN,
       {INT_MIN, 5, INT_MIN, INT_MIN + 5}, {INT_MIN, 5, INT_MIN, INT_MIN + 5}},
  };
  for (const Case& c : cases) {
    CDrawRect r;
    r.Add(c.dx, c.dy, c.sx, c.sy, c.w, c.h);
    RECT src, dst;
    r.GetAndReset(&src, &dst);
    for (auto [got, want] : {std::pair{src, c.src}, std::pair{dst, c.dst}}) {
      EXPECT_EQ(got.left, want.left);
      EXPECT_EQ(got.top, want.top);
      EXPECT_EQ(got.right, want.right);
      EXPECT_EQ(got.bottom, want.bottom);
    }
  }
}

// Each test gets a 1920 x 1080 popup window, whose messages go to the default procedure, for the
// presenter to draw into.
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
  // The captured frame is read row-major, one uint32 per pixel; at() fails on a point outside it.
  uint32_t FrameAt(int x, int y) {
    int w = 0, h = 0;
    std::vector<uint32_t> f = Platform().CapturedFrame(&w, &h);
    return f.at(static_cast<size_t>(y) * w + x);
  }
  HWND m_hWnd = nullptr;
};

// Nothing is presented before a successful Init, with a null window, or for a width of 0. On 1920
// x 1080 the fitted area starts at column 38 and spans 1843 columns, ending at 1880, so columns 37
// and 1881 fall in the bars.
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

// The desktop is exactly twice 1024 x 600, so picture (x, y) covers client (2x, 2y) to (2x+1,
// 2y+1). The 16 x 8 block at (100, 50) reaches picture (115, 57), client (231, 115); only those
// pixels change, although the rectangle asked for spans the whole picture.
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

// The scoped collector on the running application, whose screens and window
// are there to be drawn on.
class ScopedCollectorTest : public AppTest {
 protected:
  // The desktop is set and g_dmDesktop emptied before Init, so the application starts from a known
  // 1920 x 1080 desktop; TearDown returns the screen mode to 0 because one test here switches to
  // mode 1.
  void SetUp() override {
    AppTest::SetUp();
    Platform().SetDesktopSize(1920, 1080);
    g_dmDesktop = DEVMODEA{};
    ASSERT_EQ(g_App.Init(), 1);
  }
  void TearDown() override {
    g_nScreenMode = 0;
    g_dmDesktop = DEVMODEA{};
    AppTest::TearDown();
  }
  // Two rectangles whose union is the destination {100, 50, 210, 90} drawn
  // from the source at (10, 20).
  static void CollectTwo(CDrawRect& r) {
    r.Add(100, 50, 10, 20, 30, 40);
    r.Add(200, 60, 110, 30, 10, 10);
  }
  // Tests the destination union, which also takes in points of neither rectangle, such as (150,
  // 80).
  static bool InUnion(int x, int y) { return x >= 100 && x < 210 && y >= 50 && y < 90; }
};

// Both rectangles map destination to source by the same offset, 100 − 10 = 90 and 50 − 20 = 30
// (likewise 200 − 110 and 60 − 30), so each union pixel is expected to hold the place code of its
// source point, and each pixel outside it to stay 0.
TEST_F(ScopedCollectorTest, PresentsTheUnionItCollectedWhenTheScopeEnds) {
  PaintPlaceCodes(g_pVsFrontBits);
  const int before = Platform().PresentCount();
  { CUBitBlt scope; }
  EXPECT_EQ(Platform().PresentCount(), before);  // nothing collected, nothing drawn
  {
    CUBitBlt scope;
    CollectTwo(scope);
    // Adding presents nothing; drawing waits for the end of the scope.
    EXPECT_EQ(Platform().PresentCount(), before);
  }
  ASSERT_EQ(Platform().PresentCount(), before + 1);
  int w = 0, h = 0;
  const std::vector<uint32_t> frame = Platform().CapturedFrame(&w, &h);
  ASSERT_GE(w, 1024);
  ASSERT_GE(h, 600);
  int wrong = 0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 1024; ++x) {
      const uint32_t want = InUnion(x, y) ? PlaceCode(x - 90, y - 30) : 0u;
      wrong += frame[static_cast<size_t>(y) * w + x] != want;
    }
  EXPECT_EQ(wrong, 0);
}

// Each client pixel inside the presenter's area is mapped back to the picture with ClientToPicture
// and checked against the union; inside counts the mapped pixels that fall in it, so the check
// cannot pass on an empty union.
TEST_F(ScopedCollectorTest, StretchedItHandsItsUnionToTheFrameAndThePresentEmptiesIt) {
  SetScreenMode(Platform().MainWindow(), 1);
  ASSERT_NE(g_App.m_pPresenter, nullptr);
  PaintPlaceCodes(g_pVsFrontBits);
  const int before = Platform().PresentCount();
  {
    CUBitBlt scope;
    CollectTwo(scope);
  }
  EXPECT_EQ(Platform().PresentCount(), before);  // collected for the frame's stretch
  PresentStretched(nullptr, nullptr);
  ASSERT_EQ(Platform().PresentCount(), before + 1);
  const PictureArea a = g_App.m_pPresenter->Area();
  int w = 0, h = 0;
  const std::vector<uint32_t> frame = Platform().CapturedFrame(&w, &h);
  int inside = 0, wrong = 0;
  for (int cy = a.y; cy < a.y + a.height; ++cy)
    for (int cx = a.x; cx < a.x + a.width; ++cx) {
      const POINT p = ClientToPicture(a, POINT{cx, cy});
      const uint32_t want = InUnion(p.x, p.y) ? PlaceCode(p.x - 90, p.y - 30) : 0u;
      inside += InUnion(p.x, p.y);
      wrong += frame.at(static_cast<size_t>(cy) * w + cx) != want;
    }
  EXPECT_GT(inside, 0);
  EXPECT_EQ(wrong, 0);
  // The frame's collection was emptied: the next present has nothing to draw.
  PresentStretched(nullptr, nullptr);
  EXPECT_EQ(Platform().PresentCount(), before + 1);
}

// The first rectangle starts at INT_MIN with an INT_MAX size, yet its union with a small rectangle
// near the picture's corner still presents exactly once; the later calls reach to the ends of the
// int range and add no present.
TEST_F(ScopedCollectorTest, EdgesPastTheIntRangeDoNotOverflow) {
  PaintPlaceCodes(g_pVsFrontBits);
  const int before = Platform().PresentCount();
  {
    CUBitBlt scope;
    scope.Add(INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    scope.Add(1000, 590, 0, 0, 10, 10);
  }
  EXPECT_EQ(Platform().PresentCount(), before + 1);
  // Rectangles that lie wholly off the picture or the block draw nothing.
  BlitToWindow(INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, nullptr);
  // A 1024 x 600 block of the front screen with 4096-byte rows, four bytes per pixel.
  PixelBlock block{g_pVsFrontBits, 4096, 1024, 600};
  PutOnWindow(block, INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MAX);
  PutOnWindow(block, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MIN, INT_MIN);
  PutOnWindow(block, -5, -5, INT_MAX, INT_MAX, INT_MAX - 2, INT_MIN);
  EXPECT_EQ(Platform().PresentCount(), before + 1);
}

}  // namespace
