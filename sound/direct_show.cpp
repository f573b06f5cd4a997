#include "sound/direct_show.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "frame/app_frame.h"
#include "frame/error_box.h"
#include "frame/sjis_text.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "sound/sound_levels.h"

namespace {

void ShowInitError(const char8_t* call) {
  ShowError((SjisText(u8"ムービーの初期化エラーです。\n") + SjisText(call) +
             SjisText(u8"\nドライバを最新の物に更新してください。"))
                .c_str());
}

}  // namespace

CDirectShow::CDirectShow() = default;

CDirectShow::~CDirectShow() {
  SetThreadRun(1);
  Stop();
  Close(1);
}

int CDirectShow::StartThread(IMovieSurface* surface, const int* musicOn) {
  m_pDirectDraw = surface;
  m_pbMusicOn = musicOn;
  m_pApp = &AppFrame();
  m_nVolume = g_nBgmLevel;
  if (!m_pWake) m_pWake = plat::Get().CreateEvent(false, false);
  return m_pWake ? Start() : 1;
}

void CDirectShow::SetThreadRun(int run) {
  m_bRun = run != 0 ? 1 : 0;
  if (run != 0) {
    if (m_pWake) m_pWake->Set();
    return;
  }
  // Frames are worked under the lock: once it is ours, none is under way,
  // and the next step sees the gate closed.
  CLockHolder hold(&m_Lock);
}

int CDirectShow::Run() {
  plat::IEvent* const events[2] = {StopEvent(), m_pWake.get()};
  for (;;) {
    uint32_t wait = plat::kInfinite;  // parked until the gate opens
    if (m_bRun) {
      const uint32_t t0 = plat::Get().Now();
      m_bInFrame = 1;
      {
        CLockHolder hold(&m_Lock);
        // No frame is handed to a window that is gone.
        if (m_bRun && m_pApp->m_nState != 4) {
          FrameStep();
          ++m_nSteps;
        }
      }
      m_bInFrame = 0;
      wait = kWakeMs - std::min(plat::Get().Now() - t0, kWakeMs);
    }
    if (plat::Get().WaitAnyOnClock(events, 2, wait) == 0) return 0;
  }
}

void CDirectShow::FrameStep() {
  if (m_bPaused || !m_bHasVideo || !m_bFrameFlag || !m_bSurfaceOk) return;
  const int got = m_Playback.Step();
  if (got == 1) {
    CLockHolder surface(m_pDirectDraw->Lock());
    const MovieSurface& s = m_pDirectDraw->Surface();
    if (s.pBits != nullptr && m_Playback.Decoder().Convert(s.pBits, s.nPitch, s.nWidth, s.nHeight)) {
      m_pDirectDraw->BltToWindow(m_nWidth, m_nHeight, m_nX, m_nY);
      ++m_nFramesShown;
    }
  } else if (got == -1) {
    Pause();
    if (m_bLoop) Play();  // from the start
  }
}

int CDirectShow::Open(const char* fileName) {
  if (fileName == nullptr) return -1;
  if (m_pDirectDraw == nullptr) {
    ShowError(SjisText(u8"DirectDrawオブジェクト作成に失敗しています。\nムービー再生を中止します。").c_str());
    return -1;
  }
  Close(1);
  CLockHolder hold(&m_Lock);
  const std::string name = std::string(fileName).substr(0, sizeof m_szFile - 1);
  std::copy(name.begin(), name.end(), m_szFile);
  m_szFile[name.size()] = '\0';
  if (!m_Playback.Open(fileName)) {
    ShowError((SjisText(u8"ムービーの読み込みエラーです。\n") + fileName).c_str());
    return -1;
  }
  const plat::MovieInfo& info = m_Playback.Info();
  if (info.videoTooLarge) {
    Close(1);
    ShowError((SjisText(u8"ムービーの読み込みエラーです。\n映像が大きすぎます（縦横とも ") +
               std::to_string(plat::MovieDecoder::kMaxSide) + SjisText(u8" ピクセルまでです）。\n") + fileName)
                  .c_str());
    return -1;
  }
  m_nWidth = info.width;
  m_nHeight = info.height;
  m_bFullSize = m_nWidth >= 1024 && m_nHeight >= 600 ? 1 : 0;
  if (info.hasVideo && m_nWidth > 0 && m_nHeight > 0) {
    if (m_pDirectDraw->CreateMovieSurface(m_nWidth, m_nHeight)) {
      m_bSurfaceOk = m_bHasVideo = 1;
      m_bFrameFlag = 1;
    } else {
      ShowInitError(u8"m_pDirectDraw->CreateMovieSurface()");
    }
  }
  // A file without a usable video stream is no movie to play.
  if (!m_bSurfaceOk) {
    Close(1);
    return -1;
  }
  m_bHasAudio = m_Playback.AttachSound() ? 1 : 0;
  // Without a sound device the movie plays silent, once the player is told.
  if (info.hasAudio && !m_bHasAudio) ShowInitError(u8"m_pAMMultiMediaStream->AddMediaStream( &MSPID_PrimaryAudio )");
  m_bOpen = 1;
  m_llTimePerFrame = info.frameTime;
  return 0;
}

// A movie that was started stays marked paused once closed.
int CDirectShow::Close(int) {
  CLockHolder hold(&m_Lock);
  m_Playback.SetVolume(plat::kVolumeSilent);
  if (m_bPaused) Resume();
  Pause();
  m_bFrameFlag = 0;
  m_bOpen = 0;
  m_bHasVideo = m_bHasAudio = m_bSurfaceOk = 0;
  m_Playback.Close();
  return 0;
}

int CDirectShow::Play() {
  CLockHolder hold(&m_Lock);
  if (!m_bOpen) return -1;
  Pause();
  SetVolume(m_nVolume);
  Seek(0);
  m_Playback.Run();
  m_bRunning = 1;
  m_bPaused = 0;
  return 0;
}

// The decoder keeps its place while paused: the movie goes on from the
// frame it showed, under the lock that the frame step holds.
int CDirectShow::Resume() {
  CLockHolder hold(&m_Lock);
  if (!m_bOpen) return -1;
  if (!m_bPaused) return 0;
  m_bPaused = 0;
  if (!m_bRunning) {
    m_Playback.Run();
    m_bRunning = 1;
  }
  return 0;
}

int CDirectShow::Pause() {
  CLockHolder hold(&m_Lock);
  if (!m_bOpen) return -1;
  if (!m_bRunning) return -1;
  m_bPaused = 1;
  m_Playback.Hold();
  m_bRunning = 0;
  return 0;
}

int CDirectShow::PauseSafe() {
  if (m_bOpen && m_bRun) SetThreadRun(0);
  const int result = Pause();
  if (m_bOpen) SetThreadRun(1);
  return result;
}

int CDirectShow::IsPlaying() { return m_bOpen && m_bRunning ? 1 : 0; }
int CDirectShow::GetLoop() { return m_bLoop; }

int CDirectShow::SetLoop(int loop) {
  if (m_bLoop == loop) return 1;
  m_bLoop = loop;
  return 0;
}

uint32_t CDirectShow::GetTime() {
  CLockHolder hold(&m_Lock);
  if (!m_bOpen) return 0;
  return static_cast<uint32_t>(m_Playback.Time());
}

// A movie without a frame rate has no frame number.
int64_t CDirectShow::GetFrame() {
  if (m_llTimePerFrame <= 0) return 0;
  return static_cast<int64_t>(GetTime()) * 10000 / m_llTimePerFrame;
}

uint32_t CDirectShow::GetDuration() {
  CLockHolder hold(&m_Lock);
  return m_bOpen ? static_cast<uint32_t>(m_Playback.Info().durationMs) : 0;
}

int CDirectShow::Seek(uint32_t ms) {
  CLockHolder hold(&m_Lock);
  if (!m_bOpen) return -1;
  return m_Playback.Seek(ms) ? 0 : -1;
}

int CDirectShow::SetVolume(int level) {
  level = std::clamp(level, 0, 100);
  CLockHolder hold(&m_Lock);
  m_nVolume = level;
  if (!m_Playback.HasSound()) return -1;
  // With the music switched off the movie stays silent at any level.
  m_Playback.SetVolume(MusicOn() ? LevelVolume(level) : plat::kVolumeSilent);
  return 0;
}

int CDirectShow::GetVolume() { return m_nVolume; }
std::atomic<int32_t>* CDirectShow::GetFrameFlagPtr() { return &m_bFrameFlag; }
int CDirectShow::HasVideo() { return m_bHasVideo; }
int CDirectShow::HasAudio() { return m_bHasAudio; }
int CDirectShow::IsPaused() { return m_bPaused; }
int CDirectShow::IsFullSize() { return m_bFullSize; }

void CDirectShow::SetPosition(int x, int y) {
  m_nX = x;
  m_nY = y;
}

namespace {

// Script coordinates may lie anywhere: the far edge stops at the largest one.
int32_t FarEdge(int32_t from, int32_t size) {
  return static_cast<int32_t>(std::min<int64_t>(int64_t{from} + size, INT32_MAX));
}

}  // namespace

void CDirectShow::GetRect(RECT* out) {
  if (out == nullptr) return;
  *out = RECT{m_nX, m_nY, FarEdge(m_nX, m_nWidth), FarEdge(m_nY, m_nHeight)};
}
