#include "sound/pcm_convert.h"

#include <algorithm>
#include <cstring>

namespace {

// Frames mapped and converted at once.
constexpr size_t kChunkFrames = 2048;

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
void MapFrame(const PcmConvert& c, const int16_t* in, int16_t* out) {
  const int n = c.from.channels;
  if (c.to.channels == 1) {
    int32_t sum = 0;
    for (int i = 0; i < n; ++i) sum += in[i];
    out[0] = static_cast<int16_t>(sum / n);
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
  out[0] = static_cast<int16_t>(sum[0] / count[0]);
  out[1] = static_cast<int16_t>(sum[1] / count[1]);
}

// Up to kChunkFrames waiting frames mapped into c->mapped; the frames mapped.
size_t MapWaiting(PcmConvert* c) {
  const size_t frames = std::min((c->end - c->at) / c->from.channels, kChunkFrames);
  for (size_t i = 0; i < frames; ++i)
    MapFrame(*c, c->input.data() + c->at + i * c->from.channels, c->mapped.data() + i * c->to.channels);
  return frames;
}

// Output frames to `out`, remembering the last.
void Give(PcmConvert* c, const int16_t* frames, size_t n, uint8_t* out) {
  if (n == 0) return;
  const size_t ch = c->to.channels;
  std::memcpy(out, frames, n * ch * 2);
  std::memcpy(c->last, frames + (n - 1) * ch, ch * 2);
  c->made += n;
}

void StartStream(PcmConvert* c) {
  c->fed = c->made = 0;
  c->flushed = false;
  if (c->from.rate == c->to.rate) {
    c->rate.Stop();
  } else {
    c->rate.Start(c->from.rate, c->to.rate, c->to.channels);
  }
}

}  // namespace

void ResetPcmConvert(PcmConvert* c, const plat::PcmFormat& from, const plat::PcmFormat& to) {
  c->to = to;
  c->input.resize(kPcmConvertInputBytes / 2);
  c->mapped.resize(kChunkFrames * 2);
  c->converted.resize(kChunkFrames * 2);
  ChangePcmInput(c, from);
}

void ChangePcmInput(PcmConvert* c, const plat::PcmFormat& from) {
  c->from = from;
  c->at = c->end = 0;
  StartStream(c);
}

void DropPcmInput(PcmConvert* c) {
  c->at = c->end = 0;
  if (!c->flushed) return;
  c->rate.Restart();
  c->fed = c->made = 0;
  c->flushed = false;
}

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
  const size_t outBytes = c->to.channels * 2;
  size_t made = 0;
  while (made < frames && HasPcmInput(*c)) {
    const size_t mapped = MapWaiting(c);
    if (!c->rate.IsStarted()) {  // the same rate: the frames as mapped
      const size_t n = std::min(mapped, frames - made);
      Give(c, c->mapped.data(), n, out + made * outBytes);
      c->at += n * c->from.channels;
      made += n;
      continue;
    }
    size_t taken = 0;
    const size_t room = std::min(frames - made, kChunkFrames);
    const size_t n = c->rate.Convert(c->mapped.data(), mapped, &taken, c->converted.data(), room);
    Give(c, c->converted.data(), n, out + made * outBytes);
    made += n;
    c->fed += taken;
    c->at += taken * c->from.channels;
    if (taken == 0 && n == 0) c->at = c->end;  // refused: dropped rather than asked again forever
  }
  return made;
}

size_t FlushPcm(PcmConvert* c, uint8_t* out, size_t frames) {
  if (!c->rate.IsStarted()) return 0;
  c->flushed = true;
  const size_t outBytes = c->to.channels * 2;
  const uint64_t length = (c->fed * uint64_t(c->to.rate) + uint64_t(c->from.rate) - 1) / uint64_t(c->from.rate);
  size_t made = 0;
  while (made < frames && c->made < length) {
    const size_t room = static_cast<size_t>(std::min<uint64_t>({frames - made, length - c->made, kChunkFrames}));
    size_t n = c->rate.Drain(c->converted.data(), room);
    if (n == 0) {  // nothing more: the last frame held to the input's length
      for (size_t i = 0; i < room; ++i) std::memcpy(c->converted.data() + i * c->to.channels, c->last, outBytes);
      n = room;
    }
    Give(c, c->converted.data(), n, out + made * outBytes);
    made += n;
  }
  return made;
}
