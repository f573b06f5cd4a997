// Stopping a channel back to idle: the playing buffer muted and stopped, the
// thread's acknowledgement (and, for the voice, the voice archive closed),
// the kind's volume back, the buffer silent, the source closed.
#include <mutex>

#include "frame/arc.h"
#include "frame/error_box.h"
#include "frame/sjis_text.h"
#include "sound/buffer_silence.h"
#include "sound/channel_thread.h"
#include "sound/pcm_source.h"
#include "sound/sound.h"
#include "sound/sound_calls.h"
#include "sound/sound_names.h"

namespace {

// How long one look at a thread's acknowledgement lasts before the thread is
// checked for being alive.
constexpr uint32_t kAcknowledgeSliceMs = 1000;

}  // namespace

int CSound::Stop(int channel) {
  if (!g_bSoundEnabled || channel < 0 || channel >= kSoundChannels) return 0;
  CSoundChannel& ch = m_aChannel[channel];
  if (!ch.m_pBuffer || !m_pThreads) return 1;
  if (ch.m_pBuffer->IsPlaying()) StopPlaying(channel);

  {
    std::lock_guard<std::recursive_mutex> lock(ch.m_Lock);
    SilenceBuffer(*ch.m_pBuffer);
    ch.m_nEndHalf = -1;
    if (const char* extension = NameExtension(ch.m_szName)) {
      if (ExtensionIs(extension, ".ogg")) {
        PcmClose(&ch, &ch.m_Source);
      } else {
        WaveClose(&ch.m_Wave);
        ch.m_pArc = nullptr;  // as an Ogg member's close: the next loose file is a file
      }
    }
    ch.m_szName[0] = '\0';
  }
  if (ch.m_bEndPosted == 1) {
    if (channel == kChannelVoice) SoundResetVoiceSync();
    ch.m_bEndPosted = 0;
  }
  return 1;
}

// The thread must see the stop before the source may be closed; it is not
// waited for while the channel lock is held, as its last refill may need it.
void CSound::StopPlaying(int channel) {
  CSoundChannel& ch = m_aChannel[channel];
  ChannelThread& t = m_pThreads->channel[channel];
  ch.m_pBuffer->SetVolume(plat::kVolumeSilent);
  plat::Get().Sleep(25);
  if (channel == kChannelVoice) m_pThreads->voiceArchive = g_pCvArc;
  ch.m_pBuffer->Stop();
  WaitForThread(channel, t.acknowledged.get());
  t.acknowledged->Reset();
  // Left over from before the stop: the next play starts afresh.
  t.events[kEventStart]->Reset();
  t.events[kEventHalf]->Reset();
  // The kind's own setting; the speaker's level and m_nLevel stay as they are.
  ch.m_pBuffer->SetVolume(LevelVolume(KindLevel(channel)));
  if (channel == kChannelVoice) {
    // A thread that died left the archive to us.
    if (CArc* arc = m_pThreads->voiceArchive.exchange(nullptr)) arc->Close();
    g_pCvArc = nullptr;
  }
}

// Until the event is set, or, after an error box, until the thread is found
// to have ended without setting it.
void CSound::WaitForThread(int channel, plat::IEvent* event) {
  const ChannelThread& t = m_pThreads->channel[channel];
  while (!event->Wait(kAcknowledgeSliceMs)) {
    if (!t.running) {
      ShowError(SjisText(u8"サウンドチャンネルのスレッドが終了しています。").c_str());
      return;
    }
  }
}
