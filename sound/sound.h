// The sound manager and its 19 channels: 0 music, 1 ambience, 2 voice, 3 to
// 18 the effect slots. Each channel streams one source through a looping
// two-second buffer of the sound device, refilled one half (one second) at a
// time by a thread of its own; the end of a sound is posted to the main
// window as WM_USER+1 with the channel number, one half after its last data.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/audio/audio.h"
#include "platform/wintypes.h"
#include "sound/stream_records.h"

class CArc;

constexpr int kSoundChannels = 19;
constexpr int kChannelBgm = 0;
constexpr int kChannelEnv = 1;
constexpr int kChannelVoice = 2;
constexpr int kChannelSe = 3;
constexpr uint32_t kSoundEndedMessage = WM_USER + 1;
constexpr size_t kDecodeBufferSize = 529200;  // three seconds of 44.1 kHz stereo

struct CSoundChannel {
  std::unique_ptr<plat::IAudioBuffer> m_pBuffer;  // null when the channel could not be made
  plat::PcmFormat m_Format;                        // its rate and channels, 16-bit
  uint32_t m_nBufferBytes = 0;                     // two seconds; a half is one
  // The name of the loaded file (after the last '\' for a loose file, the
  // member name from an archive); empty while idle. Read by other threads
  // under m_Lock.
  char m_szName[16] = {};
  std::atomic<int> m_nEndHalf{-1};    // the half holding the last data; -1 while streaming
  std::atomic<int> m_bEndPosted{0};   // the end was posted (or a caller asks for the voice reset)
  CArc* m_pArc = nullptr;             // the archive of an Ogg member; null for a loose file
  PcmSource m_Source;
  WaveSource m_Wave;
  // No initialiser: the one manager is a static object, whose bytes start at
  // zero anyway, and clearing 19 of these at start-up would bring 10 MB into
  // memory that a game may never use. Read only after a decode wrote it.
  uint8_t m_abDecode[kDecodeBufferSize];
  uint32_t m_nCarry = 0;              // decoded bytes kept for the next read
  int m_nLevel = 0;                   // the level last applied, 0 to 100
  std::recursive_mutex m_Lock;        // held by every refill and by the main thread's changes
  // Bumped by every Play and sent as the end message's lParam, so that the
  // end of an earlier sound is told from the end of the current one.
  std::atomic<uint32_t> m_nPlayGen{0};
  // The source of the current play could not rewind for its loop: it ended
  // there, and starting it again would only fail again.
  std::atomic<bool> m_bRewindFailed{false};
  // Under m_Lock: the notification refilled last. The halves alternate, so a
  // repeat is a stale notification and is not refilled twice.
  int m_nLastNotify = 1;
  std::atomic<uint32_t> m_nWakes{0};  // notifications the thread has taken, refilled or not
};

class CSound {
 public:
  CSound();
  ~CSound();
  // 1 when sound can be played; 0 leaves it off for the run (after a message).
  int Init(HWND mainWindow);
  void Release();
  // 1 played, 0 failed. The channel must be idle.
  int Play(int channel, const char* name);
  // Back to idle: 1 (0 while sound is disabled).
  int Stop(int channel);
  // The level applied and stored; 0 when the channel has no buffer.
  int32_t SetLevel(int channel, int level);
  // Whether the channel plays a sound (its name is not empty).
  bool IsBusy(int channel);
  // The buffer, its level, notifications and refill thread: 1, or 0 after a message.
  int CreateChannel(int channel);
  // The half just played refilled after notification 0 (start) or 1 (middle):
  // 1, or 0 while sound is disabled or when a WAVE rewind fails.
  int FillHalf(int channel, int notification);
  // Whether an end message (kSoundEndedMessage: wParam the channel, lParam
  // the generation) belongs to the channel's current play; a stale end, of a
  // sound replaced since, is to be dropped.
  bool IsCurrentEnd(WPARAM channel, LPARAM generation);

  CSoundChannel m_aChannel[kSoundChannels];

  struct Threads;

 private:
  void RunChannelThread(int channel);
  // The stop of a playing buffer: muted, stopped, its thread's acknowledgement.
  void StopPlaying(int channel);
  void WaitForThread(int channel, plat::IEvent* event);
  // Its thread quit and joined, buffer and events gone, the record idle.
  void EndChannel(int channel);

  HWND m_hWnd = nullptr;  // the main window: owner of the boxes, receiver of the ends
  std::unique_ptr<Threads> m_pThreads;
};

extern CSound g_Sound;
extern int g_bSoundEnabled;

// The device volume of a level L, from -(L * L): -10000 stays, any other
// value times the single-precision 0.3, truncated.
int32_t ScaleVolume(int32_t v);
int32_t LevelVolume(int level);
// The player's setting for the channel's kind: music, voice, or ambience and effects.
int KindLevel(int channel);
