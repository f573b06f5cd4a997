// The stream voice of movie sound as the mixer holds it: a queue of pushed
// frames read at the stream's own rate. Plain data, changed under the
// mixer's lock.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_resample.h"

namespace plat {

struct StreamVoice {
  const void* id = nullptr;  // the handle the caller holds
  PcmFormat format;
  std::vector<int16_t> queue;  // interleaved; frames before `head` are played
  size_t head = 0;
  FramePos pos = 0;  // from `head`, under one frame between mixes
  FramePos step = 0;
  uint64_t played = 0;  // frames consumed since the last clear
  bool playing = false;
  int32_t volume = 0;
  int32_t gain = 0;
};

size_t QueuedFrames(const StreamVoice& v);
void PushFrames(StreamVoice& v, const int16_t* samples, size_t frames);
void ClearQueue(StreamVoice& v);
// Mixes up to `n` output frames from the queue into `acc`; silent once it runs dry.
void MixStreamVoice(StreamVoice& v, int32_t* acc, size_t n);

}  // namespace plat
