// The shortest channel code is found by dynamic programming over the channel
// bytes: from each byte, a zero run, a copy run or a single code, whichever
// leaves the shortest rest. The best run end is taken from a sliding minimum,
// which keeps the search linear in the picture's size.
#include <algorithm>
#include <deque>
#include <limits>

#include "tools/imgwrite/bmp_header.h"

namespace imgw {
namespace {

constexpr size_t kMaxRun = 255;
constexpr uint8_t kZeroRun = 0x00;  // n zeros; a pixel completed inside gets alpha 0
constexpr uint8_t kCopyRun = 0xFF;  // n bytes as they are; alpha 255

// The minimum of values whose indices enter below every index inside and
// leave from the top, as the window slides down.
class SlidingMin {
 public:
  void Push(size_t index, uint64_t value) {
    while (!m_Items.empty() && m_Items.front().value >= value) m_Items.pop_front();
    m_Items.push_front({index, value});
  }
  void DropAbove(size_t last) {
    while (!m_Items.empty() && m_Items.back().index > last) m_Items.pop_back();
  }
  // The index of the least value; the window must not be empty.
  size_t Best() const { return m_Items.back().index; }

 private:
  struct Item {
    size_t index;
    uint64_t value;
  };
  std::deque<Item> m_Items;  // indices rising, values falling
};

enum class Code : uint8_t { kSingle, kZero, kCopy };

struct Step {
  Code code = Code::kSingle;
  uint8_t length = 1;
};

uint8_t SingleCode(uint8_t alpha) { return alpha < 1 ? 1 : alpha > 254 ? 254 : alpha; }

}  // namespace

Bytes EncodeChannelRle(const Picture& picture) {
  if (!IsValid(picture)) return {};
  const size_t pixels = size_t(picture.w) * size_t(picture.h);
  const size_t n = pixels * 3;
  Bytes bytes(n);
  for (size_t p = 0; p < pixels; ++p) {
    const uint8_t* px = &picture.bgra[p * 4];
    for (int c = 0; c < 3; ++c) bytes[p * 3 + size_t(c)] = px[3] == 0 ? 0 : px[c];
  }
  auto alpha = [&](size_t j) { return picture.bgra[j / 3 * 4 + 3]; };
  auto completes = [](size_t j) { return j % 3 == 2; };

  std::vector<uint64_t> cost(n + 1, 0);
  std::vector<Step> step(n);
  SlidingMin zeroEnds, copyEnds;
  size_t zeroStretch = 0, copyStretch = 0;  // bytes from j on that a run of that kind may take
  for (size_t j = n; j-- > 0;) {
    const bool last = completes(j);
    const uint8_t a = alpha(j);
    zeroStretch = bytes[j] == 0 && (!last || a == 0) ? zeroStretch + 1 : 0;
    copyStretch = !last || a == 255 ? copyStretch + 1 : 0;
    zeroEnds.Push(j + 1, cost[j + 1]);
    zeroEnds.DropAbove(j + std::min(zeroStretch, kMaxRun));
    copyEnds.Push(j + 1, cost[j + 1] + j + 1);
    copyEnds.DropAbove(j + std::min(copyStretch, kMaxRun));

    uint64_t best = std::numeric_limits<uint64_t>::max();
    if (!last || (a != 0 && a != 255)) {
      best = 2 + cost[j + 1];
      step[j] = {Code::kSingle, 1};
    }
    if (zeroStretch > 0) {
      const size_t end = zeroEnds.Best();
      if (2 + cost[end] < best) {
        best = 2 + cost[end];
        step[j] = {Code::kZero, uint8_t(end - j)};
      }
    }
    if (copyStretch > 0) {
      const size_t end = copyEnds.Best();
      if (2 + (end - j) + cost[end] < best) {
        best = 2 + (end - j) + cost[end];
        step[j] = {Code::kCopy, uint8_t(end - j)};
      }
    }
    cost[j] = best;
  }

  Bytes out;
  out.reserve(cost[0]);
  for (size_t j = 0; j < n; j += step[j].length) {
    const Step s = step[j];
    switch (s.code) {
      case Code::kSingle:
        out.push_back(SingleCode(alpha(j)));
        out.push_back(bytes[j]);
        break;
      case Code::kZero:
        out.push_back(kZeroRun);
        out.push_back(s.length);
        break;
      case Code::kCopy:
        out.push_back(kCopyRun);
        out.push_back(s.length);
        out.insert(out.end(), bytes.begin() + ptrdiff_t(j), bytes.begin() + ptrdiff_t(j + s.length));
        break;
    }
  }
  return out;
}

// Each pixel has only one code that gives its alpha, so the longest runs of
// like pixels are the shortest code.
Bytes EncodeIndexRle(const Indexed& picture) {
  if (!IsValid(picture)) return {};
  const size_t pixels = picture.index.size();
  Bytes out;
  for (size_t p = 0; p < pixels;) {
    const uint8_t a = picture.alpha[p];
    if (a != 0 && a != 255) {
      out.push_back(a);
      out.push_back(picture.index[p++]);
      continue;
    }
    size_t end = p;
    while (end < pixels && end - p < kMaxRun && picture.alpha[end] == a) ++end;
    out.push_back(a == 0 ? kZeroRun : kCopyRun);
    out.push_back(uint8_t(end - p));
    if (a == 255) out.insert(out.end(), picture.index.begin() + ptrdiff_t(p), picture.index.begin() + ptrdiff_t(end));
    p = end;
  }
  return out;
}

}  // namespace imgw
