// The sound device as the engine's channels need it: looping buffers of
// 16-bit signed little-endian PCM, each in its own rate and channel count,
// written through lock and unlock while they play, with a volume in
// hundredths of a decibel and events set when playing reaches an offset or
// stops; and a stream voice the movie player pushes its sound into. One mixer
// (audio_mixer.h) mixes them all into the device's format for both
// implementations.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/platform.h"

namespace plat {

struct PcmFormat {
  int rate = 44100;  // frames per second
  int channels = 2;  // 1 or 2
  int BlockAlign() const { return channels * 2; }
  int BytesPerSecond() const { return rate * BlockAlign(); }
};

constexpr int32_t kVolumeSilent = -10000;  // hundredths of a decibel
constexpr int kMinAudioRate = 1000;         // frames per second a buffer or stream may have
constexpr int kMaxAudioRate = 192000;
constexpr uint32_t kNotifyAtStop = 0xFFFFFFFFu;

struct AudioNotify {
  uint32_t offset = 0;  // a byte offset of the buffer, or kNotifyAtStop
  IEvent* event = nullptr;
};

class IAudioBuffer {
 public:
  virtual ~IAudioBuffer() = default;
  virtual uint32_t Bytes() const = 0;
  virtual PcmFormat Format() const = 0;
  // Gives the region [offset, offset + bytes) of the ring, in two parts when
  // it wraps (the second part then starts at 0; else it is null and 0
  // bytes). False when the region is not inside the buffer. Writing the
  // region while the buffer plays elsewhere is what it is for; the mixer sees
  // what was written at the latest after Unlock. Without part2 a wrapping
  // region is cut at the end of the buffer.
  virtual bool Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2,
                    uint32_t* bytes2) = 0;
  virtual void Unlock() = 0;
  // From the current position; looping wraps at the end, else it stops there
  // (the position is then 0). A notification at the starting position is set
  // at the first mix. On a playing buffer only the looping changes.
  virtual void Play(bool looping) = 0;
  // Stops where it is; when it was playing, the stop event is set.
  virtual void Stop() = 0;
  virtual bool IsPlaying() const = 0;
  // A byte offset, rounded down to a frame; one outside the buffer is ignored.
  virtual void SetPosition(uint32_t offset) = 0;
  virtual uint32_t Position() const = 0;
  virtual void SetVolume(int32_t volume) = 0;  // kVolumeSilent..0, clamped
  virtual int32_t Volume() const = 0;
  // Replaces the notifications; an event is set each time playing reaches its
  // offset (after the bytes before it were mixed), the kNotifyAtStop one when
  // the buffer stops. Only while stopped; false for an offset outside the
  // buffer or a null event. The events must outlive the buffer (or be
  // replaced first): the mixer sets them from its own thread.
  virtual bool SetNotifications(const AudioNotify* list, int count) = 0;
};

// Movie sound: PCM pushed by the player (interleaved, in the stream's
// format), played as it comes after Play, never looped; it starts paused.
// When the queue runs dry the stream is silent until more is pushed.
class IAudioStream {
 public:
  virtual ~IAudioStream() = default;
  virtual PcmFormat Format() const = 0;
  virtual void Push(const int16_t* samples, size_t frames) = 0;
  virtual size_t QueuedFrames() const = 0;  // pushed and not yet played
  // Frames played since the stream was made or last cleared: the movie's clock.
  virtual uint64_t PlayedFrames() const = 0;
  virtual void Play() = 0;
  virtual void Pause() = 0;
  virtual void Clear() = 0;
  virtual void SetVolume(int32_t volume) = 0;
};

class IAudio {
 public:
  virtual ~IAudio() = default;
  // A zero-filled buffer of `bytes` (whole frames); null when it cannot be
  // made (1 or 2 channels at kMinAudioRate..kMaxAudioRate).
  virtual std::unique_ptr<IAudioBuffer> CreateBuffer(const PcmFormat& format, uint32_t bytes) = 0;
  virtual std::unique_ptr<IAudioStream> CreateStream(const PcmFormat& format) = 0;
};

// The sound device of the implementation in use (opened at the first call),
// or null when there is none.
IAudio* Audio();

}  // namespace plat
