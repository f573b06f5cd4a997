// The WAVE reader on arbitrary bytes, on each channel format, read in pieces
// of changing size through a rewind; and the voice-sync companion (".cog")
// on the same bytes. Nothing may be written outside the pieces asked for.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_input_file.h"
#include "graphics/scene/voice_sync.h"
#include "sound/pcm_source.h"
#include "sound/stream_records.h"

namespace {

constexpr uint8_t kGuard = 0xA5;
constexpr uint32_t kPiece = 3000;

const std::string& TempPath() {
  static const std::string path = FuzzInputPath("fuzz_wave", ".wav");
  return path;
}

void ReadPieces(WaveSource* w, uint32_t seed) {
  static const std::vector<uint8_t> guards(kPiece, kGuard);
  std::vector<uint8_t> buf(kPiece);
  for (int i = 0; i < 12; ++i) {
    if (i == 6 && WaveSeekData(w) != 0) std::abort();  // the data was found once: a rewind finds it again
    const uint32_t start = (seed >> (i % 8)) % 4 * 200;
    const uint32_t end = kPiece - 16 - (seed >> (i % 5)) % 3 * 77;
    buf = guards;
    uint32_t count = 0;
    WaveReadData(w, buf.data(), start, end, &count);
    if (count < start || count > end || std::memcmp(buf.data(), guards.data(), start) != 0 ||
        std::memcmp(buf.data() + count, guards.data(), kPiece - count) != 0)
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const VoiceSync sync{0, data, size};
  for (uint32_t elapsed : {0u, 1u, 500u, 0x7FFFFFFFu, 0xFFFFFFFEu, 0xFFFFFFFFu}) VoiceSyncRests(sync, elapsed);

  if (!WriteFuzzInput(TempPath(), data, size)) return 0;
  const uint32_t seed = size >= 4 ? data[size - 1] | data[size - 2] << 8 | data[size - 3] << 16 : 0;
  const plat::PcmFormat formats[] = {{44100, 2}, {22050, 2}, {44100, 1}};
  for (const plat::PcmFormat& f : formats) {
    WaveSource w;
    if (WaveOpen(nullptr, TempPath().c_str(), &w, f) == 0 && WaveSeekData(&w) == 0) ReadPieces(&w, seed);
    WaveClose(&w);
  }
  return 0;
}
