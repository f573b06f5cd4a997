// The sound device of the tests: the mixer run on the virtual clock. Each
// time the clock moves, the device mixes the frames of the elapsed time,
// stopping at every notification until the threads it woke wait again, so a
// refill thread sees the same positions at the same times in every run. It
// keeps what it mixed and a log of plays, stops and volume changes. No real
// sound device.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_mixer.h"
#include "platform/headless/wake_tracker.h"

namespace plat {

class HeadlessAudio final : public IAudio {
 public:
  // The clock moves in steps of at most this many milliseconds while sound plays.
  static constexpr uint32_t kStepMs = 5;
  // How long a woken thread may take, in real time, before the clock goes on
  // without it: only a thread blocked elsewhere takes so long, however slow
  // and loaded the machine, so that the sound's timing never depends on the load.
  static constexpr uint32_t kSettleLimitMs = 10 * 60 * 1000;
  // The most recent output kept (older frames are dropped).
  static constexpr uint64_t kKeptFrames = 60ull * AudioMixer::kRate;

  struct Change {
    uint32_t time = 0;  // the virtual clock
    AudioChange::Kind kind = AudioChange::Kind::Play;
    const void* voice = nullptr;  // the IAudioBuffer or IAudioStream
    int32_t volume = 0;
    bool looping = false;
  };

  HeadlessAudio(std::function<uint32_t()> now, WakeTracker& wakes);
  ~HeadlessAudio() override;

  std::unique_ptr<IAudioBuffer> CreateBuffer(const PcmFormat& format, uint32_t bytes) override;
  std::unique_ptr<IAudioStream> CreateStream(const PcmFormat& format) override;

  // Lets `ms` of virtual time pass: `moveClock(step)` advances the clock by
  // each step before the device mixes it. Any thread; one at a time.
  void Run(uint32_t ms, const std::function<void(uint32_t)>& moveClock);

  // --- what tests inspect
  // On at the start; turned on again, the output starts afresh. While off,
  // neither output nor changes are kept.
  void SetRecording(bool on);
  void ClearRecording();  // output and log
  // Interleaved stereo at 44,100 Hz, the output from frame OutputStart() on.
  std::vector<int16_t> Output() const;
  uint64_t OutputStart() const;
  uint64_t FramesMixed() const { return m_nFrames.load(); }
  std::vector<Change> Changes() const;
  // Settles that gave up waiting for a woken thread.
  int StalledSettles() const { return m_nStalls.load(); }

 private:
  void Elapse(uint32_t ms);  // m_RunMutex held
  void Record(const int16_t* samples, size_t frames);  // counts them too; null: silence
  void Settle();
  void OnChange(const AudioChange& change);

  std::function<uint32_t()> m_Now;
  WakeTracker& m_Wakes;
  AudioMixer m_Mixer;

  std::mutex m_RunMutex;  // one thread runs the clock at a time
  uint64_t m_nMs = 0;     // virtual time mixed
  std::atomic<uint64_t> m_nFrames{0};
  std::vector<int16_t> m_Scratch;
  std::atomic<int> m_nStalls{0};

  mutable std::mutex m_RecordMutex;  // the fields below
  bool m_bRecording = true;
  std::vector<int16_t> m_Output;
  uint64_t m_nOutputStart = 0;
  std::vector<Change> m_Changes;
};

}  // namespace plat
