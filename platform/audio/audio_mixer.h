// The one mixer behind both sound devices: it owns every buffer and stream
// it made (the caller holds a handle) and mixes them into the device's
// format, 44,100 Hz 16-bit stereo: each voice converted from its own rate
// and channels, scaled by its volume, the sum saturated. The device calls
// Mix from its own thread (SDL's callback) or on the virtual clock.
//
// Writers fill a buffer between Lock and Unlock while the mixer reads other
// parts of it; both take the mixer's lock (Lock only briefly), which orders
// every write before the mix that reads it and every mix before the writes
// that follow it. The lock is never held while a caller writes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/audio/audio.h"

namespace plat {

// Something a voice did, for the device's log.
struct AudioChange {
  enum class Kind { Play, Stop, Volume };
  Kind kind = Kind::Play;
  const void* voice = nullptr;  // the IAudioBuffer or IAudioStream
  int32_t volume = 0;           // Volume: as clamped
  bool looping = false;         // Play of a buffer
};

class AudioMixer final : public IAudio {
 public:
  static constexpr int kRate = 44100;
  static constexpr uint64_t kNoNotification = UINT64_MAX;
  static constexpr uint32_t kMaxBufferBytes = 64u << 20;

  struct Hooks {
    // Sets an event the mixer reached (default: IEvent::Set).
    std::function<void(IEvent*)> signal;
    // Hears every play, stop and volume change.
    std::function<void(const AudioChange&)> changed;
  };
  // Both hooks run under the mixer's lock: they must not call back into it.
  explicit AudioMixer(Hooks hooks = {});
  ~AudioMixer() override;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  std::unique_ptr<IAudioBuffer> CreateBuffer(const PcmFormat& format, uint32_t bytes) override;
  std::unique_ptr<IAudioStream> CreateStream(const PcmFormat& format) override;

  // Mixes `frames` output frames (interleaved stereo) into `out`, moving
  // every playing voice on by as much; the notifications reached are set
  // once the frames before them are mixed. Returns how many were set.
  size_t Mix(int16_t* out, size_t frames);
  // Output frames that can be mixed before the next notification falls due
  // (0: one is due before any frame), or kNoNotification.
  uint64_t FramesToNextNotification() const;
  // A buffer plays or a stream has something to play.
  bool Playing() const;

  struct Core;

 private:
  std::shared_ptr<Core> m_pCore;  // handles keep it alive after the mixer
};

}  // namespace plat
