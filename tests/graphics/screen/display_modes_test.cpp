// The display wrapper's mode list, its sort, and the movie surface.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/app_base.h"
#include "frame/sjis_text.h"
#include "graphics/screen/direct_draw.h"
#include "tests/support/headless_fixture.h"

namespace {

// Every test here starts from a 1280 x 1024 desktop at 32 bits and 60 Hz, the values the first
// test expects Create to copy into m_dmDesktop.
class DisplayModesTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    Platform().SetDesktopSize(1280, 1024);
    Platform().SetDesktopDepth(32, 60);
  }
};

TEST_F(DisplayModesTest, ListsLandscapeModesOfTheDesktopDepthOnceEachInOrder) {
  // Of these eleven modes only three sizes are expected back, each once although it is listed at
  // both 60 and 75 Hz; 800 x 600, the 16-bit mode, the portrait 768 x 1024 and 1024 x 576 are all
  // expected to be left out.
  Platform().SetDisplayModes({{1280, 1024, 32, 60}, {1280, 1024, 32, 75}, {800, 600, 32, 60},
                              {800, 600, 32, 75}, {1280, 720, 32, 60}, {1280, 720, 32, 75},
                              {1024, 768, 32, 60}, {1024, 768, 32, 75}, {1024, 768, 16, 60},
                              {768, 1024, 32, 60}, {1024, 576, 32, 60}});
  CDirectDraw dd;
  ASSERT_EQ(dd.Create(nullptr), 1);
  ASSERT_EQ(dd.ModeCount(), 3);
  // The expected order rises by width and, at equal width, by height.
  const int want[3][2] = {{1024, 768}, {1280, 720}, {1280, 1024}};
  for (int i = 0; i < 3; ++i) {
    int w = 0, h = 0;
    dd.GetMode(i, &w, &h);
    EXPECT_EQ(w, want[i][0]);
    EXPECT_EQ(h, want[i][1]);
    EXPECT_EQ(dd.FindMode(w, h), i);
  }
  EXPECT_EQ(dd.FindMode(800, 600), -1);
  EXPECT_EQ(dd.FindMode(768, 1024), -1);
  // Index 3 is one past the count, and the -5 sentinels show that GetMode leaves its outputs
  // untouched for it.
  int w = -5, h = -5;
  dd.GetMode(3, &w, &h);
  EXPECT_EQ(w, -5);
  EXPECT_EQ(h, -5);
  EXPECT_EQ(dd.m_dmDesktop.dmPelsWidth, 1280u);
  EXPECT_EQ(dd.m_dmDesktop.dmBitsPerPel, 32u);
  EXPECT_EQ(dd.m_dmDesktop.dmDisplayFrequency, 60u);
}

// Bounds are inclusive, so a whole vector is 0 to n - 1 and the call on 3 to 3 covers a one-key
// range; spread 2 fills the keys with long runs of duplicates, and the fixed seed makes every run
// the same.
TEST(QuickSortKeys, SortsLikeTheLibraryAndLeavesEqualRangesAlone) {
  std::vector<uint32_t> equal(7, 42);
  QuickSortKeys(equal.data(), 0, 6);
  EXPECT_EQ(equal, std::vector<uint32_t>(7, 42));
  QuickSortKeys(equal.data(), 3, 3);

  std::srand(7);
  for (int n : {1, 2, 3, 5, 16, 33, 100}) {
    for (int spread : {2, 5, 1000}) {
      std::vector<uint32_t> keys(n);
      for (uint32_t& k : keys) k = static_cast<uint32_t>(std::rand() % spread) * 65536u;
      std::vector<uint32_t> want = keys;
      std::sort(want.begin(), want.end());
      QuickSortKeys(keys.data(), 0, n - 1);
      EXPECT_EQ(keys, want) << n << " keys of " << spread;
    }
  }
  std::vector<uint32_t> desc = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
  QuickSortKeys(desc.data(), 0, 9);
  EXPECT_TRUE(std::is_sorted(desc.begin(), desc.end()));
}

TEST_F(DisplayModesTest, MovieSurfaceIsClearedAndABadSizeGetsTheMessage) {
  CDirectDraw dd;
  dd.m_b32BitSurface = 1;
  // At 32 bits a 4-pixel row takes 16 bytes, so the three rows span the 48 bytes checked for zero.
  ASSERT_EQ(dd.CreateMovieSurface(4, 3), 1);
  EXPECT_EQ(dd.Surface().nPitch, 16);
  EXPECT_TRUE(std::all_of(dd.Surface().pBits, dd.Surface().pBits + 48, [](uint8_t b) { return b == 0; }));

  // The queued IDOK answers the one message box that the width-0 request is expected to show, and
  // the failed surface is left without bits.
  Platform().ExpectBox(IDOK);
  EXPECT_EQ(dd.CreateMovieSurface(0, 10), 0);
  ASSERT_EQ(Platform().Boxes().size(), 1u);
  EXPECT_EQ(Platform().Boxes()[0].text,
            Sjis(u8"CreateSurface()のエラーです。\nビデオカードドライバを最新の物に更新してください。\n"
                 u8"詳細は各ビデオカードまたはビデオカードドライバの製造元にお問い合わせください。"));
  EXPECT_EQ(dd.Surface().pBits, nullptr);
}

TEST_F(DisplayModesTest, CopyToFrameWritesBottomUpRowsOnlyWhenTheSurfaceFits) {
  CDirectDraw dd;
  ASSERT_EQ(dd.CreateMovieSurface(2, 2), 1);
  uint8_t* s = const_cast<uint8_t*>(dd.Surface().pBits);
  for (int i = 0; i < 16; ++i) s[i] = static_cast<uint8_t>(i + 1);
  // A 4 x 4 frame: surface row r lands on frame row 4 - 2 - 1 + r.
  std::vector<uint8_t> frame(4 * 4 * 4, 0);
  // Byte values 1 to 16 make each landing point readable: frame pixel (1,1) gets value 1, pixel
  // (1,2) gets value 9, so surface rows lie 8 bytes apart, and value 16 ends in the last byte of
  // (2,2); the zero count shows that exactly 16 bytes were written.
  dd.CopyToFrame(4, nullptr, 4, frame.data(), 1, 1);
  EXPECT_EQ(frame[(1 * 4 + 1) * 4], 1);
  EXPECT_EQ(frame[(2 * 4 + 1) * 4], 9);
  EXPECT_EQ(frame[(2 * 4 + 2) * 4 + 3], 16);
  EXPECT_EQ(std::count(frame.begin(), frame.end(), 0), 64 - 16);
  // Not inside the frame: nothing is written to it.
  std::vector<uint8_t> small(4 * 4 * 4, 0);
  dd.CopyToFrame(4, nullptr, 4, small.data(), 3, 0);
  dd.CopyToFrame(4, nullptr, 4, small.data(), 0, 3);
  EXPECT_EQ(std::count(small.begin(), small.end(), 0), 64);
}

}  // namespace
