// One looping buffer as the mixer holds it: its ring of frames, the play
// cursor in the buffer's own frames, and the notifications that playing
// reaches. Plain data, changed under the mixer's lock.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_resample.h"
#include "platform/system/zeroed_array.h"

namespace plat {

struct NotifyPoint {
  uint32_t frame = 0;  // reached when the cursor gets there; `frames` is the end
  IEvent* event = nullptr;
};

struct BufferVoice {
  const void* id = nullptr;  // the handle the caller holds
  PcmFormat format;
  uint32_t frames = 0;
  ZeroedArray<int16_t> samples;  // frames * channels, silent until written
  FramePos pos = 0;
  FramePos step = 0;
  bool playing = false;
  bool looping = false;
  bool fresh = false;  // just started: a notification at the cursor is still due
  int32_t volume = 0;
  int32_t gain = 0;
  std::vector<NotifyPoint> points;  // by frame
  std::vector<IEvent*> atStop;
};

// False (nothing changed) for an offset outside the buffer or a null event.
bool SetNotifyPoints(BufferVoice& v, const AudioNotify* list, int count);

// Output frames the voice can be mixed before it reaches a notification or
// its end: 0 when one is due now, UINT64_MAX when it does not play.
uint64_t FramesToNextPoint(const BufferVoice& v);

// Mixes `n` output frames of the voice into `acc` and moves its cursor on,
// adding the events it reaches to `fired`; true when it stopped at its end.
bool MixBufferVoice(BufferVoice& v, int32_t* acc, size_t n, std::vector<IEvent*>* fired);

void PlayVoice(BufferVoice& v, bool looping);
// True when it was playing (its stop events are then in `fired`).
bool StopVoice(BufferVoice& v, std::vector<IEvent*>* fired);

}  // namespace plat
