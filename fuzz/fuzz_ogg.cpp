// The Ogg reader on arbitrary bytes as a loose file, on each channel format:
// open, read second by second, rewind and read on from the middle of a half,
// close. Nothing may be written past the second asked for. The boxes of
// files it cannot play are answered and not kept, so that nothing outlives
// an input and libFuzzer's leak check stays on.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "fuzz/fuzz_input_file.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "sound/pcm_source.h"
#include "sound/sound.h"

namespace {

constexpr uint8_t kGuard = 0xA5;

const std::string& TempPath() {
  static const std::string path = FuzzInputPath("fuzz_ogg", ".ogg");
  return path;
}

struct AnsweringPlatform : plat::HeadlessPlatform {
  int MessageBox(HWND, std::string_view, std::string_view, uint32_t) override { return IDOK; }
};

// One read after `start` bytes; aborts when it claims or writes past the second.
uint32_t ReadChecked(CSoundChannel* ch, uint32_t start) {
  const uint32_t second = static_cast<uint32_t>(ch->m_Format.BytesPerSecond());
  std::memset(ch->m_abDecode + start, kGuard, kDecodeBufferSize - start);
  const uint32_t n = PcmRead(ch, &ch->m_Source, start);
  if (n > second || n < start) std::abort();
  for (size_t i = n; i < kDecodeBufferSize; ++i)
    if (ch->m_abDecode[i] != kGuard) std::abort();
  return n;
}

}  // namespace

// libvorbisfile keeps the 8 bytes of a stream's serial number when it fails
// to open the stream (a plain C program shows the same): known, not ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:ov_open_callbacks\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static AnsweringPlatform platform;
  plat::Set(&platform);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!WriteFuzzInput(TempPath(), data, size)) return 0;
  static const auto channel = std::make_unique<CSoundChannel>();
  CSoundChannel* ch = channel.get();
  const plat::PcmFormat formats[] = {{44100, 2}, {22050, 2}, {44100, 1}};
  for (const plat::PcmFormat& f : formats) {
    ch->m_Format = f;
    ch->m_pArc = nullptr;
    if (PcmOpen(ch, &ch->m_Source, TempPath().c_str()) != 0) continue;
    const uint32_t second = static_cast<uint32_t>(f.BytesPerSecond());
    uint32_t n = second;
    for (int i = 0; i < 4 && n == second; ++i) n = ReadChecked(ch, 0);
    if (PcmSeekTop(ch, &ch->m_Source)) ReadChecked(ch, n < second ? n : second / 3);
    PcmClose(ch, &ch->m_Source);
  }
  return 0;
}
