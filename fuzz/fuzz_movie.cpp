// The media service on arbitrary bytes: whatever opens is played through its
// first frames and sound, converted at its own size and at an odd one, sought
// back to the start and played on; nothing may be written outside the
// pictures asked for, and nothing may hang.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_input_file.h"
#include "platform/movie/movie_decoder.h"

namespace {

constexpr uint8_t kGuard = 0xA5;
constexpr int kGuardBytes = 64;

const std::string& TempPath() {
  static const std::string path = FuzzInputPath("fuzz_movie", ".mpg");
  return path;
}

// A picture with guard bytes after it: a write past its end shows.
void ConvertGuarded(plat::MovieDecoder& d, int w, int h) {
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4 + kGuardBytes, kGuard);
  d.Convert(pixels.data(), w * 4, w, h);
  for (size_t i = pixels.size() - kGuardBytes; i < pixels.size(); ++i)
    if (pixels[i] != kGuard) std::abort();
}

void Play(plat::MovieDecoder& d, int64_t from) {
  std::vector<int16_t> sound(2 * 1500);
  for (int64_t t = from; t < from + 400; t += 40) {
    const int got = d.Advance(t);
    if (got == 1 && d.Info().hasVideo) {
      ConvertGuarded(d, std::min(d.Info().width, 640), std::min(d.Info().height, 480));
      ConvertGuarded(d, 37, 5);
    }
    d.ReadSound(sound.data(), 1500);
    if (got == -1) break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!WriteFuzzInput(TempPath(), data, size)) return 0;
  plat::MovieDecoder d;
  if (!d.Open(TempPath())) return 0;
  const plat::MovieInfo& info = d.Info();
  if (info.hasVideo && (info.width <= 0 || info.height <= 0 || info.width > plat::MovieDecoder::kMaxSide ||
                        info.height > plat::MovieDecoder::kMaxSide))
    std::abort();
  Play(d, 0);
  if (d.Seek(0)) Play(d, 0);
  if (d.Seek(200)) Play(d, 200);
  return 0;
}
