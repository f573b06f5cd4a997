/*
 * Keeps a stream voice's pushed frames in one interleaved queue and consumes them at the voice's
 * step as the mixer asks for output. PushFrames appends and drops the played prefix.
 * MixStreamVoice reads from `head` at a 32.32 fixed-point position, then moves `head`, `played`
 * and the leftover fraction on. ClearQueue resets all of these.
 */
#include "platform/audio/audio_stream_voice.h"

#include <algorithm>

namespace plat {

size_t QueuedFrames(const StreamVoice& v) {
  return v.queue.size() / static_cast<size_t>(v.format.channels) - v.head;
}

void PushFrames(StreamVoice& v, const int16_t* samples, size_t frames) {
  if (samples == nullptr || frames == 0) return;
  const size_t ch = static_cast<size_t>(v.format.channels);
  // Played frames go once they are the larger part, so pushing stays linear.
  if (v.head > 0 && v.head * 2 >= v.queue.size() / ch) {
    v.queue.erase(v.queue.begin(), v.queue.begin() + static_cast<std::ptrdiff_t>(v.head * ch));
    v.head = 0;
  }
  v.queue.insert(v.queue.end(), samples, samples + frames * ch);
}

void ClearQueue(StreamVoice& v) {
  v.queue.clear();
  v.head = 0;
  v.pos = 0;
  v.played = 0;
}

void MixStreamVoice(StreamVoice& v, int32_t* acc, size_t n) {
  if (!v.playing) return;
  const size_t avail = QueuedFrames(v);
  if (avail == 0) return;
  const size_t ch = static_cast<size_t>(v.format.channels);
  const FramePos end = static_cast<FramePos>(avail) << 32;
  // Caps output at positions still before the queue's end: with 10 frames queued, pos 0 and a step
  // of 1.5 frames, at most 7 frames (0, 1.5 … 9) are mixed.
  const size_t m = static_cast<size_t>(std::min<uint64_t>(n, FramesUntil(v.pos, end, v.step)));
  const int16_t* first = v.queue.data() + v.head * ch;
  // The newest frame is held until more arrives.
  const int16_t* last = first + (avail - 1) * ch;
  if (v.gain != 0) {
    AccumulateFrames(first, v.format.channels, static_cast<uint32_t>(avail), last, v.pos, v.step,
                     v.gain, acc, m);
  }
  // A voice with gain 0 still advances, so its stream keeps time.
  v.pos += m * v.step;
  const size_t played = std::min<size_t>(static_cast<size_t>(v.pos >> 32), avail);
  v.head += played;
  v.played += played;
  // Whole frames passed leave pos: 7 steps of 1.5 reach 10.5, so head moves by 10 and 0.5 remains.
  v.pos -= static_cast<FramePos>(played) << 32;
}

}  // namespace plat
