// The refill thread of each channel and the events it waits on: the buffer's
// start, middle and stop notifications and the quit of the teardown.
#pragma once
#include <atomic>
#include <memory>

#include "platform/platform.h"
#include "platform/system/thread.h"
#include "sound/sound.h"

enum : int { kEventStart, kEventHalf, kEventStopped, kEventQuit, kChannelEvents };

struct ChannelThread {
  std::unique_ptr<plat::IEvent> events[kChannelEvents];  // auto reset, in wait order
  std::unique_ptr<plat::IEvent> acknowledged;             // set when the thread has seen the stop
  plat::Thread thread;
  std::atomic<bool> running{false};  // cleared by the thread as it ends
};

struct CSound::Threads {
  ChannelThread channel[kSoundChannels];
  // The voice archive handed to the voice channel's thread at a stop; the
  // thread closes it and clears this, so the archive is only ever touched by
  // one thread at a time.
  std::atomic<CArc*> voiceArchive{nullptr};
};
