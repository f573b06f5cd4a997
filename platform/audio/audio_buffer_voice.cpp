/*
 * Drives one buffer voice's play cursor and notifications for the mixer. SetNotifyPoints turns
 * byte offsets into sorted frame points and stop events. MixBufferVoice advances the cursor in
 * pieces, each ending at the next point or at the buffer's end, so the events reached are listed
 * in order. FramesToNextPoint gives the mixer that same distance ahead of time. PlayVoice and
 * StopVoice flip the playing and fresh flags that the other functions read.
 */
#include "platform/audio/audio_buffer_voice.h"

#include <algorithm>
#include <limits>

namespace plat {

namespace {

// The whole frame of a 32.32 position, with the fraction dropped.
uint32_t Frame(FramePos pos) { return static_cast<uint32_t>(pos >> 32); }

// The first notification after frame `cur`, else the end.
uint32_t NextPoint(const BufferVoice& v, uint32_t cur) {
  // upper_bound gives the first point strictly after cur, so a point at the cursor is not found
  // again; e.g. points 0, 8, 20 and cur 8 give 20.
  auto it = std::upper_bound(v.points.begin(), v.points.end(), cur,
                             [](uint32_t f, const NotifyPoint& p) { return f < p.frame; });
  return it != v.points.end() ? std::min(it->frame, v.frames) : v.frames;
}

// Notifications in [from, to].
void Reach(const BufferVoice& v, uint32_t from, uint32_t to, std::vector<IEvent*>* fired) {
  for (const NotifyPoint& p : v.points) {
    if (p.frame >= from && p.frame <= to) fired->push_back(p.event);
  }
}

}  // namespace

bool SetNotifyPoints(BufferVoice& v, const AudioNotify* list, int count) {
  // Points are built in locals, so any rejected entry leaves the old lists in place.
  if (count < 0 || (count > 0 && list == nullptr)) return false;
  const uint32_t align = static_cast<uint32_t>(v.format.BlockAlign());
  std::vector<NotifyPoint> points;
  std::vector<IEvent*> atStop;
  for (int i = 0; i < count; ++i) {
    if (list[i].event == nullptr) return false;
    if (list[i].offset == kNotifyAtStop) {
      atStop.push_back(list[i].event);
      continue;
    }
    // Only offsets inside the buffer pass, yet the rounding below can still give frames itself:
    // stereo offset 5 gives frame 2, and offset 4 * frames - 3 gives frames, reached at the end.
    if (list[i].offset >= v.frames * align) return false;
    // Reached once every byte before the offset was mixed.
    points.push_back(NotifyPoint{(list[i].offset + align - 1) / align, list[i].event});
  }
  // stable_sort keeps the caller's order among points at one frame, and Reach sets them in that
  // order.
  std::stable_sort(points.begin(), points.end(),
                   [](const NotifyPoint& a, const NotifyPoint& b) { return a.frame < b.frame; });
  v.points = std::move(points);
  v.atStop = std::move(atStop);
  return true;
}

uint64_t FramesToNextPoint(const BufferVoice& v) {
  if (!v.playing) return std::numeric_limits<uint64_t>::max();
  const uint32_t cur = Frame(v.pos);
  // A just-started voice owes its points at the cursor before any frame is mixed, so the answer is
  // 0.
  if (v.fresh) {
    for (const NotifyPoint& p : v.points) {
      if (p.frame == cur) return 0;
    }
  }
  return FramesUntil(v.pos, static_cast<FramePos>(NextPoint(v, cur)) << 32, v.step);
}

bool MixBufferVoice(BufferVoice& v, int32_t* acc, size_t n, std::vector<IEvent*>* fired) {
  if (!v.playing) return false;
  if (v.fresh) {
    v.fresh = false;
    Reach(v, Frame(v.pos), Frame(v.pos), fired);
  }
  const int ch = v.format.channels;
  const FramePos end = static_cast<FramePos>(v.frames) << 32;
  size_t done = 0;
  while (done < n) {
    const uint32_t cur = Frame(v.pos);
    const uint32_t next = NextPoint(v, cur);
    const uint64_t need = FramesUntil(v.pos, static_cast<FramePos>(next) << 32, v.step);
    // need counts output frames to the next point: e.g. frame 10.0, point 12 and a step of half a
    // frame give 4; m cuts it to what is left of n.
    const size_t m = static_cast<size_t>(std::min<uint64_t>(need, n - done));
    if (v.gain != 0) {
      // The frame after the last is the first when looping, else the last again, so a stopping
      // buffer holds its last sample instead of reading past the end.
      const int16_t* after = v.looping ? v.samples.data() : v.samples.data() + (v.frames - 1) * ch;
      AccumulateFrames(v.samples.data(), ch, v.frames, after, v.pos, v.step, v.gain, acc + 2 * done, m);
    }
    v.pos += m * v.step;
    done += m;
    // The chunk ran out before the point; a later call reaches it.
    if (m < need) break;
    // A step above one frame can jump several frames, so every point passed is reached, not only
    // next.
    Reach(v, cur + 1, std::min(Frame(v.pos), v.frames), fired);
    // A loop, because one step may exceed the whole buffer: a one-frame buffer at 192000 Hz moves
    // about 4.35 frames per output frame.
    while (v.pos >= end) {
      if (!v.looping) {
        v.playing = false;
        v.pos = 0;
        fired->insert(fired->end(), v.atStop.begin(), v.atStop.end());
        return true;
      }
      v.pos -= end;
      Reach(v, 0, Frame(v.pos), fired);
    }
  }
  return false;
}

void PlayVoice(BufferVoice& v, bool looping) {
  v.looping = looping;
  // On a playing voice only looping changes; fresh is not set again.
  if (v.playing) return;
  v.playing = true;
  v.fresh = true;
}

bool StopVoice(BufferVoice& v, std::vector<IEvent*>* fired) {
  if (!v.playing) return false;
  v.playing = false;
  // The position is kept, so a later Play resumes from here.
  v.fresh = false;
  fired->insert(fired->end(), v.atStop.begin(), v.atStop.end());
  return true;
}

}  // namespace plat
