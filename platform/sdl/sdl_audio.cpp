/*
 * Opens an SDL audio device whose callback hands each buffer to the mixer, which also makes the
 * buffers and streams. The destructor closes the device and quits the audio subsystem only when a
 * device was opened.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>

#include <cstdio>

namespace plat {

std::unique_ptr<SdlAudio> SdlAudio::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "qel: SDL audio: %s\n", SDL_GetError());
    return nullptr;
  }
  std::unique_ptr<SdlAudio> audio(new SdlAudio());
  SDL_AudioSpec want{};
  want.freq = AudioMixer::kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;  // about 23 ms: notifications come at least that often
  want.callback = [](void* self, Uint8* stream, int bytes) { Fill(self, stream, bytes); };
  want.userdata = audio.get();
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the hardware takes.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device == 0) {
    std::fprintf(stderr, "qel: SDL audio device: %s\n", SDL_GetError());
    // The subsystem started above is released, so a failed Open leaves it as it was.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  audio->m_nDevice = device;
  // Unpaused only after m_nDevice is set; from here on the callback runs on SDL's audio thread.
  SDL_PauseAudioDevice(device, 0);
  return audio;
}

SdlAudio::~SdlAudio() {
  if (m_nDevice != 0) {
    SDL_CloseAudioDevice(m_nDevice);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void SdlAudio::Fill(void* self, uint8_t* stream, int bytes) {
  // Each 16-bit stereo frame is four bytes, so the mixer is given a frame count: 4096 bytes gives
  // 1024 frames.
  static_cast<SdlAudio*>(self)->m_Mixer.Mix(reinterpret_cast<int16_t*>(stream),
                                             static_cast<size_t>(bytes) / 4);
}

std::unique_ptr<IAudioBuffer> SdlAudio::CreateBuffer(const PcmFormat& format, uint32_t bytes) {
  return m_Mixer.CreateBuffer(format, bytes);
}

std::unique_ptr<IAudioStream> SdlAudio::CreateStream(const PcmFormat& format) {
  return m_Mixer.CreateStream(format);
}

}  // namespace plat
