/*
 * Implements the sound device over voices kept in one shared core. CreateBuffer and CreateStream
 * check the format, put a voice into the core's lists and hand back a handle that points at the
 * voice and shares the core. Handle methods that touch changing voice state, and Mix, take the
 * core's mutex, so the device thread mixing and the game thread writing never meet half-changed
 * state. Destroying a handle removes its voice under that lock. Mix works in chunks: it sums every
 * voice into the accumulator, saturates the sum into the output and sets the events each chunk
 * reached.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/audio/audio_buffer_voice.h"
#include "platform/audio/audio_gain.h"
#include "platform/audio/audio_stream_voice.h"

namespace plat {

// Shared by the mixer and every handle it made, so a handle that outlives the mixer can still
// remove its voice.
struct AudioMixer::Core {
  mutable std::mutex mutex;  // everything below
  Hooks hooks;
  std::vector<std::unique_ptr<BufferVoice>> buffers;
  std::vector<std::unique_ptr<StreamVoice>> streams;
  std::vector<int32_t> acc;
  // Events reached in the current chunk; Signal empties the list before the next chunk.
  std::vector<IEvent*> fired;

  // Under the lock, so that no event is set after its buffer is gone.
  void Signal(std::vector<IEvent*>& events) {
    // When the signal hook is set, it replaces IEvent::Set for every event.
    for (IEvent* e : events) {
      if (hooks.signal) {
        hooks.signal(e);
      } else {
        e->Set();
      }
    }
    events.clear();
  }
  void Tell(const AudioChange& change) {
    if (hooks.changed) hooks.changed(change);
  }
  // Destroys the voice whose address is v; a handle calls this from its destructor under the lock,
  // and after that no mix reaches the voice.
  template <class Voice>
  static void Forget(std::vector<std::unique_ptr<Voice>>& list, const Voice* v) {
    list.erase(std::remove_if(list.begin(), list.end(), [v](const auto& p) { return p.get() == v; }),
               list.end());
  }
};

namespace {

// Bounds the accumulator at 2048 samples and sets events after every 1024 output frames.
constexpr size_t kChunkFrames = 1024;

// The limits shared by buffers and streams: mono or stereo at 1000..192000 frames per second.
bool Supported(const PcmFormat& f) {
  return (f.channels == 1 || f.channels == 2) && f.rate >= kMinAudioRate && f.rate <= kMaxAudioRate;
}

class MixerBuffer final : public IAudioBuffer {
 public:
  // The byte size is fixed at creation: frames times BlockAlign, e.g. 1000 stereo frames give 4000
  // bytes.
  MixerBuffer(std::shared_ptr<AudioMixer::Core> core, BufferVoice* voice)
      : m_pCore(std::move(core)), m_pVoice(voice), m_nBytes(voice->frames * voice->format.BlockAlign()) {}
  ~MixerBuffer() override {
    std::lock_guard<std::mutex> lock(m_pCore->mutex);
    AudioMixer::Core::Forget(m_pCore->buffers, m_pVoice);
  }

  uint32_t Bytes() const override { return m_nBytes; }
  PcmFormat Format() const override { return m_pVoice->format; }  // never changes

  bool Lock(uint32_t offset, uint32_t bytes, void** part1, uint32_t* bytes1, void** part2,
            uint32_t* bytes2) override {
    // With offset 3000 and bytes 2000 in a 4000-byte buffer, part1 is 1000 bytes at 3000 and part2
    // is 1000 bytes at 0.
    if (part1 == nullptr || bytes1 == nullptr || offset >= m_nBytes || bytes == 0 || bytes > m_nBytes)
      return false;
    // Taken only to order the caller's writes after the mixes before them.
    { std::lock_guard<std::mutex> lock(m_pCore->mutex); }
    // The pointers go straight into the voice's samples, so writes land in the ring the mixer
    // reads, with no copy.
    auto* ring = reinterpret_cast<uint8_t*>(m_pVoice->samples.data());
    const uint32_t first = std::min(bytes, m_nBytes - offset);
    *part1 = ring + offset;
    *bytes1 = first;
    if (part2 != nullptr) *part2 = first < bytes ? ring : nullptr;
    if (bytes2 != nullptr) *bytes2 = bytes - first;
    // Without somewhere to give the wrapped part, the region is cut at the end.
    return true;
  }
  // Taking and releasing the mutex makes every write since Lock visible to the next Mix, which
  // takes the same mutex.
  void Unlock() override { std::lock_guard<std::mutex> lock(m_pCore->mutex); }

  void Play(bool looping) override {
    std::lock_guard<std::mutex> lock(m_pCore->mutex);
    // The change is reported even when the buffer was already playing and only its looping
    // changed.
    PlayVoice(*m_pVoice, looping);
    m_pCore->Tell(AudioChange{AudioChange::Kind::Play, this, m_pVoice->volume, looping});
  }
  void Stop() override {
    std::lock_guard<std::mutex> lock(m_pCore->mutex);
    std::vector<IEvent*> fired;
    // A stopped buffer reports nothing and sets no events.
    if (!StopVoice(*m_pVoice, &fired)) return;
    m_pCore->Tell(AudioChange{AudioChange::Kind::Stop, this, m_pVoice->volume, m_pVoice->looping});
    m_pCore->Signal(fired);
  }
  bool IsPlaying() const override {
    std::lock_guard<std::mutex> lock(m_pCore->mutex);
    return m_pVoice->playing;
  }
  void SetPosition(uint32_t offset) override {
    // An offset past the end is dropped before locking; stereo offset 4002 becomes frame 1000, and
    // fresh makes a notification at that frame due at the next mix.
    if (offset >= m_nBytes) return;
    std::lock_guard<std::mutex> lock(m_pCore->mutex);
    m_pVoice->pos = static_cast<FramePos>(offset / m_pVoice->format.BlockAlign()) << 32;
    m_pVoice->fresh = true;
  }
  uint32_t Position() const override {
    std::lock_guard<std::mutex> lock(m_pCore->mutex);
    return static_cast<uint32_t>(m_pVoice->pos >> 32) * m_pVoice->format.BlockAlign();
  }
  void SetVolume(int32_t volume) override {
    std::lock_guard<std::mutex> lock(m_pCore->mutex);
    // The stored volume is clamped, and VolumeToGain clamps the raw value itself: -2000 gives a
    // gain of 6554, a tenth of unity.
    m_pVoice->volume = ClampVolume(volume);
    m_pVoice->gain = VolumeToGain(volume);
    m_pCore->Tell(AudioChange{AudioChange::Kind::Volume, this, m_pVoice->volume, m_pVoice->looping});
  }
  int32_t Volume() const override {
    std::lock_guard<std::mutex> lock(m_pCore->mutex);
    return m_pVoice->volume;
  }
  bool SetNotifications(const AudioNotify* list, int count) override {
    std::lock_guard<std::mutex> lock(m_pCore->mutex);
    // Refused while playing, because the mixer walks the lists while the voice plays.
    return !m_pVoice->playing && SetNotifyPoints(*m_pVoice, list, count);
  }

 private:
  std::shared_ptr<AudioMixer::Core> m_pCore;
  BufferVoice* m_pVoice;  // owned by the core
  const uint32_t m_nBytes;
};

// A stream handle; its state lives in the core's StreamVoice and is changed only under the mutex.
class MixerStream final : public IAudioStream {
 public:
  MixerStream(std::shared_ptr<AudioMixer::Core> core, StreamVoice* voice)
      : m_pCore(std::move(core)), m_pVoice(voice) {}
  ~MixerStream() override {
    std::lock_guard<std::mutex> lock(m_pCore->mutex);
    AudioMixer::Core::Forget(m_pCore->streams, m_pVoice);
  }

  PcmFormat Format() const override { return m_pVoice->format; }  // never changes
  void Push(const int16_t* samples, size_t frames) override {
    std::lock_guard<std::mutex> lock(m_pCore->mutex);
    PushFrames(*m_pVoice, samples, frames);
  }
  size_t QueuedFrames() const override {
    std::lock_guard<std::mutex> lock(m_pCore->mutex);
    return plat::QueuedFrames(*m_pVoice);
  }
  uint64_t PlayedFrames() const override {
    std::lock_guard<std::mutex> lock(m_pCore->mutex);
    return m_pVoice->played;
  }
  void Play() override { SetPlaying(true); }
  void Pause() override { SetPlaying(false); }
  void Clear() override {
    std::lock_guard<std::mutex> lock(m_pCore->mutex);
    ClearQueue(*m_pVoice);
  }
  void SetVolume(int32_t volume) override {
    std::lock_guard<std::mutex> lock(m_pCore->mutex);
    m_pVoice->volume = ClampVolume(volume);
    m_pVoice->gain = VolumeToGain(volume);
    m_pCore->Tell(AudioChange{AudioChange::Kind::Volume, this, m_pVoice->volume, false});
  }

 private:
  // Play and Pause report a change only when the state flips.
  void SetPlaying(bool playing) {
    std::lock_guard<std::mutex> lock(m_pCore->mutex);
    if (m_pVoice->playing == playing) return;
    m_pVoice->playing = playing;
    m_pCore->Tell(AudioChange{playing ? AudioChange::Kind::Play : AudioChange::Kind::Stop, this,
                              m_pVoice->volume, false});
  }

  std::shared_ptr<AudioMixer::Core> m_pCore;
  StreamVoice* m_pVoice;  // owned by the core
};

}  // namespace

// The hooks are fixed for the mixer's life and run under the mutex from Mix and from the handles.
AudioMixer::AudioMixer(Hooks hooks) : m_pCore(std::make_shared<Core>()) {
  m_pCore->hooks = std::move(hooks);
}

AudioMixer::~AudioMixer() = default;

std::unique_ptr<IAudioBuffer> AudioMixer::CreateBuffer(const PcmFormat& format, uint32_t bytes) {
  const uint32_t align = static_cast<uint32_t>(format.BlockAlign());
  // Rejects sizes that are not whole frames or that exceed 64 MiB, e.g. 4002 bytes of stereo.
  if (!Supported(format) || bytes == 0 || bytes % align != 0 || bytes > kMaxBufferBytes) return nullptr;
  auto voice = std::make_unique<BufferVoice>();
  voice->format = format;
  voice->frames = bytes / align;
  voice->samples = ZeroedArray<int16_t>(bytes / 2);
  // The cursor moves by this much per output frame: 22050 Hz gives half a frame (2^31), so each
  // source frame spans two output frames, interpolated.
  voice->step = ResampleStep(format.rate, kRate);
  voice->gain = kUnityGain;
  BufferVoice* raw = voice.get();
  // The handle is made first so that id names the object the caller holds in every change the
  // mixer reports; the mutex is needed only for the push.
  auto handle = std::make_unique<MixerBuffer>(m_pCore, raw);
  raw->id = handle.get();
  std::lock_guard<std::mutex> lock(m_pCore->mutex);
  m_pCore->buffers.push_back(std::move(voice));
  return handle;
}

std::unique_ptr<IAudioStream> AudioMixer::CreateStream(const PcmFormat& format) {
  if (!Supported(format)) return nullptr;
  auto voice = std::make_unique<StreamVoice>();
  voice->format = format;
  voice->step = ResampleStep(format.rate, kRate);
  voice->gain = kUnityGain;
  StreamVoice* raw = voice.get();
  auto handle = std::make_unique<MixerStream>(m_pCore, raw);
  raw->id = handle.get();
  std::lock_guard<std::mutex> lock(m_pCore->mutex);
  m_pCore->streams.push_back(std::move(voice));
  return handle;
}

// Example: 2500 frames run as chunks of 1024, 1024 and 452; events reached in a chunk are set
// before the next chunk is mixed, all under the lock.
size_t AudioMixer::Mix(int16_t* out, size_t frames) {
  Core& c = *m_pCore;
  std::lock_guard<std::mutex> lock(c.mutex);
  size_t set = 0;
  // Fresh notifications fall due before any frame, even in an empty mix.
  size_t done = 0;
  // With frames 0 the body still runs once with n 0, mixing nothing but setting the notifications
  // of freshly started buffers.
  do {
    const size_t n = std::min(kChunkFrames, frames - done);
    // Zeroed for each chunk and sized for stereo, whatever the voices' channel counts.
    c.acc.assign(2 * n, 0);
    for (auto& v : c.buffers) {
      if (MixBufferVoice(*v, c.acc.data(), n, &c.fired)) {
        // A buffer that ran off its end reports a stop here, as Stop on its handle would.
        c.Tell(AudioChange{AudioChange::Kind::Stop, v->id, v->volume, false});
      }
    }
    // Streams are mixed after the buffers and add no events.
    for (auto& s : c.streams) MixStreamVoice(*s, c.acc.data(), n);
    // A null out still moves every voice on and sets the events reached.
    if (out != nullptr) SaturateInto(c.acc.data(), out + 2 * done, 2 * n);
    set += c.fired.size();
    c.Signal(c.fired);
    done += n;
  } while (done < frames);
  return set;
}

uint64_t AudioMixer::FramesToNextNotification() const {
  std::lock_guard<std::mutex> lock(m_pCore->mutex);
  uint64_t next = kNoNotification;
  for (const auto& v : m_pCore->buffers) {
    // A buffer without notifications does not bound the result; one with only stop events still
    // counts to its end.
    if (v->points.empty() && v->atStop.empty()) continue;
    next = std::min(next, FramesToNextPoint(*v));
  }
  return next;
}

bool AudioMixer::Playing() const {
  std::lock_guard<std::mutex> lock(m_pCore->mutex);
  for (const auto& v : m_pCore->buffers) {
    if (v->playing) return true;
  }
  for (const auto& s : m_pCore->streams) {
    // A playing stream with an empty queue adds only silence, so it does not count.
    if (s->playing && QueuedFrames(*s) > 0) return true;
  }
  return false;
}

}  // namespace plat
