/*
 * Drives the mixer from the virtual clock. Run moves the clock in steps, Elapse mixes the frames
 * the elapsed milliseconds call for and stops at each mixer notification, and Settle waits for
 * woken threads through the WakeTracker. Record counts every frame mixed and, while recording,
 * keeps the latest output; OnChange logs mixer changes with the virtual time. m_RunMutex lets one
 * clock run at a time, while m_RecordMutex guards the recording that tests read from other
 * threads.
 */
#include "platform/headless/headless_audio.h"

#include <algorithm>

namespace plat {

namespace {

constexpr size_t kMixFrames = 4096;  // per call into the mixer
constexpr size_t kKeptChanges = 1 << 20;

// Drops the oldest entries once there are twice `keep`, so trimming stays linear.
template <class T>
size_t Trim(std::vector<T>& v, size_t keep) {
  // With keep 10, up to 20 entries stay; at 21, 11 are dropped, so an erase happens once per keep
  // additions and not on every one.
  if (v.size() <= 2 * keep) return 0;
  const size_t drop = v.size() - keep;
  v.erase(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(drop));
  return drop;
}

}  // namespace

HeadlessAudio::HeadlessAudio(std::function<uint32_t()> now, WakeTracker& wakes)
    : m_Now(std::move(now)),
      m_Wakes(wakes),
      m_Mixer(AudioMixer::Hooks{[this](IEvent* e) { m_Wakes.SetTracked(e); },
                                [this](const AudioChange& c) { OnChange(c); }}) {}

HeadlessAudio::~HeadlessAudio() = default;

std::unique_ptr<IAudioBuffer> HeadlessAudio::CreateBuffer(const PcmFormat& format, uint32_t bytes) {
  return m_Mixer.CreateBuffer(format, bytes);
}

std::unique_ptr<IAudioStream> HeadlessAudio::CreateStream(const PcmFormat& format) {
  return m_Mixer.CreateStream(format);
}

void HeadlessAudio::Run(uint32_t ms, const std::function<void(uint32_t)>& moveClock) {
  // A stop set before the clock moved is answered first; the caller itself
  // now counts as waiting, so two woken threads that sleep never wait for each other.
  Settle();
  std::lock_guard<std::mutex> lock(m_RunMutex);
  while (ms > 0) {
    // Only while sound plays is the span cut into kStepMs steps: 12 ms runs as 5, 5 and 2.
    const uint32_t step = m_Mixer.Playing() ? std::min(ms, kStepMs) : ms;
    moveClock(step);
    Elapse(step);
    ms -= step;
  }
}

void HeadlessAudio::Elapse(uint32_t ms) {
  m_nMs += ms;
  // The target comes from the total milliseconds, so rounding never adds up: at 44,100 Hz, two
  // steps of 5 ms reach 220 and then 441 frames, not 220 + 220.
  const uint64_t target = m_nMs * AudioMixer::kRate / 1000;
  for (;;) {
    const uint64_t left = target - m_nFrames.load();
    const uint64_t next = m_Mixer.FramesToNextNotification();
    // When a notification is due at this very frame (next is 0), the loop goes on to a Mix of zero
    // frames; it ends once such a call sets nothing.
    if (left == 0 && next != 0) break;
    // With nothing playing and no notification before the target, the rest is recorded as silence
    // without mixing.
    if (next > left && !m_Mixer.Playing()) {
      Record(nullptr, left);
      break;
    }
    // Each chunk ends at the next notification, at the target or after kMixFrames, whichever comes
    // first, so the threads woken at a notification settle before later frames are mixed.
    const size_t n = static_cast<size_t>(std::min<uint64_t>({next, left, kMixFrames}));
    m_Scratch.resize(2 * n);
    const size_t set = m_Mixer.Mix(m_Scratch.data(), n);
    Record(m_Scratch.data(), n);
    if (set > 0) Settle();
    if (n == 0 && set == 0) break;
  }
  Settle();
}

void HeadlessAudio::Settle() {
  if (!m_Wakes.Settle(kSettleLimitMs)) ++m_nStalls;
}

void HeadlessAudio::Record(const int16_t* samples, size_t frames) {
  std::lock_guard<std::mutex> lock(m_RecordMutex);
  m_nFrames += frames;
  if (!m_bRecording || frames == 0) return;
  // A silence longer than kKeptFrames replaces the kept output with kKeptFrames of zeros;
  // OutputStart moves past the dropped output and the head of the silence.
  if (samples == nullptr && frames > kKeptFrames) {
    // Of a long silence only the end is kept.
    m_nOutputStart += m_Output.size() / 2 + (frames - kKeptFrames);
    m_Output.assign(2 * kKeptFrames, 0);
    return;
  }
  if (samples == nullptr) {
    m_Output.resize(m_Output.size() + 2 * frames, 0);
  } else {
    m_Output.insert(m_Output.end(), samples, samples + 2 * frames);
  }
  // Trim counts samples, two per frame, so the count is halved for OutputStart.
  m_nOutputStart += Trim(m_Output, 2 * kKeptFrames) / 2;
}

void HeadlessAudio::OnChange(const AudioChange& c) {
  std::lock_guard<std::mutex> lock(m_RecordMutex);
  if (!m_bRecording) return;
  m_Changes.push_back(Change{m_Now(), c.kind, c.voice, c.volume, c.looping});
  Trim(m_Changes, kKeptChanges);
}

void HeadlessAudio::SetRecording(bool on) {
  std::lock_guard<std::mutex> lock(m_RecordMutex);
  // A recording started again starts afresh.
  if (on && !m_bRecording) {
    // The new recording begins at the current frame count, so OutputStart is the frame of the
    // first sample kept.
    m_nOutputStart = m_nFrames.load();
    m_Output.clear();
  }
  m_bRecording = on;
}

void HeadlessAudio::ClearRecording() {
  std::lock_guard<std::mutex> lock(m_RecordMutex);
  m_nOutputStart = m_nFrames.load();
  m_Output.clear();
  m_Changes.clear();
}

std::vector<int16_t> HeadlessAudio::Output() const {
  std::lock_guard<std::mutex> lock(m_RecordMutex);
  return m_Output;
}

uint64_t HeadlessAudio::OutputStart() const {
  std::lock_guard<std::mutex> lock(m_RecordMutex);
  return m_nOutputStart;
}

std::vector<HeadlessAudio::Change> HeadlessAudio::Changes() const {
  std::lock_guard<std::mutex> lock(m_RecordMutex);
  return m_Changes;
}

}  // namespace plat
