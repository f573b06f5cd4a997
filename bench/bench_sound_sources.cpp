// One refill of a channel half from each stream source: an Ogg second
// through PcmRead beside bare ov_read of the same file (the same bytes per
// iteration, so the two read as a ratio), and a WAVE second through
// WaveReadData. Each rewinds at the end of its file as a looping channel does.
#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/bench_game_folder.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "sound/pcm_source.h"
#include "sound/sound.h"
#include "tests/support/ogg_writer.h"
#include "tests/support/pcm_tone.h"
#include "tests/support/wave_writer.h"

namespace {

// Music and effects differ only in sample rate; each refill below reads one second of its format.
constexpr plat::PcmFormat kMusic{44100, 2};
constexpr plat::PcmFormat kEffect{22050, 2};
constexpr int kSeconds = 20;

std::string AsText(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Encoded on the first call and kept in a function-level static, so every benchmark writes the
// same 20-second file and the encoding stays outside the timings.
const std::vector<uint8_t>& MusicOgg() {
  static const std::vector<uint8_t> file = EncodeOgg(PcmTone(2, 44100, 44100 * kSeconds), 2, 44100);
  return file;
}

void BM_VorbisRefill(benchmark::State& state) {
  plat::HeadlessPlatform platform;
  plat::Set(&platform);
  BenchGameFolder folder;
  folder.Write("m.ogg", AsText(MusicOgg()));
  auto channel = std::make_unique<CSoundChannel>();
  channel->m_Format = kMusic;
  if (PcmOpen(channel.get(), &channel->m_Source, (folder.Dir() + "m.ogg").c_str()) != 0) {
    state.SkipWithError("cannot open the file");
  } else {
    const uint32_t second = kMusic.BytesPerSecond();
    int64_t bytes = 0;
    for (auto _ : state) {
      // PcmRead returns the bytes it produced; fewer than a second means the file ended, so the
      // source is rewound as a looping channel would do.
      const uint32_t n = PcmRead(channel.get(), &channel->m_Source, 0);
      bytes += n;
      if (n < second) PcmSeekTop(channel.get(), &channel->m_Source);
    }
    state.SetBytesProcessed(bytes);
  }
  PcmClose(channel.get(), &channel->m_Source);
  plat::Set(nullptr);
}
BENCHMARK(BM_VorbisRefill)->Unit(benchmark::kMillisecond);

void BM_OvRead(benchmark::State& state) {
  BenchGameFolder folder;
  folder.Write("m.ogg", AsText(MusicOgg()));
  OggVorbis_File vf;
  if (ov_fopen((folder.Dir() + "m.ogg").c_str(), &vf) != 0) {
    state.SkipWithError("cannot open the file");
    return;
  }
  const uint32_t second = kMusic.BytesPerSecond();
  // ov_read writes at buf.data() + n for up to second - n bytes, so this buffer has to hold at
  // least one second of music.
  std::vector<char> buf(kDecodeBufferSize);
  int64_t bytes = 0;
  for (auto _ : state) {
    uint32_t n = 0;
    while (n < second) {
      // Little-endian, 16-bit, signed samples; ov_read may return less than asked for, so it is
      // called until the second is full, and 0 or a negative value ends the fill.
      const long r = ov_read(&vf, buf.data() + n, int(second - n), 0, 2, 1, nullptr);
      if (r <= 0) break;
      n += uint32_t(r);
    }
    bytes += n;
    // Back to the first sample once a fill came up short.
    if (n < second) ov_pcm_seek(&vf, 0);
  }
  state.SetBytesProcessed(bytes);
  ov_clear(&vf);
}
BENCHMARK(BM_OvRead)->Unit(benchmark::kMillisecond);

void BM_WaveRefill(benchmark::State& state) {
  BenchGameFolder folder;
  wave::Form form;
  form.data = wave::Bytes16(PcmTone(2, 22050, 22050 * kSeconds));
  folder.Write("e.wav", AsText(wave::Build(form)));
  WaveSource source;
  if (WaveOpen(nullptr, (folder.Dir() + "e.wav").c_str(), &source, kEffect) != 0 || WaveSeekData(&source) != 0) {
    state.SkipWithError("cannot open the file");
    return;
  }
  // Despite its name, this is one full second of the effect format.
  const uint32_t half = kEffect.BytesPerSecond();
  std::vector<uint8_t> buf(half);
  int64_t bytes = 0;
  for (auto _ : state) {
    uint32_t count = 0;
    WaveReadData(&source, buf.data(), 0, half, &count);
    bytes += count;
    // A short count means the data chunk ended; seeking back to its start keeps every pass reading
    // a second's worth.
    if (count < half) WaveSeekData(&source);
  }
  state.SetBytesProcessed(bytes);
  WaveClose(&source);
}
BENCHMARK(BM_WaveRefill)->Unit(benchmark::kMicrosecond);

}  // namespace
