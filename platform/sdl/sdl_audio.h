// The sound device of the program: an SDL2 audio device at 44,100 Hz,
// 16-bit stereo, whose callback runs the mixer.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/audio/audio.h"
#include "platform/audio/audio_mixer.h"

namespace plat {

class SdlAudio final : public IAudio {
 public:
  // Null when SDL has no device to give (the reason goes to stderr).
  static std::unique_ptr<SdlAudio> Open();
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  std::unique_ptr<IAudioBuffer> CreateBuffer(const PcmFormat& format, uint32_t bytes) override;
  std::unique_ptr<IAudioStream> CreateStream(const PcmFormat& format) override;

 private:
  SdlAudio() = default;
  static void Fill(void* self, uint8_t* stream, int bytes);  // SDL's audio thread

  AudioMixer m_Mixer;  // outlives the device, which is closed first
  uint32_t m_nDevice = 0;
};

}  // namespace plat
