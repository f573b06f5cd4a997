#include "sound/pcm_convert.h"

#include <algorithm>
#include <cstring>

namespace {

enum Side : uint8_t { kLeft, kRight, kBoth };

// Where a channel of an n-channel Vorbis stream sits; centre, rear centre and
// low-frequency channels feed both sides. Past eight the order is the
// application's, so every channel feeds both.
Side SideOf(int channels, int i) {
  static const char* const kOrder[] = {"LR", "LBR", "LRLR", "LBRLR", "LBRLRB", "LBRLRBB", "LBRLRLRB"};
  if (channels < 2 || channels > 8) return kBoth;
  switch (kOrder[channels - 2][i]) {
    case 'L': return kLeft;
    case 'R': return kRight;
    default: return kBoth;
  }
}

// One input frame in the output's channel count.
void MapFrame(const PcmConvert& c, const int16_t* in, int32_t out[2]) {
  const int n = c.from.channels;
  if (c.to.channels == 1) {
    int32_t sum = 0;
    for (int i = 0; i < n; ++i) sum += in[i];
    out[0] = sum / n;
    return;
  }
  if (n <= 2) {
    out[0] = in[0];
    out[1] = in[n - 1];
    return;
  }
  int32_t sum[2] = {}, count[2] = {};
  for (int i = 0; i < n; ++i) {
    const Side side = SideOf(n, i);
    if (side != kRight) sum[0] += in[i], ++count[0];
    if (side != kLeft) sum[1] += in[i], ++count[1];
  }
  out[0] = sum[0] / count[0];
  out[1] = sum[1] / count[1];
}

void Store(uint8_t* out, int32_t v) {
  const int16_t s = static_cast<int16_t>(v);
  std::memcpy(out, &s, 2);
}

// Output frames while the next one lies before `next` (or, at the end, before
// where it would be), each at its distance between `last` and `next`.
size_t Emit(PcmConvert* c, const int32_t next[2], uint8_t* out, size_t frames) {
  const int64_t den = c->to.rate;
  const int ch = c->to.channels;
  size_t made = 0;
  while (c->phase < den && made < frames) {
    for (int k = 0; k < ch; ++k) {
      const int64_t a = c->last[k];
      Store(out + (made * ch + k) * 2, static_cast<int32_t>(a + (next[k] - a) * c->phase / den));
    }
    ++made;
    c->phase += c->from.rate;
  }
  return made;
}

}  // namespace

void ResetPcmConvert(PcmConvert* c, const plat::PcmFormat& from, const plat::PcmFormat& to) {
  c->to = to;
  c->input.resize(kPcmConvertInputBytes / 2);
  ChangePcmInput(c, from);
}

void ChangePcmInput(PcmConvert* c, const plat::PcmFormat& from) {
  c->from = from;
  c->at = c->end = 0;
  c->primed = false;
  c->phase = 0;
}

void DropPcmInput(PcmConvert* c) { c->at = c->end = 0; }

int16_t* PcmInputSpace(PcmConvert* c) {
  c->at = c->end = 0;
  return c->input.data();
}

void AddPcmInput(PcmConvert* c, size_t bytes) {
  const size_t samples = std::min(bytes / 2, c->input.size());
  c->at = 0;
  c->end = samples - samples % c->from.channels;
}

size_t ConvertPcm(PcmConvert* c, uint8_t* out, size_t frames) {
  const size_t step = c->from.channels;
  const size_t outBytes = c->to.channels * 2;
  size_t made = 0;
  while (c->at < c->end) {
    int32_t next[2];
    MapFrame(*c, c->input.data() + c->at, next);
    if (!c->primed) {
      c->last[0] = next[0];
      c->last[1] = next[1];
      c->primed = true;
      c->phase = 0;
      c->at += step;
      continue;
    }
    made += Emit(c, next, out + made * outBytes, frames - made);
    if (c->phase < c->to.rate) break;  // the output is full before this frame
    c->phase -= c->to.rate;
    c->last[0] = next[0];
    c->last[1] = next[1];
    c->at += step;
  }
  return made;
}

size_t FlushPcm(PcmConvert* c, uint8_t* out, size_t frames) {
  if (!c->primed) return 0;
  return Emit(c, c->last, out, frames);
}
