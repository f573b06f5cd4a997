// The mixer at the game's full load: nineteen looping buffers in the
// channels' formats (music 44,100 Hz stereo, ambience 22,050 stereo, voice
// 44,100 mono, sixteen effects 22,050 stereo), each two seconds of random
// data at a volume below 0 and with the channels' notifications, plus a
// movie stream at 48 kHz. One iteration mixes one second of output: items/s
// reads as the multiple of real time.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "platform/audio/audio_mixer.h"
#include "platform/system/event_hub.h"

namespace {

plat::PcmFormat ChannelFormat(int channel) {
  if (channel == 0) return plat::PcmFormat{44100, 2};
  if (channel == 2) return plat::PcmFormat{44100, 1};
  return plat::PcmFormat{22050, 2};
}

void Mix(benchmark::State& state) {
  const int buffers = static_cast<int>(state.range(0));
  std::mt19937 random(19);
  std::uniform_int_distribution<int> sample(-32768, 32767);
  std::uniform_int_distribution<int> volume(-3000, -1);
  plat::EventHub hub(plat::SteadyWaitClock());
  plat::AudioMixer mixer;
  std::vector<std::unique_ptr<plat::IEvent>> events;
  std::vector<std::unique_ptr<plat::IAudioBuffer>> voices;
  for (int i = 0; i < buffers; ++i) {
    const plat::PcmFormat format = ChannelFormat(i);
    const uint32_t bytes = 2 * static_cast<uint32_t>(format.BytesPerSecond());
    auto b = mixer.CreateBuffer(format, bytes);
    std::vector<int16_t> data(bytes / 2);
    for (auto& s : data) s = static_cast<int16_t>(sample(random));
    void* p = nullptr;
    uint32_t n = 0;
    b->Lock(0, bytes, &p, &n, nullptr, nullptr);
    std::memcpy(p, data.data(), n);
    b->Unlock();
    for (int e = 0; e < 3; ++e) events.push_back(hub.CreateEvent(false, false));
    const plat::AudioNotify notify[] = {{0, events[events.size() - 3].get()},
                                        {bytes / 2, events[events.size() - 2].get()},
                                        {plat::kNotifyAtStop, events.back().get()}};
    b->SetNotifications(notify, 3);
    b->SetVolume(volume(random));
    b->Play(true);
    voices.push_back(std::move(b));
  }
  auto movie = mixer.CreateStream(plat::PcmFormat{48000, 2});
  std::vector<int16_t> second(2 * 48000);
  for (auto& s : second) s = static_cast<int16_t>(sample(random));
  movie->SetVolume(-500);
  movie->Play();

  std::vector<int16_t> out(2 * plat::AudioMixer::kRate);
  for (auto _ : state) {
    movie->Push(second.data(), 48000);
    mixer.Mix(out.data(), plat::AudioMixer::kRate);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());  // seconds of output
}

BENCHMARK(Mix)->Arg(19)->Unit(benchmark::kMillisecond);

}  // namespace
