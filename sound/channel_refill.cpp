// The refill of the half just played: the next second of the source, the
// loop rewind inside the same half, silence after the end, and the end
// posted once the half holding the last data has been heard.
#include <algorithm>
#include <cstring>

#include "sound/pcm_source.h"
#include "sound/sound.h"
#include "sound/sound_levels.h"
#include "sound/sound_names.h"

namespace {

void Silence(uint8_t* half, uint32_t from, uint32_t to) {
  if (from < to) std::memset(half + from, 0, to - from);
}

// A half never wraps the ring: one part.
uint8_t* LockHalf(plat::IAudioBuffer& buffer, int half, uint32_t halfBytes) {
  void* part = nullptr;
  void* rest = nullptr;
  uint32_t bytes = 0;
  uint32_t restBytes = 0;
  if (!buffer.Lock(half * halfBytes, halfBytes, &part, &bytes, &rest, &restBytes)) return nullptr;
  return static_cast<uint8_t*>(part);
}

// Only channels 0, 1 and 3 ever loop, each by its kind's mode as it stands now.
bool Loops(int channel) {
  switch (channel) {
    case kChannelBgm: return g_nBgmMode == 2;
    case kChannelEnv: return g_nEnvMode == 2;
    case kChannelSe: return g_nSeMode == 2;
    default: return false;
  }
}

}  // namespace

int CSound::FillHalf(int channel, int notification) {
  if (!g_bSoundEnabled || channel < 0 || channel >= kSoundChannels) return 0;
  CSoundChannel& ch = m_aChannel[channel];
  if (!ch.m_pBuffer) return 0;
  const int k = notification != 0 ? 1 : 0;
  const int target = 1 - k;  // the half just played
  const uint32_t h = ch.m_nBufferBytes / 2;

  if (ch.m_nEndHalf == k) {  // the end half starts playing: the one after it is silent
    if (uint8_t* half = LockHalf(*ch.m_pBuffer, target, h)) {
      Silence(half, 0, h);
      ch.m_pBuffer->Unlock();
    }
    return 1;
  }
  if (ch.m_nEndHalf != -1) {  // the end half has been heard: muted until stopped
    if (ch.m_bEndPosted == 0) {
      ch.m_bEndPosted = 1;
      ch.m_pBuffer->SetVolume(plat::kVolumeSilent);
      plat::Get().PostMessage(m_hWnd, kSoundEndedMessage, static_cast<WPARAM>(channel),
                              static_cast<LPARAM>(ch.m_nPlayGen.load()));
    }
    return 1;
  }

  uint8_t* half = LockHalf(*ch.m_pBuffer, target, h);
  if (half == nullptr) return 1;
  const char* extension = NameExtension(ch.m_szName);
  if (extension == nullptr) {
    ch.m_pBuffer->Unlock();
    return 1;
  }
  const bool wave = ExtensionIs(extension, ".wav");

  // The loop rule is taken once: a looping source keeps what its rate
  // conversion holds at the end, to go on before the rewound start. The read
  // after the rewind flushes an end it meets: the rest of the half is then
  // silent, the gap of a loop shorter than a half.
  const bool loop = Loops(channel);
  uint32_t c = 0;
  if (wave) {
    WaveReadData(&ch.m_Wave, half, 0, h, &c, loop);
  } else {
    c = PcmRead(&ch, &ch.m_Source, 0, loop);
    // A second larger than the half is not copied: the half keeps what it held.
    if (c > 0 && c <= h) std::memcpy(half, ch.m_abDecode, c);
  }
  if (c < h) {
    if (loop && wave) {
      if (WaveSeekData(&ch.m_Wave) != 0) {
        ch.m_pBuffer->Unlock();
        return 0;
      }
      uint32_t c2 = c;
      WaveReadData(&ch.m_Wave, half, c, h, &c2);
      Silence(half, c2, h);
    } else if (loop && PcmSeekTop(&ch, &ch.m_Source)) {
      const uint32_t b2 = PcmRead(&ch, &ch.m_Source, c);
      if (b2 <= h) {
        std::memcpy(half + c, ch.m_abDecode + c, std::max(b2, c) - c);
        Silence(half, std::max(b2, c), h);
      }
    } else {
      // The end of the data; also of an Ogg stream that could not rewind,
      // which has said so once and would say it at every refill.
      ch.m_bRewindFailed = loop;
      Silence(half, c, h);
      ch.m_nEndHalf = target;
    }
  }
  ch.m_pBuffer->Unlock();
  return 1;
}
