// The picture's changed rectangles as the renderer takes them: kept apart
// where they lie apart, joined where that costs nothing, bounded in number,
// and cut at the picture's edges, with every changed pixel among them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/picture_frame.h"

namespace {

struct Case {
  const char* name;
  std::vector<RECT> uploads;
  std::vector<RECT> taken;  // in any order; empty: only the bounds are checked
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// Comparable and printable, in one order.
std::vector<std::array<int, 4>> Sorted(const std::vector<RECT>& rects) {
  std::vector<std::array<int, 4>> out;
  for (const RECT& r : rects) out.push_back({r.left, r.top, r.right, r.bottom});
  std::sort(out.begin(), out.end());
  return out;
}

// 20 x 20 flakes on a grid, none touching another.
std::vector<RECT> Flakes(int count) {
  std::vector<RECT> r;
  for (int i = 0; i < count; ++i) {
    const int x = (i % 13) * 78 + 4, y = (i / 13) * 60 + 2;
    r.push_back(RECT{x, y, x + 20, y + 20});
  }
  return r;
}

class PictureFrameChangesTest : public ::testing::TestWithParam<Case> {};

TEST_P(PictureFrameChangesTest, TakesEveryChangedPixelInFewRectangles) {
  plat::PictureFrame frame;
  // Each upload in its own colour; the rectangles taken, copied out, must
  // give back the picture so drawn.
  std::vector<uint32_t> want(plat::kPictureWidth * plat::kPictureHeight, 0);
  uint32_t colour = 0x00102030;
  for (const RECT& r : GetParam().uploads) {
    colour += 0x00010305;
    const int w = r.right - r.left, h = r.bottom - r.top;
    std::vector<uint32_t> block(static_cast<size_t>(w) * h, colour);
    frame.Upload(block.data(), w * 4, r);
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, plat::kPictureHeight); ++y)
      for (int x = std::max(r.left, 0); x < std::min(r.right, plat::kPictureWidth); ++x)
        want[y * plat::kPictureWidth + x] = colour;
  }
  std::vector<uint32_t> got(want.size(), 0);
  std::vector<RECT> taken;
  frame.Take(
      [](const RECT&, bool) {},
      [&](const uint32_t* rows, int pitch, const RECT& r) {
        taken.push_back(r);
        for (int y = r.top; y < r.bottom; ++y, rows += pitch / 4)
          std::copy(rows, rows + (r.right - r.left), &got[y * plat::kPictureWidth + r.left]);
      });
  EXPECT_LE(taken.size(), static_cast<size_t>(plat::ChangedArea::kMaxRects));
  for (const RECT& r : taken) {
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= plat::kPictureWidth &&
                r.bottom <= plat::kPictureHeight && r.left < r.right && r.top < r.bottom);
  }
  EXPECT_TRUE(got == want) << "a changed pixel was not taken";
  if (!GetParam().taken.empty()) {
    EXPECT_EQ(Sorted(taken), Sorted(GetParam().taken));
  }
  // Taken once.
  taken.clear();
  frame.Take([](const RECT&, bool) {}, [&](const uint32_t*, int, const RECT& r) { taken.push_back(r); });
  EXPECT_TRUE(taken.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PictureFrameChangesTest,
    ::testing::Values(
        Case{"Overlapping", {{10, 10, 30, 30}, {13, 12, 33, 32}}, {{10, 10, 33, 32}}},
        Case{"Inside", {{10, 10, 50, 50}, {20, 20, 30, 30}}, {{10, 10, 50, 50}}},
        Case{"TouchingAlongASide", {{10, 10, 30, 30}, {30, 10, 50, 30}}, {{10, 10, 50, 30}}},
        Case{"TouchingAtACorner", {{10, 10, 30, 30}, {30, 30, 50, 50}}, {{10, 10, 30, 30}, {30, 30, 50, 50}}},
        Case{"FarApart", {{0, 0, 20, 20}, {1000, 580, 1024, 600}}, {{0, 0, 20, 20}, {1000, 580, 1024, 600}}},
        Case{"CrossingBars",
             {{0, 290, 1024, 310}, {500, 0, 520, 600}},
             {{0, 290, 1024, 310}, {500, 0, 520, 600}}},
        Case{"JoinedInTurn", {{0, 0, 20, 20}, {40, 0, 60, 20}, {20, 0, 40, 20}}, {{0, 0, 60, 20}}},
        Case{"AsManyAsKept", Flakes(plat::ChangedArea::kMaxRects), Flakes(plat::ChangedArea::kMaxRects)},
        Case{"MoreThanKept", Flakes(130), {}},
        Case{"CutAtTheEdges",
             {{-10, -5, 20, 20}, {1010, 590, 1040, 610}, {1100, 0, 1200, 20}, {0, -30, 20, -10}},
             {{0, 0, 20, 20}, {1010, 590, 1024, 600}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// More changes than kept apart still cost far less than their union.
TEST(PictureFrameChanges, ManyFlakesStayFarSmallerThanTheirUnion) {
  plat::PictureFrame frame;
  std::vector<uint32_t> block(20 * 20, 0x00FFFFFF);
  for (const RECT& r : Flakes(130)) frame.Upload(block.data(), 80, r);
  int64_t area = 0;
  frame.Take([](const RECT&, bool) {}, [&](const uint32_t*, int, const RECT& r) {
    area += int64_t{r.right - r.left} * (r.bottom - r.top);
  });
  EXPECT_LT(area, int64_t{plat::kPictureWidth} * plat::kPictureHeight / 4);
}

// A rectangle drawn again as it was changes nothing; of one drawn again in
// part, only the rows that differ count.
TEST(PictureFrameChanges, OnlyRowsThatDifferCount) {
  plat::PictureFrame frame;
  std::vector<uint32_t> block(30 * 20, 0x00405060);
  const RECT r{100, 50, 130, 70};
  frame.Upload(block.data(), 30 * 4, r);
  std::vector<RECT> taken;
  const auto take = [&] {
    taken.clear();
    frame.Take([](const RECT&, bool) {}, [&](const uint32_t*, int, const RECT& t) { taken.push_back(t); });
  };
  take();
  EXPECT_EQ(Sorted(taken), Sorted({r}));
  frame.Upload(block.data(), 30 * 4, r);
  take();
  EXPECT_TRUE(taken.empty());
  block[5 * 30 + 3] = 0x00FFFFFF;
  block[9 * 30 + 29] = 0x00FFFFFF;
  frame.Upload(block.data(), 30 * 4, r);
  take();
  EXPECT_EQ(Sorted(taken), Sorted({{100, 55, 130, 60}}));
}

TEST(PictureFrameChanges, EverythingChangedIsThePictureWhole) {
  plat::PictureFrame frame;
  std::vector<uint32_t> block(20 * 20, 0);
  for (const RECT& r : Flakes(10)) frame.Upload(block.data(), 80, r);
  frame.MarkAllChanged();
  std::vector<RECT> taken;
  frame.Take([](const RECT&, bool) {}, [&](const uint32_t*, int, const RECT& r) { taken.push_back(r); });
  EXPECT_EQ(Sorted(taken), Sorted({{0, 0, plat::kPictureWidth, plat::kPictureHeight}}));
}

}  // namespace
