// Making a channel: its buffer of two seconds in the channel's format, the
// level of its kind, the notifications at the start, the middle and the stop,
// and its refill thread.
#include "frame/sjis_text.h"
#include "platform/audio/audio.h"
#include "sound/channel_thread.h"
#include "sound/sound.h"
#include "sound/sound_box.h"

namespace {

constexpr size_t kThreadStack = 0x200000;

// Music and voice run at 44100 Hz, stereo and mono; every other channel, ambience and the effect
// slots, runs at 22050 Hz stereo. Sources in other formats are converted to these.
plat::PcmFormat ChannelFormat(int channel) {
  plat::PcmFormat format;
  switch (channel) {
    case kChannelBgm:
      format.rate = 44100;
      format.channels = 2;
      break;
    case kChannelVoice:
      format.rate = 44100;
      format.channels = 1;
      break;
    default:  // ambience and effects
      format.rate = 22050;
      format.channels = 2;
      break;
  }
  return format;
}

// Undoes a partly made channel: its events and buffer are dropped, so the channel is left without
// a buffer.
void Forget(CSoundChannel& ch, ChannelThread& t) {
  for (auto& event : t.events) event.reset();
  t.acknowledged.reset();
  ch.m_pBuffer.reset();
}

}  // namespace

int CSound::CreateChannel(int channel) {
  // 0 without a message for a channel out of range or before Init has made the thread records.
  if (channel < 0 || channel >= kSoundChannels || !m_pThreads) return 0;
  plat::IAudio* audio = plat::Audio();
  CSoundChannel& ch = m_aChannel[channel];
  ChannelThread& t = m_pThreads->channel[channel];

  ch.m_Format = ChannelFormat(channel);
  // Two seconds of the format: for music, 44100 frames x 4 bytes x 2 = 352800 bytes, so each half
  // holds one second.
  ch.m_nBufferBytes = 2 * static_cast<uint32_t>(ch.m_Format.BytesPerSecond());
  ch.m_pBuffer = audio != nullptr ? audio->CreateBuffer(ch.m_Format, ch.m_nBufferBytes) : nullptr;
  if (!ch.m_pBuffer) {
    SoundBox(m_hWnd, SjisText(u8"セカンダリ DirectSoundBuffer オブジェクトの生成に失敗しました。"), u8"警告");
    return 0;
  }
  SetLevel(channel, KindLevel(channel));  // ambience starts at the effects' level

  for (auto& event : t.events) event = plat::Get().CreateEvent(false, false);
  t.acknowledged = plat::Get().CreateEvent(false, false);
  // One pass checks every event and the acknowledgement; any null one tears all of them down along
  // with the buffer.
  for (const auto& event : t.events) {
    if (!event || !t.acknowledged) {
      SoundBox(m_hWnd, SjisText(u8"DirectSoundNotify オブジェクトの通知イベント生成に失敗しました。"), u8"警告");
      Forget(ch, t);
      return 0;
    }
  }

  // Offset 0 fires as the first half begins playing and the midpoint as the second does, so each
  // notification marks the half just played as free to refill; the third fires when the buffer
  // stops.
  const plat::AudioNotify notify[3] = {
      {0, t.events[kEventStart].get()},
      {ch.m_nBufferBytes / 2, t.events[kEventHalf].get()},
      {plat::kNotifyAtStop, t.events[kEventStopped].get()},
  };
  if (!ch.m_pBuffer->SetNotifications(notify, 3)) {
    SoundBox(m_hWnd, SjisText(u8"DirectSoundNotify オブジェクトの通知設定に失敗しました。"), u8"警告");
    Forget(ch, t);
    return 0;
  }

  // The record starts idle, with the same values EndChannel leaves.
  ch.m_nEndHalf = -1;
  ch.m_bEndPosted = 0;
  ch.m_nLastNotify = 1;
  // The running flag is set before the thread starts, and cleared again if it cannot start.
  t.running = true;
  if (!t.thread.Start([this, channel] { RunChannelThread(channel); }, kThreadStack)) {
    t.running = false;
    Forget(ch, t);
    return 0;
  }
  return 1;
}
