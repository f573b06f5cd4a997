// The mosaic and the horizontal blur: means of source pixels over blocks and
// over row windows.
#include <cstring>
#include <vector>

#include "graphics/blit.h"
#include "graphics/halves_kernels.h"

namespace {

constexpr int kMaxBlurRadius = 320;

// Truncated sum / count by multiplication: with m = floor(2^31 / count) + 1,
// (sum * m) >> 31 is exact while sum * count stays below 2^31, which the
// widest window (2 * 320 + 1 pixels of 255) keeps.
struct Divider {
  explicit Divider(int count) : m(static_cast<uint32_t>((uint64_t{1} << 31) / static_cast<uint64_t>(count) + 1)) {}
  uint8_t operator()(uint32_t sum) const { return static_cast<uint8_t>((uint64_t{sum} * m) >> 31); }
  uint32_t m;
};

inline void PutMean(uint8_t* d, const uint32_t sum[3], uint32_t count) {
  d[0] = static_cast<uint8_t>(sum[0] / count);
  d[1] = static_cast<uint8_t>(sum[1] / count);
  d[2] = static_cast<uint8_t>(sum[2] / count);
  d[3] = 0;
}

}  // namespace

void MosaicFx(CBuffer* destination, const CBuffer* source, float t) {
  const KernelArea area = CommonArea(destination, source);
  if (area.w == 0) return;
  const int n = static_cast<int>(32.0f * ClampProgress(t) + 8.0f);
  // Per band of n rows: the column sums first (all four bytes, so that the
  // rows add up lane by lane; the alpha sums go unused), then the blocks.
  std::vector<uint32_t> columns(static_cast<size_t>(area.w) * 4);
  for (int top = 0; top < area.h; top += n) {
    const int rows = std::min(n, area.h - top);
    std::fill(columns.begin(), columns.end(), 0u);
    for (int y = top; y < top + rows; ++y) {
      const uint8_t* s = source->Pixel(0, y);
      for (size_t i = 0; i < columns.size(); ++i) columns[i] += s[i];
    }
    for (int left = 0; left < area.w; left += n) {
      const int cols = std::min(n, area.w - left);
      uint32_t sum[3] = {0, 0, 0};
      for (int x = left; x < left + cols; ++x)
        for (int c = 0; c < 3; ++c) sum[c] += columns[4 * x + c];
      uint8_t pixel[4];
      PutMean(pixel, sum, static_cast<uint32_t>(cols * rows));
      uint8_t* first = destination->Pixel(left, top);
      for (int x = 0; x < cols; ++x) std::memcpy(first + 4 * x, pixel, 4);
      for (int y = 1; y < rows; ++y) std::memcpy(destination->Pixel(left, top + y), first, static_cast<size_t>(cols) * 4);
    }
  }
}

void HBlurFx(CBuffer* destination, const CBuffer* source, float t) {
  const KernelArea area = CommonArea(destination, source);
  if (area.w == 0) return;
  const int r = std::min(static_cast<int>(320.0f * ClampProgress(t)), kMaxBlurRadius);
  if (r <= 1) {
    CopyBufferRect(destination, 0, 0, area.w, area.h, source, 0, 0);
    return;
  }
  // The window of pixel x is [x - r, x + r] cut to the row: a difference of
  // two prefix sums, kept per byte lane with the alpha lane 0 so that the
  // middle of the row, where every window is whole, runs lane by lane.
  std::vector<Divider> divide;
  divide.reserve(static_cast<size_t>(2 * r + 2));
  for (int count = 0; count <= 2 * r + 1; ++count) divide.emplace_back(count == 0 ? 1 : count);
  const size_t lanes = static_cast<size_t>(area.w) * 4;
  std::vector<uint32_t> prefix(lanes + 4);
  for (int y = 0; y < area.h; ++y) {
    const uint8_t* s = source->Pixel(0, y);
    uint8_t* d = destination->Pixel(0, y);
    uint32_t b = 0, g = 0, red = 0;  // in registers: no store to reload each step
    for (size_t i = 0; i < lanes; i += 4) {
      prefix[i + 4] = b += s[i];
      prefix[i + 5] = g += s[i + 1];
      prefix[i + 6] = red += s[i + 2];
    }
    const auto window = [&](int x) {
      const int from = std::max(x - r, 0), to = std::min(x + r, area.w - 1) + 1;
      const Divider& div = divide[static_cast<size_t>(to - from)];
      for (int c = 0; c < 4; ++c) d[4 * x + c] = div(prefix[4 * to + c] - prefix[4 * from + c]);
    };
    const int middleFrom = std::min(r, area.w), middleTo = std::max(area.w - r - 1, middleFrom);
    for (int x = 0; x < middleFrom; ++x) window(x);
    const Divider whole = divide[static_cast<size_t>(2 * r + 1)];
    const size_t ahead = 4 * static_cast<size_t>(r + 1), behind = 4 * static_cast<size_t>(r);
    for (size_t i = 4 * static_cast<size_t>(middleFrom); i < 4 * static_cast<size_t>(middleTo); ++i)
      d[i] = whole(prefix[i + ahead] - prefix[i - behind]);
    for (int x = middleTo; x < area.w; ++x) window(x);
  }
}
