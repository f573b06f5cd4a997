/*
 * Defines the one sound manager and the enable flag, and shuts channels down: the destructor and
 * Release both set each channel thread's quit event and join it, and Release also stops the
 * channels and resets every channel record to idle.
 */
#include "sound/sound.h"

#include "frame/sjis_text.h"
#include "sound/channel_thread.h"
#include "sound/sound_box.h"
#include "sound/sound_levels.h"

CSound g_Sound;
int g_bSoundEnabled = 0;

CSound::CSound() = default;

// Threads left running by a missing Release would block the exit for ever.
CSound::~CSound() {
  if (!m_pThreads) return;
  for (ChannelThread& t : m_pThreads->channel) {
    if (t.events[kEventQuit]) t.events[kEventQuit]->Set();
    t.thread.Join();
  }
}

int CSound::Init(HWND mainWindow) {
  m_hWnd = mainWindow;
  if (plat::Audio() == nullptr) {
    SoundBox(m_hWnd, SjisText(u8"DirectSoundが使用できません。"), u8"警告");
    return 0;
  }
  m_pThreads = std::make_unique<Threads>();
  for (int i = 0; i < kSoundChannels; ++i) {
    if (!CreateChannel(i)) {
      SoundBox(m_hWnd, SjisText(u8"DirectSoundのセカンダリバッファ生成に失敗しました。"), u8"デバッグ");
      return 0;
    }
  }
  return 1;
}

// Also after a failed Init: the channels made before the failure have threads.
void CSound::Release() {
  if (!m_pThreads) return;
  for (int i = 0; i < kSoundChannels; ++i) {
    // Stop runs only while sound is enabled; EndChannel still runs for every channel.
    if (g_bSoundEnabled) Stop(i);
    EndChannel(i);
  }
  m_pThreads.reset();
}

void CSound::EndChannel(int channel) {
  ChannelThread& t = m_pThreads->channel[channel];
  // Only a running thread is signalled and joined; a channel whose CreateChannel failed before its
  // thread started gets just the resets below.
  if (t.thread.Running()) {
    t.events[kEventQuit]->Set();
    t.thread.Join();
  }
  CSoundChannel& ch = m_aChannel[channel];
  ch.m_pBuffer.reset();
  for (auto& event : t.events) event.reset();
  t.acknowledged.reset();
  ch.m_szName[0] = '\0';
  ch.m_nEndHalf = -1;
  ch.m_bEndPosted = 0;
  // CreateChannel's starting values: no end half, nothing posted, and 1 as the last notification,
  // so the first start notification (0) is not taken as a repeat.
  ch.m_nLastNotify = 1;
}

bool CSound::IsBusy(int channel) {
  return channel >= 0 && channel < kSoundChannels && m_aChannel[channel].m_szName[0] != '\0';
}

bool CSound::IsCurrentEnd(WPARAM channel, LPARAM generation) {
  // The lParam is cut to 32 bits before the comparison, matching the uint32_t generation.
  return channel < kSoundChannels &&
         static_cast<uint32_t>(generation) == m_aChannel[channel].m_nPlayGen.load();
}
