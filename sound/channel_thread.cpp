// A channel's refill thread: a refill for each notification of a playing
// channel, the acknowledgement of each stop, and its end at the quit.
#include <mutex>

#include "frame/arc.h"
#include "sound/channel_thread.h"
#include "sound/sound.h"

void CSound::RunChannelThread(int channel) {
  CSoundChannel& ch = m_aChannel[channel];
  ChannelThread& t = m_pThreads->channel[channel];
  plat::IEvent* const events[kChannelEvents] = {
      t.events[kEventStart].get(), t.events[kEventHalf].get(), t.events[kEventStopped].get(),
      t.events[kEventQuit].get()};
  for (;;) {
    const int which = plat::Get().WaitAny(events, kChannelEvents, plat::kInfinite);
    switch (which) {
      case kEventStart:
      case kEventHalf: {
        std::lock_guard<std::recursive_mutex> lock(ch.m_Lock);
        // The halves alternate: the same notification twice is one left
        // over from before a stop or a play, and must not refill again.
        if (ch.m_szName[0] != '\0' && which != ch.m_nLastNotify) {
          ch.m_nLastNotify = which;
          FillHalf(channel, which);
        }
        ++ch.m_nWakes;
        break;
      }
      case kEventStopped:
        // The voice archive is closed after every voice, before the stop is
        // acknowledged, so the main thread may reopen it as soon as it goes on.
        if (channel == kChannelVoice) {
          if (CArc* arc = m_pThreads->voiceArchive.exchange(nullptr)) arc->Close();
        }
        // Counted before the acknowledgement: once the stop has returned, a
        // wake counted later is the thread's answer to what came after.
        ++ch.m_nWakes;
        t.acknowledged->Set();
        break;
      case kEventQuit:
        t.running = false;
        return;
      default:  // a failed wait: wait again
        plat::Get().Sleep(1);
        break;
    }
  }
}
