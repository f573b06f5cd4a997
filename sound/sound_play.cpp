// Starting a source on an idle channel: its reader by extension, the first
// half filled, the level of its kind (and speaker), and the looping play.
#include <cstring>
#include <mutex>
#include <string>

#include "frame/sjis_text.h"
#include "sound/buffer_silence.h"
#include "sound/channel_thread.h"
#include "sound/pcm_source.h"
#include "sound/sound.h"
#include "sound/sound_box.h"
#include "sound/sound_calls.h"
#include "sound/sound_levels.h"
#include "sound/sound_names.h"

namespace {

bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Cut at the field's size on a character boundary, always terminated.
void CopyName(char (&field)[16], const char* name) {
  size_t n = 0;
  while (name[n] != '\0') {
    const size_t width = IsSjisLead(static_cast<unsigned char>(name[n])) && name[n + 1] != '\0' ? 2 : 1;
    if (n + width >= sizeof field) break;
    n += width;
  }
  std::memcpy(field, name, n);
  field[n] = '\0';
}

// A loose file is known by its name after the folders.
const char* LooseFileName(const char* path) {
  const char* name = path;
  for (const char* p = path; *p != '\0'; ++p) {
    if (*p == '\\' || *p == '/') name = p + 1;
  }
  return name;
}

int VoiceStartLevel() {
  const int v = g_nVoiceLevel;
  const int speaker = g_nSpeaker >= 0 && g_nSpeaker < kSpeakerCount ? g_nSpeaker : kSpeakerCount - 1;
  return v + (100 - v) * g_anSpeakerLevel[speaker] / 100;
}

}  // namespace

int CSound::Play(int channel, const char* name) {
  if (!g_bSoundEnabled || channel < 0 || channel >= kSoundChannels || name == nullptr) return 0;
  CSoundChannel& ch = m_aChannel[channel];
  if (!ch.m_pBuffer || !m_pThreads) return 0;
  ++ch.m_nPlayGen;  // an end still on its way belongs to the sound before
  ch.m_bRewindFailed = false;

  const char* extension = NameExtension(name);
  if (extension == nullptr) {
    SoundBox(m_hWnd, SjisText(u8"不正なBGMが指定されました。"), u8"デバッグ");
    return 0;
  }
  if (ExtensionIs(extension, ".ogg")) {
    if (PcmOpen(&ch, &ch.m_Source, name) < 0) return 0;
  } else if (ExtensionIs(extension, ".wav")) {
    // As an Ogg: a missing file fails silently, one that cannot be read says so.
    const int32_t opened = WaveOpen(ch.m_pArc, name, &ch.m_Wave, ch.m_Format);
    if (opened == kWaveMissing) return 0;
    if (opened != 0 || WaveSeekData(&ch.m_Wave) != 0) {
      WaveClose(&ch.m_Wave);
      SoundBox(m_hWnd, SjisText(u8"PCMデータのオープンに失敗しました。"), u8"エラー");
      return 0;
    }
  } else {
    SoundBox(m_hWnd,
             SjisText(u8"指定サウンドファイル：") + name + SjisText(u8" は不正なファイルです。"),
             u8"デバッグ");
    return 0;
  }

  // The first fill, the events and the name change together under the lock,
  // so no refill of the thread can run in between.
  std::lock_guard<std::recursive_mutex> lock(ch.m_Lock);
  SilenceBuffer(*ch.m_pBuffer);
  CopyName(ch.m_szName, ch.m_pArc == nullptr ? LooseFileName(name) : name);

  ChannelThread& t = m_pThreads->channel[channel];
  t.events[kEventStart]->Reset();
  t.events[kEventHalf]->Reset();
  ch.m_pBuffer->SetPosition(0);
  ch.m_nEndHalf = -1;
  ch.m_nLastNotify = 1;
  FillHalf(channel, 1);
  ch.m_pBuffer->SetPosition(0);

  SetLevel(channel, channel == kChannelVoice ? VoiceStartLevel() : KindLevel(channel));
  SoundClearFade(channel);
  ch.m_pBuffer->Play(true);
  return 1;
}
