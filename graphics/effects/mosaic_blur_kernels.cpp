// The mosaic and the horizontal blur: means of source pixels over blocks and
// over row windows.
#include <cstring>
#include <vector>

#include "graphics/picture/blit.h"
#include "graphics/effects/blur_rows.h"
#include "graphics/effects/halves_kernels.h"
#include "graphics/picture/pixel_vectors.h"

namespace {

constexpr int kMaxBlurRadius = 320;

// Each byte of a row added to its lane's sum, built for each vector width.
__attribute__((always_inline)) inline void AddBytes(uint32_t* sums, const uint8_t* bytes, size_t n) {
  for (size_t i = 0; i < n; ++i) sums[i] += bytes[i];
}
PIXEL_LOOP_AVX512 void AddBytesAvx512(uint32_t* sums, const uint8_t* bytes, size_t n) { AddBytes(sums, bytes, n); }
PIXEL_LOOP_AVX2 void AddBytesAvx2(uint32_t* sums, const uint8_t* bytes, size_t n) { AddBytes(sums, bytes, n); }
void AddBytesSse2(uint32_t* sums, const uint8_t* bytes, size_t n) { AddBytes(sums, bytes, n); }

void PrefetchBytes(const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; i += 64) __builtin_prefetch(p + i);
}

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
  std::vector<uint8_t> band(static_cast<size_t>(area.w) * 4);
  const auto addRow = LoopForPixelVectors(AddBytesSse2, AddBytesAvx2, AddBytesAvx512);
  for (int top = 0; top < area.h; top += n) {
    const int rows = std::min(n, area.h - top);
    std::fill(columns.begin(), columns.end(), 0u);
    for (int y = top; y < top + rows; ++y) addRow(columns.data(), source->Pixel(0, y), columns.size());
    // One row of the band's block colours, then every row of the band from it.
    for (int left = 0; left < area.w; left += n) {
      const int cols = std::min(n, area.w - left);
      uint32_t sum[3] = {0, 0, 0};
      for (int x = left; x < left + cols; ++x)
        for (int c = 0; c < 3; ++c) sum[c] += columns[4 * x + c];
      uint8_t pixel[4];
      PutMean(pixel, sum, static_cast<uint32_t>(cols * rows));
      for (int x = left; x < left + cols; ++x) std::memcpy(&band[4 * static_cast<size_t>(x)], pixel, 4);
    }
    for (int y = top; y < top + rows; ++y) std::memcpy(destination->Pixel(0, y), band.data(), band.size());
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
  BlurWindow window(area.w, r);
  const size_t rowBytes = static_cast<size_t>(area.w) * 4;
  for (int y = 0; y < area.h; ++y) {
    // A row of a screen is a page, where the processor's own prefetching
    // stops: the next row is asked for while this one is worked on.
    if (y + 1 < area.h) PrefetchBytes(source->Pixel(0, y + 1), rowBytes);
    BlurRow(destination->Pixel(0, y), source->Pixel(0, y), window);
  }
}
